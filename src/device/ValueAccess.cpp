/*
 * Reads and writes the Fixed4 cells in each row's Value_Index, for parameter and signal tables.
 * ParameterValue packs the item's rows for multi-register parameters; otherwise ParameterRawValue
 * reads one cell, first refreshing clock rows from CurrentClockTime when asked. Writes go through
 * SetParameterValue, which splits a value into words with storeWords or passes it to
 * StoreParameterValue; the latter sets Refresh_Prm and the modified mark. Signals use
 * TransferColumn the same way, optionally after a demo value is stored. Clamping and step rounding
 * take their limits from ValueRanges, and the clock source is one function-local static that
 * SetClockSource replaces.
 */
#include "ValueAccess.h"

#include "DemoValues.h"
#include "Messages.h"
#include "RowChecks.h"
#include "ValueRanges.h"
#include "ValueText.h"

#include <algorithm>

namespace {

// A function-local static is built on first use. It starts as an empty function, which
// CurrentClockTime treats as the real clock.
TClockSource& clockSource() {
    static TClockSource source;
    return source;
}

// Indexes without a check of its own. Callers check the column with IsColumnIndex, or pass
// TransferColumn.
Fixed4& cell(PRM_REC& rec, int column) {
    return rec.Value_Index[static_cast<std::size_t>(column)];
}

// The part of the date and time a clock row takes, or -1 for other rows.
int clockPart(const PRM_REC& rec, const QDateTime& now) {
    // The row's register address is compared with each clock register in turn. A row whose address
    // matches none returns -1 and is left alone.
    const quint16 reg = rec.PRMADDR;
    if (reg == SpecialRegisters[sriDay])
        return now.date().day();
    if (reg == SpecialRegisters[sriHour])
        return now.time().hour();
    if (reg == SpecialRegisters[sriMinute])
        return now.time().minute();
    if (reg == SpecialRegisters[sriMonth])
        return now.date().month();
    if (reg == SpecialRegisters[sriSecond])
        return now.time().second();
    if (reg == SpecialRegisters[sriYear])
        return now.date().year();
    return -1;
}

// Minutes since midnight of an hhmm number: minutes above 59 carry into the
// hours, hours are taken modulo 24. Negative numbers are no time.
bool timeOfDay(Fixed4 value, int& minutes) {
    // Division truncates to the whole part. 2530 gives 25*60+30 = 1530 minutes, and modulo 1440
    // that is 90, i.e. 01:30. 1275 gives 12*60+75 = 795, i.e. 13:15.
    const qint64 whole = value / Fixed4One;
    if (whole < 0)
        return false;
    const qint64 total = (whole / 100) * 60 + whole % 100;
    minutes = static_cast<int>(total % (24 * 60));
    return true;
}

// The inverse of timeOfDay: 90 minutes gives 1*100+30 = 130.
Fixed4 hhmm(int minutes) {
    return IntToFixed4((minutes / 60) * 100 + minutes % 60);
}

// One 16-bit word goes to each row of the item. Parameters go through StoreParameterValue, so each
// row gets Refresh_Prm and may set the modified mark. Signals are written straight into
// TransferColumn.
void storeWords(const TRowTable& table, int row, int column, bool markModified, Fixed4 value,
                bool parameter) {
    const std::vector<int> rows = ItemRows(table, row);
    const std::vector<Fixed4> words = SplitWords(value, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (parameter)
            StoreParameterValue(table, rows[i], column, markModified, words[i]);
        else
            cell(*table.Row(rows[i]), TransferColumn) = words[i];
    }
}

// Collects the same column from every row of the item, in ItemRows order, and combines them with
// PackWords.
Fixed4 packedColumn(const TRowTable& table, int row, int column) {
    std::vector<Fixed4> parts;
    for (int r : ItemRows(table, row))
        parts.push_back(cell(*table.Row(r), column));
    return PackWords(parts);
}

} // namespace

// ---------------------------------------------------------------- clock

void SetClockSource(TClockSource source) {
    clockSource() = std::move(source);
}

QDateTime CurrentClockTime() {
    return clockSource() ? clockSource()() : QDateTime::currentDateTime();
}

// ---------------------------------------------------------------- parameters

Fixed4 ParameterRawValue(const TRowTable& table, int row, int column, bool fromClock) {
    PRM_REC* rec = table.Row(row);
    if (!rec || !IsColumnIndex(column))
        return 0;
    // Only columns below 5 take the clock. The time is stored with markModified false, so it never
    // sets ParametersModified.
    if (fromClock && column < 5) {
        const int part = clockPart(*rec, CurrentClockTime());
        if (part >= 0)
            StoreParameterValue(table, row, column, false, IntToFixed4(part));
    }
    return cell(*rec, column);
}

Fixed4 ParameterValue(const TRowTable& table, int row, int column, bool fromClock) {
    if (!table.Row(row) || !IsColumnIndex(column))
        return 0;
    // A multi-register parameter is read packed, and fromClock has no effect on it.
    if (IsMultiRegisterParameter(table, row))
        return packedColumn(table, row, column);
    return ParameterRawValue(table, row, column, fromClock);
}

