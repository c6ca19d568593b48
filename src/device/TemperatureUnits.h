#pragma once
// Temperatures in the two units a value list can name (degrees Celsius and
// degrees Fahrenheit), and the change of the unit of temperature: the rows
// whose range follows the unit (edit type 30) keep the same temperature in the
// new unit. All arithmetic is decimal on fixed-point values.

#include "RowTable.h"

// The temperature in the other unit: F = C x 9 / 5 + 32 and C = (F - 32) x 5
// / 9, rounded to 0.0001 (halves to even). The same unit, or a unit that is
// no temperature, gives the value unchanged.
Fixed4 ConvertTemperature(Fixed4 value, TTemperatureUnit from, TTemperatureUnit to);

// The unit a value-list row's value stands for in the column (None when the
// value is not in the list or its item names no unit).
TTemperatureUnit ValueListUnit(const TRowTable& table, int row, Fixed4 value);

// The temperature of a range row moved to another unit: converted, rounded to
// the row's decimals (halves to even) and forced into the row's range in the
// column. The row's disabled value stays as it is.
Fixed4 ConvertTemperatureSetting(const TRowTable& table, int row, int column, Fixed4 value,
                                 TTemperatureUnit from, TTemperatureUnit to);

// Gives the unit-of-temperature row unitRow the value newUnit in the column
// when both its present item and the new one name a unit and they differ:
// stores the new value (marked as modified), then converts every range row's
// value in that column that is not its disabled value to the new unit and
// stores it marked as modified. True when the unit changed; false (nothing
// stored) otherwise.
bool ChangeTemperatureUnit(const TRowTable& table, int unitRow, int column, Fixed4 newUnit);
