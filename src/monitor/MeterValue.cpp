/*
 * Converts signal-table values into what the meter controls draw. Fixed4 signal limits become the
 * drawn range, and a table row becomes a MeterReading. Ranges, gauge sections, the LED per cent
 * and the gauge format are then derived from plain doubles. Only PrepareMeterValue reads
 * SignalTable; the other functions work on their arguments alone.
 */
#include "MeterValue.h"

#include "RowTable.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "WuvoShared.h"

#include <cmath>

namespace {

constexpr Fixed4 NearZero = Fixed4One / 10; // 0.1

double ToDouble(Fixed4 value) {
    // Fixed4 values are scaled by Fixed4One, so a raw value of 25 × Fixed4One / 10 gives 2.5.
    return static_cast<double>(value) / static_cast<double>(Fixed4One);
}

} // namespace

double MeterMaximumFor(Fixed4 signalMaximum) {
    // Only tiny positive maxima are zeroed. Negative ones pass on to the rounding below.
    if (signalMaximum > 0 && signalMaximum < NearZero)
        signalMaximum = 0;
    const qint64 rounded = Fixed4ToIntHalfEven(signalMaximum);
    // Integer division truncates, then a positive remainder adds 10: 245 gives 240 + 10 = 250. For
    // -245 the remainder is -5, so the result stays -240.
    qint64 result = 10 * (rounded / 10);
    if (rounded % 10 > 0)
        result += 10;
    // A maximum that rounds to nothing (0.1 .. 0.5 as well as 0) would give
    // a scale without span: such a meter is drawn on 0..10.
    return result == 0 ? 10.0 : static_cast<double>(result);
}

double MeterMinimumFor(Fixed4 signalMinimum) {
    // Unlike the maximum, the minimum is not rounded: -3.75 is drawn from -3.75.
    if (signalMinimum > -NearZero && signalMinimum < 0)
        signalMinimum = 0;
    return ToDouble(signalMinimum);
}

MeterReading PrepareMeterValue(int row, bool simulate) {
    const TRowTable table(SignalTable);
    MeterReading reading;
    reading.Minimum = MeterMinimumFor(SignalMinimum(table, row));
    reading.Maximum = MeterMaximumFor(SignalMaximum(table, row));
    // A negative decimal count from the accessor is clamped to 0.
    reading.Decimals = std::max(0, SignalDecimals(table, row));
    reading.Value = SignalValue(table, row, simulate);
    reading.ValueText = FormatFixed4(0, reading.Decimals, nfLocale, reading.Value);
    return reading;
}

MeterRanges MeterRangesFor(double minimum, double maximum, bool scaleActive, double scale) {
    MeterRanges ranges;
    if (scaleActive) {
        ranges.Maximum = scale;
        // A non-negative minimum stays as read, and only a negative one mirrors the scale. Scale
        // 50 with minimum -10 gives -50..50 and a sliding span of 100.
        ranges.Minimum = minimum < 0 ? -scale : minimum;
        ranges.SlidingSpan = 2.0 * scale;
    } else {
        ranges.Minimum = minimum;
        ranges.Maximum = maximum;
        // The span ignores the minimum: a range of 0..250 gives a span of 500.
        ranges.SlidingSpan = 2.0 * maximum;
    }
    return ranges;
}

QVector<MeterSection> LinearGaugeSectionsFor(double minimum, double maximum) {
    const QColor green(Qt::green);
    const QColor yellow(Qt::yellow);
    const QColor red(Qt::red);
    if (minimum >= 0) {
        const double span = maximum - minimum;
        // Ends are the upper bounds of the sections, in rising order: 0..100 gives green to 80,
        // yellow to 90 and red to 100.
        return {{minimum + span * 0.8, green}, {minimum + span * 0.9, yellow}, {maximum, red}};
    }
    // For -100..100 the ends are -90 red, -80 yellow, 80 green, 90 yellow and 100 red, again
    // rising.
    return {{minimum * 0.9, red},
            {minimum * 0.8, yellow},
            {maximum * 0.8, green},
            {maximum * 0.9, yellow},
            {maximum, red}};
}

double LedBarPercent(double value, double maximum) {
    // The negated comparison also catches a NaN maximum, which gives 0.
    if (!(maximum > 0) || !std::isfinite(value))
        return 0.0;
    return value / maximum * 100.0;
}

QString GaugeValueFormat(int decimals) {
    QString format = QStringLiteral("0");
    if (decimals > 0)
        format += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    return format;
}
