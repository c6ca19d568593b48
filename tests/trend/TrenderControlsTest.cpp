// The trend recorder window's controls in each of its states, each state
// reached through the window's own commands (the device simulator for a
// run): what a user may click after a run, a refused or failed start, a
// playback load and its automatic playback, in the demo, in measure mode,
// while recording, while closing and on a network link.

#include "TrenderFixture.h"

#include "LongTermPanel.h"
#include "OscTransfer.h"
#include "PlaybackFiles.h"
#include "TrendChartDisplay.h"
#include "TrendDemo.h"
#include "TrendRate.h"
#include "TrenderPlayback.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <functional>
#include <initializer_list>
#include <ostream>

namespace {

class TrenderControlsTest : public TrenderFixture {
public:
    // The states below are reached through these.
    using TrenderFixture::answers;
    using TrenderFixture::cycles;
    using TrenderFixture::fault;
    using TrenderFixture::form;
    using TrenderFixture::goOnline;
    using TrenderFixture::rowInBlock;
    using TrenderFixture::selectSignal;
    using TrenderFixture::selectSixSignals;
    using TrenderFixture::setup;
    using TrenderFixture::showWindow;
    using TrenderFixture::sim;

protected:
    void TearDown() override {
        TOscTransfer::SetAnswerHook({});
        TrenderFixture::TearDown();
    }

    // A control's own setting (a page put aside, as the signals are in
    // measure mode, disables its controls without changing it).
    static bool enabled(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }
    static bool enabled(const QAction* a) { return a->isEnabled(); }

    // The state of a group of controls that go together; a group split in
    // two is a fault of its own.
    static bool together(const char* group, std::initializer_list<const QWidget*> widgets) {
        const bool first = enabled(*widgets.begin());
        for (const QWidget* w : widgets)
            EXPECT_EQ(enabled(w), first)
                << group << ": " << qPrintable(w->objectName()) << " differs";
        return first;
    }

public:
    TrenderControlStates observed() const {
        const TTrender& f = *form;
        const TrendChartDisplay& d = *f.Display;
        const TrenderPlayback& p = *f.Playback;
        EXPECT_EQ(enabled(f.StartB), enabled(f.START1));
        EXPECT_EQ(enabled(f.Preview), enabled(f.Print1));
        EXPECT_EQ(enabled(f.PrintPreview1), enabled(f.Print1));
        EXPECT_EQ(enabled(f.PrintReport1), enabled(f.Print1));
        TrenderControlStates c;
        c.start = enabled(f.START1);
        c.clear = enabled(f.CLEAR1);
        c.print = enabled(f.Print1);
        c.playback = enabled(f.PlayBack1);
        c.save = enabled(f.SaveRecord1);
        c.copy = enabled(f.CopytoClipboard1);
        c.recordOn = enabled(f.Recording1);
        c.recordOff = enabled(f.Recording_Off1);
        c.longTerm = together("long-term", {f.LongTerm->chkLongTerm, f.LongTerm->cboLongTermFreq,
                                            f.LongTerm->btnLongTermFile});
        c.signalLists = together("signal lists", {f.Signal[1], f.Signal[2], f.Signal[3],
                                                  f.Signal[4], f.Signal[5], f.Signal[6]});
        c.trigger = enabled(f.Trigger1);
        c.sampleRate = enabled(f.Panel6);
        c.scaling = enabled(f.Scaling);
        c.speed = enabled(p.Speedbar);
        c.realValues = enabled(d.RealVal);
        c.chartModes = together("chart modes", {d.NormalModeOn1, d.CursorModeOn1, d.ScrollModeOn1,
                                                d.ZoomModeOn1, d.bibMeasMode});
        c.playbackHome = together("rewind and auto", {p.HOMEStartPoint1, p.AutomaticPlayback1});
        c.playbackMoves =
            together("playback moves", {p.FastReverse1, p.Reverse1, p.Forward1, p.FastForward1});
        c.playbackBar = enabled(p.PLAYBACKBAR);
        c.nodeLists = together("node lists",
                               {f.Node[1], f.Node[2], f.Node[3], f.Node[4], f.Node[5], f.Node[6]});
        c.networkCommands = enabled(f.ScanNetwork1);
        EXPECT_EQ(enabled(f.NetworkTree1), c.networkCommands);
        for (int n = 1; n <= TrendChannelCount; ++n) {
            c.channelSwitches[n] = enabled(f.SCC[n]);
            c.valueLabels[n] = enabled(f.SC[n]);
        }
        // The window's own table says the same as its controls show.
        EXPECT_EQ(TrenderControlStatesFor(f.Situation()), c);
        return c;
    }

