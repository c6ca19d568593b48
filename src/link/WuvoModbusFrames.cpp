/*
 * Builds the request frame for each medium around a function code and its data, converts between
 * binary frames and their ASCII text form, and predicts a response's length per medium.
 * BuildRequestAdu calls AppendCrc for the RTU-framed media and EncodeAsciiAdu for ASCII, and
 * DecodeAsciiAdu turns such text back into bytes.
 */
#include "WuvoModbusFrames.h"

void AppendCrc(TWuvoBuffer& frame, TWuvoModbus_Options options) {
    const quint16 crc = Crc16Modbus(frame);
    // The CRC goes out low byte first, i.e. as the swapped big-endian word.
    AppendWord(frame, crc, !options.testFlag(wmoInvertErrorCheck));
}

TWuvoBuffer EncodeAsciiAdu(const TWuvoBuffer& binary) {
    TWuvoBuffer text;
    // One hex pair per byte and one for the LRC, plus ":" and CR LF; for example, 6 bytes take 17
    // characters.
    text.reserve(2 * binary.size() + 5);
    text.append(':');
    for (const char byte : binary)
        AppendHexByte(text, static_cast<quint8>(byte));
    AppendHexByte(text, LrcModbus(binary));
    text.append("\r\n", 2);
    return text;
}

bool DecodeAsciiAdu(const TWuvoBuffer& text, TWuvoBuffer& binary) {
    binary.clear();
    // Three characters is the shortest accepted text, ":" and CR LF with no digits, which decodes
    // to an empty binary and returns true.
    if (text.size() < 3 || text.front() != ':' || !text.endsWith("\r\n"))
        return false;
    const int lastDigit = static_cast<int>(text.size()) - 2; // 1-based, just before CR LF
    binary.reserve(lastDigit / 2);
    int cursor = 2;
    quint8 value = 0;
    // The loop stops once fewer than two digits remain before CR LF, which is how an odd last
    // digit is dropped.
    while (cursor + 1 <= lastDigit && ReadHexByte(text, cursor, value))
        binary.append(static_cast<char>(value));
    return true;
}

bool BuildRequestAdu(TWuvoModbus_Medium medium, TWuvoModbus_Options options, quint8 deviceAddress,
                     quint8 functionCode, const TWuvoBuffer& request, quint16 transactionIdentifier,
                     TWuvoBuffer& frame) {
    frame.clear();
    // Function code plus data may not pass 253 bytes, so request holds at most 252.
    if (request.size() + 1 > WuvoModbusMaxPduLength)
        return false;
    switch (medium) {
    case wmmModbusRtu:
    case wmmTcpIp:
        // RTU over TCP uses the plain RTU frame; for example, a 4-byte request becomes address,
        // code, the 4 bytes and 2 CRC bytes, 8 in all.
        frame.reserve(request.size() + 4);
        AppendByte(frame, deviceAddress);
        AppendByte(frame, functionCode);
        frame.append(request);
        AppendCrc(frame, options);
        return true;
    case wmmModbusAscii: {
        TWuvoBuffer binary;
        binary.reserve(request.size() + 2);
        AppendByte(binary, deviceAddress);
        AppendByte(binary, functionCode);
        binary.append(request);
        frame = EncodeAsciiAdu(binary);
        return true;
    }
    case wmmModbusTcp:
        frame.reserve(request.size() + 8);
        AppendWord(frame, transactionIdentifier);
        AppendWord(frame, 0);
        // The length counts the unit identifier and function code that follow it; a 4-byte request
        // gives 6, in a 12-byte frame with no checksum.
        AppendWord(frame, static_cast<int>(request.size()) + 2);
        AppendByte(frame, deviceAddress);
        AppendByte(frame, functionCode);
        frame.append(request);
        return true;
    case wmmRadio:
        AppendByte(frame, functionCode);
        frame.append(request);
        return true;
    }
    return false;
}

int ExpectedResponseLength(TWuvoModbus_Medium medium, int dataLength) {
    switch (medium) {
    case wmmModbusRtu:
    case wmmTcpIp:
        return dataLength + 4;
    case wmmModbusTcp:
        return dataLength + 8;
    case wmmModbusAscii:
        // ":" 1, address 2, function 2, data 2 per byte, LRC 2, CR LF 2; for example, 5 data bytes
        // give 19.
        return 2 * dataLength + 9;
    case wmmRadio:
        return dataLength + 1;
    }
    // A value outside the media gets just the data length.
    return dataLength;
}
