#pragma once
// The texts of signal values and their units, and of data items (a signal or
// a parameter named by its TDependencyIndex). simulate stores a demo value
// first (DemoValues.h).

#include "RowTable.h"

// Value-list signals: the item text of the value; else defaultText.
QString SignalListText(const TRowTable& table, int row, const QString& defaultText, Fixed4 value);
// Value-list signals: the Ext of the item SignalValue selects; else defaultText.
QString SignalItemUnitText(const TRowTable& table, int row, const QString& defaultText,
                           bool simulate);
// Time signals by their TimeFormat; else the value with SignalDecimals.
QString SignalNumberText(const TRowTable& table, int row, bool simulate);
QString SignalListValueText(const TRowTable& table, int row, bool simulate);
QString SignalDisplayText(const TRowTable& table, int row, bool simulate);
// Range 0's unit, replaced by a value-list item's unit, the unit of the
// signal's units dependency, and for temperature signals the range of the
// unit of temperature in force.
QString SignalUnitText(const TRowTable& table, int row, bool simulate);

QString DependencyDisplayText(int item, int column, bool fromClock, bool simulate);
QString DependencyUnitText(int item, int column, const QString& defaultText, bool simulate);