    // A trend file of the signals selectSixSignals chooses, made with the
    // firmware in use.
    QString trendFile() {
        TrendChannelSetup channels;
        const NumberedArray<int, TrendChannelCount> rows{rowInBlock(1, 1), rowInBlock(1, 2),
                                                         rowInBlock(1, 3), rowInBlock(2, 0),
                                                         rowInBlock(2, 1), rowInBlock(2, 2)};
        for (int n = 1; n <= TrendChannelCount; ++n) {
            channels.Signal[n] = rows[n];
            channels.SignalText[n] = SignalTable[rows[n]]->Title;
            channels.Maximum[n] = IntToFixed4(200);
            channels.Units[n] = QStringLiteral("A");
        }
        const QString name = temp.filePath(QStringLiteral("plant.KX-ZEN60O"));
        EXPECT_TRUE(
            WritePlaybackFile(name, channels, PlaybackTimes(50, 8LL * 3600 * 1000, 100), true));
        return name;
    }

    // "&Playback", "Open Trend file from disk", the file chosen.
    void playBack() {
        chosenFile = trendFile(); // the open dialog chooses it
        TOscTransfer::SetAnswerHook([](TOscTransfer& w) { w.openTrend->click(); });
        form->PlayBack1->click();
        chosenFile.clear(); // later save dialogs are cancelled, as before
        ASSERT_EQ(PlaybackLoaded, 1) << qPrintable(answers.texts().join(" | "));
    }

    // Runs until the cycle given; then what happened at that cycle runs.
    void runUntil(int cycle, const std::function<void()>& then) {
        onCycle = [cycle, then](int c) {
            if (c == cycle)
                then();
        };
        form->START1->click();
    }
};

// ---------------------------------------------------------------- the table

struct StateCase {
    const char* name;
    // Brings the window into the state; returns its controls as they are
    // there (during a run, from inside the run).
    std::function<TrenderControlStates(TrenderControlsTest&)> reach;
    TrenderControlStates expected;
};

void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.name << ":";
    PrintTo(c.expected, os);
}

// The idle window opened online: everything but "Rec. Off".
constexpr TrenderControlStates IdleOnline{.start = true,
                                          .clear = true,
                                          .print = true,
                                          .playback = true,
                                          .save = true,
                                          .copy = true,
                                          .recordOn = true,
                                          .recordOff = false,
                                          .longTerm = true,
                                          .signalLists = true,
                                          .trigger = true,
                                          .sampleRate = true,
                                          .scaling = true,
                                          .speed = true,
                                          .realValues = true,
                                          .chartModes = true,
                                          .playbackHome = true,
                                          .playbackMoves = true,
                                          .playbackBar = true};

// Opened offline: playback, demo, the report and the chart's own settings.
constexpr TrenderControlStates IdleOffline{.start = true,
                                           .clear = false,
                                           .print = true,
                                           .playback = true,
                                           .save = false,
                                           .copy = false,
                                           .recordOn = true,
                                           .recordOff = false,
                                           .longTerm = false,
                                           .signalLists = false,
                                           .trigger = false,
                                           .sampleRate = false,
                                           .scaling = true,
                                           .speed = true,
                                           .realValues = true,
                                           .chartModes = true,
                                           .playbackHome = true,
                                           .playbackMoves = true,
                                           .playbackBar = true};

template <typename Change>
constexpr TrenderControlStates with(TrenderControlStates c, Change change) {
    change(c);
    return c;
}

