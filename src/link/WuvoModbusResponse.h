#pragma once
// Judging a reply frame against the request frame it answers.

#include "WuvoModbusErrors.h"
#include "WuvoModbusSettings.h"

// Checks, in this order, and stops at the first failure:
// 1. an empty reply: nothing was received (wmeReceiveResponse_Transient);
// 2. ASCII: ":", an even number of hexadecimal digits, CR LF and nothing
//    else (wmeDecodeAsciiAdu_Fatal);
// 3. the checksum: ASCII LRC (wmeAscii_Lrc_Fatal); RTU and RTU over TCP
//    CRC-16 of all bytes but the last two, which must hold it
//    (wmeRtu_Crc_Fatal, also for replies shorter than 2 bytes);
// 4. the header: the device address (ASCII, RTU, RTU over TCP); for Modbus
//    TCP the transaction identifier, protocol identifier, length field
//    (dataLength + 2, or 3 for an exception) and unit identifier;
// 5. the function code: the request's, followed by dataLength bytes that are
//    handed out in `data` (for ASCII exactly that many: more is
//    wmeDecodeAsciiAdu_Fatal); or the request's with bit 7 set, followed by
//    an exception code, which is the result whatever follows it.
// Only the bytes before the checksum count as data, so a reply that is short
// by exactly its checksum is wmeData_Fatal, never a success.
TWuvoModbus_CheckResponseError CheckResponse(TWuvoModbus_Medium medium, TWuvoModbus_Options options,
                                             const TWuvoBuffer& requestFrame,
                                             const TWuvoBuffer& responseFrame, int dataLength,
                                             TWuvoBuffer& data);
