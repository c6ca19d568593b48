#pragma once
// The communication setup's stored values (COM\SETTINGS, section SETUP): read
// and written here, shown and edited by "Communication Setup", and turned
// into link settings by the register link, so the link can be opened from
// them with or without the window.

#include "CustomRegistry.h"

#include <QString>
#include <QStringList>

// The stored values, each as the window keeps it: indexes of its lists,
// identifiers of its connection-type buttons, and the texts of its edits.
struct TCommSettings {
    bool EchoBack = false;
    bool Rts = true;
    int Address = 1;
    int Medium = 0; // 0 the serial page, 1 the Ethernet page
    int BaudRate = 1;
    int Type = 1;
    int Port = 0;
    QString PortName; // a device path; wins over Port when set
    QString TransmissionDelay;
    QString ResponseDelay;
    int StopBits = 0;
    int TcpInterface = 4;
    int TcpMedium = 0; // 0 Modbus TCP, 1 Modbus frames over TCP
    QString TcpPort;
    QString TcpRequestDelay;
    QString TcpResponseTimeout;
    QString TcpHost;

    bool IsEthernet() const { return Medium == 1; }
    // The active page's connection type is a network of several devices
    // (an identifier above 10).
    bool IsMultiDrop() const { return (IsEthernet() ? TcpInterface : Type) > 10; }
};

namespace CommSetting {
inline const QString Path = SettingsRootPath + QStringLiteral("\\COM\\SETTINGS");
inline const QString Section = QStringLiteral("SETUP");
inline const QString DefaultTcpHost = QStringLiteral("192.168.1.100");

inline const TKeyValueSettings_Boolean EchoBack{false, QStringLiteral("ECHOBACK")};
inline const TKeyValueSettings_Boolean Rts{true, QStringLiteral("RTS")};
inline const TKeyValueSettings_Integer Address{1, 1, 254, QStringLiteral("ADDRESS")};
inline const TKeyValueSettings_Integer Medium{0, 0, 1, QStringLiteral("MEDIUM")};
inline const TKeyValueSettings_Integer BaudRate{1, 0, 4, QStringLiteral("BAUDRATE")};
inline const TKeyValueSettings_Integer Type{1, 1, 13, QStringLiteral("TYPE")};
inline const TKeyValueSettings_Integer Port{0, 0, 15, QStringLiteral("PORT")};
inline const TKeyValueSettings_Integer TransmissionDelay{1, 1, 100,
                                                         QStringLiteral("TRANSMISSION_DELAY")};
inline const TKeyValueSettings_Integer ResponseDelay{200, 200, 2000,
                                                     QStringLiteral("RESPONSE_DELAY")};
inline const TKeyValueSettings_Integer StopBits{0, 0, 1, QStringLiteral("STOPBITS")};
inline const TKeyValueSettings_Integer TcpInterface{4, 4, 14,
                                                    QStringLiteral("ModbusTcp_Interface")};
inline const TKeyValueSettings_Integer TcpMedium{0, 0, 1, QStringLiteral("ModbusTcp_Medium")};
inline const TKeyValueSettings_Integer TcpPort{502, 0, 65535, QStringLiteral("ModbusTcp_Port")};
inline const TKeyValueSettings_Integer TcpRequestDelay{2, 2, 200,
                                                       QStringLiteral("ModbusTcp_RequestDelay")};
inline const TKeyValueSettings_Integer TcpResponseTimeout{
    400, 400, 4000, QStringLiteral("ModbusTcp_ResponseTimeout")};
inline const TKeyValueSettings_String TcpHost{DefaultTcpHost, QStringLiteral("ModbusTcp_Host")};
// The device path chosen or typed on Linux; wins over "PORT" when set.
inline const TKeyValueSettings_String PortName{QString(), QStringLiteral("PORTNAME")};

// The items of the baud-rate and stop-bits lists, in their stored order.
inline const QStringList BaudRateItems = {QStringLiteral("4800"), QStringLiteral("9600"),
                                          QStringLiteral("19200"), QStringLiteral("38400"),
                                          QStringLiteral("QXB Board")};
inline const QStringList StopBitsItems = {QStringLiteral("1 Stop Bit"),
                                          QStringLiteral("2 Stop Bits")};
} // namespace CommSetting

// Every value, each within its range and with its default where absent.
TCommSettings LoadCommSettings();
// Every value; an edit's text that is no whole number leaves its value as it was.
void SaveCommSettings(const TCommSettings& settings);