// Channels 1..count have a signal: their on/off boxes and value labels are
// on, the others' off.
TrenderControlStates withChannels(TrenderControlStates c, int count) {
    for (int n = 1; n <= TrendChannelCount; ++n)
        c.channelSwitches[n] = c.valueLabels[n] = n <= count;
    return c;
}

// A file loaded online; its speed waits for the automatic playback.
constexpr TrenderControlStates PlaybackOnline =
    with(IdleOnline, [](TrenderControlStates& c) { c.speed = false; });

// Idle online on a network link.
constexpr TrenderControlStates OnNetwork =
    with(IdleOnline, [](TrenderControlStates& c) { c.nodeLists = c.networkCommands = true; });

class TrenderStateTableTest : public TrenderControlsTest,
                              public ::testing::WithParamInterface<StateCase> {};

TEST_P(TrenderStateTableTest, EnabledControls) {
    EXPECT_EQ(GetParam().reach(*this), GetParam().expected);
}

using T = TrenderControlsTest;

TrenderControlStates idleOffline(T& t) {
    t.showWindow();
    return t.observed();
}

TrenderControlStates idleOnline(T& t) {
    t.goOnline();
    t.showWindow();
    return t.observed();
}

TrenderControlStates running(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    TrenderControlStates during;
    t.runUntil(2, [&] {
        during = t.observed();
        t.form->STOP1->click();
    });
    EXPECT_EQ(t.cycles, 2);
    return during;
}

TrenderControlStates afterStop(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.runUntil(2, [&] { t.form->STOP1->click(); });
    EXPECT_EQ(t.cycles, 2);
    EXPECT_FALSE(t.form->Running());
    return t.observed();
}

// The run ends by itself: the link is gone.
TrenderControlStates afterLostLink(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.runUntil(2, [&] { t.sim->stop(); });
    EXPECT_EQ(t.answers.texts(), QStringList{QStringLiteral("Communication has been lost.")});
    return t.observed();
}

// Recording on during the run: Stop switches it off as well.
TrenderControlStates afterRecordedRun(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.form->Recording1->click();
    EXPECT_EQ(RecordingOn, 1);
    t.runUntil(2, [&] { t.form->STOP1->click(); });
    EXPECT_EQ(RecordingOn, 0);
    return t.observed();
}

TrenderControlStates refusedStart(T& t) {
    t.goOnline();
    t.showWindow();
    t.form->START1->click();
    EXPECT_EQ(t.answers.texts(),
              QStringList{QStringLiteral("No trend signals selected, please use dropdown boxes "
                                         "below to select signals.")});
    return t.observed();
}

TrenderControlStates failedStart(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.fault("exception:4#1001-1104");
    t.form->START1->click();
    EXPECT_EQ(t.answers.texts(),
              QStringList{QStringLiteral(
                  "Communication failed, Trend recorder stopped!, Press Start to Retry.")});
    return t.observed();
}

TrenderControlStates stopAfterFailedStart(T& t) {
    failedStart(t);
    t.form->STOP1->click();
    return t.observed();
}

TrenderControlStates demo(T& t) {
    t.showWindow();
    t.form->DemoMode->click();
    EXPECT_TRUE(t.form->DemoRunning());
    return t.observed();
}

TrenderControlStates demoOff(T& t) {
    demo(t);
    t.form->DemoMode->click();
    EXPECT_FALSE(t.form->DemoRunning());
    return t.observed();
}

TrenderControlStates measureMode(T& t) {
    t.goOnline();
    t.showWindow();
    t.form->Display->bibMeasMode->click();
    EXPECT_TRUE(t.form->Display->MeasureModeShown());
    return t.observed();
}

TrenderControlStates measureCancelled(T& t) {
    measureMode(t);
    t.form->Display->bibMeasMode_Cncl->click();
    return t.observed();
}

TrenderControlStates playbackOffline(T& t) {
    t.showWindow();
    t.playBack();
    return t.observed();
}

TrenderControlStates playbackOnline(T& t) {
    t.goOnline();
    t.showWindow();
    t.playBack();
    return t.observed();
}

