// The request run on real ports against the device simulator: retries and
// their spacing, the error event, cancel, the deferred close, transaction
// identifiers, and what the link survives on the wire.

#include "FakeLineClock.h"
#include "LinkClock.h"
#include "PeerSupport.h"
#include "PtyPair.h"
#include "RecordingTransport.h"
#include "Simulator.h"
#include "WaitRecorder.h"
#include "WuvoModbus.h"
#include "WuvoModbusSerialTransport.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using zen60sim::Answer;
using zen60sim::LogEntry;
using zen60sim::ParseFault;
using zen60sim::PtyPair;
using zen60sim::Simulator;

struct ErrorSeen {
    TWuvoModbus_CheckResponseError error;
    QString text;
    bool allowIgnore;
};

// A link open on the simulator over the wire; the error event records what
// it is told and answers from a script (Abort when the script is empty).
class RuntimeFixture {
protected:
    void start(Wire wire) {
        if (IsPtyWire(wire)) {
            m_pty = std::make_unique<PtyPair>();
            ASSERT_TRUE(m_pty->isReady()) << qPrintable(m_pty->error());
        }
        m_sim = StartSimulator(wire, m_pty.get());
        ASSERT_TRUE(m_sim);
        settings = WireSettings(wire, static_cast<quint16>(m_sim->port()),
                                m_pty ? m_pty->programEnd() : QString());
        link.m_evtError = [this](TWuvoModbus_CheckResponseError error, const QString& text,
                                 bool allowIgnore, TWuvoModbus_ErrorEventAction& action) {
            errors.push_back({error, text, allowIgnore});
            if (onError)
                onError();
            if (!answers.empty()) {
                action = answers.front();
                answers.pop_front();
            }
        };
    }
    void open() { ASSERT_TRUE(link.Open(settings)); }
    // From the next open on, the machine's own transport records into
    // `record` (see RecordingTransport).
    void recordTransport(std::chrono::milliseconds slice = std::chrono::milliseconds(0)) {
        link.SetTransportFactory([this, slice](const TWuvoModbus_Settings& s) {
            return std::make_unique<RecordingTransport>(MakeWuvoModbusTransport(s), record, slice);
        });
    }
    void fault(const char* text) { m_sim->addFault(*ParseFault(text)); }
    std::vector<LogEntry> log() const { return m_sim->log(); }

    std::unique_ptr<PtyPair> m_pty;
    std::unique_ptr<Simulator> m_sim;
    TWuvoModbus_Settings settings;
    TWuvoModbus link;
    TransportRecord record;
    std::vector<ErrorSeen> errors;
    std::deque<TWuvoModbus_ErrorEventAction> answers;
    std::function<void()> onError;
};

class RuntimeTest : public RuntimeFixture, public ::testing::TestWithParam<Wire> {
protected:
    void SetUp() override { start(GetParam()); }
};

std::string wireName(const ::testing::TestParamInfo<Wire>& info) {
    return WireName(info.param);
}

// Attempts are spaced by the response time-out, the retry delay and the
// command delay; after the last one the error event comes once.
TEST_P(RuntimeTest, SilentSlaveIsTriedMaxAttemptsTimesThenReportedOnce) {
    settings.MaxAttempts = 3;
    settings.Delay = {1, 80};
    settings.Timeout.Response = 100;
    recordTransport();
    open();
    fault("silence");
    const WaitRecorder waits;
    const LinkClock sent(link);
    QElapsedTimer clock;
    clock.start();
    QList<quint16> values(18);
    TWuvoModbus_RequestSettings rs;
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    const qint64 elapsed = clock.elapsed();
    EXPECT_EQ(rs.ResponseError, wmeReceiveResponse_Transient);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].text, QStringLiteral("No response received."));
    EXPECT_FALSE(errors[0].allowIgnore);
    const auto entries = log();
    ASSERT_EQ(entries.size(), 3u);
    for (const LogEntry& entry : entries)
        EXPECT_EQ(entry.answer, Answer::Silent);
    // Exactly as asked: the command delay before each attempt, the retry
    // delay between them, the time-out for each reply.
    EXPECT_EQ(waits.Waits(), (std::vector<quint16>{1, 80, 1, 80, 1}));
    ExpectResponseTimeoutOfEachAttempt(record, 3, settings.Timeout.Response);
    // As a backstop on the real clock: each attempt after the first is sent
    // once the time-out and the retry delay have passed since the one
    // before, on the link's own clock (never early, however loaded).
    const std::vector<double>& sends = sent.Sends();
    ASSERT_EQ(sends.size(), 3u);
    for (std::size_t i = 1; i < sends.size(); ++i)
        EXPECT_GE(sends[i] - sends[i - 1], 100 + 80) << "attempt " << i;
    // Three time-outs and two retry delays in all.
    EXPECT_GE(elapsed, 3 * 100 + 2 * 80);
    EXPECT_EQ(link.BusyCount(), 0);
}

