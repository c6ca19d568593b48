#pragma once
// The texts of numbers and of parameter values: the locale form (the
// program's decimal and thousand separators, with thousands grouped) for
// everything shown, the invariant form (a point, no grouping) for files.
// Numbers are formatted from their decimal digits, never through binary
// floating point.

#include "RowTable.h"

#include <functional>
#include <optional>

QString NumberToText(Fixed4 value, int decimals, bool invariant);
Fixed4 TextToNumber(const QString& text, bool invariant);
Fixed4 TextToNumberDef(const QString& text, bool invariant, Fixed4 defaultValue);
// The number a text holds, or nothing when it holds none.
std::optional<Fixed4> ReadNumberText(const QString& text, bool invariant);

// Time-of-day rows: the whole part as hhmm shown "09:30"; other rows the
// value with the row's decimals in the locale form; empty for an invalid row.
QString ParameterNumberText(const TRowTable& table, int row, Fixed4 value);
// ParameterNumberText of ParameterValue; the service access row shows its mask.
QString ParameterValueText(const TRowTable& table, int row, int column, bool fromClock);
QString ParameterDisabledText(const TRowTable& table, int row);
// Text rows: the characters of the item's rows (low byte first, up to the
// first zero byte), sanitized; empty for other rows.
QString ParameterTextValue(const TRowTable& table, int row, int column);
// The first 15 characters in upper case, every character outside the device's
// character set replaced by a blank.
QString SanitizeText(const QString& text);
// The characters SanitizeText keeps (upper-case letters among them).
bool IsDeviceTextChar(QChar c);
// DisabledText when the row holds its disabled value; text rows their text;
// else ParameterValueText.
QString ParameterDisplayText(const TRowTable& table, int row, int column, bool fromClock);

// The item text of the value when it is in the row's list and enabled in the
// column's mode; else defaultText. An item disabled in that mode reports
// "Parameter setting disabled: " + Title through the value-warning sink.
QString ValueListText(const TRowTable& table, int row, int column, const QString& defaultText,
                      Fixed4 value);

// Where warnings raised while formatting values go. Formatting runs inside
// the live windows' polling loops, so the same warning is passed on once, not
// at every refresh; without a sink it becomes a warning box (ShowMessage).
using TValueWarningSink = std::function<void(const QString& text)>;
void SetValueWarningSink(TValueWarningSink sink);
// Forgets the last warning, so that it is passed on again.
void ResetValueWarnings();
