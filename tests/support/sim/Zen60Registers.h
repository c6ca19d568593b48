#pragma once
// The KX-ZEN60 holding-register map as the simulated device serves it.

#include <cstdint>

namespace zen60sim {

inline constexpr int kFirstParameter = 1001;
inline constexpr int kLastParameter = 1124;
inline constexpr int kFirstSignal = 2001;
inline constexpr int kLastSignal = 2037;

inline constexpr int kRegUnitInternalAlarm = 1074;
inline constexpr int kRegCommunications = 1085;
inline constexpr int kRegBaudRate = 1086;
inline constexpr int kRegModbusAddress = 1087;
inline constexpr int kRegYear = 1088;
inline constexpr int kRegMonth = 1089;
inline constexpr int kRegDay = 1090;
inline constexpr int kRegHour = 1091;
inline constexpr int kRegMinute = 1092;
inline constexpr int kRegSecond = 1093;
inline constexpr int kRegUnitOfTemperature = 1095;
inline constexpr int kRegRelayTest = 1099;
inline constexpr int kRegFactoryReset = 1101;
inline constexpr int kRegServiceAccess = 1103;
inline constexpr int kRegFirmware = 1104;
inline constexpr int kRegFaultHistory = 1107; // three records of four words, latest first
inline constexpr int kRegPresentEvent = 1119;
inline constexpr int kRegSelectEvent = 1120;
inline constexpr int kRegEventRecord = 1121;         // four words of the selected event
inline constexpr int kRegHighestTemperatures = 2017; // RTD 1..12
inline constexpr int kRegRelayStatus = 2037;

inline constexpr int kEventCapacity = 447;
inline constexpr int kRtdOff = 465;         // alarm and trip temperatures: "Off"
inline constexpr int kRelayTestSeconds = 5; // relay test energises the relay this long

// The four-digit service access code the device expects in 1103 before it
// accepts writes in the strict unlock mode. The program's unlock writes the
// same number; keep the two in step.
inline constexpr std::uint16_t kDefaultServiceCode = 4721;

inline constexpr int kDefaultFirmware = 136;

// The value of a parameter register after a factory reset, for a firmware.
std::uint16_t DefaultRegisterValue(int reg, int firmware, int address, std::uint16_t code);

} // namespace zen60sim
