#include "Zen60Registers.h"

namespace zen60sim {

namespace {

// Defaults of 1049..1099, in register order (1074 and 1075 are handled apart).
struct RangeDefault {
    int first;
    int last;
    std::uint16_t value;
};

constexpr RangeDefault kDefaults[] = {
    {1049, 1049, 6},                      // RTDs used for the stator
    {1050, 1050, 0},                      // RTD voting
    {1051, 1051, 0},  {1052, 1052, 1},    // digital input 1: select, delay
    {1053, 1053, 0},  {1054, 1054, 1},    // digital input 2
    {1055, 1055, 0},  {1056, 1056, 1},    // digital input 3
    {1057, 1058, 0},  {1059, 1059, 9999}, // analog input 1: name, 4 mA, 20 mA
    {1060, 1060, 0},  {1061, 1061, 1},    // alarm level (Off), delay
    {1062, 1062, 0},  {1063, 1063, 1},    // trip level (Off), delay
    {1064, 1065, 0},  {1066, 1066, 9999}, // analog input 2
    {1067, 1067, 0},  {1068, 1068, 1},    {1069, 1069, 0},
    {1070, 1070, 1},  {1071, 1072, 0},    {1073, 1073, 9999}, // analog output
    {1076, 1076, 0},  {1077, 1077, 1}, // differential CT alarm level (Off), delay
    {1078, 1078, 0},  {1079, 1079, 1}, // trip level (Off), delay
    {1080, 1080, 0},  {1081, 1081, 5}, // primary (Off), secondary 5 A
    {1082, 1082, 19}, {1083, 1083, 9},    {1084, 1084, 13}, // relay settings
    {1085, 1085, 0},  {1086, 1086, 1},                      // communications, baud rate
    {1094, 1094, 1},  {1095, 1099, 0},                      // display, unit, fail safes, relay test
};

} // namespace

std::uint16_t DefaultRegisterValue(int reg, int firmware, int address, std::uint16_t code) {
    if (reg >= 1001 && reg <= 1048) {
        const int offset = (reg - 1001) % 4;
        return offset >= 2 ? kRtdOff : 0; // type Off, description 0, alarm/trip Off
    }
    if (reg == kRegUnitInternalAlarm) {
        // 1.36..1.43 hold a temperature (50 °C), 1.44 leaves the register
        // reserved, later firmware holds a unit choice.
        if (firmware == 144)
            return 0;
        return firmware > 144 ? 1 : 50;
    }
    if (reg == kRegModbusAddress)
        return static_cast<std::uint16_t>(address);
    if (reg == kRegServiceAccess)
        return code;
    for (const RangeDefault& d : kDefaults)
        if (reg >= d.first && reg <= d.last)
            return d.value;
    return 0;
}

} // namespace zen60sim
