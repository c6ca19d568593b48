#pragma once
// The trend recorder's demo: four signals that the device description names
// for it (the demo items 1..4) plotted with simulated values every 100 ms.
// Nothing of it goes to the sample buffer or the recording file.

#include "NumberedArray.h"
#include "RowTable.h"

inline constexpr int TrendDemoChannelCount = 4;
inline constexpr int TrendDemoIntervalMs = 100;

// Set when the demo was switched on; cleared when the window is created and
// shown. A playback load that finds it set switches the demo off first.
extern quint8 DemoStarted;

// The signal row of each demo channel 1..4 (demo items 1..4), -1 where the
// item maps to no valid signal row.
NumberedArray<int, TrendDemoChannelCount> TrendDemoRows(const TRowTable& table);

// One simulated point of a demo channel, with the range it is drawn in.
struct TrendDemoPoint {
    bool valid = false; // the row is a valid signal row
    Fixed4 value = 0;
    Fixed4 maximum = 0;
    Fixed4 minimum = 0;
};
// A new simulated value of the row (stored into it, as the demo of every
// live window does) and the row's range in the scaling slot selected.
TrendDemoPoint SimulateTrendDemoPoint(const TRowTable& table, int row);
