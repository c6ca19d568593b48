/*
 * Converts temperatures between Celsius and Fahrenheit and carries out a change of the
 * unit-of-temperature row. ChangeTemperatureUnit reads the old and new units through the row's
 * value list and stores the new unit. It then rewrites every range row in that column through
 * ConvertTemperatureSetting, which converts, rounds to the row's decimals and clamps to the row's
 * range.
 */
#include "TemperatureUnits.h"

#include "RowChecks.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

namespace {

// 32 degrees in fixed point, the offset between the two scales.
constexpr Fixed4 FreezingPointF = 32 * Fixed4One;

bool isTemperature(TTemperatureUnit unit) {
    return unit == TTemperatureUnit::Celsius || unit == TTemperatureUnit::Fahrenheit;
}

// The value rounded to the row's decimals (whole degrees for divisor 1).
Fixed4 roundToDecimals(const TRowTable& table, int row, Fixed4 value) {
    qint64 unit = Fixed4One;
    // Each decimal divides the step by 10; with 0 decimals the step stays Fixed4One, which means
    // whole degrees. The unit > 1 test keeps the step from reaching 0.
    for (int d = ParameterDecimals(table, row); d > 0 && unit > 1; --d)
        unit /= 10;
    return DivRoundHalfEven(value, unit) * unit;
}

} // namespace

Fixed4 ConvertTemperature(Fixed4 value, TTemperatureUnit from, TTemperatureUnit to) {
    if (from == to || !isTemperature(from) || !isTemperature(to))
        return value;
    // 100 °C gives 100 × 9 / 5 + 32 = 212, and 212 °F gives (212 - 32) × 5 / 9 = 100.
    if (to == TTemperatureUnit::Fahrenheit)
        return DivRoundHalfEven(value * 9, 5) + FreezingPointF;
    return DivRoundHalfEven((value - FreezingPointF) * 5, 9);
}

TTemperatureUnit ValueListUnit(const TRowTable& table, int row, Fixed4 value) {
    const int position = ValueListIndexOf(table, row, value);
    if (position < 0)
        return TTemperatureUnit::None;
    return table.Row(row)->ValueSTR.Items[static_cast<std::size_t>(position)].Units;
}

Fixed4 ConvertTemperatureSetting(const TRowTable& table, int row, int column, Fixed4 value,
                                 TTemperatureUnit from, TTemperatureUnit to) {
    const PRM_REC* rec = table.Row(row);
    // A missing row, or a value equal to the row's disabled value, is returned as it is.
    if (!rec || (HasDisabledValue(table, row) && value == rec->DisabledValue))
        return value;
    const Fixed4 converted = roundToDecimals(table, row, ConvertTemperature(value, from, to));
    // The clamp comes after rounding, so rounding cannot leave the value outside the range.
    return ClampToParameterRange(table, row, column, converted);
}

bool ChangeTemperatureUnit(const TRowTable& table, int unitRow, int column, Fixed4 newUnit) {
    // The column must address Value_Index; any other column changes nothing.
    if (!IsValueListParameter(table, unitRow) || !IsColumnIndex(column))
        return false;
    const TTemperatureUnit from =
        ValueListUnit(table, unitRow, ParameterValue(table, unitRow, column, false));
    const TTemperatureUnit to = ValueListUnit(table, unitRow, newUnit);
    if (from == to || !isTemperature(from) || !isTemperature(to))
        return false;
    // The unit is stored before the loop so that ClampToParameterRange clamps against the new
    // unit's ranges.
    StoreParameterValue(table, unitRow, column, true, newUnit);
    // The ranges of the rows below now follow the new unit.
    for (int row = 1; row <= table.Count(); ++row) {
        if (!IsRangeListParameter(table, row))
            continue;
        const PRM_REC& rec = *table.Row(row);
        const Fixed4 value = ParameterValue(table, row, column, false);
        // Skips any row at its DisabledValue, including rows for which HasDisabledValue is false.
        if (value == rec.DisabledValue)
            continue;
        SetParameterValue(table, row, column, true,
                          ConvertTemperatureSetting(table, row, column, value, from, to));
    }
    return true;
}
