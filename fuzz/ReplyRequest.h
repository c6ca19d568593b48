#pragma once
// The request the reply target asks, from the first bytes of its input; the
// seed maker builds its replies from the same bytes.
//
//   byte 0: bits 0-1 the medium (RTU, ASCII, Modbus TCP, RTU over TCP), bit 2
//           the CRC high byte first, bit 3 the serial line's echo, bits 4-7
//           the size of each read (0: all that is there)
//   byte 1: the function (read, write several, write one, coil, mask, echo test)
//   byte 2: the register count, coil state or OR mask
//   byte 3: the device address
//   bytes 4-5: the register (also the Modbus TCP transaction identifier)

#include "WuvoModbusRequests.h"
#include "WuvoModbusSettings.h"

#include <cstdint>

inline constexpr std::size_t ReplyHeaderSize = 6;

struct ReplyRequest {
    TWuvoModbus_Medium medium = wmmModbusRtu;
    bool invertCrc = false;
    bool echo = false;
    qsizetype chunk = 0;
    int kind = 0;
    int count = 0; // registers read (kind 0)
    quint8 address = 0;
    quint16 word = 0;
    TWuvoModbus_Pdu pdu;
};

inline ReplyRequest MakeReplyRequest(const std::uint8_t* header) {
    constexpr TWuvoModbus_Medium Media[] = {wmmModbusRtu, wmmModbusAscii, wmmModbusTcp, wmmTcpIp};
    ReplyRequest r;
    r.medium = Media[header[0] & 3];
    r.invertCrc = header[0] & 4;
    r.echo = (header[0] & 8) && IsSerialMedium(r.medium);
    r.chunk = header[0] >> 4;
    r.kind = header[1] % 6;
    r.address = header[3];
    r.word = static_cast<quint16>(header[4] << 8 | header[5]);
    switch (r.kind) {
    case 0:
        r.count = 1 + header[2] % WuvoModbusMaxReadRegisters;
        ReadHoldingRegistersPdu(r.word, r.count, r.pdu);
        break;
    case 1: {
        QList<quint16> values;
        for (int i = 0; i < 1 + header[2] % 8; ++i)
            values << static_cast<quint16>(r.word + 257 * i);
        WriteMultipleRegistersPdu(r.word, values, r.pdu);
        break;
    }
    case 2:
        r.pdu = WriteSingleRegisterPdu(r.word, static_cast<quint16>(~r.word));
        break;
    case 3:
        r.pdu = WriteSingleCoilPdu(r.word, header[2] & 1);
        break;
    case 4:
        r.pdu = MaskWriteRegisterPdu(r.word, static_cast<quint16>(r.word ^ 0x5A5A), header[2]);
        break;
    default:
        r.pdu = DiagnosticsReturnQueryDataPdu(r.word);
        break;
    }
    return r;
}
