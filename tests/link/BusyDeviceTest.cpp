// A busy device on a serial line, with the link's default timing: each
// attempt waits the response time-out (an exception reply is shorter than
// the read's reply) and then the retry delay, so the attempts come at least
// 600 ms apart and a device busy for two seconds is still read.

#include "LinkClock.h"
#include "PtyPair.h"
#include "RecordingTransport.h"
#include "SetupFixture.h"
#include "WaitRecorder.h"

#include <QElapsedTimer>
#include <thread>

namespace {

using zen60sim::Answer;
using zen60sim::LogEntry;
using zen60sim::ParseFault;

constexpr quint16 First = 1001;
constexpr int Count = 18;

class BusyDeviceOnSerial : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        ASSERT_TRUE(pty.isReady()) << qPrintable(pty.error());
        zen60sim::SimConfig config;
        config.medium = zen60sim::Medium::RtuSerial;
        config.device = pty.deviceEnd().toStdString();
        sim = std::make_unique<zen60sim::Simulator>(config);
        sim->addDevice(1);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        // The serial page with its default waits: 200 ms response time-out,
        // twice that before a retry, five attempts.
        setSetting("MEDIUM", "0");
        setSetting("PORTNAME", pty.programEnd());
        RegisterLink::Timing.MaxAttempts = 5;
        setup->Link().SetTransportFactory([this](const TWuvoModbus_Settings& s) {
            return std::make_unique<RecordingTransport>(MakeWuvoModbusTransport(s), record);
        });
        ASSERT_NO_FATAL_FAILURE(openLink());
        ASSERT_EQ(setup->Link().Settings().Timeout.Response, 200);
        ASSERT_EQ(setup->Link().Settings().Delay.TransientError, 400);
        sim->clearLog();
        record.Clear();
    }
    void TearDown() override {
        SetupFixture::TearDown();
        sim.reset(); // before the pty it reads
    }

    zen60sim::PtyPair pty;
    TransportRecord record;
};

TEST_F(BusyDeviceOnSerial, BusyToEveryAttemptIsTriedFiveTimesSixHundredMsApart) {
    sim->addFault(*ParseFault("exception:6"));
    errorAnswers = {ErrorAnswer::Abort};
    const WaitRecorder waits;
    const LinkClock sent(setup->Link());
    QList<quint16> values(Count, 0);
    EXPECT_FALSE(setup->ReadHoldingRegisters(1, First, values));

    ASSERT_EQ(errorWindows.size(), 1u);
    EXPECT_EQ(errorWindows[0].message, "KX-ZEN60 busy.");
    const std::vector<LogEntry> log = sim->log();
    ASSERT_EQ(log.size(), 5u);
    for (std::size_t i = 0; i < log.size(); ++i)
        EXPECT_EQ(log[i].exception, 6) << i;
    // What the link asks for, exactly: the page's 1 ms command delay before
    // each attempt, the 400 ms retry delay after each busy reply but the
    // last, and 200 ms for each attempt's reply, shared by its reads.
    EXPECT_EQ(waits.Waits(), (std::vector<quint16>{1, 400, 1, 400, 1, 400, 1, 400, 1}));
    ExpectResponseTimeoutOfEachAttempt(record, 5, 200);
    // The same on the link's own clock, a backstop should the waits go
    // around what is recorded: 200 ms time-out + 400 ms retry delay between
    // attempts (stopping at the short exception frame would give about
    // 400 ms). The send event fires after the write and before the reply's
    // deadline starts, so a gap is never shorter than those waits; under
    // 950 ms leaves a loaded machine some 350 ms while a doubled retry delay
    // (1000 ms) fails. A doubled time-out (800 ms) fails only the exact check.
    const std::vector<double>& sends = sent.Sends();
    ASSERT_EQ(sends.size(), 5u);
    for (std::size_t i = 1; i < sends.size(); ++i) {
        EXPECT_GE(sends[i] - sends[i - 1], 600.0) << "attempt " << i;
        EXPECT_LT(sends[i] - sends[i - 1], 950.0) << "attempt " << i;
    }
}

TEST_F(BusyDeviceOnSerial, DeviceBusyForTwoSecondsIsReadAfterwards) {
    sim->addFault(*ParseFault("exception:6"));
    QElapsedTimer clock;
    clock.start();
    // The device gets over its busy spell two seconds after the read starts.
    std::thread recovery([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        sim->clearFaults();
    });
    QList<quint16> values(Count, 0);
    const bool ok = setup->ReadHoldingRegisters(1, First, values);
    const qint64 elapsed = clock.elapsed();
    recovery.join();

    EXPECT_TRUE(ok);
    EXPECT_TRUE(errorWindows.empty());
    const std::vector<LogEntry> log = sim->log();
    ASSERT_GE(log.size(), 2u);
    ASSERT_LE(log.size(), 5u);
    // Busy up to the last attempt, which came after the two seconds.
    for (std::size_t i = 0; i + 1 < log.size(); ++i)
        EXPECT_EQ(log[i].exception, 6) << i;
    EXPECT_EQ(log.back().answer, Answer::Reply);
    // The reply came once the spell was over: the read took its two seconds.
    EXPECT_GE(elapsed, 2000);
    for (int i = 0; i < Count; ++i)
        EXPECT_EQ(values[i], sim->device(1)->value(First + i)) << i;
}

} // namespace
