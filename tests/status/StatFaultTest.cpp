// The status window against the simulator: the loop's requests and its wait,
// what a pass shows, the refusals to start, the node list of a network, the
// ways the loop ends (Stop, Close, Demo, a failed pass, a lost link), the
// demo and the report.

#include "DesktopOpen.h"
#include "DeviceItems.h"
#include "FileDialogAnswers.h"
#include "LinkClock.h"
#include "NodeLists.h"
#include "StatusFixture.h"
#include "StatusPass.h"
#include "StatusReport.h"
#include "StubPath.h"
#include "WaitRecorder.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "Lamp.h"
#include "LedBar.h"
#include "ReportContent.h"
#include "StatusPanel.h"

#include <ostream>

namespace {

using RequestList = std::vector<std::pair<int, int>>;

// The link's delay before every request, a figure no wait of the window shares.
constexpr quint16 CommandDelay = 7;

// Presses Stop as the loop asks for its wait number n (from 1), so that the
// loop ends at a known point however fast the machine runs.
class StopAtWait {
public:
    // Installs an observer of the loop's waits that counts them and forwards each one to the
    // observer installed before it, so a WaitRecorder made earlier still sees every wait.
    StopAtWait(TStatFault& window, std::size_t n) {
        m_previous = SetWaitObserver([this, &window, n](quint16 milliseconds) {
            // Fires on exactly the nth wait; later waits pass through without pressing Stop again.
            if (++m_asked == n)
                window.STOPBClick();
            if (m_previous)
                m_previous(milliseconds);
        });
    }
    // Puts the earlier observer back, so this object must be destroyed before the window its
    // lambda refers to.
    ~StopAtWait() { SetWaitObserver(std::move(m_previous)); }
    // The installed lambda holds this, so a copy would leave it pointing at the wrong object.
    StopAtWait(const StopAtWait&) = delete;
    StopAtWait& operator=(const StopAtWait&) = delete;

private:
    TWaitObserver m_previous;
    // Waits seen so far; it is compared after the increment, so n counts from 1.
    std::size_t m_asked = 0;
};

// Status tests on one window against the simulator, with helpers that learn a pass's request list
// and stop the loop after it.
class StatFaultWindow : public StatusFixture {
protected:
    // The reads of one pass, learnt from the dependency and scaling reads
    // themselves plus the fault history and the three signal blocks.
    RequestList onePass() {
        // These direct reads reach the simulator as the pass's own would, so their logged requests
        // become the start of the expected list; the log is then cleared so they are not counted
        // as loop traffic.
        EXPECT_TRUE(ReadSignalDependencies(1, SignalTable, ParameterTable, nullptr));
        EXPECT_TRUE(ReadSignalScaling(1, 1, false, false, nullptr));
        RequestList pass = reads();
        sim->clearLog();
        // The fault history as 8 and then 4 registers from 1107 (12 words, three records), the
        // signal blocks 2001..2018 and 2019..2034, and the relay word 2037.
        pass.insert(pass.end(), {{1107, 8}, {1115, 4}, {2001, 18}, {2019, 16}, {2037, 1}});
        return pass;
    }
    // Goes online before show, so the window opens with the link already up.
    void showOnline() {
        ASSERT_NO_FATAL_FAILURE(goOnline());
        form().show();
    }
    // The loop until a pass of that many requests was read and shown, then
    // Stop (as the next pass begins).
    void runPasses(std::size_t requests) {
        // logged counts every entry of the simulator's log; it exceeds requests only once the next
        // pass's first request is logged, so the whole pass was read before Stop.
        runLoop([this, requests](std::size_t logged) {
            if (logged <= requests)
                return false;
            form().STOPBClick();
            return true;
        });
    }
    // The text of the window's second status panel, which Timer1Timer refreshes.
    QString panel2() const { return window->StatusPanel2->text(); }
};

// ---------------------------------------------------------------- the loop

TEST_F(StatFaultWindow, OnePassReadsInOrderThenWaits250Ms) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    const RequestList pass = onePass();
    // Records the link's own send and receive times from here on, so the pause is measured on the
    // link and not on the test's clock.
    const LinkClock link(setup->Link());
    // A -1 left here means the callback never ran; otherwise these hold the globals as they were
    // while the loop ran.
    int activeDuringLoop = -1;
    int busyDuringLoop = -1;
    runLoop([&](std::size_t logged) {
        activeDuringLoop = StatusActive;
        busyDuringLoop = BusyCounter;
        if (logged <= pass.size())
            return false;
        form().STOPBClick();
        return true;
    });
    const auto log = sim->log();
    const RequestList sent = reads();
    ASSERT_GT(sent.size(), pass.size());
    // The first pass must match the learnt list request for request, in order.
    EXPECT_EQ(RequestList(sent.begin(), sent.begin() + static_cast<long>(pass.size())), pass);
    EXPECT_EQ(sent[pass.size()], pass.front()) << "the next pass starts over";
    // Every logged request, reads or not, goes to the device address goOnline set.
    for (const auto& entry : log)
        EXPECT_EQ(entry.address, 1);
    // From the pass's last reply to the next pass's first request, on the
    // link's own clock.
    ASSERT_GT(link.Sends().size(), pass.size());
    ASSERT_GE(link.Receives().size(), pass.size());
    // A lower bound only, as a backstop: a bound a correct 250 ms keeps under
    // load is not one a doubled wait clearly breaks; the exact figures of
    // StatusPassWaits decide on the length.
    const double pause = link.Sends()[pass.size()] - link.Receives()[pass.size() - 1];
    EXPECT_GE(pause, 250.0) << "the wait that ends every pass";
    EXPECT_EQ(activeDuringLoop, 1);
    EXPECT_GE(busyDuringLoop, 1) << "the heartbeat keeps away";
    // Once runLoop returns the loop is over: both counters are back to zero, Start is enabled and
    // Stop is not.
    EXPECT_EQ(StatusActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(form().StartB1->isEnabled());
    EXPECT_FALSE(form().StopB1->isEnabled());
    // No message box at all; on failure the last text shown is printed.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

struct PassWaitCase {
    const char* name;
    quint8 keypad; // 1: the loop reads the device; 2: the keypad holds the link
};

void PrintTo(const PassWaitCase& c, std::ostream* os) {
    *os << c.name;
}

class StatusPassWaits : public StatFaultWindow,
                        public ::testing::WithParamInterface<PassWaitCase> {};

// What the loop asks for over two passes and the start of a third, held to
// the exact figures (the program's own 250 ms): each pass's requests after the
// link's command delay, then the pass wait, and nothing else. Stop, pressed
// as the third pass asks for its first wait, ends that wait and the loop.
TEST_P(StatusPassWaits, EveryPassEndsWith250Ms) {
    const PassWaitCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(showOnline());
    ASSERT_NO_FATAL_FAILURE(useCommandDelay(CommandDelay));
    // While the keypad holds the link no request is sent, so a pass is the 250 ms wait alone.
    const std::size_t requests = c.keypad == 1 ? onePass().size() : 0;
    KeypadState = c.keypad;
    // One CommandDelay wait before each request of a pass, then the pass wait; for keypad 2 a pass
    // is {250}, and expected becomes {250, 250, 250}.
    std::vector<quint16> pass(requests, CommandDelay);
    pass.push_back(250);
    std::vector<quint16> expected;
    for (int k = 0; k < 2; ++k)
        expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back(pass.front()); // the third pass's first wait, cut short by Stop

    // Made before StopAtWait, so StopAtWait's observer forwards to it and it also records the wait
    // at which Stop is pressed.
    const WaitRecorder waits;
    const StopAtWait stop(form(), expected.size());
    // The callback never stops the loop; it ends only through StopAtWait, or through runLoop's 10
    // s guard.
    runLoop([](std::size_t) { return false; });
    EXPECT_EQ(waits.Waits(), expected);
    // Stop came at the wait before the third pass's first request, so only two passes' reads
    // reached the simulator.
    EXPECT_EQ(reads().size(), 2 * requests) << "the stopped pass sent nothing";
    EXPECT_EQ(StatusActive, 0);
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Loop, StatusPassWaits,
                         ::testing::Values(PassWaitCase{"reading", 1},
                                           PassWaitCase{"keypad_holds_the_link", 2}),
                         [](const ::testing::TestParamInfo<PassWaitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StatFaultWindow, PassFillsThePage) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    const std::uint16_t history[] = {43, 1, 1430, 305, 25, 0, 915, 1224, 0, 0, 0, 0};
    // Pinned registers answer every read with these values, across both history blocks 1107..1114
    // and 1115..1118.
    for (int i = 0; i < 12; ++i)
        bank().pin(1107 + i, history[i]);
    bank().pin(2037, 0b110); // relays 2 and 3 closed
    const std::size_t passLength = onePass().size();
    runPasses(passLength);
    EXPECT_EQ(text("lblFaltHist1_Date"), "Mar 5");
    EXPECT_EQ(text("lblFaltHist1_Time"), "2:30 PM");
    EXPECT_EQ(text("lblFaltHist1_Code"), "Digital Input #1 Trip (triP InP1)");
    EXPECT_EQ(text("lblFaltHist2_Date"), "Dec 24");
    EXPECT_EQ(text("lblFaltHist2_Time"), "9:15 AM");
    EXPECT_EQ(text("lblFaltHist2_Code"), "Unit Over Temperature Alarm (ALAr Unit)");
    EXPECT_EQ(text("lblFaltHist3_Code"), "<none>");
    // RelayLeds is indexed from 1, bit k-1 of the relay word lighting RelayLeds[k]; bit 0 is clear
    // here.
    EXPECT_FALSE(form().RelayLeds[1]->IsLit());
    EXPECT_TRUE(form().RelayLeds[2]->IsLit());
    EXPECT_TRUE(form().RelayLeds[3]->IsLit());
    // One label from each part of the page must have left its "-" after the pass.
    for (const char* name : {"lblCurrTempRtd1_Valu", "lblHighTempRtd12_Valu", "lblTempRtd1_Unit",
                             "lblUnitTemp_Valu", "lblDiffCurrPhasC_Valu", "lblHottStat_Temp"})
        EXPECT_NE(text(QString::fromLatin1(name)), "-") << name;
}

TEST_F(StatFaultWindow, OfflineStartShowsTheTextAndReadsNothing) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    // Closing the link sets OnlineFlag to 0; the log is then cleared so the closing traffic is not
    // counted.
    setup->Close_Communications();
    ASSERT_EQ(OnlineFlag, 0);
    sim->clearLog();
    form().StartStatClick();
    // Start while offline shows exactly one confirmation and sends nothing.
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].text, StatusOfflineStartText);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtConfirmation);
    // The text breaks its lines with a carriage return.
    EXPECT_TRUE(StatusOfflineStartText.contains(
        QStringLiteral("with the unit.\rSelect the \"Go Online\" option")));
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(StatusActive, 0);
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(StatFaultWindow, FailedPassBeepsWarnsAndKeepsTheValues) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    const std::size_t passLength = onePass().size();
    // A good pass first, so the labels hold values that the failed pass must keep.
    runPasses(passLength);
    const QString shown = text("lblFaltHist1_Code");
    // Silences the second signal block, 2019..2034, so the next pass fails on that read.
    fault("silence#2019-2034");
    // Called directly: StartStatClick returns only once the loop has ended, here after the failing
    // pass.
    form().StartStatClick();
    // A failed pass beeps once, and its message is the last one shown.
    EXPECT_EQ(answers.beeps(), 1);
    EXPECT_EQ(answers.lastText(), StatusPassFailedText);
    EXPECT_EQ(text("lblFaltHist1_Code"), shown);
    EXPECT_EQ(StatusActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(form().StartB1->isEnabled());
}

