#pragma once
// Settings of the Modbus link (held for as long as the link is open) and of
// one request, with the media the link can run on.

#include "WuvoModbusErrors.h"

#include <QFlags>
#include <QString>
#include <QtGlobal>

// Framing and transport, in this order.
enum TWuvoModbus_Medium {
    wmmModbusAscii, // ":" + hexadecimal text + LRC + CR LF on a serial line, 7 data bits
    wmmModbusRtu,   // address, PDU, CRC-16 on a serial line, 8 data bits
    wmmModbusTcp,   // MBAP header + PDU on a TCP connection
    wmmRadio,       // no framing and no transport: the link never opens
    wmmTcpIp        // RTU frames with CRC-16 on a TCP connection
};

enum TWuvoModbus_Option {
    wmoAllowIgnoreError = 0x01, // the error event may answer "ignore"
    wmoAutoIgnoreError = 0x02,  // errors are ignored without raising the event
    wmoInvertErrorCheck = 0x04  // the CRC is sent and expected high byte first
};
Q_DECLARE_FLAGS(TWuvoModbus_Options, TWuvoModbus_Option)
Q_DECLARE_OPERATORS_FOR_FLAGS(TWuvoModbus_Options)

enum TWuvoModbus_SerialInterface { msiRs232, msiRs422, msiRs485 };
enum TWuvoModbus_SerialParity { mspNone, mspEven, mspMark, mspOdd, mspSpace };
enum TWuvoModbus_SerialStopBits { msbOne, msbOneAndOneHalf, msbTwo };

struct TWuvoModbus_Delay {
    quint16 BetweenCommands; // ms waited before every send
    quint16 TransientError;  // ms waited before a retry
};

struct TWuvoModbus_Timeout {
    quint16 Connect;  // ms allowed for a TCP connect
    quint16 Response; // ms to wait for a response
};

// ASCII or RTU: the serial line carries the link.
bool IsSerialMedium(TWuvoModbus_Medium medium);
// Modbus TCP or RTU over TCP: a TCP connection carries the link.
bool IsTcpMedium(TWuvoModbus_Medium medium);

struct TWuvoModbus_Settings {
    bool Debugging;
    TWuvoModbus_Delay Delay;
    quint8 MaxAttempts;
    TWuvoModbus_Medium Medium;
    TWuvoModbus_Options Options;
    quint32 SerialBaud;
    bool SerialEcho;
    TWuvoModbus_SerialInterface SerialInterface;
    TWuvoModbus_SerialParity SerialParity;
    quint8 SerialPort;
    // A device path ("/dev/ttyUSB0", a pty) that wins over SerialPort when
    // set; empty: the path follows from SerialPort.
    QString SerialPortName;
    TWuvoModbus_SerialStopBits SerialStopBits;
    QString TcpHost;
    quint16 TcpPort;
    TWuvoModbus_Timeout Timeout;

    TWuvoModbus_Settings() { Clear(); }
    void Clear();

    quint32 GetSerialBaud() const { return SerialBaud; }
    quint8 GetSerialPort() const { return SerialPort; }
    // The device to open: SerialPortName when set, else the port numbered
    // SerialPort (1 is the first: /dev/ttyS0, COM1 on Windows).
    QString GetSerialPortName() const;
    quint16 GetTcpPort() const { return TcpPort; }
    QString GetTcpHost() const;
    // True only on a serial medium with the echo set.
    bool GetSerialEcho() const;
    // True for RS-485 (the port then switches its direction itself).
    bool GetSerialInterface() const;
    // The serial port's parity codes: none 0, odd 1, even 2, mark 3, space 4.
    int GetSerialParity() const;
    // One 0, one and a half 1, two 2.
    int GetSerialStopBits() const;

    // Each takes its field from a decimal text and keeps the old value when
    // the text is not a number that fits the field.
    void SetCommandDelayText(const QString& text);
    void SetSerialBaudText(const QString& text);
    void SetTcpPortText(const QString& text);
    void SetResponseTimeoutText(const QString& text);
    // The first of "1.5", "1", "2" that the text contains, ignoring case.
    void SetSerialStopBitsText(const QString& text);
};

// Per request; Clear zeroes every field.
struct TWuvoModbus_RequestSettings {
    bool Debugging;
    const volatile bool* Cancel; // may be null; set by a handler to stop the request
    bool ErrorWasIgnored;        // output: the error event answered "ignore"
    quint8 FunctionCode;         // 1..127 replaces the request's function code
    quint8 MaxAttempts;          // 0: the link's
    TWuvoModbus_Options Options; // added to the link's
    TWuvoModbus_CheckResponseError ResponseError; // output: the result of the last attempt

    TWuvoModbus_RequestSettings() { Clear(); }
    void Clear();
};
using PWuvoModbus_RequestSettings = TWuvoModbus_RequestSettings*;
