/*
 * Computes the Modbus RTU CRC through a 256-entry table built at compile time, appends it to
 * frames and checks it on received ones.
 */
#include "SimCrc.h"

#include <array>

namespace zen60sim {

namespace {

// Each entry is the remainder for one byte value: eight right shifts, xoring in 0xA001 whenever
// the bit shifted out is 1.
constexpr std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t value = static_cast<std::uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            value = (value & 1u) ? static_cast<std::uint16_t>((value >> 1) ^ 0xA001u)
                                 : static_cast<std::uint16_t>(value >> 1);
        table[i] = value;
    }
    return table;
}

constexpr auto kTable = MakeTable();

} // namespace

std::uint16_t Crc16(const std::uint8_t* data, std::size_t size) {
    // Starts from 0xFFFF and folds in one byte at a time through the table.
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTable[(crc ^ data[i]) & 0xFFu]);
    return crc;
}

void AppendCrc(std::vector<std::uint8_t>& frame) {
    const std::uint16_t crc = Crc16(frame);
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

bool CrcMatches(const std::uint8_t* frame, std::size_t size) {
    // At least one byte besides the two CRC bytes is required.
    if (size < 3)
        return false;
    const std::uint16_t crc = Crc16(frame, size - 2);
    return frame[size - 2] == (crc & 0xFF) && frame[size - 1] == (crc >> 8);
}

} // namespace zen60sim
