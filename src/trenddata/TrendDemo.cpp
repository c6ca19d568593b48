/*
 * Maps the demo items to signal rows and makes one simulated point for a row, with its range, for
 * the demo chart.
 */
#include "TrendDemo.h"

#include "RowChecks.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "VarDrive.h"

quint8 DemoStarted = 0;

NumberedArray<int, TrendDemoChannelCount> TrendDemoRows(const TRowTable& table) {
    NumberedArray<int, TrendDemoChannelCount> rows{};
    for (int n = 1; n <= TrendDemoChannelCount; ++n) {
        // Channel n takes dependency item deiDemoMode1 + n - 1, so the demo items must be
        // consecutive.
        const int row = DependencyRow(deiDemoMode1 + n - 1);
        rows[n] = ValidSignalIndex(table, row) ? row : -1;
    }
    return rows;
}

TrendDemoPoint SimulateTrendDemoPoint(const TRowTable& table, int row) {
    TrendDemoPoint point;
    // An invalid row returns the default point: valid false and all values 0.
    if (!ValidSignalIndex(table, row))
        return point;
    point.valid = true;
    point.maximum = SignalMaximum(table, row);
    point.minimum = SignalMinimum(table, row);
    point.value = SignalValue(table, row, true);
    return point;
}
