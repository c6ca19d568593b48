/*
 * Turns signal values into display text and unit text. A value is read through SignalValue and
 * then routed: a value-list signal maps it to an item's Text or Ext, a time signal is formatted by
 * its TimeFormat, and any other signal becomes a number with SignalDecimals. The Dependency
 * functions resolve a data item to a signal row or a parameter row and hand it to the matching
 * text routine.
 */
#include "SignalText.h"

#include "RowChecks.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "ValueText.h"

namespace {

// Null for a row without a value list, or when ValueListPosition finds no item for the value (a
// negative position).
const TDescItem* signalItem(const TRowTable& table, int row, Fixed4 value) {
    if (!HasSignalValueList(table, row))
        return nullptr;
    const DESC_REC& list = table.Row(row)->ValueSTR;
    const int position = ValueListPosition(list, value);
    return position < 0 ? nullptr : &list.Items[static_cast<std::size_t>(position)];
}

// A count of time units as a duration in days.
TDateTime durationOf(qint64 count, TWuvoTimeUnits units) {
    // Each unit becomes a fraction of a day; for example, 90 minutes gives 90 × 60 / 86400 =
    // 0.0625.
    switch (units) {
    case wtuUsec:
        return MicrosecondsToDateTime(count);
    case wtuMsec:
        // Only counts that fit an unsigned 32-bit number go through MillisecondsToDateTime;
        // negative or larger counts are divided directly.
        if (count >= 0 && count <= 0xFFFFFFFFLL)
            return MillisecondsToDateTime(static_cast<quint32>(count));
        return static_cast<double>(count) / 86400000.0;
    case wtuSec:
        return static_cast<double>(count) / 86400.0;
    case wtuMin:
        return static_cast<double>(count) * 60.0 / 86400.0;
    case wtuHour:
        return static_cast<double>(count) * 3600.0 / 86400.0;
    }
    // An unlisted unit gives a zero duration.
    return 0;
}

QString timeText(const PRM_REC& rec, Fixed4 value) {
    // The fraction of the value is dropped before formatting.
    const qint64 t = value / Fixed4One;
    // Uses only the last four digits: t = 905 gives "09:05" with width 2 and "9:05" with width 1,
    // and t = 123456 gives "34:56".
    const auto twoParts = [t](int firstWidth) {
        return QStringLiteral("%1:%2")
            .arg((t % 10000) / 100, firstWidth, 10, QLatin1Char('0'))
            .arg(t % 100, 2, 10, QLatin1Char('0'));
    };
    switch (rec.TimeFormat) {
    case tifAutomatic:
        // The three automatic formats differ only in FormatDuration's first argument.
        return FormatDuration(0, durationOf(t, rec.AutomaticTimeUnits));
    case tifAutomatic_AlwaysShowHours:
        return FormatDuration(1, durationOf(t, rec.AutomaticTimeUnits));
    case tifAutomatic_AlwaysShowMinutes:
        return FormatDuration(2, durationOf(t, rec.AutomaticTimeUnits));
    case tifHoursAndMinutes:
        return twoParts(2);
    case tifMinutesAndSeconds:
        return twoParts(1);
    case tifNone:
        break;
    }
    // tifNone gives empty text.
    return QString();
}

} // namespace

QString SignalListText(const TRowTable& table, int row, const QString& defaultText, Fixed4 value) {
    const TDescItem* item = signalItem(table, row, value);
    return item ? item->Text : defaultText;
}

QString SignalItemUnitText(const TRowTable& table, int row, const QString& defaultText,
                           bool simulate) {
    if (!HasSignalValueList(table, row))
        return defaultText;
    const TDescItem* item = signalItem(table, row, SignalValue(table, row, simulate));
    return item ? item->Ext : defaultText;
}

QString SignalNumberText(const TRowTable& table, int row, bool simulate) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return QString();
    const Fixed4 value = SignalValue(table, row, simulate);
    if (IsTimeSignal(table, row))
        return timeText(*rec, value);
    return NumberToText(value, SignalDecimals(table, row), false);
}

QString SignalListValueText(const TRowTable& table, int row, bool simulate) {
    if (!table.Row(row))
        return QString();
    return SignalListText(table, row, QString(), SignalValue(table, row, simulate));
}

QString SignalDisplayText(const TRowTable& table, int row, bool simulate) {
    if (HasSignalValueList(table, row))
        return SignalListValueText(table, row, simulate);
    return SignalNumberText(table, row, simulate);
}

QString SignalUnitText(const TRowTable& table, int row, bool simulate) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return QString();
    // Each step may replace the unit before it. For a temperature row, the Ext of range
    // TemperatureRangeIndex wins, but an index outside Ranges keeps the earlier unit.
    QString unit = GetRangeExt(rec->Range_Step);
    if (HasSignalValueList(table, row))
        unit = SignalItemUnitText(table, row, unit, simulate);
    // The units dependency is read in TransferColumn. An item that names no valid row passes the
    // unit through unchanged.
    unit = DependencyUnitText(rec->Dependencies[dtiUnits], TransferColumn, unit, simulate);
    if (IsTemperatureSignal(table, row)) {
        const int index = TemperatureRangeIndex(TransferColumn);
        if (index >= 0 && index < static_cast<int>(rec->Range_Step.Ranges.size()))
            unit = rec->Range_Step.Ranges[static_cast<std::size_t>(index)].Ext;
    }
    return unit;
}

QString DependencyDisplayText(int item, int column, bool fromClock, bool simulate) {
    // Signal slots are tried before parameter slots; an item that resolves to neither gives empty
    // text.
    const int row = DependencyRow(item);
    if (IsSignalSlot(item) && ValidSignalIndex(SignalTable, row))
        return SignalDisplayText(SignalTable, row, simulate);
    if (IsParameterSlot(item) && ValidParameterIndex(ParameterTable, row))
        return ParameterDisplayText(ParameterTable, row, column, fromClock);
    return QString();
}

QString DependencyUnitText(int item, int column, const QString& defaultText, bool simulate) {
    const int row = DependencyRow(item);
    if (IsSignalSlot(item) && ValidSignalIndex(SignalTable, row))
        return SignalUnitText(SignalTable, row, simulate);
    if (IsParameterSlot(item) && ValidParameterIndex(ParameterTable, row))
        return ParameterUnitText(ParameterTable, row, column);
    // An unresolved item keeps the caller's default unit.
    return defaultText;
}
