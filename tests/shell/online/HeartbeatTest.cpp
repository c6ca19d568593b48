// The heartbeat: a read of the firmware register on a single, idle link.

#include "OnlineFixture.h"

#include "DeviceState.h"
#include "Lamp.h"
#include "LinkClock.h"
#include "LinkSettings.h"
#include "StatusPanel.h"
#include "WaitRecorder.h"

#include <QAction>
#include <QElapsedTimer>
#include <QTest>

using Heartbeat = OnlineFixture;

TEST_F(Heartbeat, TimersAsTheWindowIsCreated) {
    TMainForm& f = createForm();
    EXPECT_EQ(f.Timer2.interval(), 2500);
    EXPECT_TRUE(f.Timer2.isActive()) << "always on";
    EXPECT_EQ(f.Timer1.interval(), 500);
    EXPECT_FALSE(f.Timer1.isActive());
}

TEST_F(Heartbeat, ReadsTheFirmwareRegisterOnEveryTickWhileIdle) {
    // The link's delay before every request, a figure of its own.
    constexpr quint16 commandDelay = 7;
    WriteLinkSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(commandDelay));
    MainFormTiming.HeartbeatInterval = 100;
    // Started before the window (and its timer): the first read comes a
    // tick after it at the earliest.
    const LinkClock link(setup->Link());
    TMainForm& f = createForm();
    EXPECT_EQ(f.Timer2.interval(), 100);
    ASSERT_NO_FATAL_FAILURE(goOnline());
    EXPECT_EQ(f.Timer2.interval(), 100) << "going online keeps the tick";
    EXPECT_TRUE(f.Timer2.isActive());
    DeviceAddress = 1;
    sim->clearLog();
    const WaitRecorder waits;
    // The ticks that found the link free: this slot runs after the window's
    // own for the same tick. A tick that comes inside a read's waits finds
    // the link held and reads nothing.
    int freeTicks = 0;
    const QMetaObject::Connection counting = QObject::connect(&f.Timer2, &QTimer::timeout, [&] {
        if (BusyCounter == 0 && HeartbeatRunning == 0)
            ++freeTicks;
    });
    // A hang guard only: six ticks take about 600 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return freeTicks >= 6; }, 20000));
    QObject::disconnect(counting);
    f.Timer2.stop();
    const auto reads = revisionReads();
    EXPECT_EQ(reads.size(), std::size_t(freeTicks)) << "one read a tick";
    // Each read asks for the link's command delay and nothing more.
    EXPECT_EQ(waits.Waits(), std::vector<quint16>(reads.size(), commandDelay));
    // A coarse timer may fire up to 5% early; below that the tick would be
    // shorter than set. (A lower bound only: the interval as the program
    // sets it decides on the length.)
    ASSERT_FALSE(link.Sends().empty());
    EXPECT_GE(link.Sends().front(), 90.0);
    for (const auto& r : reads) {
        EXPECT_EQ(r.address, 1);
        EXPECT_EQ(r.count, 1);
    }
    EXPECT_EQ(sim->log().size(), reads.size()) << "nothing else is read";
    EXPECT_TRUE(f.HEARTBEAT->isVisible() || !f.isVisible());
    EXPECT_FALSE(f.HEARTBEAT->isHidden());
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_EQ(HeartbeatRunning, 0);
}

TEST_F(Heartbeat, TheLampBlinksAtHalfTheTickRate) {
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    std::vector<bool> lit;
    for (int i = 0; i < 3; ++i) {
        f.Timer2Timer();
        lit.push_back(f.HEARTBEAT->IsLit());
    }
    EXPECT_EQ(lit, (std::vector<bool>{true, false, true}));
    EXPECT_FALSE(f.HEARTBEAT->isHidden());
}

TEST_F(Heartbeat, NoReadsWhenTheLinkIsNotFree) {
    struct Case {
        const char* name;
        bool online;
        bool multiDrop;
        bool busy;
        quint8* liveFlag;
    };
    const std::vector<Case> cases = {
        {"offline", false, false, false, nullptr},
        {"multi-drop link", true, true, false, nullptr},
        {"a command holds the link", true, false, true, nullptr},
        {"monitor panel polls", true, false, false, &MonitorActive},
        {"trend recorder polls", true, false, false, &TrendActive},
        {"status window polls", true, false, false, &StatusActive},
    };
    MainFormTiming.HeartbeatInterval = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = createForm();
        // The link is a network when it was opened as one.
        WriteLinkSetting(QStringLiteral("ModbusTcp_Interface"),
                         c.multiDrop ? QStringLiteral("14") : QStringLiteral("4"));
        if (c.online) {
            ASSERT_NO_FATAL_FAILURE(goOnline());
        }
        if (c.busy)
            ++BusyCounter;
        if (c.liveFlag)
            *c.liveFlag = 1;
        f.HEARTBEAT->show();
        f.HEARTBEAT->SetLit(true);
        sim->clearLog();
        QTest::qWait(400);
        EXPECT_TRUE(revisionReads().empty());
        if (!c.online) {
            EXPECT_FALSE(f.HEARTBEAT->IsLit());
            EXPECT_TRUE(f.HEARTBEAT->isHidden());
            EXPECT_EQ(statusText(), QStringLiteral(" OFFLINE, SINGLE"));
        }
        if (c.busy)
            --BusyCounter;
        if (c.liveFlag)
            *c.liveFlag = 0;
        EXPECT_EQ(BusyCounter, 0);
        // Free again: the heartbeat comes back.
        if (c.online && !c.multiDrop) {
            QTRY_VERIFY_WITH_TIMEOUT(!revisionReads().empty(), 20000);
        }
        destroyForm();
        if (OnlineFlag)
            setup->Close_Communications();
    }
}

TEST_F(Heartbeat, GoesOfflineOnceTheLinkReportsItselfClosed) {
    MainFormTiming.HeartbeatInterval = 50;
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    EXPECT_EQ(statusText(), QStringLiteral(" ONLINE, SINGLE"));
    QTRY_VERIFY_WITH_TIMEOUT(!revisionReads().empty(), 20000);
    sim->stop();
    QTRY_COMPARE_WITH_TIMEOUT(statusText(), QStringLiteral(" OFFLINE, SINGLE"), 20000);
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_FALSE(f.Command(QStringLiteral("OLN"))->isChecked());
    EXPECT_TRUE(answers.shown().isEmpty()) << "the heartbeat never shows a message";
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(Heartbeat, SilentDeviceOnAnOpenLinkKeepsTheProgramOnline) {
    MainFormTiming.HeartbeatInterval = 50;
    createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    fault("silence#1104-1104");
    sim->clearLog();
    // Two silent reads take a few response time-outs; a loaded machine may
    // need longer than an idle one.
    QElapsedTimer waited;
    waited.start();
    do
        QTest::qWait(50);
    while (revisionReads().size() < 2 && waited.elapsed() < 20000);
    const auto reads = revisionReads();
    ASSERT_GE(reads.size(), 2u);
    for (const auto& r : reads)
        EXPECT_EQ(r.answer, zen60sim::Answer::Silent);
    EXPECT_EQ(OnlineFlag, 1);
    EXPECT_EQ(statusText(), QStringLiteral(" ONLINE, SINGLE"));
    EXPECT_TRUE(answers.shown().isEmpty());
}
