// The link's reply reader on each framing: the bytes a device sends are
// gathered as the link gathers them (echo dropped, split into reads), cut into
// one frame and checked against the request. A reply reported good must be the
// one well-formed frame that carries exactly the data handed back; the target
// builds that frame itself, with its own checksums, and compares.
//
// Input: the request (ReplyRequest.h), then the bytes the device sends.

#include "FuzzSupport.h"
#include "ReplyRequest.h"
#include "WuvoModbusFrames.h"
#include "WuvoModbusReply.h"
#include "WuvoModbusRequests.h"
#include "WuvoModbusResponse.h"

#include <optional>

namespace {

// Hands out the device's bytes in reads of a fixed size; nothing more once
// they are gone (the deadline has passed).
class ScriptedTransport : public TWuvoModbus_Transport {
public:
    // A chunk of 0 means each read is limited only by maxBytes.
    ScriptedTransport(TWuvoBuffer bytes, qsizetype chunk)
        : m_bytes(std::move(bytes)), m_chunk(chunk) {}
    // The link's other calls succeed without effect; a written request is discarded.
    bool Open() override { return true; }
    bool Close() override { return true; }
    bool IsConnected() const override { return true; }
    void DiscardInput() override {}
    bool Write(const TWuvoBuffer&) override { return true; }
    // Each read returns min(left, maxBytes, chunk) bytes, and 0 once the bytes are used up,
    // whatever the deadline. For example, 10 bytes in chunks of 3 come out as 3, 3, 3, 1, then 0.
    qsizetype Read(TWuvoBuffer& into, qsizetype maxBytes, QDeadlineTimer) override {
        const qsizetype left = m_bytes.size() - m_at;
        qsizetype n = qMin(left, maxBytes);
        if (m_chunk > 0)
            n = qMin(n, m_chunk);
        into.append(m_bytes.constData() + m_at, n);
        m_at += n;
        return n;
    }

private:
    TWuvoBuffer m_bytes;
    qsizetype m_chunk;
    // The offset of the next byte to hand out.
    qsizetype m_at = 0;
};

// ---- the target's own framing, written apart from the link's

quint16 crc16(const QByteArray& bytes) {
    // This is the Modbus CRC-16: start at 0xFFFF and shift right, folding in the reflected
    // polynomial 0xA001 on each set low bit.
    quint16 crc = 0xFFFF;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<quint16>((crc >> 1) ^ 0xA001)
                            : static_cast<quint16>(crc >> 1);
    }
    return crc;
}

// The negated byte sum mod 256, so all bytes plus the LRC sum to 0; bytes 01 03 give 0xFC.
quint8 lrc(const QByteArray& bytes) {
    unsigned sum = 0;
    for (const char c : bytes)
        sum += static_cast<quint8>(c);
    return static_cast<quint8>(-sum);
}

void appendBigEndian(QByteArray& bytes, unsigned word) {
    bytes.append(static_cast<char>((word >> 8) & 0xFF));
    bytes.append(static_cast<char>(word & 0xFF));
}

// The frame a device sends for (address, function, payload).
QByteArray frameOf(TWuvoModbus_Medium medium, bool invertCrc, quint8 address, quint8 function,
                   const QByteArray& payload, quint16 transaction) {
    QByteArray pdu;
    pdu.append(static_cast<char>(function));
    pdu.append(payload);
    QByteArray frame;
    switch (medium) {
    // RTU and RTU over TCP share one frame: address, PDU, then the CRC low byte first, or high
    // byte first when invertCrc is set.
    case wmmModbusRtu:
    case wmmTcpIp: {
        frame.append(static_cast<char>(address));
        frame.append(pdu);
        const quint16 crc = crc16(frame);
        const char low = static_cast<char>(crc & 0xFF);
        const char high = static_cast<char>(crc >> 8);
        frame.append(invertCrc ? high : low);
        frame.append(invertCrc ? low : high);
        break;
    }
    // ASCII: a colon, then uppercase hex of address, PDU and LRC, then CRLF; address 1 and
    // function 3 with no data give ":0103FC\r\n".
    case wmmModbusAscii: {
        QByteArray binary;
        binary.append(static_cast<char>(address));
        binary.append(pdu);
        binary.append(static_cast<char>(lrc(binary)));
        frame = ":" + binary.toHex().toUpper() + "\r\n";
        break;
    }
    // Modbus TCP has no checksum: transaction, protocol 0, then a length counting the unit byte
    // plus the PDU, so a 5-byte PDU gives 6.
    case wmmModbusTcp:
        appendBigEndian(frame, transaction);
        appendBigEndian(frame, 0);
        appendBigEndian(frame, static_cast<unsigned>(pdu.size()) + 1);
        frame.append(static_cast<char>(address));
        frame.append(pdu);
        break;
    // The header never selects radio; here it yields an empty frame.
    case wmmRadio:
        break;
    }
    return frame;
}

