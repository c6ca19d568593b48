#pragma once
// The trend chart's read-outs: a displayed percentage turned back into the
// signal's value, the reductions of the measure mode over the points between
// its two cursors, the time between the cursors, and the check of the
// per-channel level edits.

#include "Fixed4.h"

#include <QString>
#include <optional>
#include <vector>

// The value a percentage p of a channel stands for, with the channel's range
// min..max (fixed point): of max for a range symmetric about zero, else of
// max - min, the reverse of the plotted percentage; 0 for an empty range.
double PercentToValue(double p, Fixed4 maximum, Fixed4 minimum);

// The measure mode's radio buttons, in their order; None when none is chosen.
enum class TrendMeasureKind { None, Mean, Minimum, Maximum, PeakToPeak };

// The reduction of the values; points without a value (NaN) are left out,
// and no value at all gives 0.
double MeasureValues(const std::vector<double>& values, TrendMeasureKind kind);

// "Measured Time Period:" text of the distance between two times in
// milliseconds, "hh:mm:ss:zzz" (hours beyond a day keep counting).
QString MeasuredPeriodText(double fromMsecs, double toMsecs);

// Level edits: limits of a typed level (fixed point, -2000.00..2000.00).
inline constexpr Fixed4 LevelLimit = 20000000;
inline const QString LevelOrderMessage = QStringLiteral("Minimum level exceeds maximum level.");

// The level to store for a typed minimum (isMinimum) or maximum: none when it
// crosses the channel's stored other level (the edit and the stored value
// then stay as they were), else the typed value held to the limits.
std::optional<Fixed4> CheckedLevel(Fixed4 typed, bool isMinimum, Fixed4 storedMinimum,
                                   Fixed4 storedMaximum);
