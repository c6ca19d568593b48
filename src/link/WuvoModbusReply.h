#pragma once
// Receiving one reply frame: bytes are gathered until the reply has the length
// the request expects (serial) or the frame itself announces (TCP), or the
// deadline has passed.

#include "WuvoModbusFrames.h"
#include "WuvoModbusTransport.h"

// At most this many bytes are taken for one reply.
inline constexpr int WuvoModbusMaxReceive = 1027;

// The length of the reply frame at the start of `bytes`, or -1 while more
// bytes are needed to tell:
// - RTU and RTU over TCP: from the function code (exception replies are 5
//   bytes; reads carry a byte count; writes and diagnostics have fixed
//   lengths);
// - Modbus TCP: 6 + the MBAP length field;
// - ASCII: up to and including the first CR LF.
// fallbackLength is used where the reply does not tell (unknown function
// codes, radio).
int ReplyFrameLength(TWuvoModbus_Medium medium, const TWuvoBuffer& bytes, int fallbackLength);

struct TWuvoModbus_Reply {
    TWuvoBuffer Frame;     // the reply, echo removed, cut at its own length
    qsizetype Extra = 0;   // bytes that came after the frame (not part of it)
    bool Complete = false; // the frame reached its own length in time
    bool Failed = false;   // the transport failed while reading
};

// Reads one reply: the first echoLength bytes (the serial line's echo of the
// request) are dropped, then bytes are gathered until WuvoModbusMaxReceive
// bytes have come, the deadline has passed, or: on serial media,
// fallbackLength bytes (the length the request expects) have come, so a
// shorter reply is taken at the deadline; on TCP media, the frame is
// complete. The frame is then cut at its own length.
TWuvoModbus_Reply ReceiveReply(TWuvoModbus_Transport& transport, TWuvoModbus_Medium medium,
                               int echoLength, int fallbackLength, QDeadlineTimer deadline);
