#pragma once
// The signal choices of the monitor panel and the trend recorder.

#include <QList>
#include <vector>

class QComboBox;

// The signal rows in the order of the legacy signal list: position i holds
// the signal whose LegacyIndex is i, else the next signal without one (with
// the built-in list: rows 1..SignalCount); 0 where no signal is left.
std::vector<int> BuildLegacyOrder();

// Fills every box that is set (entries may be null) with the active signals
// that are not read-only, not continuation rows and, unless allowLists, not
// value-list signals: the title with the row as tag. Warns "No signals are
// available." when none is offered. The number of items added, all boxes
// counted.
int FillSignalCombos(const QList<QComboBox*>& boxes, bool allowLists);
