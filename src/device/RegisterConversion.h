#pragma once
// Conversions between stored values and the device's 16-bit registers.
//
// A parameter's register value is its stored value times its divisor, rounded
// to a whole number with halves to the even neighbour; a negative result
// travels as 16-bit two's complement. A register with bit 15 set reads back
// as negative only for a row whose minimum is below 0, otherwise as 0..65535.
// A row holding its disabled value sends that value unscaled.

#include "RowTable.h"

// |value| rounded to a whole number (halves to even); a negative value gives
// 65536 - n. Magnitudes beyond 16 bits saturate (65535, or 32768 for a
// negative value) instead of wrapping into an unrelated register value.
quint16 ToRegister16(Fixed4 value);

// The column's value as its register: clamped into the row's range first (a
// value outside it never reaches the device as a wrapped number), then scaled.
// 0 for an invalid row.
quint16 ParameterValueForDevice(const TRowTable& table, int row, int column);
// Stores a register into the column (no modified mark). Nothing for an invalid
// row or a divisor of 0; a register equal to the disabled value is stored
// undivided.
void SetParameterFromDevice(const TRowTable& table, int row, int column, quint16 reg);

// Column 7 of the signal row as its register (0 when the scale is 0).
quint16 SignalValueForDevice(const TRowTable& table, int row);
// A signal register into column 7: mask and shift (the relay bits), sign from
// the register as received, then divided by the signal's scale (a scale of 0
// stores nothing).
void SetSignalFromDevice(const TRowTable& table, int row, quint16 reg);