// The address, function code and the bytes after it of a frame whose
// checksum (serial and RTU over TCP) or header (Modbus TCP) holds.
struct Decoded {
    quint8 address = 0;
    quint8 function = 0;
    QByteArray payload;
};

// Only the framing is checked here; address and function are returned for the caller to compare.
std::optional<Decoded> decode(TWuvoModbus_Medium medium, bool invertCrc, const QByteArray& frame,
                              quint16 transaction) {
    QByteArray body;
    switch (medium) {
    case wmmModbusRtu:
    case wmmTcpIp: {
        // An RTU frame needs at least an address, a function and two CRC bytes.
        if (frame.size() < 4)
            return std::nullopt;
        body = frame.left(frame.size() - 2);
        const quint16 crc = crc16(body);
        const quint8 first = static_cast<quint8>(frame.at(frame.size() - 2));
        const quint8 second = static_cast<quint8>(frame.at(frame.size() - 1));
        // The sent CRC is read back in the byte order frameOf writes it.
        const quint16 sent = invertCrc ? static_cast<quint16>(first << 8 | second)
                                       : static_cast<quint16>(second << 8 | first);
        if (sent != crc)
            return std::nullopt;
        break;
    }
    case wmmModbusAscii: {
        if (frame.size() < 3 || frame.front() != ':' || !frame.endsWith("\r\n"))
            return std::nullopt;
        const QByteArray digits = frame.mid(1, frame.size() - 3);
        if (digits.size() % 2 != 0)
            return std::nullopt;
        // QByteArray::fromHex skips characters that are not hex, so they are rejected first rather
        // than silently dropped.
        for (const char c : digits)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        const QByteArray binary = QByteArray::fromHex(digits);
        // The decoded bytes must hold at least an address, a function and the LRC.
        if (binary.size() < 3 ||
            lrc(binary.left(binary.size() - 1)) != static_cast<quint8>(binary.back()))
            return std::nullopt;
        body = binary.left(binary.size() - 1);
        break;
    }
    case wmmModbusTcp: {
        // Six header bytes plus address and function make the 8-byte minimum.
        if (frame.size() < 8)
            return std::nullopt;
        const auto word = [&](int at) {
            return static_cast<quint16>(static_cast<quint8>(frame.at(at)) << 8 |
                                        static_cast<quint8>(frame.at(at + 1)));
        };
        if (word(0) != transaction || word(2) != 0)
            return std::nullopt;
        body = frame.mid(6);
        break;
    }
    case wmmRadio:
        return std::nullopt;
    }
    // Every medium's body must hold at least an address and a function.
    if (body.size() < 2)
        return std::nullopt;
    Decoded d;
    d.address = static_cast<quint8>(body.at(0));
    d.function = static_cast<quint8>(body.at(1));
    d.payload = body.mid(2);
    return d;
}

