#include "WuvoModbusResponse.h"

#include "WuvoModbusFrames.h"
#include "WuvoShared.h"

namespace {
// The first `length` bytes of a frame, without copying them.
TWuvoBuffer leading(const TWuvoBuffer& frame, qsizetype length) {
    return TWuvoBuffer::fromRawData(frame.constData(), qBound<qsizetype>(0, length, frame.size()));
}

bool crcMatches(const TWuvoBuffer& reply, TWuvoModbus_Options options) {
    const qsizetype n = reply.size();
    const quint16 crc = Crc16Modbus(leading(reply, n - 2));
    quint8 first = static_cast<quint8>(crc & 0xFF);
    quint8 second = static_cast<quint8>(crc >> 8);
    if (options.testFlag(wmoInvertErrorCheck))
        std::swap(first, second);
    return static_cast<quint8>(reply.at(n - 2)) == first &&
           static_cast<quint8>(reply.at(n - 1)) == second;
}

// An ASCII reply is ":", an even number of hexadecimal digits and CR LF, and
// nothing else. The frame decoder alone reads a pair that is not hexadecimal
// as 0 and drops an odd last digit; a reply must not pass that way.
bool wellFormedAscii(const TWuvoBuffer& text) {
    if (text.size() < 3 || text.front() != ':' || !text.endsWith("\r\n"))
        return false;
    const qsizetype digits = text.size() - 3;
    if (digits % 2 != 0)
        return false;
    for (qsizetype i = 1; i <= digits; ++i)
        if (HexDigitValue(QChar::fromLatin1(text.at(i))) < 0)
            return false;
    return true;
}

// The dataLength bytes at the cursor, or wmeData_Fatal when fewer are left.
TWuvoModbus_CheckResponseError takeData(const TWuvoBuffer& body, int cursor, int dataLength,
                                        TWuvoBuffer& data) {
    if (dataLength < 0 || body.size() - (cursor - 1) < dataLength)
        return wmeData_Fatal;
    data = body.mid(cursor - 1, dataLength);
    return wmeNone;
}
} // namespace

TWuvoModbus_CheckResponseError CheckResponse(TWuvoModbus_Medium medium, TWuvoModbus_Options options,
                                             const TWuvoBuffer& requestFrame,
                                             const TWuvoBuffer& responseFrame, int dataLength,
                                             TWuvoBuffer& data) {
    data.clear();
    if (responseFrame.isEmpty())
        return wmeReceiveResponse_Transient;

    TWuvoBuffer reply = responseFrame;
    TWuvoBuffer request = requestFrame;
    if (medium == wmmModbusAscii &&
        (!wellFormedAscii(responseFrame) || !DecodeAsciiAdu(responseFrame, reply)))
        return wmeDecodeAsciiAdu_Fatal;

    // The checksum is checked and then cut off: it is never data.
    qsizetype bodyLength = reply.size();
    switch (medium) {
    case wmmModbusAscii:
        if (reply.isEmpty() ||
            LrcModbus(leading(reply, reply.size() - 1)) != static_cast<quint8>(reply.back()))
            return wmeAscii_Lrc_Fatal;
        bodyLength -= 1;
        if (!DecodeAsciiAdu(requestFrame, request))
            return wmeDecodeAsciiAdu_Fatal;
        break;
    case wmmModbusRtu:
    case wmmTcpIp:
        if (reply.size() < 2 || !crcMatches(reply, options))
            return wmeRtu_Crc_Fatal;
        bodyLength -= 2;
        break;
    case wmmModbusTcp:
    case wmmRadio:
        break;
    }
    const TWuvoBuffer body = leading(reply, bodyLength);

    int cursor = 1;
    int requestCursor = 1;
    if (medium == wmmModbusTcp) {
        quint16 word = 0;
        quint16 expected = 0;
        if (!ReadWord(request, requestCursor, expected) || !ReadWord(body, cursor, word) ||
            word != expected)
            return wmeTcp_TransactionIdentifier_Transient;
        if (!ReadWord(request, requestCursor, expected) || !ReadWord(body, cursor, word) ||
            word != expected)
            return wmeTcp_ProtocolIdentifier_Fatal;
        requestCursor += 2; // the request's own length
        if (!ReadWord(body, cursor, word) || (word != dataLength + 2 && word != 3))
            return wmeTcp_Length_Fatal;
        if (!MatchBytes(request, body, requestCursor, cursor))
            return wmeTcp_UnitIdentifier_Fatal;
    } else if (medium != wmmRadio) {
        if (!MatchBytes(request, body, requestCursor, cursor))
            return wmeRtu_SlaveAddress_Fatal;
    }

    quint8 requestFunction = 0;
    quint8 function = 0;
    ReadByte(request, requestCursor, requestFunction);
    if (!ReadByte(body, cursor, function))
        return wmeData_Fatal;
    if (function == requestFunction) {
        // An ASCII reply has exactly the length its function gives: a byte
        // more (an added "00" balances the LRC) is no valid frame.
        if (medium == wmmModbusAscii && dataLength >= 0 && body.size() - (cursor - 1) > dataLength)
            return wmeDecodeAsciiAdu_Fatal;
        return takeData(body, cursor, dataLength, data);
    }
    if (function != (requestFunction | 0x80))
        return wmeFunctionCode_Fatal;
    // An exception reply is reported as its exception whatever follows the
    // code; nothing after it is ever taken as data.
    quint8 exceptionCode = 0;
    if (!ReadByte(body, cursor, exceptionCode))
        return wmeExceptionCode_Fatal;
    return ExceptionCodeError(exceptionCode);
}
