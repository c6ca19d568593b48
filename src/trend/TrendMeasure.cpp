/*
 * Calculations without state for the chart's read-outs and level edits: PercentToValue turns a
 * plotted percentage back into a value, MeasureValues reduces the points between the measure
 * cursors, MeasuredPeriodText formats their distance, and CheckedLevel decides whether a typed
 * level may be stored.
 */
#include "TrendMeasure.h"

#include <algorithm>
#include <cmath>

double PercentToValue(double p, Fixed4 maximum, Fixed4 minimum) {
    const double max = static_cast<double>(Fixed4ToExtended(maximum));
    const double min = static_cast<double>(Fixed4ToExtended(minimum));
    // Symmetric range: min -50, max 50, p 20 gives 50 × 20 / 100 = 10; a zero maximum here gives
    // 0.
    if (minimum == -maximum)
        return maximum == 0 ? 0.0 : max * p / 100.0;
    if (maximum == minimum)
        return 0.0;
    // Otherwise the span scales: min 0, max 200, p 25 gives 50.
    return p * (max - min) / 100.0;
}

double MeasureValues(const std::vector<double>& values, TrendMeasureKind kind) {
    double sum = 0;
    double smallest = 0;
    double largest = 0;
    int count = 0;
    for (const double v : values) {
        if (std::isnan(v))
            continue;
        // The first counted value seeds both extremes, so values that are all negative or all
        // positive are not pulled toward the zero start.
        smallest = count == 0 ? v : std::min(smallest, v);
        largest = count == 0 ? v : std::max(largest, v);
        sum += v;
        ++count;
    }
    // {NaN, 3, 5} gives mean 4, minimum 3, maximum 5, peak-to-peak 2.
    if (count == 0)
        return 0.0;
    switch (kind) {
    case TrendMeasureKind::Mean:
        return sum / count;
    case TrendMeasureKind::Minimum:
        return smallest;
    case TrendMeasureKind::Maximum:
        return largest;
    case TrendMeasureKind::PeakToPeak:
        return largest - smallest;
    case TrendMeasureKind::None:
        break;
    }
    return 0.0;
}

QString MeasuredPeriodText(double fromMsecs, double toMsecs) {
    // The absolute distance makes the cursor order irrelevant; 3723456 ms gives "01:02:03:456".
    const qint64 ms = std::llround(std::fabs(toMsecs - fromMsecs));
    const qint64 hours = ms / 3600000;
    const qint64 minutes = ms / 60000 % 60;
    const qint64 seconds = ms / 1000 % 60;
    const qint64 millis = ms % 1000;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(seconds, 2, 10, QLatin1Char('0'))
        .arg(millis, 3, 10, QLatin1Char('0'));
}

std::optional<Fixed4> CheckedLevel(Fixed4 typed, bool isMinimum, Fixed4 storedMinimum,
                                   Fixed4 storedMaximum) {
    // A minimum is checked against the stored maximum and a maximum against the stored minimum;
    // equal levels pass. A typed minimum of 150.00 with a stored maximum of 100.00 gives none.
    if (isMinimum ? typed > storedMaximum : typed < storedMinimum)
        return std::nullopt;
    return std::clamp(typed, -LevelLimit, LevelLimit);
}