// The result each exception code must give.
std::optional<TWuvoModbus_CheckResponseError> exceptionResult(quint8 code) {
    // Codes 0, 9 and 12 and above have no result. Codes 5 and 6 both map to the busy result.
    switch (code) {
    case 1:
        return wmeIllegalFunction_Fatal;
    case 2:
        return wmeIllegalDataAddress_Fatal;
    case 3:
        return wmeIllegalDataValue_Fatal;
    case 4:
        return wmeSlaveDeviceFailure_Fatal;
    case 5:
    case 6:
        return wmeSlaveDeviceBusy_Transient;
    case 7:
        return wmeNegativeAcknowledge_Transient;
    case 8:
        return wmeMemoryParityError_Transient;
    case 10:
        return wmeGatewayPathUnavailable_Transient;
    case 11:
        return wmeGatewayTargetDeviceFailedToRespond_Transient;
    default:
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    FuzzInitialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size < ReplyHeaderSize)
        return 0;
    const ReplyRequest r = MakeReplyRequest(input);
    const TWuvoModbus_Medium medium = r.medium;
    const bool invertCrc = r.invertCrc;
    const int kind = r.kind;
    const int count = r.count;
    const quint8 address = r.address;
    const quint16 word = r.word;
    const TWuvoModbus_Pdu& pdu = r.pdu;
    // Every kind MakeReplyRequest builds carries a function code and request data.
    FUZZ_CHECK(pdu.FunctionCode != 0 && pdu.DataLength > 0);

    TWuvoModbus_Options options;
    if (invertCrc)
        options |= wmoInvertErrorCheck;
    TWuvoBuffer request;
    // The request is framed by the link's own builder; its size is the length of any echo.
    FUZZ_CHECK(
        BuildRequestAdu(medium, options, address, pdu.FunctionCode, pdu.Request, word, request));

    const QByteArray sent(reinterpret_cast<const char*>(input + ReplyHeaderSize),
                          static_cast<qsizetype>(size - ReplyHeaderSize));
    ScriptedTransport transport(sent, r.chunk);
    const int echoLength = r.echo ? static_cast<int>(request.size()) : 0;
    // The expected length follows from the medium and DataLength. No deadline is set, because the
    // scripted transport ends the input itself by returning 0.
    const TWuvoModbus_Reply reply =
        ReceiveReply(transport, medium, echoLength, ExpectedResponseLength(medium, pdu.DataLength),
                     QDeadlineTimer(QDeadlineTimer::Forever));

    // The frame is the bytes right after the echo, cut, never changed.
    const qsizetype gathered = qMin<qsizetype>(sent.size(), WuvoModbusMaxReceive);
    const qsizetype available = qMax<qsizetype>(0, gathered - echoLength);
    FUZZ_CHECK(!reply.Failed);
    FUZZ_CHECK(reply.Frame.size() + reply.Extra <= available);
    FUZZ_CHECK(reply.Frame == sent.mid(echoLength, reply.Frame.size()));

    TWuvoBuffer data;
    TWuvoModbus_CheckResponseError result =
        CheckResponse(medium, options, request, reply.Frame, pdu.DataLength, data);
    if (result == wmeNone && !data.isEmpty())
        result = CheckReplyData(pdu, data);

    FuzzTrace("reply: medium %d function %d: result %d, %lld data bytes", medium, pdu.FunctionCode,
              result, static_cast<long long>(data.size()));
    // The target's own decoding, independent of the link's, serves both branches.
    const std::optional<Decoded> decoded = decode(medium, invertCrc, reply.Frame, word);
    if (result == wmeNone) {
        FUZZ_CHECK(reply.Complete);
        FUZZ_CHECK(data.size() == pdu.DataLength);
        // Exactly the frame a device sends for these data, nothing more.
        const QByteArray expected =
            frameOf(medium, invertCrc, address, pdu.FunctionCode, data, word);
        // frameOf writes uppercase hex, so the ASCII reply is uppercased before comparing.
        const QByteArray frame = medium == wmmModbusAscii ? reply.Frame.toUpper() : reply.Frame;
        FUZZ_CHECK(frame == expected);
        FUZZ_CHECK(decoded && decoded->address == address &&
                   decoded->function == pdu.FunctionCode && decoded->payload == data);
        if (kind == 0) {
            // The first byte is the byte count, and register i is big-endian at bytes 1+2i and
            // 2+2i; for example, 04 12 A0 13 A1 gives 0x12A0 and 0x13A1.
            FUZZ_CHECK(static_cast<quint8>(data.at(0)) == 2 * count);
            QList<quint16> values(count, 0);
            ReadRegisterValues(data, values);
            for (int i = 0; i < count; ++i)
                FUZZ_CHECK(values.at(i) ==
                           static_cast<quint16>(static_cast<quint8>(data.at(1 + 2 * i)) << 8 |
                                                static_cast<quint8>(data.at(2 + 2 * i))));
        } else if (kind == 1) {
            FUZZ_CHECK(data == pdu.Request.left(4)); // first register and count
        } else {
            FUZZ_CHECK(data == pdu.Request); // the request echoed
        }
    } else {
        // Data survive a failure only when the data check itself rejected them.
        FUZZ_CHECK(data.isEmpty() || result == wmeData_Fatal);
        // An exception is reported only from a sound frame of this device
        // that carries the request's function code with bit 7 set.
        bool exception = false;
        // This looks up whether the result is one that some exception code 0 to 15 maps to.
        for (quint8 code = 0; code < 16 && !exception; ++code)
            exception = exceptionResult(code) == result;
        if (exception) {
            FUZZ_CHECK(decoded && decoded->address == address &&
                       decoded->function == (pdu.FunctionCode | 0x80) &&
                       !decoded->payload.isEmpty());
            // The payload's first byte must map to the same result; since 5 and 6 share one
            // result, either code passes.
            FUZZ_CHECK(exceptionResult(static_cast<quint8>(decoded->payload.at(0))) == result);
        }
    }
    return 0;
}
