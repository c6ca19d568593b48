#include "TrenderControls.h"

#include <ostream>

TrenderControlStates TrenderControlStatesFor(const TrenderSituation& s) {
    const bool online = !s.offline;
    const bool running = s.phase == TrenderPhase::Running;
    const bool loading = s.phase == TrenderPhase::Loading;
    const bool failedStart = s.phase == TrenderPhase::FailedStart;
    const bool demo = s.phase == TrenderPhase::Demo;
    // A run and a load own the window; everything that would change what
    // they work on waits.
    const bool busy = running || loading;
    // The chart's tool modes and the playback moves leave the chart alone
    // while the demo draws on it or the measure cursors are placed.
    const bool chartFree = !busy && !demo && !s.measureMode;

    TrenderControlStates c;
    c.start = !busy;
    c.clear = online && !busy && s.signalsListed;
    c.print = !busy && s.signalsListed;
    c.playback = !busy && !failedStart && !s.measureMode;
    c.save = online && !busy && !s.recordingOn;
    // Offline only a loaded file gives the chart something worth copying.
    c.copy = !busy && !s.recordingOn && (online || s.playbackLoaded);
    // Offline "Rec. On" answers that the window is for playback only.
    c.recordOn = !busy && !s.recordingOn;
    c.recordOff = online && !busy && s.recordingOn;
    c.longTerm = online && !busy && !s.recordingOn;
    c.signalLists = online && !busy && !s.recordingOn && s.signalsListed;
    c.trigger = online && !busy && !failedStart;
    c.sampleRate = online && !busy;
    c.scaling = !busy;
    // A loaded file keeps its speed until its automatic playback runs.
    c.speed = s.autoPlayback || (!busy && !s.playbackLoaded);
    c.realValues = !busy;
    c.chartModes = chartFree;
    c.playbackHome = chartFree;
    c.playbackMoves = chartFree && !s.autoPlayback;
    c.playbackBar = chartFree && !s.autoPlayback;
    // The node lists wait for the window's own scan, which fills them.
    c.nodeLists = s.network && !s.scanning;
    c.networkCommands = s.network;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // A channel that follows its choice can be switched and read when it
        // has a signal; a free one waits only for an automatic playback.
        c.valueLabels[n] = s.channelFollowsChoice[n] ? s.channelSelected[n] : !s.autoPlayback;
        c.channelSwitches[n] = s.closing || c.valueLabels[n];
    }
    return c;
}

void PrintTo(TrenderPhase phase, std::ostream* os) {
    switch (phase) {
    case TrenderPhase::Idle:
        *os << "idle";
        break;
    case TrenderPhase::Loading:
        *os << "loading";
        break;
    case TrenderPhase::Running:
        *os << "running";
        break;
    case TrenderPhase::FailedStart:
        *os << "failed start";
        break;
    case TrenderPhase::Demo:
        *os << "demo";
        break;
    }
}

void PrintTo(const TrenderControlStates& c, std::ostream* os) {
    const auto flag = [os](const char* name, bool on) { *os << (on ? " +" : " -") << name; };
    flag("start", c.start);
    flag("clear", c.clear);
    flag("print", c.print);
    flag("playback", c.playback);
    flag("save", c.save);
    flag("copy", c.copy);
    flag("recordOn", c.recordOn);
    flag("recordOff", c.recordOff);
    flag("longTerm", c.longTerm);
    flag("signalLists", c.signalLists);
    flag("trigger", c.trigger);
    flag("sampleRate", c.sampleRate);
    flag("scaling", c.scaling);
    flag("speed", c.speed);
    flag("realValues", c.realValues);
    flag("chartModes", c.chartModes);
    flag("playbackHome", c.playbackHome);
    flag("playbackMoves", c.playbackMoves);
    flag("playbackBar", c.playbackBar);
    flag("nodeLists", c.nodeLists);
    flag("networkCommands", c.networkCommands);
    const auto channels = [os](const char* name, const NumberedArray<bool, TrendChannelCount>& on) {
        *os << ' ' << name << ' ';
        for (const bool b : on)
            *os << (b ? '1' : '0');
    };
    channels("channelSwitches", c.channelSwitches);
    channels("valueLabels", c.valueLabels);
}
