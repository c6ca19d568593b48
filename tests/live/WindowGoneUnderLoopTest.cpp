// Each live window destroyed while one of its loop's message boxes is open:
// the box is answered, the loop ends, the link is released and nothing of
// the window is touched again (the sanitizer build sees any use of it).

#include "StatusFixture.h"

#include "EventHistory.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "MonitorTestSupport.h"
#include "TrendBuffer.h"
#include "TrendState.h"
#include "Trender.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <ostream>

namespace {

enum class LoopWindow { Monitor, Status, Trend };

// What goes wrong, and when.
enum class Trouble {
    FaultBeforeStart,  // the simulator fault is in place before Start
    FaultDuringLoop,   // ... added once the loop has read a signal block
    DeviceGone,        // the simulator stops once the loop has read a block
    Offline,           // the program goes offline once the loop has read a block
    DeviceGoneInEvents // Refresh at a block read, the simulator stops amid the history
};

// `fault` is the simulator fault set for the fault cases. `message` is the text of the box during
// which the window is deleted, and it must also be the last text shown.
struct GoneCase {
    const char* name;
    LoopWindow window;
    Trouble trouble;
    const char* fault; // for the fault cases
    QString message;   // the box during which the window is destroyed
};

void PrintTo(const GoneCase& c, std::ostream* os) {
    *os << c.name;
}

const QString MonitorFailedText =
    QStringLiteral("Communication failed, monitor function stopped!, Press Start to Retry.");
const QString TrendFailedText =
    QStringLiteral("Communication failed, Trend recorder stopped!, Press Start to Retry.");
const QString LostText = QStringLiteral("Communication has been lost.");

// Counts as a block read any logged request with function 3 that starts at register 2001 or above.
bool IsBlockRead(const zen60sim::LogEntry& e) {
    return e.function == 3 && e.start >= 2001;
}

class WindowGoneUnderLoop : public StatusFixture, public ::testing::WithParamInterface<GoneCase> {
protected:
    // The trend window writes under TempFolder, so it points at a fresh temporary directory. The
    // short history timing and idle pause keep the loops quick.
    void SetUp() override {
        StatusFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        InitializeMonitorState();
        InitializeMonitorScales();
        InitializeMeterSettings();
        MonitorTiming.IdleCyclePause = 5;
        m_oldTempFolder = TempFolder;
        TempFolder = temp.path();
        TrendBuffer().ResetTrendBuffer();
        m_oldHistoryTiming = EventHistoryTiming;
        EventHistoryTiming = {.RetryWait = 20, .UnlockWait = 1, .EndWait = 1};
    }
    // The windows are destroyed before the globals they use are restored.
    void TearDown() override {
        moni.reset();
        trender.reset();
        EventHistoryTiming = m_oldHistoryTiming;
        TempFolder = m_oldTempFolder;
        FormsCreated = 0;
        InitializeMonitorScales();
        MonitorActive = 0;
        TrendActive = 0;
        StatusFixture::TearDown();
    }

    // The window, shown online with signals to read.
    void open(LoopWindow kind) {
        switch (kind) {
        case LoopWindow::Monitor:
            FormsCreated = 1;
            moni = std::make_unique<TMoni>();
            moni->FormShow();
            ASSERT_TRUE(SelectCxComboTag(moni->MonSig[1],
                                         SignalRow(QStringLiteral("Stator 1 Temperature"))));
            break;
        case LoopWindow::Status:
            form().show();
            break;
        case LoopWindow::Trend:
            TrendDemoMode = 0;
            trender = std::make_unique<TTrender>();
            trender->show();
            trender->FormShow();
            trender->FormActivate();
            for (int n = 1; n <= 2; ++n)
                ASSERT_TRUE(SelectCxComboTag(trender->Signal[n], SignalBlocks[1].FirstRow + n));
            break;
        }
    }
    void destroy(LoopWindow kind) {
        switch (kind) {
        case LoopWindow::Monitor:
            moni.reset();
            break;
        case LoopWindow::Status:
            window.reset();
            // StatFault is cleared together with the status window.
            StatFault = nullptr;
            break;
        case LoopWindow::Trend:
            trender.reset();
            break;
        }
    }
    bool exists(LoopWindow kind) const {
        switch (kind) {
        case LoopWindow::Monitor:
            return moni != nullptr;
        case LoopWindow::Status:
            return window != nullptr;
        case LoopWindow::Trend:
            return trender != nullptr;
        }
        return false;
    }
    // Each start handler runs its loop. The test's checks after start() assume the loop has ended
    // by the time it returns.
    void start(LoopWindow kind) {
        switch (kind) {
        case LoopWindow::Monitor:
            moni->StartBClick();
            break;
        case LoopWindow::Status:
            form().StartStatClick();
            break;
        case LoopWindow::Trend:
            trender->StartBClick();
            break;
        }
    }
    void stop(LoopWindow kind) {
        switch (kind) {
        case LoopWindow::Monitor:
            moni->STOPBClick();
            break;
        case LoopWindow::Status:
            form().STOPBClick();
            break;
        case LoopWindow::Trend:
            trender->StopBClick();
            break;
        }
    }

