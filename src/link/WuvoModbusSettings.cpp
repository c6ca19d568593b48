/*
 * Gives the link settings their defaults, turns stored codes into the values the serial port
 * takes, and parses the texts of the settings fields. Clear runs from the constructor, so a fresh
 * TWuvoModbus_Settings is an RTU link at 9600 baud on port 1 with no parity and one stop bit. The
 * Set...Text functions change one field only when the text parses.
 */
#include "WuvoModbusSettings.h"

#include <limits>

bool IsSerialMedium(TWuvoModbus_Medium medium) {
    return medium == wmmModbusAscii || medium == wmmModbusRtu;
}

bool IsTcpMedium(TWuvoModbus_Medium medium) {
    return medium == wmmModbusTcp || medium == wmmTcpIp;
}

void TWuvoModbus_Settings::Clear() {
    Debugging = false;
    Delay.BetweenCommands = 50;
    Delay.TransientError = 100;
    MaxAttempts = 5;
    Medium = wmmModbusRtu;
    Options = {};
    SerialBaud = 9600;
    SerialEcho = false;
    SerialInterface = msiRs232;
    SerialParity = mspNone;
    SerialPort = 1;
    SerialPortName.clear();
    SerialStopBits = msbOne;
    TcpHost = QStringLiteral("127.0.0.1");
    TcpPort = 502;
    Timeout.Connect = 5000;
    Timeout.Response = 100;
}

// A non-blank name wins after trimming; otherwise SerialPort 3 gives COM3 on Windows and
// /dev/ttyS2 elsewhere, where 0 is treated like 1 and gives /dev/ttyS0.
QString TWuvoModbus_Settings::GetSerialPortName() const {
    const QString name = SerialPortName.trimmed();
    if (!name.isEmpty())
        return name;
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(SerialPort);
#else
    return QStringLiteral("/dev/ttyS%1").arg(qMax(1, int(SerialPort)) - 1);
#endif
}

QString TWuvoModbus_Settings::GetTcpHost() const {
    return TcpHost.trimmed();
}

// An echo left set on a TCP medium reads as off.
bool TWuvoModbus_Settings::GetSerialEcho() const {
    return IsSerialMedium(Medium) && SerialEcho;
}

bool TWuvoModbus_Settings::GetSerialInterface() const {
    return SerialInterface == msiRs485;
}

// Codes follow the port's order, not the enum's: mspEven, second in the enum, gives 2.
int TWuvoModbus_Settings::GetSerialParity() const {
    switch (SerialParity) {
    case mspNone:
        return 0;
    case mspOdd:
        return 1;
    case mspEven:
        return 2;
    case mspMark:
        return 3;
    case mspSpace:
        return 4;
    }
    return 0;
}

int TWuvoModbus_Settings::GetSerialStopBits() const {
    switch (SerialStopBits) {
    case msbOne:
        return 0;
    case msbOneAndOneHalf:
        return 1;
    case msbTwo:
        return 2;
    }
    return 0;
}

namespace {
// A decimal text that fits the field replaces it; anything else keeps it.
template <typename Field> void takeDecimal(const QString& text, Field& field) {
    // Empty or non-numeric text fails the parse, and the check against the field's type keeps
    // "70000" out of the quint16 TcpPort, which then stays as it was.
    bool ok = false;
    const qulonglong value = text.trimmed().toULongLong(&ok, 10);
    if (ok && value <= std::numeric_limits<Field>::max())
        field = static_cast<Field>(value);
}
} // namespace

void TWuvoModbus_Settings::SetCommandDelayText(const QString& text) {
    takeDecimal(text, Delay.BetweenCommands);
}

void TWuvoModbus_Settings::SetSerialBaudText(const QString& text) {
    takeDecimal(text, SerialBaud);
}

void TWuvoModbus_Settings::SetTcpPortText(const QString& text) {
    takeDecimal(text, TcpPort);
}

void TWuvoModbus_Settings::SetResponseTimeoutText(const QString& text) {
    takeDecimal(text, Timeout.Response);
}

// Only substrings count, so "12" gives one stop bit, and a text holding none of the three keeps
// the old value.
void TWuvoModbus_Settings::SetSerialStopBitsText(const QString& text) {
    // "1.5" first, as it also contains "1".
    if (text.contains(QStringLiteral("1.5"), Qt::CaseInsensitive))
        SerialStopBits = msbOneAndOneHalf;
    else if (text.contains(QStringLiteral("1"), Qt::CaseInsensitive))
        SerialStopBits = msbOne;
    else if (text.contains(QStringLiteral("2"), Qt::CaseInsensitive))
        SerialStopBits = msbTwo;
}

// The outputs ErrorWasIgnored and ResponseError are reset too, so a reused request starts with no
// result.
void TWuvoModbus_RequestSettings::Clear() {
    Debugging = false;
    Cancel = nullptr;
    ErrorWasIgnored = false;
    FunctionCode = 0;
    MaxAttempts = 0;
    Options = {};
    ResponseError = wmeNone;
}