TrenderControlStates autoPlayback(T& t) {
    playbackOffline(t);
    t.form->Playback->AutomaticPlayback1->click();
    EXPECT_TRUE(t.form->Playback->AutoPlayback());
    return t.observed();
}

// The file's sixth channel is left without a signal.
TrenderControlStates playbackChannelCleared(T& t) {
    playbackOnline(t);
    t.form->Signal[6]->setCurrentIndex(0); // "No Signal Selected"
    return t.observed();
}

TrenderControlStates autoPlaybackEnded(T& t) {
    playbackChannelCleared(t);
    t.form->Playback->AutomaticPlayback1->click();
    EXPECT_TRUE(t.form->Playback->AutoPlayback());
    t.form->Playback->AutomaticPlayback1->click();
    EXPECT_FALSE(t.form->Playback->AutoPlayback());
    return t.observed();
}

TrenderControlStates choiceDuringAutoPlayback(T& t) {
    playbackOnline(t);
    t.form->Playback->AutomaticPlayback1->click();
    EXPECT_TRUE(t.form->Playback->AutoPlayback());
    t.selectSignal(3, T::rowInBlock(2, 3));
    return t.observed();
}

// Close during a run with three channels: the window goes once the loop
// has returned.
TrenderControlStates closingDuringARun(T& t) {
    t.goOnline();
    t.showWindow();
    for (int n = 1; n <= 3; ++n)
        t.selectSignal(n, T::rowInBlock(1, n));
    TrenderControlStates during;
    t.runUntil(2, [&] {
        t.form->CloseBClick();
        EXPECT_TRUE(t.form->Running());
        during = t.observed();
    });
    EXPECT_EQ(t.cycles, 2);
    return during;
}

// Online on a Modbus TCP network of two units.
void goOnNetwork(T& t, bool scanned) {
    t.sim->addDevice(2);
    t.goOnline();
    t.setup->optModbTcp_Mult->setChecked(true);
    t.setup->open_communications();
    EXPECT_TRUE(t.setup->IsMultiDrop());
    NetworkScanned = scanned ? 1 : 0;
    for (int a = 1; a <= MaxNetworkNodes; ++a)
        NetworkNodes[a].NODE_ID = scanned && a <= 2;
}

TrenderControlStates networkNotScanned(T& t) {
    goOnNetwork(t, false);
    t.answers.push(mrNo); // no scan now
    t.showWindow();
    EXPECT_EQ(t.form->Node[1]->currentText(), QStringLiteral("No Network"));
    return t.observed();
}

TrenderControlStates networkScanning(T& t) {
    goOnNetwork(t, true);
    t.showWindow();
    TrenderControlStates during;
    int scans = 0;
    t.form->hooks.scanNetwork = [&] {
        ++scans;
        during = t.observed();
    };
    t.form->ScanNetwork1->trigger();
    EXPECT_EQ(scans, 1);
    return during;
}

TrenderControlStates networkScanned(T& t) {
    networkScanning(t);
    EXPECT_EQ(t.form->Node[1]->count(), 2);
    return t.observed();
}

TrenderControlStates recording(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.form->Recording1->click();
    EXPECT_EQ(RecordingOn, 1);
    return t.observed();
}

TrenderControlStates recordingOff(T& t) {
    recording(t);
    t.form->Recording_Off1->click();
    return t.observed();
}

