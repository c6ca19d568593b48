// The live loops of the monitor panel and the status window without their
// windows, against the device simulator: what a pass reads and shows, the
// ways each loop ends, and the guard and checks every live loop shares.

#include "LiveRun.h"
#include "MonitorLoop.h"
#include "MonitorState.h"
#include "MonitorTestSupport.h"
#include "StatusFixture.h"
#include "StatusLoop.h"
#include "StatusPass.h"

#include "DeviceState.h"

#include <QObject>
#include <ostream>

namespace {

// Shared base of the loop and guard tests. Tests set the stop flags, the keypad state and the
// timing as globals, so each value set here is put back in TearDown.
class LiveLoops : public StatusFixture {
protected:
    // KeypadState 1 is the state in which status passes read; the keypad test sets 0 and then sees
    // no reads at all. A PassWait of 0 lets the status passes follow each other without waiting.
    void SetUp() override {
        StatusFixture::SetUp();
        InitializeMonitorState();
        KeypadState = 1;
        StatusTiming.PassWait = 0;
    }
    // Both stop flags are cleared because tests set them to end a loop. A flag left true would end
    // the next test's loop at its first check.
    void TearDown() override {
        StatusTiming = TStatusTiming{};
        MonitorStopRequested = false;
        StatusStopRequested = false;
        StatusFixture::TearDown();
    }
    // The signal-block reads (registers 2001 and up) in the log.
    std::vector<std::pair<int, int>> blockReads() const {
        // Keeps the logged (start register, count) pairs that start at 2001 or above. For example
        // {2001, 18} followed by {2019, 16} is two adjacent blocks, since 2001 + 18 = 2019.
        std::vector<std::pair<int, int>> out;
        for (const auto& read : reads())
            if (read.first >= 2001)
                out.push_back(read);
        return out;
    }
};

// ---------------------------------------------------------------- monitor

class MonitorLoopWithoutWindow : public LiveLoops {
protected:
    // The assertion is wrapped so a failure to go online ends the test here instead of running the
    // loop against a dead link.
    void SetUp() override {
        LiveLoops::SetUp();
        ASSERT_NO_FATAL_FAILURE(goOnline());
    }
    // Meters 1 and 2 on node 1 (signals of blocks 1 and 2), 3 and 4 unused.
    void prepare() {
        // Index 0 of these NumberedArrays is unused, so the four values are meters 1 to 4. Meters
        // 3 and 4 get node 0 and row -1, which leaves them out of reading.
        const NumberedArray<int, MonitorMeterCount> nodes{1, 1, 0, 0};
        const NumberedArray<int, MonitorMeterCount> rows{
            SignalRow(QStringLiteral("Stator 1 Temperature")),
            SignalRow(QStringLiteral("Unit Temperature")), -1, -1};
        acquisition.SetMeters(BuildMonitorMeters(nodes, rows));
        // The scaling is read before the loop because the loop's passes only read signal blocks.
        // It must succeed, or the test stops here.
        ASSERT_TRUE(acquisition.ReadScaling(true, false, &MonitorStopRequested));
        acquisition.Restart();
        // The log is cleared after the scaling reads, so blockReads() shows only what the loop
        // itself reads.
        sim->clearLog();
    }
    // Each hook either records what the loop did or answers it from a field, so a test can steer
    // one hook and count the others. The draw hook also checks that the signal passed for meter n
    // is that meter's own signal.
    MonitorLoopHooks hooks() {
        MonitorLoopHooks h;
        h.draw = [this](int n, int signal) {
            drawn.push_back(n);
            EXPECT_EQ(signal, acquisition.Meter(n).Signal);
        };
        h.linkUp = [this] { return linkUp; };
        h.communicationLost = [this] { ++lost; };
        h.readFailed = [this] { ++failedReads; };
        // passDone counts completed passes first and then calls onPass with the new count. Tests
        // use that count to set the stop flag at a chosen pass.
        h.passDone = [this] {
            ++passes;
            if (onPass)
                onPass(passes);
        };
        return h;
    }

