#pragma once
// The device's fault texts: what each fault code of the fault and event
// history means, with the code the device's own display shows in brackets.

#include <QString>

inline constexpr int FirstFaultCode = 1;
inline constexpr int LastFaultCode = 50;

// The text of a fault code 1..50; "<none>" for any other code.
QString GetFaultText(int code);