void StoreParameterValue(const TRowTable& table, int row, int column, bool markModified,
                         Fixed4 value) {
    PRM_REC* rec = table.Row(row);
    if (!rec || !IsColumnIndex(column))
        return;
    // Set before the equality test, so even an unchanged write asks for a refresh.
    rec->Refresh_Prm = true;
    if (cell(*rec, column) == value)
        return;
    cell(*rec, column) = value;
    // Only a change, not a rewrite of the same value, in the ControlMode column marks the
    // parameters modified.
    if (column == ControlMode && markModified)
        ParametersModified = 1;
}

void SetParameterValue(const TRowTable& table, int row, int column, bool markModified,
                       Fixed4 value) {
    if (IsMultiRegisterParameter(table, row))
        storeWords(table, row, column, markModified, value, true);
    else
        StoreParameterValue(table, row, column, markModified, value);
}

// Goes through the packed read and split write, so a multi-register item is copied whole. The raw
// variant below copies only this row's cell.
void CopyParameterValue(const TRowTable& table, int row, int from, int to, bool markModified) {
    if (from != to)
        SetParameterValue(table, row, to, markModified, ParameterValue(table, row, from, false));
}

void CopyParameterRawValue(const TRowTable& table, int row, int from, int to, bool markModified) {
    if (from != to)
        StoreParameterValue(table, row, to, markModified,
                            ParameterRawValue(table, row, from, false));
}

// Without a row, the value is returned unchanged.
Fixed4 ClampToParameterRange(const TRowTable& table, int row, int column, Fixed4 value) {
    if (!table.Row(row))
        return value;
    const Fixed4 minimum = ParameterMinimum(table, row, column);
    const Fixed4 maximum = ParameterMaximum(table, row, column);
    if (IsTimeOfDayParameter(table, row)) {
        int low = 0, high = 0, time = 0;
        // A negative minimum, maximum or value is no time, and the minimum is returned.
        if (!timeOfDay(minimum, low) || !timeOfDay(maximum, high) || !timeOfDay(value, time))
            return minimum;
        // A maximum earlier than the minimum collapses the range to the minimum. With 0600..1800
        // and 2000, the 1200 minutes clamp to 1080, which gives 1800.
        return hhmm(std::clamp(time, low, std::max(low, high)));
    }
    // The maximum is tested first, so with a maximum below the minimum a large value gets the
    // maximum.
    if (value > maximum)
        return maximum;
    if (value < minimum)
        return minimum;
    return value;
}

QString StepSizeWarningText(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return QString();
    return QStringLiteral("Parameter has to be set in increments of ") +
           NumberToText(rec->StepSize, ParameterDecimals(table, row), false) +
           QStringLiteral(", the value entered will be automatically adjusted.");
}

Fixed4 RoundToStepSize(const TRowTable& table, int row, Fixed4 value) {
    const PRM_REC* rec = table.Row(row);
    // A step size of 0 means no rounding, which also avoids dividing by zero.
    if (!rec || rec->StepSize == 0)
        return value;
    // Both operands are Fixed4, so the quotient is a plain count of steps. With a step of 0.5 and
    // a value of 1.25, 2.5 steps round to 2, giving 1.0, and the warning is shown.
    const qint64 steps = DivRoundHalfEven(value, rec->StepSize);
    const Fixed4 rounded = steps * rec->StepSize;
    if (rounded == value)
        return value;
    ShowMessage(TMsgDlgType::mtWarning, StepSizeWarningText(table, row), mbOK);
    return rounded;
}

// ---------------------------------------------------------------- value lists

int ValueListPosition(const DESC_REC& list, Fixed4 value) {
    // Each item's TrValue is scaled to Fixed4 before comparing. The first match wins.
    for (int i = 0; i < list.TOTAL(); ++i)
        if (IntToFixed4(list.Items[static_cast<std::size_t>(i)].TrValue) == value)
            return i;
    return -1;
}

int ValueListIndexOf(const TRowTable& table, int row, Fixed4 value) {
    if (!IsValueListParameter(table, row))
        return -1;
    return ValueListPosition(table.Row(row)->ValueSTR, value);
}

int ParameterValueListIndex(const TRowTable& table, int row, int column) {
    return ValueListIndexOf(table, row, ParameterValue(table, row, column, false));
}

// ---------------------------------------------------------------- signals

Fixed4 SignalRawValue(const TRowTable& table, int row) {
    PRM_REC* rec = table.Row(row);
    return rec ? cell(*rec, TransferColumn) : 0;
}

Fixed4 SignalValue(const TRowTable& table, int row, bool simulate) {
    if (!table.Row(row))
        return 0;
    // The demo value is stored before reading, so the read returns it.
    if (simulate)
        SimulateSignalValue(table, row);
    if (IsMultiRegisterSignal(table, row))
        return packedColumn(table, row, TransferColumn);
    return SignalRawValue(table, row);
}

void SetSignalValue(const TRowTable& table, int row, Fixed4 value) {
    PRM_REC* rec = table.Row(row);
    if (!rec)
        return;
    // Unlike parameter writes, signal writes set no Refresh_Prm and no modified mark.
    if (IsMultiRegisterSignal(table, row))
        storeWords(table, row, TransferColumn, false, value, false);
    else
        cell(*rec, TransferColumn) = value;
}
