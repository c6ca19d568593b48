// Link and request settings: defaults, accessors and text setters.

#include "WuvoModbusSettings.h"

#include <gtest/gtest.h>

namespace {

// Clear must overwrite every field set above. The defaults are: RTU on RS-232 at 9600 through port
// 1, no typed path, 50/100 ms delays, 100 ms response, 5000 ms connect, five attempts and local
// TCP on port 502.
TEST(Settings, ClearRestoresTheDefaults) {
    TWuvoModbus_Settings s;
    s.Debugging = true;
    s.Delay = {1, 2};
    s.MaxAttempts = 0;
    s.Medium = wmmTcpIp;
    s.Options = wmoAutoIgnoreError;
    s.SerialBaud = 1;
    s.SerialEcho = true;
    s.SerialInterface = msiRs485;
    s.SerialParity = mspOdd;
    s.SerialPort = 9;
    s.SerialPortName = "/dev/pts/3";
    s.SerialStopBits = msbTwo;
    s.TcpHost = "x";
    s.TcpPort = 1;
    s.Timeout = {1, 2};
    s.Clear();
    EXPECT_FALSE(s.Debugging);
    EXPECT_EQ(s.Delay.BetweenCommands, 50);
    EXPECT_EQ(s.Delay.TransientError, 100);
    EXPECT_EQ(s.MaxAttempts, 5);
    EXPECT_EQ(s.Medium, wmmModbusRtu);
    EXPECT_EQ(s.Options, TWuvoModbus_Options());
    EXPECT_EQ(s.SerialBaud, 9600u);
    EXPECT_FALSE(s.SerialEcho);
    EXPECT_EQ(s.SerialInterface, msiRs232);
    EXPECT_EQ(s.SerialParity, mspNone);
    EXPECT_EQ(s.SerialPort, 1);
    EXPECT_TRUE(s.SerialPortName.isEmpty());
    EXPECT_EQ(s.SerialStopBits, msbOne);
    EXPECT_EQ(s.TcpHost, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(s.TcpPort, 502);
    EXPECT_EQ(s.Timeout.Connect, 5000);
    EXPECT_EQ(s.Timeout.Response, 100);
}

// A typed device path wins; without one the port number names the device.
TEST(Settings, SerialPortNameWinsOverTheNumber) {
    TWuvoModbus_Settings s;
    s.SerialPort = 3;
    // Without a typed path the port number names the device, one lower: port 3 is ttyS2. A typed
    // path is trimmed of spaces, and one that is only blanks falls back to the number.
    EXPECT_EQ(s.GetSerialPortName(), QStringLiteral("/dev/ttyS2"));
    s.SerialPortName = " /tmp/zen-A ";
    EXPECT_EQ(s.GetSerialPortName(), QStringLiteral("/tmp/zen-A"));
    s.SerialPortName = "  ";
    EXPECT_EQ(s.GetSerialPortName(), QStringLiteral("/dev/ttyS2"));
}

// The request's Clear resets the cancel pointer to null as well as the flags, codes and counts.
TEST(Settings, RequestClearZeroesEveryField) {
    bool cancel = true;
    TWuvoModbus_RequestSettings r;
    r.Debugging = true;
    r.Cancel = &cancel;
    r.ErrorWasIgnored = true;
    r.FunctionCode = 4;
    r.MaxAttempts = 3;
    r.Options = wmoAllowIgnoreError;
    r.ResponseError = wmeData_Fatal;
    r.Clear();
    EXPECT_FALSE(r.Debugging);
    EXPECT_EQ(r.Cancel, nullptr);
    EXPECT_FALSE(r.ErrorWasIgnored);
    EXPECT_EQ(r.FunctionCode, 0);
    EXPECT_EQ(r.MaxAttempts, 0);
    EXPECT_EQ(r.Options, TWuvoModbus_Options());
    EXPECT_EQ(r.ResponseError, wmeNone);
}

TEST(Settings, AccessorsMapToThePortCodes) {
    TWuvoModbus_Settings s;
    const std::pair<TWuvoModbus_SerialParity, int> parities[] = {
        {mspNone, 0}, {mspOdd, 1}, {mspEven, 2}, {mspMark, 3}, {mspSpace, 4}};
    for (const auto& [parity, code] : parities) {
        s.SerialParity = parity;
        EXPECT_EQ(s.GetSerialParity(), code);
    }
    const std::pair<TWuvoModbus_SerialStopBits, int> stops[] = {
        {msbOne, 0}, {msbOneAndOneHalf, 1}, {msbTwo, 2}};
    for (const auto& [stop, code] : stops) {
        s.SerialStopBits = stop;
        EXPECT_EQ(s.GetSerialStopBits(), code);
    }
    for (auto interface : {msiRs232, msiRs422, msiRs485}) {
        s.SerialInterface = interface;
        EXPECT_EQ(s.GetSerialInterface(), interface == msiRs485);
    }
    s.TcpHost = "  10.0.0.7 \t";
    EXPECT_EQ(s.GetTcpHost(), QStringLiteral("10.0.0.7"));
}

TEST(Settings, EchoOnlyOnSerialMedia) {
    TWuvoModbus_Settings s;
    s.SerialEcho = true;
    for (auto medium : {wmmModbusAscii, wmmModbusRtu, wmmModbusTcp, wmmRadio, wmmTcpIp}) {
        s.Medium = medium;
        // Echo is reported only on the serial media, ASCII and RTU. Only Modbus TCP and plain
        // TCP/IP count as TCP media.
        EXPECT_EQ(s.GetSerialEcho(), medium == wmmModbusAscii || medium == wmmModbusRtu);
        EXPECT_EQ(IsTcpMedium(medium), medium == wmmModbusTcp || medium == wmmTcpIp);
    }
    s.Medium = wmmModbusRtu;
    s.SerialEcho = false;
    EXPECT_FALSE(s.GetSerialEcho());
}

struct TextCase {
    const char* text;
    // An expected value of -1 means the text is rejected and the setter keeps its default.
    int expected; // -1: the old value stays
};

TEST(Settings, NumberTextSettersKeepTheOldValueOnBadText) {
    // Surrounding spaces are accepted and 0 is valid. Letters, empty text, signs, fractions and
    // anything above 65535 are rejected, and every setter keeps its old value for them.
    const TextCase cases[] = {{"19200", 19200}, {" 250 ", 250}, {"0", 0},   {"abc", -1},
                              {"", -1},         {"12x", -1},    {"-5", -1}, {"65535", 65535},
                              {"65536", -1},    {"1.5", -1}};
    for (const TextCase& c : cases) {
        TWuvoModbus_Settings s;
        s.SetCommandDelayText(c.text);
        s.SetTcpPortText(c.text);
        s.SetResponseTimeoutText(c.text);
        s.SetSerialBaudText(c.text);
        const int old = -1;
        // Each case uses fresh settings, so a rejected text leaves the defaults: 50 ms delay, port
        // 502 and 100 ms response.
        EXPECT_EQ(s.Delay.BetweenCommands, c.expected == old ? 50 : c.expected) << c.text;
        EXPECT_EQ(s.TcpPort, c.expected == old ? 502 : c.expected) << c.text;
        EXPECT_EQ(s.Timeout.Response, c.expected == old ? 100 : c.expected) << c.text;
    }
    TWuvoModbus_Settings s;
    s.SetSerialBaudText("115200");
    EXPECT_EQ(s.SerialBaud, 115200u);
    // A rejected baud text keeps the last accepted rate, here 115200.
    s.SetSerialBaudText("fast");
    EXPECT_EQ(s.SerialBaud, 115200u);
}

TEST(Settings, StopBitsTextTakesTheFirstKnownText) {
    // Each case starts from 1.5 stop bits. The earliest known text in the string decides: "12"
    // reads as one stop bit, and "1.5" counts before "1". Text with no known value, such as "two",
    // keeps the old setting.
    const std::pair<const char*, TWuvoModbus_SerialStopBits> cases[] = {
        {"2 Stop Bits", msbTwo},
        {"1 Stop Bit", msbOne},
        {"1.5", msbOneAndOneHalf},
        {"one point 1.5", msbOneAndOneHalf},
        {"12", msbOne},
        {"two", msbOneAndOneHalf}};
    for (const auto& [text, expected] : cases) {
        TWuvoModbus_Settings s;
        s.SerialStopBits = msbOneAndOneHalf;
        s.SetSerialStopBitsText(text);
        EXPECT_EQ(s.SerialStopBits, expected) << text;
    }
}

} // namespace
