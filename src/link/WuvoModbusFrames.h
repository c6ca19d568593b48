#pragma once
// The frames (ADUs) of the media around a request's PDU, and the ASCII text
// form of a binary frame.

#include "WuvoFrames.h"
#include "WuvoModbusSettings.h"

// The longest PDU (function code and data) a Modbus frame can carry.
inline constexpr int WuvoModbusMaxPduLength = 253;

// The request frame for the medium:
// - RTU and RTU over TCP: address, function code, data, CRC-16 low byte first
//   (high byte first with wmoInvertErrorCheck);
// - ASCII: ":" + two upper-case hexadecimal digits per byte of address,
//   function code, data and their LRC, then CR LF;
// - Modbus TCP: transaction identifier, protocol identifier 0, length (data
//   + 2), unit identifier (the device address), function code, data;
// - radio: function code and data.
// False (and an empty frame) when the PDU is longer than a frame can carry.
bool BuildRequestAdu(TWuvoModbus_Medium medium, TWuvoModbus_Options options, quint8 deviceAddress,
                     quint8 functionCode, const TWuvoBuffer& request, quint16 transactionIdentifier,
                     TWuvoBuffer& frame);

// ":" + hexadecimal pairs of the bytes + LRC + CR LF.
TWuvoBuffer EncodeAsciiAdu(const TWuvoBuffer& binary);
// The bytes between ":" and CR LF, two hexadecimal digits each (an odd last
// digit is ignored, a pair that is not hexadecimal reads as 0); False when
// the text does not start with ":" and end with CR LF.
bool DecodeAsciiAdu(const TWuvoBuffer& text, TWuvoBuffer& binary);

// The CRC-16 of a frame's bytes as they go on the wire.
void AppendCrc(TWuvoBuffer& frame, TWuvoModbus_Options options);

// The length of the response to a request whose response carries dataLength
// bytes after its function code: RTU and RTU over TCP dataLength + 4, Modbus
// TCP + 8, ASCII 2 x dataLength + 9, radio + 1.
int ExpectedResponseLength(TWuvoModbus_Medium medium, int dataLength);
