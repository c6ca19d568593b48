#pragma once
// How a monitor meter's value is prepared and drawn, without the meter: the
// range a signal is drawn on, its value and text, the ranges with a 100 %
// scale in force, the coloured sections of the linear gauge and the LED bar's
// per cent.

#include "Fixed4.h"

#include <QColor>
#include <QString>
#include <QVector>

// One value ready to draw.
struct MeterReading {
    double Minimum = 0.0;
    double Maximum = 100.0;
    int Decimals = 0;
    Fixed4 Value = 0;
    // The value with Decimals decimals in the user's number format; empty
    // means nothing to draw.
    QString ValueText;
};

// The drawn range's upper end for a signal's maximum: a value between 0 and
// 0.1 counts as 0; any other is rounded to a whole number and taken up to the
// next multiple of 10 (245.3 gives 250, 240 stays 240); a result of 0
// gives 10.
double MeterMaximumFor(Fixed4 signalMaximum);
// The drawn range's lower end: a value between -0.1 and 0 counts as 0.
double MeterMinimumFor(Fixed4 signalMinimum);

// The range, decimals and value of signal row s of SignalTable, scaled by the
// current scaling slot; with simulate, a demo value is stored first. A row
// that does not exist gives the accessors' neutral results.
MeterReading PrepareMeterValue(int row, bool simulate);

// The ranges of a meter's controls.
struct MeterRanges {
    double Minimum = 0.0; // gauges and chart
    double Maximum = 100.0;
    double SlidingSpan = 200.0; // the sliding scale shows this many units
};
// Without a 100 % scale: the reading's range, and a sliding span of twice its
// maximum. With one: the scale is the maximum, a negative minimum becomes the
// scale mirrored below zero, and the sliding span is twice the scale.
MeterRanges MeterRangesFor(double minimum, double maximum, bool scaleActive, double scale);

struct MeterSection {
    double End = 0.0;
    QColor Color;
};
// Sections of the linear gauge over minimum..maximum: from a minimum at or
// above zero, green to 80 % of the range, yellow to 90 %, red to the end; from
// a negative minimum, red and yellow below 90 % and 80 % of the minimum, green
// up to 80 % of the maximum, then yellow and red as above.
QVector<MeterSection> LinearGaugeSectionsFor(double minimum, double maximum);

// The LED bar's position: the value as a per cent of the maximum, not
// clamped (150 % gives 150); 0 when the maximum is not above 0.
double LedBarPercent(double value, double maximum);

// The angular gauge's value format: "0", then "." and one "0" per decimal.
QString GaugeValueFormat(int decimals);