TEST_F(StatFaultWindow, LostLinkEndsTheLoopWithItsMessage) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    // Acts at the first logged request.
    runLoop([](std::size_t) {
        OnlineFlag = 0; // the link reported itself closed
        return true;
    });
    // Only the lost-link message, and no beep, unlike a failed pass; the loop also records a stop
    // request.
    EXPECT_EQ(answers.texts(), QStringList{StatusLinkLostText});
    EXPECT_EQ(answers.beeps(), 0);
    EXPECT_EQ(StatusActive, 0);
    EXPECT_TRUE(StatusStopRequested);
}

// ---------------------------------------------------------------- closing

enum class CloseRoute { TitleBar, CloseButton, Escape };

// Names the route in gtest's messages.
void PrintTo(CloseRoute route, std::ostream* os) {
    *os << (route == CloseRoute::TitleBar      ? "title bar"
            : route == CloseRoute::CloseButton ? "close button"
                                               : "escape");
}

class ClosingDuringTheLoop : public StatFaultWindow,
                             public ::testing::WithParamInterface<CloseRoute> {};

TEST_P(ClosingDuringTheLoop, LoopEndsBeforeTheWindowCloses) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    bool visibleAfterAsking = false;
    std::size_t loggedAtClose = 0;
    int loopRunningAtSave = -1;
    // Records whether the loop was still running when closing saved the event log; it must have
    // ended first.
    form().hooks.saveEventLog = [&] { loopRunningAtSave = form().LoopRunning() ? 1 : 0; };
    runLoop([&](std::size_t logged) {
        // The log's size when closing was asked, to bound the requests sent after it.
        loggedAtClose = logged;
        switch (GetParam()) {
        case CloseRoute::TitleBar:
            // Each route asks to close from inside the running loop: close() as the title bar
            // does, the Close button, and reject() as the Escape key does.
            form().close();
            break;
        case CloseRoute::CloseButton:
            form().CloseButton->click();
            break;
        case CloseRoute::Escape:
            form().reject();
            break;
        }
        visibleAfterAsking = form().isVisible();
        return true;
    });
    EXPECT_TRUE(visibleAfterAsking) << "the window stays while the loop runs";
    EXPECT_FALSE(form().isVisible()) << "and closes once it has returned";
    EXPECT_EQ(loopRunningAtSave, 0);
    // At most one more request, the one under way when closing was asked.
    EXPECT_LE(sim->logSize(), loggedAtClose + 1) << "no pass after the close";
    EXPECT_EQ(StatusActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    // Closing also sets EventHistoryStop.
    EXPECT_TRUE(EventHistoryStop);
}