// Busy is a passing error: each busy reply is followed by the retry delay;
// each attempt comes after its command delay and has its own response
// time-out.
TEST_P(RuntimeTest, BusyTwiceThenSuccessAfterThreeFrames) {
    recordTransport();
    open();
    fault("exception:6*2");
    const WaitRecorder waits;
    QList<quint16> values(18);
    EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(waits.Waits(), (std::vector<quint16>{1, 20, 1, 20, 1}));
    ExpectResponseTimeoutOfEachAttempt(record, 3, settings.Timeout.Response);
    const auto entries = log();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].exception, 6);
    EXPECT_EQ(entries[1].exception, 6);
    EXPECT_EQ(entries[2].answer, Answer::Reply);
    EXPECT_EQ(values[0], m_sim->device(1)->value(1001));
}

// A handler that runs inside the command delay sets the cancel flag: the
// request ends at once, sends nothing and reports nothing.
TEST_P(RuntimeTest, CancelDuringTheCommandDelaySendsNothing) {
    settings.Delay.BetweenCommands = 60000;
    open();
    bool cancel = false;
    // Ends a timer the test leaves unfired, before the locals it uses.
    const QObject scope;
    QTimer::singleShot(30, &scope, [&] { cancel = true; });
    TWuvoModbus_RequestSettings rs;
    rs.Cancel = &cancel;
    QElapsedTimer clock;
    clock.start();
    QList<quint16> values(1);
    EXPECT_FALSE(link.ReadHoldingRegisters(1, 1001, values, &rs));
    // Far below the minute's delay: the cancel ended it.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(rs.ResponseError, wmeNone);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(m_sim->waitForRequests(1, 200));
}

// Closing from the error event's handler (going offline) only marks the
// close: the port stays usable under the request, which ends without
// another attempt even when the answer was Retry, and closes on return.
TEST_P(RuntimeTest, CloseInsideTheErrorEventHappensWhenTheRequestReturns) {
    settings.MaxAttempts = 1;
    open();
    fault("silence");
    bool openDuringEvent = false;
    onError = [&] {
        EXPECT_TRUE(link.Close());
        openDuringEvent = link.IsOpen() && link.IsConnected() && link.IsClosePending();
    };
    answers = {meaRetry};
    quint16 value = 0;
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_TRUE(openDuringEvent);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_FALSE(link.IsConnected());
    EXPECT_FALSE(link.IsClosePending());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(m_sim->logSize(), 1u);
}

// Opening again while a request runs (a setup window opened from a handler)
// is refused: the live port stays the link's, and no second one is made.
TEST_P(RuntimeTest, OpenDuringARequestIsRefused) {
    settings.MaxAttempts = 1;
    open();
    quint16 value = 0;
    ASSERT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr)); // the peer holds the connection
    fault("exception:2*1");
    const int descriptors = OpenDescriptorCount();
    bool reopened = true;
    onError = [&] {
        reopened = link.Open(settings);
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    };
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_FALSE(reopened);
    EXPECT_TRUE(link.IsOpen());
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    const auto entries = log();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].connection, entries[0].connection);
    // Once no request runs, reopening works.
    EXPECT_TRUE(link.Open(settings));
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
}

// Replies the link must take whole, and input it must not mistake for the
// next reply.
TEST_P(RuntimeTest, SplitAndDoubledRepliesAreTakenOnce) {
    open();
    for (const char* text : {"split:40*1", "double*1"}) {
        SCOPED_TRACE(text);
        fault(text);
        QList<quint16> values(18);
        ASSERT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));
        EXPECT_EQ(values[17], m_sim->device(1)->value(1018));
        QList<quint16> next(2);
        ASSERT_TRUE(link.ReadHoldingRegisters(1, 1050, next, nullptr));
        EXPECT_EQ(next[1], m_sim->device(1)->value(1051));
    }
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(SimulatorWires, RuntimeTest,
                         ::testing::Values(Wire::Tcp, Wire::RtuOverTcp, Wire::RtuPty), wireName);

class TcpRuntimeTest : public RuntimeFixture, public ::testing::Test {
protected:
    void SetUp() override { start(Wire::Tcp); }
};