INSTANTIATE_TEST_SUITE_P(
    States, TrenderStateTableTest,
    ::testing::Values(
        StateCase{"IdleOffline", idleOffline, IdleOffline},
        StateCase{"IdleOnline", idleOnline, IdleOnline},
        // The channels with a signal stay switchable while the run draws.
        StateCase{"Running", running, withChannels(TrenderControlStates{}, 6)},
        StateCase{"AfterStop", afterStop, withChannels(IdleOnline, 6)},
        StateCase{"AfterLostLink", afterLostLink, withChannels(IdleOnline, 6)},
        StateCase{"AfterRecordedRun", afterRecordedRun, withChannels(IdleOnline, 6)},
        StateCase{"RefusedStart", refusedStart, IdleOnline},
        // "&Playback" and the trigger wait for Stop.
        StateCase{
            "FailedStart", failedStart,
            withChannels(with(IdleOnline,
                              [](TrenderControlStates& c) { c.playback = c.trigger = false; }),
                         6)},
        StateCase{"StopAfterFailedStart", stopAfterFailedStart, withChannels(IdleOnline, 6)},
        // The demo owns the chart: no tool modes, no playback moves.
        StateCase{"Demo", demo,
                  withChannels(with(IdleOffline,
                                    [](TrenderControlStates& c) {
                                        c.chartModes = c.playbackHome = c.playbackMoves =
                                            c.playbackBar = false;
                                    }),
                               TrendDemoChannelCount)},
        StateCase{"DemoOff", demoOff, withChannels(IdleOffline, TrendDemoChannelCount)},
        StateCase{"MeasureMode", measureMode,
                  with(IdleOnline,
                       [](TrenderControlStates& c) {
                           c.playback = c.chartModes = c.playbackHome = c.playbackMoves =
                               c.playbackBar = false;
                       })},
        StateCase{"MeasureCancelled", measureCancelled, IdleOnline},
        // A loaded file can be copied offline too; its speed waits for the
        // automatic playback.
        StateCase{"PlaybackOffline", playbackOffline,
                  withChannels(with(IdleOffline,
                                    [](TrenderControlStates& c) {
                                        c.copy = true;
                                        c.speed = false;
                                    }),
                               6)},
        StateCase{"PlaybackOnline", playbackOnline, withChannels(PlaybackOnline, 6)},
        // The automatic playback holds every channel's box and label off.
        StateCase{"AutoPlayback", autoPlayback,
                  with(IdleOffline,
                       [](TrenderControlStates& c) {
                           c.copy = true;
                           c.playbackMoves = c.playbackBar = false;
                       })},
        StateCase{"PlaybackChannelCleared", playbackChannelCleared,
                  withChannels(PlaybackOnline, 5)},
        // Its end frees them all, the channel without a signal as well.
        StateCase{"AutoPlaybackEnded", autoPlaybackEnded, withChannels(PlaybackOnline, 6)},
        // A signal chosen meanwhile gives that channel back to its choice.
        StateCase{"ChoiceDuringAutoPlayback", choiceDuringAutoPlayback,
                  with(IdleOnline,
                       [](TrenderControlStates& c) {
                           c.playbackMoves = c.playbackBar = false;
                           c.channelSwitches[3] = c.valueLabels[3] = true;
                       })},
        StateCase{"Recording", recording,
                  withChannels(with(IdleOnline,
                                    [](TrenderControlStates& c) {
                                        c.save = c.copy = c.recordOn = c.longTerm = c.signalLists =
                                            false;
                                        c.recordOff = true;
                                    }),
                               6)},
        StateCase{"RecordingOff", recordingOff, withChannels(IdleOnline, 6)},
        // Close frees every on/off box; the value labels stay as they were.
        StateCase{"ClosingDuringARun", closingDuringARun,
                  with(withChannels(TrenderControlStates{}, 3),
                       [](TrenderControlStates& c) { c.channelSwitches.fill(true); })},
        // On a network link the node lists and the network commands serve
        // it; the node lists wait while the window's scan runs.
        StateCase{"NetworkNotScanned", networkNotScanned, OnNetwork},
        StateCase{"NetworkScanning", networkScanning,
                  with(OnNetwork, [](TrenderControlStates& c) { c.nodeLists = false; })},
        StateCase{"NetworkScanned", networkScanned, OnNetwork}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the demo

TEST_F(TrenderControlsTest, DemoClearsTheUnitBoxes) {
    showWindow();
    for (int n = 1; n <= TrendChannelCount; ++n)
        form->Display->CB[n]->setChecked(true);
    form->DemoMode->click();
    ASSERT_TRUE(form->DemoRunning());
    for (int n = 1; n <= TrendChannelCount; ++n)
        EXPECT_FALSE(form->Display->CB[n]->isChecked()) << n;
    form->DemoMode->click();
}

} // namespace
