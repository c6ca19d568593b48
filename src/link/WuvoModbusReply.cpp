#include "WuvoModbusReply.h"

namespace {
// Bytes of an RTU frame around its PDU: address before, CRC after.
constexpr int RtuOverhead = 3;
// Bytes of the MBAP header before its length field counts.
constexpr int MbapPrefix = 6;
// The largest value of the MBAP length field (unit identifier and PDU).
constexpr int MbapMaxLength = WuvoModbusMaxPduLength + 1;

int rtuFrameLength(const TWuvoBuffer& bytes, int fallbackLength) {
    if (bytes.size() < 2)
        return -1;
    const quint8 functionCode = static_cast<quint8>(bytes.at(1));
    if (functionCode & 0x80)
        return RtuOverhead + 2; // function code, exception code
    switch (functionCode) {
    case 0x01: // reads: byte count, then the data
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x17:
        if (bytes.size() < 3)
            return -1;
        return RtuOverhead + 2 + static_cast<quint8>(bytes.at(2));
    case 0x05: // writes and diagnostics: two words
    case 0x06:
    case 0x08:
    case 0x0F:
    case 0x10:
        return RtuOverhead + 5;
    case 0x16: // mask write: three words
        return RtuOverhead + 7;
    default:
        return fallbackLength;
    }
}

int tcpFrameLength(const TWuvoBuffer& bytes) {
    if (bytes.size() < MbapPrefix)
        return -1;
    const int length = MakeWord(static_cast<quint8>(bytes.at(4)), static_cast<quint8>(bytes.at(5)));
    // A length no frame can have: take what is there and let the checks
    // report it rather than wait for bytes that will never come.
    if (length > MbapMaxLength)
        return static_cast<int>(bytes.size());
    return MbapPrefix + length;
}

int asciiFrameLength(const TWuvoBuffer& bytes) {
    const qsizetype end = bytes.indexOf("\r\n");
    return end < 0 ? -1 : static_cast<int>(end) + 2;
}
} // namespace

int ReplyFrameLength(TWuvoModbus_Medium medium, const TWuvoBuffer& bytes, int fallbackLength) {
    switch (medium) {
    case wmmModbusRtu:
    case wmmTcpIp:
        return rtuFrameLength(bytes, fallbackLength);
    case wmmModbusTcp:
        return tcpFrameLength(bytes);
    case wmmModbusAscii:
        return asciiFrameLength(bytes);
    case wmmRadio:
        break;
    }
    return fallbackLength;
}

TWuvoModbus_Reply ReceiveReply(TWuvoModbus_Transport& transport, TWuvoModbus_Medium medium,
                               int echoLength, int fallbackLength, QDeadlineTimer deadline) {
    TWuvoModbus_Reply reply;
    TWuvoBuffer received;
    received.reserve(WuvoModbusMaxReceive);
    // On a serial line the receive waits for the length the request expects
    // or for the deadline: a shorter reply (an exception) is taken when the
    // response time-out has passed, which spaces the attempts at a busy
    // device as the link's timing says. A TCP stream is taken as soon as its
    // frame is complete.
    const bool waitForExpected = IsSerialMedium(medium);
    for (;;) {
        if (received.size() > echoLength) {
            // Only the part after the echo can tell its length; the view
            // avoids a copy per read.
            const TWuvoBuffer after = TWuvoBuffer::fromRawData(received.constData() + echoLength,
                                                               received.size() - echoLength);
            const int wanted =
                waitForExpected ? fallbackLength : ReplyFrameLength(medium, after, fallbackLength);
            if (wanted >= 0 && after.size() >= wanted)
                break;
        }
        if (received.size() >= WuvoModbusMaxReceive)
            break;
        const qsizetype n =
            transport.Read(received, WuvoModbusMaxReceive - received.size(), deadline);
        if (n < 0) {
            reply.Failed = true;
            break;
        }
        if (n == 0)
            break; // the deadline has passed
    }
    const qsizetype available = qMax<qsizetype>(0, received.size() - echoLength);
    const int frameLength =
        available > 0 ? ReplyFrameLength(medium, received.mid(echoLength), fallbackLength) : -1;
    reply.Complete = frameLength >= 0 && available >= frameLength;
    const qsizetype taken = reply.Complete ? frameLength : available;
    reply.Frame = received.mid(echoLength, taken);
    reply.Extra = available - taken;
    return reply;
}
