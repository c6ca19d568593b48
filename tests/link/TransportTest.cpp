// The serial port under the link, on a pty pair with a raw peer: options
// set before the open, RS-485 asked for where the line cannot do it, stale
// input dropped from Qt's buffer as well as the driver's, and the silence
// kept before each write.

#include "FakeLineClock.h"
#include "PtyPair.h"
#include "WuvoModbusSerialTransport.h"

#include <QSerialPort>
#include <QThread>

#include <gtest/gtest.h>

#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

class SerialTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_pty.isReady()) << qPrintable(m_pty.error());
        m_peer = ::open(m_pty.deviceEnd().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ASSERT_GE(m_peer, 0);
        m_settings.SerialPortName = m_pty.programEnd();
    }
    void TearDown() override {
        if (m_peer >= 0)
            ::close(m_peer);
    }
    void peerSends(const char* bytes) {
        ASSERT_EQ(::write(m_peer, bytes, strlen(bytes)), static_cast<ssize_t>(strlen(bytes)));
    }

    zen60sim::PtyPair m_pty;
    int m_peer = -1;
    TWuvoModbus_Settings m_settings;
};

// A pty cannot do RS-485 direction control; the line opens all the same,
// with the options asked for.
TEST_F(SerialTransportTest, OpensWithItsOptionsAndWithoutRs485Support) {
    m_settings.Medium = wmmModbusAscii;
    m_settings.SerialInterface = msiRs485;
    m_settings.SerialParity = mspEven;
    m_settings.SerialStopBits = msbTwo;
    m_settings.SerialBaud = 19200;
    TWuvoModbus_SerialTransport transport(m_settings);
    ASSERT_TRUE(transport.Open());
    ASSERT_NE(transport.Port(), nullptr);
    EXPECT_EQ(transport.Port()->dataBits(), QSerialPort::Data7);
    EXPECT_EQ(transport.Port()->stopBits(), QSerialPort::TwoStop);
    EXPECT_EQ(transport.Port()->baudRate(), 19200);
    EXPECT_TRUE(transport.IsConnected());
    EXPECT_TRUE(transport.Close());
    EXPECT_FALSE(transport.IsConnected());
}

TEST_F(SerialTransportTest, MissingDeviceDoesNotOpen) {
    m_settings.SerialPortName = m_pty.programEnd() + QStringLiteral("-none");
    TWuvoModbus_SerialTransport transport(m_settings);
    EXPECT_FALSE(transport.Open());
    EXPECT_EQ(transport.Port(), nullptr);
    EXPECT_FALSE(transport.IsConnected());
}

// Bytes Qt has already read into its own buffer are stale too.
TEST_F(SerialTransportTest, DiscardInputAlsoEmptiesQtsBuffer) {
    TWuvoModbus_SerialTransport transport(m_settings);
    ASSERT_TRUE(transport.Open());
    peerSends("stale bytes");
    TWuvoBuffer into;
    ASSERT_EQ(transport.Read(into, 1, QDeadlineTimer(1000)), 1);
    ASSERT_GT(transport.Port()->bytesAvailable(), 0); // the rest sits in Qt's buffer
    transport.DiscardInput();
    EXPECT_EQ(transport.Port()->bytesAvailable(), 0);
    EXPECT_EQ(transport.Read(into, 100, QDeadlineTimer(50)), 0);
    peerSends("fresh");
    into.clear();
    while (into.size() < 5 && transport.Read(into, 100, QDeadlineTimer(1000)) > 0) {
    }
    EXPECT_EQ(into, TWuvoBuffer("fresh"));
}

struct GapCase {
    quint32 baud;
    qint64 microseconds;
};

void PrintTo(const GapCase& c, std::ostream* os) {
    *os << c.baud << " baud";
}

class FrameGap : public ::testing::TestWithParam<GapCase> {};

// 3.5 characters of 11 bits, rounded up, up to 19200 baud; above it, and for
// a rate of 0 (no division by it), the fixed 1750 us.
TEST_P(FrameGap, IsThreeAndAHalfCharactersUpTo19200BaudAndAFloorAbove) {
    EXPECT_EQ(TWuvoModbus_SerialTransport::FrameGapMicroseconds(GetParam().baud),
              GetParam().microseconds);
}

INSTANTIATE_TEST_SUITE_P(Rates, FrameGap,
                         ::testing::Values(GapCase{1200, 32084}, GapCase{4800, 8021},
                                           GapCase{9600, 4011}, GapCase{19200, 2006},
                                           GapCase{19201, 1750}, GapCase{38400, 1750},
                                           GapCase{115200, 1750}, GapCase{0, 1750}));

