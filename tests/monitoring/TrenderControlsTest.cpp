// The trend recorder window's controls in each of its states, each state
// reached through the window's own commands (the device simulator for a
// run): what a user may click after a run, a refused or failed start, a
// playback load, in the demo, in measure mode and while recording.

#include "TrenderFixture.h"

#include "LongTermPanel.h"
#include "OscTransfer.h"
#include "PlaybackFiles.h"
#include "TrendChartDisplay.h"
#include "TrendRate.h"
#include "TrenderPlayback.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QScrollBar>
#include <functional>
#include <initializer_list>
#include <ostream>

namespace {

// Makes the fixture's helpers public, because the state functions below are free functions that
// take the fixture by reference.
class TrenderControlsTest : public TrenderFixture {
public:
    // The states below are reached through these.
    using TrenderFixture::answers;
    using TrenderFixture::cycles;
    using TrenderFixture::fault;
    using TrenderFixture::form;
    using TrenderFixture::goOnline;
    using TrenderFixture::selectSixSignals;
    using TrenderFixture::showWindow;
    using TrenderFixture::sim;

protected:
    void TearDown() override {
        // The hook is set through a static call, so it is not tied to this fixture. It is cleared
        // before the base teardown so a later test's dialog is not clicked by it.
        TOscTransfer::SetAnswerHook({});
        TrenderFixture::TearDown();
    }

    // A control's own setting (a page put aside, as the signals are in
    // measure mode, disables its controls without changing it).
    static bool enabled(const QWidget* w) { return w->isEnabledTo(w->parentWidget()); }
    // Actions are checked by their own enabled flag. The widget overload measures against the
    // parent instead, so a page put aside does not count.
    static bool enabled(const QAction* a) { return a->isEnabled(); }

    // The state of a group of controls that go together; a group split in
    // two is a fault of its own.
    static bool together(const char* group, std::initializer_list<const QWidget*> widgets) {
        // The first widget sets the state the rest must share. Every call here passes at least two
        // widgets.
        const bool first = enabled(*widgets.begin());
        // EXPECT rather than ASSERT, so every widget that differs is named in one run and the
        // first one's state is still returned.
        for (const QWidget* w : widgets)
            EXPECT_EQ(enabled(w), first)
                << group << ": " << qPrintable(w->objectName()) << " differs";
        return first;
    }

public:
    // Reads each control the table covers into one TrenderControlStates. Controls that must match
    // their menu counterpart are checked against it but stored once: the Start button against
    // START1, and each print entry against Print1. The result is also compared with the window's
    // own TrenderControlStatesFor(Situation()), so that table and the widgets cannot drift apart.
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
        // The window's own table says the same as its controls show.
        EXPECT_EQ(TrenderControlStatesFor(f.Situation()), c);
        return c;
    }

    // A trend file of the signals selectSixSignals chooses, made with the
    // firmware in use.
    QString trendFile() {
        TrendChannelSetup channels;
        // rowInBlock picks rows 1 to 3 of block 1 and rows 0 to 2 of block 2, one per trend
        // channel. Each channel gets a maximum of 200 and the unit "A".
        const int rows[] = {rowInBlock(1, 1), rowInBlock(1, 2), rowInBlock(1, 3),
                            rowInBlock(2, 0), rowInBlock(2, 1), rowInBlock(2, 2)};
        for (int k = 0; k < TrendChannelCount; ++k) {
            // The channel arrays take a size_t index, and rows takes the int k.
            const auto i = static_cast<std::size_t>(k);
            channels.Signal[i] = rows[k];
            channels.SignalText[i] = SignalTable[rows[k]]->Title;
            channels.Maximum[i] = IntToFixed4(200);
            channels.Units[i] = QStringLiteral("A");
        }
        const QString name = temp.filePath(QStringLiteral("plant.KX-ZEN60O"));
        // 8LL * 3600 * 1000 is 28,800,000, computed in long long. A failed write is reported, and
        // the name is still returned.
        EXPECT_TRUE(
            WritePlaybackFile(name, channels, PlaybackTimes(50, 8LL * 3600 * 1000, 100), true));
        return name;
    }

