#pragma once
// The request data of the function codes the link speaks, and the check each
// applies to its reply's data.

#include "WuvoFrames.h"
#include "WuvoModbusErrors.h"

#include <QList>

inline constexpr int WuvoModbusMaxReadRegisters = 125;
inline constexpr int WuvoModbusMaxWriteRegisters = 123;

inline constexpr quint8 fcReadHoldingRegisters = 0x03;
inline constexpr quint8 fcWriteSingleCoil = 0x05;
inline constexpr quint8 fcWriteSingleRegister = 0x06;
inline constexpr quint8 fcDiagnostics = 0x08;
inline constexpr quint8 fcWriteMultipleRegisters = 0x10;
inline constexpr quint8 fcMaskWriteRegister = 0x16;

// How a reply's data must relate to the request.
enum TWuvoModbus_ReplyCheck {
    wrcNone,      // anything of the expected length
    wrcByteCount, // a byte count of DataLength - 1, then the words
    wrcEchoHead,  // the first DataLength bytes of the request data, exactly
    wrcEcho       // the whole request data, exactly
};

// One request of a function code: what is sent and what must come back.
struct TWuvoModbus_Pdu {
    quint8 FunctionCode = 0;
    TWuvoBuffer Request; // the bytes after the function code
    int DataLength = 0;  // the bytes the reply carries after its function code
    TWuvoModbus_ReplyCheck Check = wrcNone;
};

// FC 3: first register and count; False (and nothing built) outside 1..125.
bool ReadHoldingRegistersPdu(quint16 firstRegister, int count, TWuvoModbus_Pdu& pdu);
// FC 16: first register, count, byte count, the values; False outside 1..123.
bool WriteMultipleRegistersPdu(quint16 firstRegister, const QList<quint16>& values,
                               TWuvoModbus_Pdu& pdu);
// FC 6: register and value, echoed.
TWuvoModbus_Pdu WriteSingleRegisterPdu(quint16 registerAddress, quint16 value);
// FC 5: coil and 0xFF00 (on) or 0x0000 (off), echoed.
TWuvoModbus_Pdu WriteSingleCoilPdu(quint16 coilAddress, bool value);
// FC 22: register, AND mask, OR mask, echoed.
TWuvoModbus_Pdu MaskWriteRegisterPdu(quint16 registerAddress, quint16 andMask, quint16 orMask);
// FC 8, sub-function 0 (return query data): the data word, echoed.
TWuvoModbus_Pdu DiagnosticsReturnQueryDataPdu(quint16 data);

// The function code's own check of the reply data (wmeData_Fatal when the
// data are not what the request asks for); byte comparisons are exact.
TWuvoModbus_CheckResponseError CheckReplyData(const TWuvoModbus_Pdu& pdu, const TWuvoBuffer& data);

// The words of a read reply's data, after its byte count; as many as fit
// into values.
void ReadRegisterValues(const TWuvoBuffer& data, QList<quint16>& values);
