/*
 * Picks the rows the trend demo plots and reads one simulated point from a row. TrendDemoRows maps
 * demo channel k to dependency deiDemoMode1 + k, with -1 for a row that is not a valid signal.
 * SimulateTrendDemoPoint returns an invalid point for such a row.
 */
#include "TrendDemo.h"

#include "RowChecks.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "VarDrive.h"

quint8 DemoStarted = 0;

std::array<int, TrendDemoChannelCount> TrendDemoRows(const TRowTable& table) {
    std::array<int, TrendDemoChannelCount> rows{};
    for (int k = 0; k < TrendDemoChannelCount; ++k) {
        const int row = DependencyRow(deiDemoMode1 + k);
        rows[static_cast<std::size_t>(k)] = ValidSignalIndex(table, row) ? row : -1;
    }
    return rows;
}

TrendDemoPoint SimulateTrendDemoPoint(const TRowTable& table, int row) {
    TrendDemoPoint point;
    if (!ValidSignalIndex(table, row))
        return point;
    point.valid = true;
    point.maximum = SignalMaximum(table, row);
    point.minimum = SignalMinimum(table, row);
    point.value = SignalValue(table, row, true);
    return point;
}
