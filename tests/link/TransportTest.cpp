// The serial port under the link, on a pty pair with a raw peer: options
// set before the open, RS-485 asked for where the line cannot do it, and
// stale input dropped from Qt's buffer as well as the driver's.

#include "PtyPair.h"
#include "WuvoModbusSerialTransport.h"

#include <QSerialPort>

#include <gtest/gtest.h>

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

TEST(FrameGap, IsThreeAndAHalfCharactersUpTo19200Baud) {
    EXPECT_EQ(TWuvoModbus_SerialTransport::FrameGapMicroseconds(9600), 4011);
    EXPECT_EQ(TWuvoModbus_SerialTransport::FrameGapMicroseconds(19200), 2006);
    EXPECT_EQ(TWuvoModbus_SerialTransport::FrameGapMicroseconds(38400), 1750);
    EXPECT_EQ(TWuvoModbus_SerialTransport::FrameGapMicroseconds(115200), 1750);
}

} // namespace
