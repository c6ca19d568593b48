/*
 * Moves the communication setup between a TCommSettings and the settings store at
 * CommSetting::Path, section SETUP, with one key per field. Loading and saving use the same keys
 * in the same order. The two serial delays and the TCP port, request delay and response timeout go
 * through the IntegerAsString calls, so the struct holds them as the texts its edits show.
 */
#include "CommSettings.h"

using namespace CommSetting;

TCommSettings LoadCommSettings() {
    // Each call makes its own TReg and sets its path before the first read.
    TReg reg;
    reg.SetPath(Path);
    const QString& s = Section;
    TCommSettings v;
    v.EchoBack = reg.ReadBoolean(s, EchoBack);
    v.Rts = reg.ReadBoolean(s, Rts);
    v.Address = reg.ReadInteger(s, Address);
    v.Medium = reg.ReadInteger(s, Medium);
    v.BaudRate = reg.ReadInteger(s, BaudRate);
    v.Type = reg.ReadInteger(s, Type);
    v.Port = reg.ReadInteger(s, Port);
    v.PortName = reg.ReadString(s, PortName);
    // The delays come back as text, matching the QString fields of TCommSettings.
    v.TransmissionDelay = reg.ReadIntegerAsString(s, TransmissionDelay);
    v.ResponseDelay = reg.ReadIntegerAsString(s, ResponseDelay);
    v.StopBits = reg.ReadInteger(s, StopBits);
    v.TcpInterface = reg.ReadInteger(s, TcpInterface);
    v.TcpMedium = reg.ReadInteger(s, TcpMedium);
    v.TcpPort = reg.ReadIntegerAsString(s, TcpPort);
    v.TcpRequestDelay = reg.ReadIntegerAsString(s, TcpRequestDelay);
    v.TcpResponseTimeout = reg.ReadIntegerAsString(s, TcpResponseTimeout);
    v.TcpHost = reg.ReadString(s, TcpHost);
    return v;
}

// Each field is written under the key LoadCommSettings reads it from.
void SaveCommSettings(const TCommSettings& v) {
    TReg reg;
    // The path is set before the first write, as in LoadCommSettings.
    reg.SetPath(Path);
    const QString& s = Section;
    reg.WriteBoolean(s, EchoBack, v.EchoBack);
    reg.WriteBoolean(s, Rts, v.Rts);
    reg.WriteInteger(s, Address, v.Address);
    reg.WriteInteger(s, Medium, v.Medium);
    reg.WriteInteger(s, BaudRate, v.BaudRate);
    reg.WriteInteger(s, Type, v.Type);
    reg.WriteInteger(s, Port, v.Port);
    reg.WriteString(s, PortName, v.PortName);
    reg.WriteIntegerAsString(s, TransmissionDelay, v.TransmissionDelay);
    reg.WriteIntegerAsString(s, ResponseDelay, v.ResponseDelay);
    reg.WriteInteger(s, StopBits, v.StopBits);
    reg.WriteInteger(s, TcpInterface, v.TcpInterface);
    reg.WriteInteger(s, TcpMedium, v.TcpMedium);
    // Text fields go back through WriteIntegerAsString, mirroring the load.
    reg.WriteIntegerAsString(s, TcpPort, v.TcpPort);
    reg.WriteIntegerAsString(s, TcpRequestDelay, v.TcpRequestDelay);
    reg.WriteIntegerAsString(s, TcpResponseTimeout, v.TcpResponseTimeout);
    reg.WriteString(s, TcpHost, v.TcpHost);
}
