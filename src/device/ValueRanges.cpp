/*
 * Gives the limits, divisor, unit text and decimal count of parameter and signal rows from their
 * TPrmRangeStep. The selector `which` means 1 for the minimum, 2 for the maximum and 3 for the
 * divisor; any other value yields 0. Ordinary rows use their first range. Temperature-range rows
 * choose a range by where the temperature-units row's current value sits in its value list.
 * Multi-register rows pack the limits of all their rows, the same way their values are packed.
 */
#include "ValueRanges.h"

#include "RowChecks.h"
#include "ValueAccess.h"

namespace {

// Only the minimum and maximum are packed from the item's rows. The divisor is always read from
// this row.
Fixed4 rangeValue(const TRowTable& table, int row, int which, Fixed4 defaultValue,
                  bool multiRegister) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return defaultValue;
    if ((which == 1 || which == 2) && multiRegister) {
        std::vector<Fixed4> parts;
        for (int r : ItemRows(table, row))
            parts.push_back(GetRangeStep(table.Row(r)->Range_Step, which));
        return PackWords(parts);
    }
    return GetRangeStep(rec->Range_Step, which);
}

// The range a row uses in the column, or nullptr for a temperature row whose
// unit position names no range.
const TPrmRange* rangeInForce(const PRM_REC& rec, int column, bool fallBackToRange0) {
    const TPrmRanges& ranges = rec.Range_Step.Ranges;
    if (ranges.empty())
        return nullptr;
    // The position of the unit row's value picks the range. An unmatched position (-1, or past the
    // end) falls back to range 0 only when asked.
    if (rec.EDIT_TYPE == etTemperatureRange) {
        const int index = TemperatureRangeIndex(column);
        if (index >= 0 && index < static_cast<int>(ranges.size()))
            return &ranges[static_cast<std::size_t>(index)];
        return fallBackToRange0 ? &ranges.front() : nullptr;
    }
    return &ranges.front();
}

// Limits use the fallback to range 0, but unit text does not, so an unmatched unit yields limits
// and an empty unit text. Non-temperature rows ignore the column.
Fixed4 limit(const TRowTable& table, int row, int column, int which) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return 0;
    if (rec->EDIT_TYPE == etTemperatureRange) {
        const TPrmRange* range = rangeInForce(*rec, column, true);
        if (!range)
            return 0;
        return which == 1 ? range->Minimum : range->Maximum;
    }
    return ParameterRangeValue(table, row, which, 0);
}

} // namespace

Fixed4 GetRangeStep(const TPrmRangeStep& rangeStep, int which) {
    if (which == 3)
        return rangeStep.Divisor;
    if (rangeStep.Ranges.empty())
        return 0;
    if (which == 1)
        return rangeStep.Ranges.front().Minimum;
    if (which == 2)
        return rangeStep.Ranges.front().Maximum;
    return 0;
}

void SetRangeStep(TPrmRangeStep& rangeStep, int which, Fixed4 value) {
    if (which == 3) {
        rangeStep.Divisor = value;
        return;
    }
    if (which != 1 && which != 2)
        return;
    // Setting a limit on an empty range list first creates one range, so the first range always
    // exists afterwards.
    if (rangeStep.Ranges.empty())
        rangeStep.Ranges.emplace_back();
    if (which == 1)
        rangeStep.Ranges.front().Minimum = value;
    else
        rangeStep.Ranges.front().Maximum = value;
}

void SetRangeText(TPrmRangeStep& rangeStep, const QString& text) {
    if (rangeStep.Ranges.empty())
        rangeStep.Ranges.emplace_back();
    rangeStep.Ranges.front().Ext = text;
}

QString GetRangeExt(const TPrmRangeStep& rangeStep) {
    return rangeStep.Ranges.empty() ? QString() : rangeStep.Ranges.front().Ext;
}

Fixed4 ParameterRangeValue(const TRowTable& table, int row, int which, Fixed4 defaultValue) {
    return rangeValue(table, row, which, defaultValue, IsMultiRegisterParameter(table, row));
}

Fixed4 SignalRangeValue(const TRowTable& table, int row, int which, Fixed4 defaultValue) {
    return rangeValue(table, row, which, defaultValue, IsMultiRegisterSignal(table, row));
}

Fixed4 ParameterDivisor(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    // A missing row gets Fixed4One, a divisor that shows no decimals.
    return rec ? rec->Range_Step.Divisor : Fixed4One;
}

int TemperatureRangeIndex(int column) {
    // Returns -1 when the units row's value is not in its list, or that row is not a value-list
    // row.
    return ParameterValueListIndex(ParameterTable, DependencyRow(deiTemperatureUnits), column);
}

Fixed4 ParameterMinimum(const TRowTable& table, int row, int column) {
    return limit(table, row, column, 1);
}

Fixed4 ParameterMaximum(const TRowTable& table, int row, int column) {
    return limit(table, row, column, 2);
}

QString ParameterUnitText(const TRowTable& table, int row, int column) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return QString();
    const TPrmRange* range = rangeInForce(*rec, column, false);
    return range ? range->Ext : QString();
}

int DecimalsOfDivisor(Fixed4 divisor) {
    int decimals = 0;
    Fixed4 d = divisor;
    // Divides by ten until below 10. 1000 goes to 100, 10 and 1, giving 3. 50 goes to 5, giving 1.
    // A divisor of 1 gives 0.
    while (d >= IntToFixed4(10)) {
        d = DivRoundHalfEven(d, 10);
        ++decimals;
    }
    return decimals;
}

int ParameterDecimals(const TRowTable& table, int row) {
    if (!table.Row(row))
        return 0;
    return DecimalsOfDivisor(ParameterDivisor(table, row));
}
