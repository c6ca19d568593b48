#pragma once
// One line of the simulator's request log: every frame it received, in order,
// with what it answered.

#include <cstdint>
#include <string>
#include <vector>

namespace zen60sim {

enum class Answer {
    Reply,     // normal reply
    Exception, // exception reply (refused write, bad register, injected)
    Silent,    // no reply (injected silence)
    Absent,    // no device at the address (no reply, or the gateway exception on TCP)
    Dropped,   // connection closed instead of a reply
    BadFrame,  // RTU frame with a wrong CRC or cut short: ignored as on a real bus
};

struct LogEntry {
    double ms = 0;      // since the simulator started
    int connection = 0; // TCP connections count from 1; the serial line is 0
    int address = 0;
    int function = 0;
    int start = 0;
    int count = 0;
    std::vector<std::uint16_t> values; // registers read, or the values written
    Answer answer = Answer::Reply;
    int exception = 0;
    bool unlocked = false;             // the device's lock state when the request arrived
    std::string faults;                // injected faults applied, comma separated
    std::vector<std::uint8_t> request; // the frame as received
    std::vector<std::uint8_t> reply;   // the bytes sent back (after faults)
};

std::string AnswerName(Answer answer);
// One line for people: "12.3 ms #1 a1 fc3 1001+18 -> reply [..]".
std::string Describe(const LogEntry& entry);
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

} // namespace zen60sim