    // The fields below are read by the hooks through `this`, so they must outlive every loop run
    // in a test.
    TMonitorAcquisition acquisition;
    std::vector<int> drawn;
    int passes = 0;
    int lost = 0;
    int failedReads = 0;
    bool linkUp = true;
    // This may stay empty; passDone checks it before calling.
    std::function<void(int pass)> onPass;
};

// Stopping at pass 8 ends the loop after eight passes, with one meter drawn per pass. That makes
// two full cycles of meters 1 to 4, and in each cycle node 1 is read once: block 1 as 18 registers
// from 2001, block 2 as 16 from 2019.
TEST_F(MonitorLoopWithoutWindow, EachCycleReadsTheNodeOnceAndDrawsEveryMeter) {
    prepare();
    onPass = [](int pass) {
        if (pass == 8)
            MonitorStopRequested = true;
    };
    // The stop is set from passDone, so the loop sees it only once the pass is over and reports
    // AtPassEnd.
    EXPECT_EQ(MonitorPollingLoop(acquisition, hooks()).Run(), MonitorLoopEnd::AtPassEnd);
    // A meter not in use is drawn too (at rest) without a request.
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    // Blocks 1 and 2 of node 1, once in each of the two cycles.
    EXPECT_EQ(blockReads(),
              (std::vector<std::pair<int, int>>{{2001, 18}, {2019, 16}, {2001, 18}, {2019, 16}}));
    EXPECT_EQ(lost, 0);
}

// The third handling of messages sets the stop. By then the loop has completed two passes and
// drawn meters 1 and 2. It then ends as Stopped, which is a different result from AtPassEnd,
// without reading or drawing a third meter.
TEST_F(MonitorLoopWithoutWindow, AStopSeenAsAPassBeginsEndsItBeforeAnyRead) {
    prepare();
    MonitorLoopHooks h = hooks();
    int messages = 0;
    h.processMessages = [&messages] {
        if (++messages == 3)
            MonitorStopRequested = true; // "Monitor Off" clicked
    };
    EXPECT_EQ(MonitorPollingLoop(acquisition, h).Run(), MonitorLoopEnd::Stopped);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2}));
    EXPECT_EQ(passes, 2);
}

// A case gives the value the linkUp hook returns and how often communicationLost and readFailed
// are then expected to be called.
struct LostCase {
    const char* name;
    bool linkUp;
    int lostMessages;
    int failedReadReports;
};

// gtest uses this to print the parameter as the case name.
void PrintTo(const LostCase& c, std::ostream* os) {
    *os << c.name;
}

class MonitorLoopFailedRead : public MonitorLoopWithoutWindow,
                              public ::testing::WithParamInterface<LostCase> {};

