#pragma once
// Ranges, divisors and decimals of parameter rows. A temperature row (edit
// type 30) has one range per unit of temperature and takes the one whose
// index is the position of the unit-of-temperature parameter's value in the
// same column.

#include "RowTable.h"

// which = 1: minimum of range 0; 2: maximum of range 0; 3: the divisor. 0 when
// there is no range (or for any other which).
Fixed4 GetRangeStep(const TPrmRangeStep& rangeStep, int which);
// Sets the same fields; range 0 is created when missing.
void SetRangeStep(TPrmRangeStep& rangeStep, int which, Fixed4 value);
void SetRangeText(TPrmRangeStep& rangeStep, const QString& text);
// The unit text of range 0; empty when there is none.
QString GetRangeExt(const TPrmRangeStep& rangeStep);

// GetRangeStep of the row; for which = 1 or 2 on a multi-register row the
// packed minima (maxima) of the item's rows; defaultValue for an invalid row.
Fixed4 ParameterRangeValue(const TRowTable& table, int row, int which, Fixed4 defaultValue);
Fixed4 SignalRangeValue(const TRowTable& table, int row, int which, Fixed4 defaultValue);

// The divisor (register value = stored value x divisor); 1.0 for an invalid row.
Fixed4 ParameterDivisor(const TRowTable& table, int row);

// The range index a temperature row uses in the column: the list position of
// the unit-of-temperature parameter's value (-1 when it has none).
int TemperatureRangeIndex(int column);

Fixed4 ParameterMinimum(const TRowTable& table, int row, int column);
Fixed4 ParameterMaximum(const TRowTable& table, int row, int column);
// The unit of the range in force in the column (empty for a temperature row
// whose unit position is unknown).
QString ParameterUnitText(const TRowTable& table, int row, int column);

// Decimals a divisor stands for: 1 -> 0, 10 -> 1, 100 -> 2, 15 -> 1.
int DecimalsOfDivisor(Fixed4 divisor);
int ParameterDecimals(const TRowTable& table, int row);