    // Called as the loop handles events: makes the case's trouble once the
    // loop has read a signal block.
    void troubleDuringLoop(const GoneCase& c) {
        if (m_troubleMade || !exists(c.window))
            return;
        const auto log = sim->log();
        if (c.trouble == Trouble::DeviceGoneInEvents && m_refreshed) {
            // Between two records, as a cable pulled in mid-read.
            if (form().EventList.Count() > 3) {
                sim->stop();
                m_troubleMade = true;
            }
            return;
        }
        if (std::none_of(log.begin(), log.end(), IsBlockRead))
            return;
        switch (c.trouble) {
        // The fault for this case was set before Start, so there is nothing to add and the flag
        // stays unset.
        case Trouble::FaultBeforeStart:
            return;
        case Trouble::FaultDuringLoop:
            fault(c.fault);
            break;
        case Trouble::DeviceGone:
            sim->stop();
            break;
        case Trouble::Offline:
            OnlineFlag = 0;
            break;
        case Trouble::DeviceGoneInEvents:
            form().btnEvntHist_Read->click();
            m_refreshed = true;
            return;
        }
        m_troubleMade = true;
    }

    // The windows are owned here, so destroy() can free them in the middle of a loop and exists()
    // can see that.
    QTemporaryDir temp;
    std::unique_ptr<TMoni> moni;
    std::unique_ptr<TTrender> trender;

private:
    TEventHistoryTiming m_oldHistoryTiming;
    QString m_oldTempFolder;
    bool m_troubleMade = false;
    bool m_refreshed = false;
};

// The event bank is filled to capacity, so the status history read has records to go through. The
// message hook records every text, deletes the window at the case's message and answers Ok. The 1
// ms timer only fires while the loop handles events, and the 20 s single-shot turns a loop that
// never ends into a failure by pressing Stop.
TEST_P(WindowGoneUnderLoop, TheBoxIsAnsweredAndTheLoopEndsWithoutTheWindow) {
    const GoneCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    ASSERT_NO_FATAL_FAILURE(open(c.window));
    bank().fillEvents(zen60sim::kEventCapacity, 5);
    sim->clearLog();
    if (c.trouble == Trouble::FaultBeforeStart) {
        ASSERT_NO_FATAL_FAILURE(fault(c.fault));
    }

    QStringList texts;
    bool destroyedInBox = false;
    SetMessageHook([&](const MessageRequest& request) {
        texts << request.text;
        if (request.text == c.message && exists(c.window)) {
            destroy(c.window);
            destroyedInBox = true;
        }
        return mrOk;
    });
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] { troubleDuringLoop(c); });
    watch.start();
    // A loop that never ends fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        ADD_FAILURE() << "the loop did not end";
        if (exists(c.window))
            stop(c.window);
    });
    guard.start(20000);

    start(c.window);

    EXPECT_TRUE(destroyedInBox) << qPrintable(texts.join(QStringLiteral(" | ")));
    EXPECT_FALSE(exists(c.window));
    ASSERT_FALSE(texts.isEmpty());
    // No box may follow the one during which the window was deleted.
    EXPECT_EQ(texts.last(), c.message) << "nothing more is said for a window that is gone";
    EXPECT_EQ(BusyCounter, 0) << "the link is free again";
}

// Each window gets a failure during setup or a read, and a lost link. The status history case
// loses the device partway through the event records.
INSTANTIATE_TEST_SUITE_P(
    Boxes, WindowGoneUnderLoop,
    ::testing::Values(
        GoneCase{"MonitorSetupFailed", LoopWindow::Monitor, Trouble::FaultBeforeStart, "silence",
                 MonitorFailedText},
        GoneCase{"MonitorReadFailed", LoopWindow::Monitor, Trouble::FaultDuringLoop, "silence",
                 MonitorFailedText},
        GoneCase{"MonitorLinkLost", LoopWindow::Monitor, Trouble::DeviceGone, "", LostText},
        GoneCase{"StatusPassFailed", LoopWindow::Status, Trouble::FaultBeforeStart,
                 "silence#2019-2034", StatusPassFailedText},
        GoneCase{"StatusLinkLost", LoopWindow::Status, Trouble::Offline, "", StatusLinkLostText},
        GoneCase{"StatusHistoryLinkLost", LoopWindow::Status, Trouble::DeviceGoneInEvents, "",
                 StatusLinkLostText},
        GoneCase{"TrendScalingFailed", LoopWindow::Trend, Trouble::FaultBeforeStart,
                 "exception:4#1001-1104", TrendFailedText},
        GoneCase{"TrendLinkLost", LoopWindow::Trend, Trouble::DeviceGone, "", LostText}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