INSTANTIATE_TEST_SUITE_P(Routes, ClosingDuringTheLoop,
                         ::testing::Values(CloseRoute::TitleBar, CloseRoute::CloseButton,
                                           CloseRoute::Escape));

TEST_F(StatFaultWindow, CloseWhileIdleClosesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    int saved = 0;
    // Counts saves: with no loop running, one click closes the window and saves the event log
    // exactly once.
    form().hooks.saveEventLog = [&saved] { ++saved; };
    form().CloseButton->click();
    EXPECT_FALSE(form().isVisible());
    EXPECT_EQ(saved, 1);
}

// ---------------------------------------------------------------- networks

class StatFaultNetwork : public StatFaultWindow {
protected:
    void SetUp() override {
        StatFaultWindow::SetUp();
        // Two devices; goOnline takes 3 as the device address, which is then set to 17.
        ASSERT_NO_FATAL_FAILURE(goOnline({3, 17}));
        // Reopens the link as multi-drop, so the window treats it as a network.
        ASSERT_NO_FATAL_FAILURE(makeMultiDrop());
        DeviceAddress = 17;
        // Replaces the window's network scan: counts its calls, marks every simulator address as a
        // node and records the network as scanned.
        form().hooks.scanNetwork = [this] {
            ++scans;
            for (int address : sim->addresses())
                NetworkNodes[address].NODE_ID = true;
            NetworkScanned = 1;
        };
    }
    // How many times the scan hook ran.
    int scans = 0;
};