// The simulator stops at the end of pass 4, so the read in pass 5 fails. That pass is still
// counted, but it draws nothing, which gives 5 passes and 4 meters drawn. The loop sets
// MonitorStopRequested itself, so the check at pass 100 is never reached. The linkUp hook decides
// which report is made: link gone gives one communicationLost, link up gives one readFailed.
TEST_P(MonitorLoopFailedRead, StopsTheLoopAndSaysWhetherTheLinkIsGone) {
    prepare();
    linkUp = GetParam().linkUp;
    onPass = [this](int pass) {
        if (pass == 4)
            sim->stop(); // the device's end of the connection goes away
        if (pass == 100)
            MonitorStopRequested = true; // a loop that would not end by itself
    };
    EXPECT_EQ(MonitorPollingLoop(acquisition, hooks()).Run(), MonitorLoopEnd::AtPassEnd);
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(drawn, (std::vector<int>{1, 2, 3, 4}));
    // The flag is set by the loop here, because onPass would set it only at pass 100.
    EXPECT_TRUE(MonitorStopRequested);
    EXPECT_EQ(lost, GetParam().lostMessages);
    EXPECT_EQ(failedReads, GetParam().failedReadReports);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonitorLoopFailedRead,
                         ::testing::Values(LostCase{"LinkGone", false, 1, 0},
                                           LostCase{"LinkStillUp", true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The alive hook turns false during the first draw. The loop ends as WindowGone before passDone
// runs, so no pass is counted even though meter 1 was drawn.
TEST_F(MonitorLoopWithoutWindow, AWindowGoneAfterADrawEndsTheLoopWithoutAnotherHook) {
    prepare();
    bool alive = true;
    MonitorLoopHooks h = hooks();
    h.alive = [&alive] { return alive; };
    h.draw = [&](int n, int) {
        drawn.push_back(n);
        alive = false; // the window was deleted while the meter was drawn
    };
    EXPECT_EQ(MonitorPollingLoop(acquisition, h).Run(), MonitorLoopEnd::WindowGone);
    EXPECT_EQ(drawn, std::vector<int>{1});
    EXPECT_EQ(passes, 0);
}

// ---------------------------------------------------------------- status

class StatusLoopWithoutWindow : public LiveLoops {
protected:
    // The node hook always returns 1. passDone sets the stop once `passes` reaches stopAfter,
    // which is 2 unless a test changes it.
    StatusLoopHooks hooks() {
        StatusLoopHooks h;
        h.node = [] { return quint16(1); };
        h.beforePass = [this] { ++passesBegun; };
        h.progress = [this](int step) { steps.push_back(step); };
        h.isOnline = [this] { return online; };
        h.communicationLost = [this] { ++lost; };
        h.passFailed = [this] { ++failed; };
        h.showValues = [this] { ++shown; };
        h.passDone = [this] {
            ++passes;
            if (passes == stopAfter)
                StatusStopRequested = true;
        };
        return h;
    }

    // These fields are what the isOnline hook answers and what the other hooks count, for the
    // test's checks.
    bool online = true;
    int stopAfter = 2;
    int passesBegun = 0, passes = 0, lost = 0, failed = 0, shown = 0;
    std::vector<int> steps;
};

// Nodes 1 and 7 are online and the device address is 7, yet every logged request goes to address
// 1. So the pass takes its node from the hook and records it in StatusNode. Each pass reports
// progress steps 1 to 4 and reads 18 registers from 2001, 16 from 2019 and 1 from 2037 (2019 + 16
// = 2037).
TEST_F(StatusLoopWithoutWindow, EachPassReadsTheChosenNodeAndShowsItsValues) {
    ASSERT_NO_FATAL_FAILURE(goOnline({1, 7}));
    DeviceAddress = 7;
    EXPECT_EQ(StatusPollingLoop(hooks()).Run(), StatusLoopEnd::Stopped);
    EXPECT_EQ(StatusNode, 1) << "the node of the hook, not the device address";
    EXPECT_EQ(passesBegun, 2);
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
    for (const zen60sim::LogEntry& entry : sim->log())
        EXPECT_EQ(entry.address, 1);
    // The fault history and the three blocks, in each pass.
    EXPECT_EQ(blockReads(),
              (std::vector<std::pair<int, int>>{
                  {2001, 18}, {2019, 16}, {2037, 1}, {2001, 18}, {2019, 16}, {2037, 1}}));
    EXPECT_EQ(lost + failed, 0);
}

// The loop ends as Stopped after one pass, although this passDone would set the stop only at pass
// 2. So when the link is found offline at a pass, the loop ends by itself, after one
// communicationLost and with nothing read or shown.
TEST_F(StatusLoopWithoutWindow, OfflineAtAPassSaysTheLinkIsLostAndReadsNothing) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    online = false;
    EXPECT_EQ(StatusPollingLoop(hooks()).Run(), StatusLoopEnd::Stopped);
    EXPECT_EQ(lost, 1);
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(passes, 1);
}

// The simulator is stopped before the run, so the first read fails. The loop ends as ReadFailed
// and calls passFailed once, and no values are shown.
TEST_F(StatusLoopWithoutWindow, AFailedReadEndsTheLoopAndIsReported) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    sim->stop();
    EXPECT_EQ(StatusPollingLoop(hooks()).Run(), StatusLoopEnd::ReadFailed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(shown, 0);
}

// A stop set at progress step 2 still ends the loop as ReadFailed, but passFailed is not called,
// so no failure is reported to the user.
TEST_F(StatusLoopWithoutWindow, AStopAskedForDuringTheReadsFailsThemQuietly) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    StatusLoopHooks h = hooks();
    h.progress = [](int step) {
        if (step == 2)
            StatusStopRequested = true;
    };
    EXPECT_EQ(StatusPollingLoop(h).Run(), StatusLoopEnd::ReadFailed);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(shown, 0);
}

// With KeypadState 0, both passes complete and are counted, but nothing is read and nothing is
// shown. The stop then comes from passDone as usual.
TEST_F(StatusLoopWithoutWindow, WhileTheKeypadHoldsTheLinkPassesOnlyWait) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    KeypadState = 0;
    EXPECT_EQ(StatusPollingLoop(hooks()).Run(), StatusLoopEnd::Stopped);
    EXPECT_EQ(passes, 2);
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(shown, 0);
}