// Every request takes the next identifier, its retries keep it.
TEST_F(TcpRuntimeTest, TransactionIdentifiersAdvanceEvenWhenARequestFails) {
    settings.MaxAttempts = 2;
    open();
    quint16 value = 0;
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    fault("silence*2");
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    const auto entries = log();
    ASSERT_EQ(entries.size(), 4u);
    QList<int> identifiers;
    for (const LogEntry& e : entries)
        identifiers << (e.request[0] << 8 | e.request[1]);
    EXPECT_EQ(identifiers, (QList<int>{0, 1, 1, 2}));
    EXPECT_EQ(link.TransactionIdentifier(), 3);
}

// A peer that closed the connection is seen without any event handling; the
// next request fails and makes the connection anew, so the one after works.
TEST_F(TcpRuntimeTest, DeadPeerIsNotConnectedAndTheLinkReconnects) {
    open();
    quint16 value = 0;
    ASSERT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr)); // the peer holds the connection
    EXPECT_TRUE(link.IsConnected());
    m_sim->dropConnections();
    QElapsedTimer clock;
    clock.start();
    while (link.IsConnected() && clock.elapsed() < 2000)
        QThread::msleep(5);
    EXPECT_FALSE(link.IsConnected());
    EXPECT_TRUE(link.IsOpen()); // going offline is the owner's decision
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].error, wmeSendRequest_Fatal);
    EXPECT_TRUE(link.IsConnected());
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(value, m_sim->device(1)->value(1001));
}

// A peer that closes the connection instead of replying ends the attempt as
// soon as the close arrives, not at the response time-out; the request is
// reported, and the next one makes the connection anew and reads.
TEST_F(TcpRuntimeTest, ConnectionClosedInsteadOfAReplyIsSeenAtOnce) {
    settings.Timeout.Response = 60000;
    open();
    quint16 value = 0;
    ASSERT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    fault("drop*1");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    // Far below the minute's time-out: the close ended the wait.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(value, m_sim->device(1)->value(1001));
}

// A listener whose queue is full: the system drops further connection
// requests, so a connect to it hangs until the client gives up.
class StuckListener {
public:
    StuckListener() {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 0) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Fill the queue: these connections are never accepted.
        for (int i = 0; i < 2; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            m_fillers.push_back(fd);
        }
        QThread::msleep(50);
    }
    ~StuckListener() {
        for (const int fd : m_fillers)
            ::close(fd);
        ::close(m_listener);
    }
    quint16 port() const { return m_port; }

private:
    int m_listener = -1;
    std::vector<int> m_fillers;
    quint16 m_port = 0;
};

// A closed port refuses at once, a peer that never answers takes the connect
// time-out; either way the link stays closed and holds no socket.
TEST_F(TcpRuntimeTest, OpenThatCannotConnectFailsWithinTheTimeoutAndLeavesNoSocket) {
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    StuckListener stuck;
    ASSERT_NE(stuck.port(), 0);
    settings.Timeout.Connect = 300;
    for (const quint16 port : {closedPort, stuck.port()}) {
        SCOPED_TRACE(port == closedPort ? "closed port" : "no answer");
        const int descriptors = OpenDescriptorCount();
        settings.TcpPort = port;
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(link.Open(settings));
        const qint64 elapsed = clock.elapsed();
        // The connect time-out bounds the open: a hang guard far above it
        // (the system's own connect time-out is minutes).
        EXPECT_LT(elapsed, 10 * settings.Timeout.Connect);
        if (port == stuck.port()) {
            EXPECT_GE(elapsed, settings.Timeout.Connect - 20);
        }
        EXPECT_FALSE(link.IsOpen());
        EXPECT_FALSE(link.IsConnected());
        EXPECT_EQ(OpenDescriptorCount(), descriptors);
    }
}

class PtyRuntimeTest : public RuntimeFixture, public ::testing::Test {
protected:
    void SetUp() override { start(Wire::RtuPty); }
};

// The line's echo of the request comes first and is dropped.
TEST_F(PtyRuntimeTest, SerialEchoIsRemoved) {
    settings.SerialEcho = true;
    open();
    fault("echo");
    QList<quint16> values(18);
    EXPECT_TRUE(link.ReadHoldingRegisters(1, 1001, values, nullptr));
    EXPECT_TRUE(link.WriteMultipleRegisters(1, 1001, QList<quint16>{7, 8}, nullptr));
    EXPECT_EQ(m_sim->device(1)->value(1002), 8);
    EXPECT_TRUE(errors.empty());
}