TEST_F(StatFaultNetwork, UnscannedNetworkAsksAndNoLeavesNoNode) {
    // The answer to the scan question that show asks on an unscanned network.
    answers.push(mrNo);
    form().show();
    ASSERT_EQ(answers.texts(), QStringList{StatusScanQuestion});
    EXPECT_EQ(answers.shown()[0].buttons, mbYesNo);
    EXPECT_EQ(scans, 0);
    // Without a scan the list holds only NoNetworkText and stays enabled.
    EXPECT_EQ(form().Node1->count(), 1);
    EXPECT_EQ(form().Node1->currentText(), NoNetworkText);
    EXPECT_TRUE(form().Node1->isEnabled());

    answers.clear();
    // Start on an unscanned network refuses with its own text and sends nothing.
    form().StartStatClick();
    EXPECT_EQ(answers.texts(), QStringList{StatusScanFirstText});
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(StatusActive, 0);
}

TEST_F(StatFaultNetwork, ScanFillsTheNodesAndTheChoiceSetsTheAddress) {
    answers.push(mrYes);
    form().show();
    EXPECT_EQ(scans, 1);
    ASSERT_EQ(form().Node1->count(), 2);
    // Nodes are named by their address, zero-padded to three digits.
    EXPECT_EQ(form().Node1->itemText(0), "Node 003");
    EXPECT_EQ(form().Node1->currentText(), "Node 017") << "the program's address is chosen";
    form().Node1->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, the signal a user's choice emits, so the test emits
    // it.
    emit form().Node1->activated(0);
    EXPECT_EQ(DeviceAddress, 3);

    // Stops at the first logged request; by then every request must already use the chosen
    // address.
    runLoop([this](std::size_t) {
        form().STOPBClick();
        return true;
    });
    ASSERT_GE(sim->logSize(), 1u);
    for (const auto& entry : sim->log())
        EXPECT_EQ(entry.address, 3);
    // The loop records the node it read.
    EXPECT_EQ(StatusNode, 3);
}

