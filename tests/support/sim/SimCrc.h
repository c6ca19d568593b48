#pragma once
// CRC-16/MODBUS of the simulator's own RTU framing (table driven, written
// apart from the program's frame routines on purpose).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zen60sim {

std::uint16_t Crc16(const std::uint8_t* data, std::size_t size);
inline std::uint16_t Crc16(const std::vector<std::uint8_t>& bytes) {
    return Crc16(bytes.data(), bytes.size());
}
// Appends the CRC of the bytes so far, low byte first as on the wire.
void AppendCrc(std::vector<std::uint8_t>& frame);
// True when the last two bytes are the CRC of the bytes before them.
bool CrcMatches(const std::uint8_t* frame, std::size_t size);

} // namespace zen60sim