// The silence before each request on a real exchange, as the line asks its
// clock for it: a fake clock that moves only when the line sleeps (and by
// the quiet time a case lets pass once each reply has been taken) records
// exactly the microseconds computed, whatever the machine's load.
struct LineSilenceCase {
    const char* name;
    quint32 baud;
    qint64 quietUs; // passed on the line between each reply and the next request
    qint64 sleepUs; // asked for before each request after the first; 0: none
};

void PrintTo(const LineSilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class PtySilenceTest : public RuntimeFixture, public ::testing::TestWithParam<LineSilenceCase> {
protected:
    void SetUp() override { start(Wire::RtuPty); }
};

TEST_P(PtySilenceTest, EachRequestAfterAReplyWaitsThreeAndAHalfCharactersOfSilence) {
    const LineSilenceCase& c = GetParam();
    settings.SerialBaud = c.baud;
    settings.Delay.BetweenCommands = 0;
    FakeLineClock line;
    link.SetTransportFactory([&line](const TWuvoModbus_Settings& s) {
        auto transport = std::make_unique<TWuvoModbus_SerialTransport>(s);
        transport->SetLineClock(line.Clock());
        return transport;
    });
    link.m_evtReceive = [&](const TWuvoBuffer&) { line.Advance(c.quietUs); };
    open();
    quint16 value = 0;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
    EXPECT_EQ(log().size(), 3u);
    // Nothing came before the first request.
    const std::vector<qint64> expected =
        c.sleepUs > 0 ? std::vector<qint64>{c.sleepUs, c.sleepUs} : std::vector<qint64>{};
    EXPECT_EQ(line.Sleeps(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, PtySilenceTest,
    ::testing::Values(LineSilenceCase{"At1200Baud", 1200, 0, 32084},
                      LineSilenceCase{"At1200BaudPartlyPassed", 1200, 12000, 20084},
                      LineSilenceCase{"At1200BaudAllPassed", 1200, 32084, 0},
                      LineSilenceCase{"At19200Baud", 19200, 0, 2006},
                      LineSilenceCase{"FloorAt38400Baud", 38400, 0, 1750},
                      LineSilenceCase{"FloorAt115200Baud", 115200, 0, 1750},
                      LineSilenceCase{"FloorAt115200BaudPartlyPassed", 115200, 1000, 750}),
    [](const ::testing::TestParamInfo<LineSilenceCase>& info) { return info.param.name; });

// The same silence on the machine's clock, a backstop should the line clock
// be bypassed. The link's reads are made of reads of 1 ms, each stamped at
// its call: the one that brought the reply's last bytes was called no later
// than the transport took them and at most about a slice before they came.
// The request is stamped when its write returned, after the silence and
// after the bytes left. The measured gap can only be wider than the silence
// the line kept, never narrower, so the lower bound holds on any load.
// At 1200 baud the 32 ms kept stand well clear of the millisecond or two a
// dropped silence leaves (the command delay's own millisecond and the
// slice), and a silence in the wrong unit (some 31 s) fails the upper bound
// of a second. At 115200 baud the 1.75 ms floor lies within that
// millisecond or two, and the millisecond the command delay has already
// passed leaves a floor in the wrong unit at some 0.7 s; a doubled silence
// stays far below any bound a loaded machine keeps. There the exact check
// above decides, and the transport's own check on the machine's clock, with
// nothing between the read and the write, holds the floor's unit.
TEST_F(PtyRuntimeTest, NextRequestWaitsThreeAndAHalfCharactersAfterTheReplyOnTheMachinesClock) {
    settings.Delay.BetweenCommands = 0;
    recordTransport(std::chrono::milliseconds(1));
    for (const quint32 baud : {1200u, 115200u}) {
        SCOPED_TRACE(baud);
        settings.SerialBaud = baud;
        open();
        m_sim->clearLog();
        record.Clear();
        quint16 value = 0;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(link.ReadHoldingRegister(1, 1001, value, nullptr));
        ASSERT_EQ(log().size(), 3u);
        ASSERT_EQ(record.exchanges.size(), 3u);
        const double floorMs =
            double(TWuvoModbus_SerialTransport::FrameGapMicroseconds(baud)) / 1000;
        for (std::size_t i = 1; i < record.exchanges.size(); ++i) {
            // The last input before this request: the end of the reply.
            const std::vector<qint64>& inputs = record.exchanges[i - 1].inputCalls;
            ASSERT_FALSE(inputs.empty()) << "request " << i;
            const double gapMs = double(record.exchanges[i].writeEnd - inputs.back()) / 1e6;
            EXPECT_GE(gapMs, floorMs) << "request " << i;
            EXPECT_LT(gapMs, 1000.0) << "request " << i;
        }
    }
}

} // namespace