TEST_F(StatFaultNetwork, ScanThatFoundNothingRefusesStartAndNeverReadsAddressZero) {
    // A scan that marks no node but still counts as done.
    form().hooks.scanNetwork = [] { NetworkScanned = 1; };
    answers.push(mrYes);
    form().show();
    // Unlike answering No, a scan that found nothing leaves the list empty, without NoNetworkText.
    EXPECT_EQ(form().Node1->count(), 0);
    answers.clear();
    // Start still refuses, so no read goes out with an address taken from an empty list.
    form().StartStatClick();
    EXPECT_EQ(answers.texts(), QStringList{StatusScanFirstText});
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(StatusActive, 0);
    EXPECT_EQ(BusyCounter, 0);
}

// ---------------------------------------------------------------- demo

class StatFaultDemo : public StatFaultWindow {
protected:
    void SetUp() override {
        StatFaultWindow::SetUp();
        // Demo mode is set before show, so show disables the node list and the scan button.
        DemoMode = 1;
        form().show();
    }
    // Gives -1 for a text that is not a number, which lies outside every range these tests check.
    static double number(const QString& text) {
        bool ok = false;
        const double value = text.toDouble(&ok);
        return ok ? value : -1.0;
    }
};

TEST_F(StatFaultDemo, ShowsTheFixedFaultHistoryAndSimulatedValues) {
    EXPECT_FALSE(form().Node1->isEnabled());
    EXPECT_FALSE(form().ScanNetw->isEnabled());
    // The first click starts the demo and fills the history at once, before any tick.
    form().DemoButton->click();
    ASSERT_TRUE(form().DemoRunning());
    // The same three records that the Demo words of EventRecordTest decode to.
    EXPECT_EQ(text("lblFaltHist1_Date"), "Nov 12");
    EXPECT_EQ(text("lblFaltHist1_Time"), "3:15 PM");
    EXPECT_EQ(text("lblFaltHist1_Code"), "Stator #5 or RTD #5 Alarm (ALAr St 5 or ALAr rt 5)");
    EXPECT_EQ(text("lblFaltHist2_Date"), "Nov 11");
    EXPECT_EQ(text("lblFaltHist2_Time"), "11:11 AM");
    EXPECT_EQ(text("lblFaltHist2_Code"),
              "Stator #3 or RTD #3 Failure Alarm (FAiL St 3 or FAiL rt 3)");
    EXPECT_EQ(text("lblFaltHist3_Date"), "Jan 1");
    EXPECT_EQ(text("lblFaltHist3_Time"), "12:00 AM");
    EXPECT_EQ(text("lblFaltHist3_Code"), "<none>");
    // Each tick draws new values within the same bands and keeps the relays as they are, relay 1
    // alone lit.
    for (int tick = 0; tick < 20; ++tick) {
        form().DemoTimerTimer();
        for (int rtd = 1; rtd <= 12; ++rtd) {
            const double value = number(text(QStringLiteral("lblCurrTempRtd%1_Valu").arg(rtd)));
            // 120 +- less than 1, shown without decimals.
            EXPECT_GE(value, 119.0) << rtd;
            EXPECT_LE(value, 121.0) << rtd;
        }
        const double current = number(text("lblDiffCurrPhasA_Valu"));
        EXPECT_GE(current, 49.0);
        EXPECT_LE(current, 51.0);
        EXPECT_TRUE(form().RelayLeds[1]->IsLit());
        EXPECT_FALSE(form().RelayLeds[2]->IsLit());
        EXPECT_FALSE(form().RelayLeds[3]->IsLit());
    }
    // Timer1Timer refreshes the status panel; the demo state shows only after it runs.
    form().Timer1Timer();
    EXPECT_EQ(panel2(), " STATUS: DEMO RUNNING");
    // A second click stops the demo.
    form().DemoButton->click();
    EXPECT_FALSE(form().DemoRunning());
    form().Timer1Timer();
    EXPECT_EQ(panel2(), " STATUS: OFF");
}

