#pragma once
// Faults the simulator injects into its replies on demand.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zen60sim {

enum class FaultKind {
    Silence,         // no reply at all; the request is not carried out
    Delay,           // reply `value` ms late
    BadCrc,          // RTU: CRC with one bit wrong
    CrcSwapped,      // RTU: CRC high byte first
    OtherAddress,    // reply from address `value` (0: the address + 1)
    OtherFunction,   // reply with function `value` (0: 0x04)
    Exception,       // exception reply with code `value`; the request is not carried out
    ExceptionNoCode, // exception reply whose code byte is missing
    Short,           // reply cut by `value` bytes at the end (0: 1)
    WrongByteCount,  // FC3: byte count off by `value` (0: +2)
    WrongEcho,       // FC16: start address echoed off by `value` (0: +1)
    MbapTransaction, // TCP: transaction id + 1
    MbapProtocol,    // TCP: protocol id `value` (0: 1)
    MbapLength,      // TCP: length field off by `value` (0: +1)
    MbapUnit,        // TCP: unit id + 1
    Split,           // reply written in two segments `value` ms apart (0: 50)
    Double,          // the reply written twice in one segment
    Echo,            // the request echoed before the reply (local echo of a line)
    Drop,            // the connection closed instead of a reply
};

struct FaultRule {
    FaultKind kind = FaultKind::Silence;
    int value = 0;    // the kind's parameter, see above
    int address = 0;  // 0: any address
    int function = 0; // 0: any function
    int first = 0;    // register range the request must touch; 0: any
    int last = 0;
    int remaining = -1; // requests still to fault; -1: always

    bool matches(int requestAddress, int requestFunction, int start, int count) const;
};

// Text form used by the program's options and the control channel:
//   kind[:value][@address][/function][#first-last][*count]
// e.g. "bad-crc*3", "delay:1500@2", "exception:2#1001-1010", "silence/16".
std::optional<FaultRule> ParseFault(const std::string& text, std::string* error = nullptr);
std::string FaultName(FaultKind kind);
std::vector<std::string> FaultNames();

} // namespace zen60sim