// The alive hook turns false in beforePass. The loop ends as WindowGone before any read, progress
// step or passDone.
TEST_F(StatusLoopWithoutWindow, AWindowGoneDuringAPassEndsTheLoopWithoutAnotherHook) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    bool alive = true;
    StatusLoopHooks h = hooks();
    h.alive = [&alive] { return alive; };
    h.beforePass = [&alive] { alive = false; }; // closed for good by the history read
    EXPECT_EQ(StatusPollingLoop(h).Run(), StatusLoopEnd::WindowGone);
    EXPECT_EQ(sim->logSize(), 0u) << "no read for a window that is gone";
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(passes, 0);
}

// ---------------------------------------------------------------- the guard

TEST_F(LiveLoops, TheRunHoldsTheLinkAndDefersACloseToItsEnd) {
    // A plain QObject is enough to stand in for the window, since the guard takes only a QObject
    // pointer and a LiveRunState.
    QObject window;
    LiveRunState state;
    // With no run in progress, DeferClose returns false, meaning the caller should close now.
    EXPECT_FALSE(state.DeferClose()) << "no loop: the close happens now";
    {
        // Constructing the guard raises BusyCounter to 1 and marks the state Running. From then on
        // a close request is deferred (DeferClose returns true).
        LiveRun run(&window, state);
        EXPECT_EQ(BusyCounter, 1);
        EXPECT_TRUE(state.Running());
        EXPECT_TRUE(state.DeferClose());
        EXPECT_FALSE(run.WindowGone());
        bool runningWhileRestored = true;
        int closes = 0;
        // End runs the restore with the state no longer Running, and then the deferred close once.
        // Here that first End returns false.
        EXPECT_FALSE(run.End([&] { runningWhileRestored = state.Running(); }, [&] { ++closes; }))
            << "closed at the end";
        EXPECT_FALSE(runningWhileRestored) << "the window is restored as a window at rest";
        EXPECT_FALSE(state.Running());
        EXPECT_EQ(closes, 1);
        // A second End returns true and does not call the close again.
        EXPECT_TRUE(run.End({}, [&] { ++closes; })) << "the close is carried out once";
        EXPECT_EQ(closes, 1);
    }
    // Leaving the scope destroys the guard, which brings BusyCounter back to 0.
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_FALSE(state.Running());
}