TEST_F(StatFaultDemo, SameSeedGivesTheSameValues) {
    // The twelve temperature texts as shown.
    const auto snapshot = [this] {
        QStringList texts;
        for (int rtd = 1; rtd <= 12; ++rtd)
            texts << text(QStringLiteral("lblCurrTempRtd%1_Valu").arg(rtd));
        return texts;
    };
    // random is the generator SetUp hands to the demo; seeding it again before the tick makes the
    // tick draw the same numbers that starting the demo drew.
    random.seed(7);
    form().DemoModeClick();
    const QStringList first = snapshot();
    random.seed(7);
    form().DemoTimerTimer();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(StatFaultWindow, DemoDuringTheLoopStopsItAndReadsNothing) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    std::size_t loggedAtDemo = 0;
    // At the first logged request, switching to the demo ends the loop.
    runLoop([&](std::size_t logged) {
        loggedAtDemo = logged;
        form().DemoModeClick();
        return true;
    });
    EXPECT_TRUE(form().DemoRunning());
    EXPECT_EQ(StatusActive, 0);
    // At most the request that was under way when the demo was chosen.
    EXPECT_LE(sim->logSize(), loggedAtDemo + 1);
    const std::size_t before = sim->logSize();
    // A demo tick sends nothing.
    form().DemoTimerTimer();
    EXPECT_EQ(sim->logSize(), before) << "the demo reads nothing";
    EXPECT_EQ(text("lblFaltHist1_Date"), "Nov 12");

    // Diagnostics On stops the demo and starts the loop.
    runLoop([this](std::size_t) {
        form().STOPBClick();
        return true;
    });
    // Starting the loop ended the demo, and the loop sent requests again.
    EXPECT_FALSE(form().DemoRunning());
    EXPECT_GT(sim->logSize(), before);
}

// ---------------------------------------------------------------- report

TEST_F(StatFaultDemo, ReportCarriesWhatThePageShows) {
    form().DemoModeClick();
    const TStatusReportData data = form().StatusReportData();
    // The report's fields use fmv names matching the page's lbl labels, with the same texts.
    EXPECT_EQ(data.onlineLabel, "DEMO MODE");
    EXPECT_EQ(data.fields.value("fmvFaltHist1_Date"), "Nov 12");
    EXPECT_EQ(data.fields.value("fmvCurrTempRtd1_Valu"), text("lblCurrTempRtd1_Valu"));
    const TReportContent content = StatusReportContent(data);
    QStringList cells;
    for (const TReportLine& line : content.lines)
        for (const QString& cell : line.cells)
            cells << cell;
    EXPECT_TRUE(cells.contains("Nov 12"));
    EXPECT_TRUE(cells.contains("3:15 PM"));
    EXPECT_TRUE(cells.contains("Relay 1 Status"));
    // Three relays, with relay 1 alone lit in the demo.
    EXPECT_EQ(cells.count("On"), 1) << "relay 1 only";
    EXPECT_EQ(cells.count("Off"), 2);
    EXPECT_TRUE(cells.contains("&lt;none&gt;")) << "texts are escaped";
    // There is no network in the demo, so the report has no node field.
    for (const TReportField& field : content.fields)
        EXPECT_NE(field.label, "Network Node:");
}