    // "&Playback", "Open Trend file from disk", the file chosen.
    void playBack() {
        chosenFile = trendFile(); // the open dialog chooses it
        // Answers the TOscTransfer window that the PlayBack1 click opens by pressing its openTrend
        // button.
        TOscTransfer::SetAnswerHook([](TOscTransfer& w) { w.openTrend->click(); });
        form->PlayBack1->click();
        chosenFile.clear(); // later save dialogs are cancelled, as before
        // ASSERT ends the state function on a failed load. The message joins every answer shown,
        // which holds the window's reason.
        ASSERT_EQ(PlaybackLoaded, 1) << qPrintable(answers.texts().join(" | "));
    }

    // Runs until the cycle given; then what happened at that cycle runs.
    void runUntil(int cycle, const std::function<void()>& then) {
        // The run calls onCycle with each cycle number, and then runs only at the given cycle. The
        // callers use it to click Stop or stop the simulator there.
        onCycle = [cycle, then](int c) {
            if (c == cycle)
                then();
        };
        // The click returns only after the run has ended, so callers check cycles and the window
        // right after it.
        form->START1->click();
    }
};

// ---------------------------------------------------------------- the table

struct StateCase {
    // Also the test's name, through the instantiation's name generator, and the first thing
    // PrintTo shows.
    const char* name;
    // Brings the window into the state; returns its controls as they are
    // there (during a run, from inside the run).
    std::function<TrenderControlStates(TrenderControlsTest&)> reach;
    TrenderControlStates expected;
};

// gtest uses this to print a failing parameter as its name and expected states, instead of raw
// bytes.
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

// Takes the base by value, so IdleOnline and IdleOffline stay untouched. Each table row states
// only how it differs from a base.
template <typename Change>
constexpr TrenderControlStates with(TrenderControlStates c, Change change) {
    change(c);
    return c;
}

class TrenderStateTableTest : public TrenderControlsTest,
                              public ::testing::WithParamInterface<StateCase> {};

TEST_P(TrenderStateTableTest, EnabledControls) {
    // reach gets the fixture itself, so it drives the window through the public helpers and
    // returns what observed() saw.
    EXPECT_EQ(GetParam().reach(*this), GetParam().expected);
}

using T = TrenderControlsTest;

// No goOnline, so the window opens offline.
TrenderControlStates idleOffline(T& t) {
    t.showWindow();
    return t.observed();
}

TrenderControlStates idleOnline(T& t) {
    t.goOnline();
    t.showWindow();
    return t.observed();
}

// The controls are read inside cycle 2, before Stop is clicked. The table expects
// TrenderControlStates{} for this case.
TrenderControlStates running(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    TrenderControlStates during;
    t.runUntil(2, [&] {
        during = t.observed();
        t.form->STOP1->click();
    });
    // The Stop clicked in cycle 2 must end the run before a third cycle.
    EXPECT_EQ(t.cycles, 2);
    return during;
}

TrenderControlStates afterStop(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    t.runUntil(2, [&] { t.form->STOP1->click(); });
    EXPECT_EQ(t.cycles, 2);
    // Confirms the run is over before the controls are read.
    EXPECT_FALSE(t.form->Running());
    return t.observed();
}

// The run ends by itself: the link is gone.
TrenderControlStates afterLostLink(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    // Stopping the simulator drops the link mid-run. The window must end the run by itself and
    // show only the message checked next.
    t.runUntil(2, [&] { t.sim->stop(); });
    EXPECT_EQ(t.answers.texts(), QStringList{QStringLiteral("Communication has been lost.")});
    return t.observed();
}

// Recording on during the run: Stop switches it off as well.
TrenderControlStates afterRecordedRun(T& t) {
    t.goOnline();
    t.showWindow();
    t.selectSixSignals();
    // Recording is switched on before the run, so the check after Stop shows that Stop switched it
    // off.
    t.form->Recording1->click();
    EXPECT_EQ(RecordingOn, 1);
    t.runUntil(2, [&] { t.form->STOP1->click(); });
    EXPECT_EQ(RecordingOn, 0);
    return t.observed();
}

