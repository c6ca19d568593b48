#pragma once
// The device's service access code: the default of the "Level 3 Password"
// row and the value the unlock writes before every write to the device. It is
// a secret of the device maker: it is never shown in a grid, report or file and
// never logged. The built-in value is a build option (ZOLAN_SERVICE_ACCESS_CODE)
// and a setting may replace it for devices that use another code.

#include <QString>
#include <QtGlobal>

inline constexpr quint16 ServiceAccessCodeMinimum = 2000;
inline constexpr quint16 ServiceAccessCodeMaximum = 9999;

// The code in force: the setting "ServiceAccessCode" of the SETUP group when it
// holds a whole number 2000..9999, otherwise the built-in value. Read once and
// kept; ReloadServiceAccessCode forgets the kept value.
quint16 ServiceAccessCode();
void ReloadServiceAccessCode();

// The built-in value (a build option).
quint16 BuiltInServiceAccessCode();

// True for the parameter row that holds the code ("Level 3 Password"): views
// show MaskedServiceAccessText() for its value.
bool IsServiceAccessRow(int parameterRow);

// What a grid, report or export shows instead of the code.
inline QString MaskedServiceAccessText() {
    return QStringLiteral("****");
}