TEST_F(StatFaultNetwork, ReportNamesTheNodeOnANetwork) {
    answers.push(mrYes);
    form().show();
    // After the scan answered Yes, Node 017 is the chosen node.
    TStatusReportData data = form().StatusReportData();
    EXPECT_EQ(data.onlineLabel, "ONLINE");
    const TReportContent content = StatusReportContent(data);
    bool named = false;
    for (const TReportField& field : content.fields)
        named = named || (field.label == "Network Node:" && field.value == "Node 017");
    EXPECT_TRUE(named);
}

TEST_F(StatFaultDemo, PdfExportWritesTheChosenFile) {
    QTemporaryDir folder;
    FileDialogAnswers dialogs;
    dialogs.push(folder.filePath("status")); // without its extension
    form().DemoModeClick();
    form().ExportButtons.value("PDF")->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, "Export to PDF");
    // The dialog proposes the report's default file name.
    EXPECT_EQ(dialogs.requests()[0].fileName, "KX-ZEN60 PROJECT Status.pdf");
    // The extension was added to the path the dialog returned.
    QFile file(folder.filePath("status.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with these four bytes.
    EXPECT_EQ(file.read(4), "%PDF");
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(form().ExportButtons.value("GIF")->isEnabled())
        << "every format the report module writes";
}

TEST_F(StatFaultDemo, MailHandsTheStatusPdfToTheMailProgram) {
    QTemporaryDir record;
    const QString argsFile = record.filePath("args");
    StubPath path;
    // Puts an xdg-email script first on the path; it writes each argument on its own line to
    // argsFile.
    path.add("xdg-email",
             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toLocal8Bit() + "'");
    form().CreateMail->click();
    // The mail is made without any message box.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(args.readAll());
    // --attach must be an argument of its own, and the status PDF's file name must end one of the
    // arguments.
    EXPECT_TRUE(text.contains("--attach\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("/KX-ZEN60 PROJECT Status.pdf")) << text.toStdString();
    // After the click the mail status label is back to "-" and the button is enabled again.
    EXPECT_EQ(form().MAILSTAT->text(), "-");
    EXPECT_TRUE(form().CreateMail->isEnabled());
}

TEST_F(StatFaultDemo, AfterAnEMailEveryPdfExportIsOpened) {
    QTemporaryDir folder;
    // Answers every file dialog with the same path, so each export writes status.pdf.
    FileDialogAnswers dialogs([&](const TFileDialogRequest&) { return folder.filePath("status"); });
    QList<QUrl> opened;
    // Records each URL the window asks the desktop to open, instead of opening it; the scope guard
    // removes the hook even when an assertion returns early.
    SetDesktopOpenHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto restore = qScopeGuard([] { SetDesktopOpenHook({}); });
    form().DemoModeClick();
    form().ExportButtons.value("PDF")->click();
    ASSERT_TRUE(QFile::exists(folder.filePath("status.pdf")));
    EXPECT_TRUE(opened.isEmpty()) << "not opened before an e-mail was made";
    {
        // The script lives only for the mail click, and it exits 0.
        StubPath path;
        path.add("xdg-email", "exit 0");
        form().CreateMail->click();
    }
    // Two PDF exports with an RTF between them; only the PDFs are opened.
    form().ExportButtons.value("PDF")->click();
    form().ExportButtons.value("RTF")->click();
    form().ExportButtons.value("PDF")->click();
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(folder.filePath("status.pdf")),
                                   QUrl::fromLocalFile(folder.filePath("status.pdf"))}))
        << "each later PDF, and only PDFs";
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

} // namespace