TrenderControlStates refusedStart(T& t) {
    t.goOnline();
    t.showWindow();
    // No signals are selected, so Start is refused and the window must stay as idle online.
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
    // The fault is set before Start, so the start fails with the message checked next.
    t.fault("exception:4#1001-1104");
    t.form->START1->click();
    EXPECT_EQ(t.answers.texts(),
              QStringList{QStringLiteral(
                  "Communication failed, Trend recorder stopped!, Press Start to Retry.")});
    return t.observed();
}

TrenderControlStates stopAfterFailedStart(T& t) {
    // Builds on failedStart. Stop must then bring back the full idle online state.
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
    // A second click on the same control switches the demo off.
    t.form->DemoMode->click();
    EXPECT_FALSE(t.form->DemoRunning());
    return t.observed();
}

TrenderControlStates measureMode(T& t) {
    t.goOnline();
    t.showWindow();
    // MeasureModeShown confirms the click opened measure mode before the controls are read.
    t.form->Display->bibMeasMode->click();
    EXPECT_TRUE(t.form->Display->MeasureModeShown());
    return t.observed();
}

TrenderControlStates measureCancelled(T& t) {
    measureMode(t);
    // Cancelling measure mode must bring back the idle online state.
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
    // Automatic playback makes the speed control available and takes away the manual moves and the
    // bar.
    t.form->Playback->AutomaticPlayback1->click();
    EXPECT_TRUE(t.form->Playback->AutoPlayback());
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
    // Switching recording off must restore the idle online state.
    t.form->Recording_Off1->click();
    return t.observed();
}

// The names come from StateCase::name, so each must be unique and use only letters, digits and
// underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    States, TrenderStateTableTest,
    ::testing::Values(
        StateCase{"IdleOffline", idleOffline, IdleOffline},
        StateCase{"IdleOnline", idleOnline, IdleOnline},
        StateCase{"Running", running, TrenderControlStates{}},
        StateCase{"AfterStop", afterStop, IdleOnline},
        StateCase{"AfterLostLink", afterLostLink, IdleOnline},
        StateCase{"AfterRecordedRun", afterRecordedRun, IdleOnline},
        StateCase{"RefusedStart", refusedStart, IdleOnline},
        // "&Playback" and the trigger wait for Stop.
        StateCase{
            "FailedStart", failedStart,
            with(IdleOnline, [](TrenderControlStates& c) { c.playback = c.trigger = false; })},
        StateCase{"StopAfterFailedStart", stopAfterFailedStart, IdleOnline},
        // The demo owns the chart: no tool modes, no playback moves.
        StateCase{"Demo", demo,
                  with(IdleOffline,
                       [](TrenderControlStates& c) {
                           c.chartModes = c.playbackHome = c.playbackMoves = c.playbackBar = false;
                       })},
        StateCase{"DemoOff", demoOff, IdleOffline},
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
                  with(IdleOffline,
                       [](TrenderControlStates& c) {
                           c.copy = true;
                           c.speed = false;
                       })},
        StateCase{"PlaybackOnline", playbackOnline,
                  with(IdleOnline, [](TrenderControlStates& c) { c.speed = false; })},
        StateCase{"AutoPlayback", autoPlayback,
                  with(IdleOffline,
                       [](TrenderControlStates& c) {
                           c.copy = true;
                           c.playbackMoves = c.playbackBar = false;
                       })},
        StateCase{"Recording", recording,
                  with(IdleOnline,
                       [](TrenderControlStates& c) {
                           // Recording locks the save, copy, long-term and signal-list controls,
                           // and swaps Rec. On for Rec. Off.
                           c.save = c.copy = c.recordOn = c.longTerm = c.signalLists = false;
                           c.recordOff = true;
                       })},
        StateCase{"RecordingOff", recordingOff, IdleOnline}),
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
    // Switches the demo off again before the test ends.
    form->DemoMode->click();
}

} // namespace
