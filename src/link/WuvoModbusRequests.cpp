/*
 * Builds the request PDUs of the function codes the link sends, each with the data length and
 * check its reply must meet, then judges a reply's data against that PDU and reads register values
 * from a read reply. A builder fills the Pdu, and CheckReplyData later compares the received data
 * with its DataLength and Check.
 */
#include "WuvoModbusRequests.h"

bool ReadHoldingRegistersPdu(quint16 firstRegister, int count, TWuvoModbus_Pdu& pdu) {
    if (count < 1 || count > WuvoModbusMaxReadRegisters)
        return false;
    // Validation comes before this reset, so a call that returns false leaves pdu as it was.
    pdu = TWuvoModbus_Pdu();
    pdu.FunctionCode = fcReadHoldingRegisters;
    pdu.Request.reserve(4);
    AppendWord(pdu.Request, firstRegister);
    AppendWord(pdu.Request, count);
    // A byte count plus two bytes per register; for example, 10 registers give 21.
    pdu.DataLength = 2 * count + 1;
    pdu.Check = wrcByteCount;
    return true;
}

bool WriteMultipleRegistersPdu(quint16 firstRegister, const QList<quint16>& values,
                               TWuvoModbus_Pdu& pdu) {
    const int count = static_cast<int>(values.size());
    if (count < 1 || count > WuvoModbusMaxWriteRegisters)
        return false;
    pdu = TWuvoModbus_Pdu();
    pdu.FunctionCode = fcWriteMultipleRegisters;
    pdu.Request.reserve(5 + 2 * count);
    AppendWord(pdu.Request, firstRegister);
    AppendWord(pdu.Request, count);
    // Two bytes per value; at most 246, so it fits in the byte.
    AppendByte(pdu.Request, 2 * count);
    for (const quint16 value : values)
        AppendWord(pdu.Request, value);
    // The reply repeats only the first register and the count, the first 4 bytes of the request
    // data.
    pdu.DataLength = 4;
    pdu.Check = wrcEchoHead;
    return true;
}

namespace {
TWuvoModbus_Pdu echoedWords(quint8 functionCode, std::initializer_list<quint16> words) {
    TWuvoModbus_Pdu pdu;
    pdu.FunctionCode = functionCode;
    for (const quint16 word : words)
        AppendWord(pdu.Request, word);
    // Every word comes back, so the reply is as long as the request data: 4 bytes for two words, 6
    // for the mask write's three.
    pdu.DataLength = static_cast<int>(pdu.Request.size());
    pdu.Check = wrcEcho;
    return pdu;
}
} // namespace

TWuvoModbus_Pdu WriteSingleRegisterPdu(quint16 registerAddress, quint16 value) {
    return echoedWords(fcWriteSingleRegister, {registerAddress, value});
}

TWuvoModbus_Pdu WriteSingleCoilPdu(quint16 coilAddress, bool value) {
    return echoedWords(fcWriteSingleCoil, {coilAddress, static_cast<quint16>(value ? 0xFF00 : 0)});
}

TWuvoModbus_Pdu MaskWriteRegisterPdu(quint16 registerAddress, quint16 andMask, quint16 orMask) {
    return echoedWords(fcMaskWriteRegister, {registerAddress, andMask, orMask});
}

TWuvoModbus_Pdu DiagnosticsReturnQueryDataPdu(quint16 data) {
    return echoedWords(fcDiagnostics, {0x0000, data});
}

TWuvoModbus_CheckResponseError CheckReplyData(const TWuvoModbus_Pdu& pdu, const TWuvoBuffer& data) {
    // The length is checked first, so for the read PDU, whose DataLength is at least 3, data.at(0)
    // below reads a present byte.
    if (data.size() != pdu.DataLength)
        return wmeData_Fatal;
    switch (pdu.Check) {
    case wrcNone:
        return wmeNone;
    case wrcByteCount:
        // For example, 10 registers give DataLength 21, so the byte count must read 20.
        return static_cast<quint8>(data.at(0)) == pdu.DataLength - 1 ? wmeNone : wmeData_Fatal;
    case wrcEchoHead:
        return pdu.Request.startsWith(data) ? wmeNone : wmeData_Fatal;
    case wrcEcho:
        return data == pdu.Request ? wmeNone : wmeData_Fatal;
    }
    // A Check outside the enumerators fails the data.
    return wmeData_Fatal;
}

void ReadRegisterValues(const TWuvoBuffer& data, QList<quint16>& values) {
    int cursor = 2; // after the byte count
    for (quint16& value : values) {
        quint16 word = 0;
        // Once no further word can be read, the rest of values keeps what it held.
        if (!ReadWord(data, cursor, word))
            break;
        value = word;
    }
}