// The window destroyed at each moment of a run: its guard, the end (the
// window's state is freed memory then) and a message box of the restore.
struct GoneCase {
    // These say whether the window is deleted under the loop (before End), inside the restore, and
    // whether a close was deferred first.
    const char* name;
    bool goneBeforeEnd;
    bool goneWhileRestoring;
    bool closeAsked;
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

class LiveRunWindowGone : public LiveLoops, public ::testing::WithParamInterface<GoneCase> {};

// The state lives inside the window object, so deleting the window frees the state the guard was
// given. Deleted before End: WindowGone is true and the restore is skipped. Deleted inside the
// restore: it ran once. In every case no deferred close runs, End returns false and BusyCounter
// ends at 0.
TEST_P(LiveRunWindowGone, NothingOfTheWindowIsTouchedAgain) {
    const GoneCase& c = GetParam();
    struct Window : QObject {
        LiveRunState state;
    };
    // This is a raw new because each of the four cases deletes it, either before End or inside the
    // restore callback.
    auto* window = new Window;
    int restores = 0;
    int closes = 0;
    {
        LiveRun run(window, window->state);
        if (c.closeAsked)
            window->state.DeferClose();
        if (c.goneBeforeEnd)
            delete window;
        EXPECT_EQ(run.WindowGone(), c.goneBeforeEnd);
        EXPECT_FALSE(run.End(
            [&] {
                ++restores;
                if (c.goneWhileRestoring)
                    delete window;
            },
            [&] { ++closes; }));
        EXPECT_EQ(restores, c.goneBeforeEnd ? 0 : 1);
        EXPECT_EQ(closes, 0);
    } // the guard leaves the freed state alone
    EXPECT_EQ(BusyCounter, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LiveRunWindowGone,
    ::testing::Values(GoneCase{"UnderTheLoop", true, false, false},
                      GoneCase{"UnderTheLoopWithACloseAsked", true, false, true},
                      GoneCase{"WhileRestoring", false, true, false},
                      GoneCase{"WhileRestoringWithACloseAsked", false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags set up the link and network before the checks. `texts` lists the messages expected to
// be shown, in order.
struct StartCase {
    const char* name;
    bool online;
    bool multiDrop;
    bool scanned;
    bool nodeChosen;
    QStringList texts; // the messages shown
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class LiveRunStartChecks : public LiveLoops, public ::testing::WithParamInterface<StartCase> {};

// The network is made multi-drop when asked, and then the online and scanned flags are
// overwritten. The two checks are joined with &&, so when offline only "offline" is shown. The
// start counts as allowed exactly when no message is expected.
TEST_P(LiveRunStartChecks, OfflineAndAnUnscannedNetworkRefuseTheStart) {
    const StartCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    if (c.multiDrop) {
        ASSERT_NO_FATAL_FAILURE(makeMultiDrop());
    }
    OnlineFlag = c.online ? 1 : 0;
    NetworkScanned = c.scanned ? 1 : 0;
    const bool started = LiveRunOnline(QStringLiteral("offline")) &&
                         LiveRunNetworkReady(QStringLiteral("scan first"), c.nodeChosen);
    EXPECT_EQ(started, c.texts.isEmpty());
    EXPECT_EQ(answers.texts(), c.texts);
    // OnlineFlag is restored to 1 because the Offline cases cleared it and it is a global.
    OnlineFlag = 1;
}

// OneDevice starts although the network is neither scanned nor has a node chosen, so the network
// check applies only to a multi-drop link. NetworkWithoutNode is refused although it is scanned.
// OfflineNetwork shows only the offline message.
INSTANTIATE_TEST_SUITE_P(
    Cases, LiveRunStartChecks,
    ::testing::Values(StartCase{"Offline", false, false, false, true, {"offline"}},
                      StartCase{"OneDevice", true, false, false, false, {}},
                      StartCase{"NetworkNotScanned", true, true, false, true, {"scan first"}},
                      StartCase{"NetworkWithoutNode", true, true, true, false, {"scan first"}},
                      StartCase{"NetworkReady", true, true, true, true, {}},
                      StartCase{"OfflineNetwork", false, true, false, true, {"offline"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
