// The trend recorder window's controls, enabled after what the window is
// doing (TrenderControls.h holds the table).

#include "LongTermPanel.h"
#include "TrendChartDisplay.h"
#include "TrendRate.h"
#include "Trender.h"
#include "TrenderPlayback.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

// The phase is chosen in priority order: loading, then starting or running, then a failed start,
// then the demo, and Idle when none of these holds. For example, a failed start with the demo
// running reports FailedStart.
TrenderSituation TTrender::Situation() const {
    TrenderSituation s;
    s.offline = m_blnOfflineUse;
    if (m_blnLoadingFile)
        s.phase = TrenderPhase::Loading;
    else if (m_blnStarting || m_run.Running())
        s.phase = TrenderPhase::Running;
    else if (m_blnFailedStart)
        s.phase = TrenderPhase::FailedStart;
    else if (DemoRunning())
        s.phase = TrenderPhase::Demo;
    // Before the display or playback part exists, measure mode and automatic playback count as
    // off.
    s.measureMode = Display && Display->MeasureModeShown();
    s.playbackLoaded = PlaybackLoaded != 0;
    s.autoPlayback = Playback && Playback->AutoPlayback();
    s.recordingOn = RecordingOn != 0;
    s.signalsListed = m_blnSignalsListed;
    s.network = m_blnNetworkLink;
    s.scanning = m_blnScanning;
    s.closing = m_blnCloseAsked;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        s.channelSelected[n] = ChannelSelected(n);
        s.channelFollowsChoice[n] = m_channelFollowsChoice[n];
    }
    return s;
}

// Works out the whole table from Situation() and applies every entry to its widgets, so each
// command that changes the window's state only needs to call this once at its end.
void TTrender::ApplyControlStates() {
    // The window's parts are built one after the other; the table applies
    // once all are there.
    if (!Display || !Playback)
        return;
    const TrenderControlStates c = TrenderControlStatesFor(Situation());
    START1->setEnabled(c.start);
    // The Start button follows the "Trender On" menu item.
    StartB->setEnabled(c.start);
    CLEAR1->setEnabled(c.clear);
    // The report's menu commands go with its buttons.
    Print1->setEnabled(c.print);
    Preview->setEnabled(c.print);
    PrintPreview1->setEnabled(c.print);
    PrintReport1->setEnabled(c.print);
    PlayBack1->setEnabled(c.playback);
    SaveRecord1->setEnabled(c.save);
    CopytoClipboard1->setEnabled(c.copy);
    Recording1->setEnabled(c.recordOn);
    Recording_Off1->setEnabled(c.recordOff);
    // The long-term panel switches its own controls.
    LongTerm->SetLongTermControlsEnabled(c.longTerm);
    for (int n = 1; n <= TrendChannelCount; ++n)
        Signal[n]->setEnabled(c.signalLists);
    Trigger1->setEnabled(c.trigger);
    Panel6->setEnabled(c.sampleRate);
    Scaling->setEnabled(c.scaling);
    Playback->Speedbar->setEnabled(c.speed);
    Display->RealVal->setEnabled(c.realValues);
    for (QPushButton* b : {Display->NormalModeOn1, Display->CursorModeOn1, Display->ScrollModeOn1,
                           Display->ZoomModeOn1, Display->bibMeasMode})
        b->setEnabled(c.chartModes);
    Playback->HOMEStartPoint1->setEnabled(c.playbackHome);
    // The automatic playback button shares the home entry, so it stays usable while a playback
    // runs.
    Playback->AutomaticPlayback1->setEnabled(c.playbackHome);
    for (QPushButton* b :
         {Playback->FastReverse1, Playback->Reverse1, Playback->Forward1, Playback->FastForward1})
        b->setEnabled(c.playbackMoves);
    Playback->PLAYBACKBAR->setEnabled(c.playbackBar);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        Node[n]->setEnabled(c.nodeLists);
        // Per channel: the on/off box (SCC) and the value label (SC) have separate entries.
        SCC[n]->setEnabled(c.channelSwitches[n]);
        SC[n]->setEnabled(c.valueLabels[n]);
    }
    ScanNetwork1->setEnabled(c.networkCommands);
    NetworkTree1->setEnabled(c.networkCommands);
}

// n is a channel number from 1 to TrendChannelCount; from now on that channel's box and label
// follow its signal choice.
void TTrender::FollowChannelChoice(int n) {
    m_channelFollowsChoice[n] = true;
    ApplyControlStates();
}

// Frees every channel at once, as at an automatic playback's end, and reapplies the table.
void TTrender::FreeChannels() {
    m_channelFollowsChoice.fill(false);
    ApplyControlStates();
}

// Called with true when a load starts and with false when it ends; the end also drops a failed
// start, which brings back Playback and the trigger.
void TTrender::SetPlaybackLoading(bool loading) {
    m_blnLoadingFile = loading;
    // A load clears what a failed start left behind.
    if (!loading)
        m_blnFailedStart = false;
    ApplyControlStates();
}