// What came in before the write, and how long the line has been quiet since
// on the line clock.
enum class Input { None, Read, LeftInQtsBuffer, LeftInTheDriver };

struct SilenceCase {
    const char* name;
    Input input;
    qint64 quietUs;
    std::vector<qint64> sleeps; // the silence asked of the clock, in us
};

void PrintTo(const SilenceCase& c, std::ostream* os) {
    *os << c.name;
}

class SerialSilenceTest : public SerialTransportTest,
                          public ::testing::WithParamInterface<SilenceCase> {};

// At 1200 baud the silence is 32084 us after the last input; what has
// already passed of it is not slept again, and input dropped unread counts
// as input when it is dropped.
TEST_P(SerialSilenceTest, WriteWaitsWhatRemainsOfTheSilenceAfterTheLastInput) {
    const SilenceCase& c = GetParam();
    m_settings.SerialBaud = 1200;
    FakeLineClock line;
    TWuvoModbus_SerialTransport transport(m_settings);
    transport.SetLineClock(line.Clock());
    ASSERT_TRUE(transport.Open());
    TWuvoBuffer into;
    if (c.input != Input::None) {
        peerSends("reply");
        // One byte only: the rest stays in Qt's buffer.
        const qsizetype wanted = c.input == Input::LeftInQtsBuffer ? 1 : 5;
        while (into.size() < wanted &&
               transport.Read(into, wanted - into.size(), QDeadlineTimer(1000)) > 0) {
        }
        ASSERT_EQ(into.size(), wanted);
    }
    line.Advance(c.quietUs);
    if (c.input == Input::LeftInTheDriver) {
        // Stale bytes nobody has read yet: they wait in the driver.
        peerSends("late");
        QThread::msleep(50);
    }
    transport.DiscardInput();
    EXPECT_TRUE(transport.Write(TWuvoBuffer("\x01\x03\x03\xE9\x00\x01", 6)));
    EXPECT_EQ(line.Sleeps(), c.sleeps);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SerialSilenceTest,
    ::testing::Values(SilenceCase{"NothingCameYet", Input::None, 0, {}},
                      SilenceCase{"ReplyJustRead", Input::Read, 0, {32084}},
                      SilenceCase{"ReplyReadAWhileAgo", Input::Read, 30000, {2084}},
                      SilenceCase{"QuietLongEnough", Input::Read, 32084, {}},
                      SilenceCase{"StaleInputInQtsBuffer", Input::LeftInQtsBuffer, 40000, {32084}},
                      SilenceCase{"StaleInputInTheDriver", Input::LeftInTheDriver, 40000, {32084}}),
    [](const ::testing::TestParamInfo<SilenceCase>& info) { return info.param.name; });

// The same silence on the machine's clock, a backstop should the line clock
// be bypassed. The reply waits at the port before it is read, so the read's
// call is stamped no later than the transport took the input, and the write
// that follows at once is stamped when it returned: the gap between the
// stamps can only be wider than the silence kept, so the lower bound holds on
// any load. With nothing else in between, the fixed 1.75 ms stand clear of a
// dropped silence, and the floor in the wrong unit (1.75 s) of the upper
// bound. A doubled silence stays within what a loaded machine may add; the
// exact checks above decide that.
TEST_F(SerialTransportTest, WriteAfterInputKeepsTheSilenceOnTheMachinesClock) {
    const auto now = [] { return QDeadlineTimer::current(Qt::PreciseTimer).deadlineNSecs(); };
    for (const quint32 baud : {1200u, 115200u}) {
        SCOPED_TRACE(baud);
        m_settings.SerialBaud = baud;
        TWuvoModbus_SerialTransport transport(m_settings);
        ASSERT_TRUE(transport.Open());
        peerSends("reply");
        QThread::msleep(20);
        TWuvoBuffer into;
        qint64 lastInputCall = 0;
        while (into.size() < 5) {
            const qint64 called = now();
            ASSERT_GT(transport.Read(into, 5 - into.size(), QDeadlineTimer(1000)), 0);
            lastInputCall = called;
        }
        ASSERT_TRUE(transport.Write(TWuvoBuffer("\x01\x03\x03\xE9\x00\x01", 6)));
        const double gapMs = double(now() - lastInputCall) / 1e6;
        EXPECT_GE(gapMs, double(TWuvoModbus_SerialTransport::FrameGapMicroseconds(baud)) / 1000);
        EXPECT_LT(gapMs, 1000.0);
    }
}

} // namespace
