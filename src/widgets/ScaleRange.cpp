/*
 * Maps values onto a scale range and picks the tick marks for it. The constructor sorts and
 * sanitises the ends once into Low and High, which Fraction, ValueAt and MakeScaleTicks all read.
 * MakeScaleTicks searches round steps that divide both ends exactly, and TickLabel formats the
 * resulting values with the decimals it chose.
 */
#include "ScaleRange.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
double Finite(double v) {
    return std::isfinite(v) ? v : 0.0;
}

// Decimals needed to show multiples of step exactly (at most 6).
int DecimalsFor(double step) {
    // Example: step 0.25 scales to 2.5 at d=1 and 25 at d=2, so 2 decimals; the tolerance grows
    // with the scaled value so large steps are not rejected for rounding noise.
    for (int d = 0; d < 6; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (std::fabs(scaled - std::round(scaled)) < 1e-6 * std::max(1.0, scaled))
            return d;
    }
    return 6;
}

bool IsMultiple(double value, double step) {
    const double q = value / step;
    return std::fabs(q - std::round(q)) < 1e-9 * std::max(1.0, std::fabs(q));
}
} // namespace

ScaleRange::ScaleRange(double minimum, double maximum)
    : m_minimum(minimum), m_maximum(maximum), m_low(std::min(Finite(minimum), Finite(maximum))),
      m_high(std::max(Finite(minimum), Finite(maximum))) {}

double ScaleRange::UnclampedFraction(double value) const {
    if (!std::isfinite(value))
        return 0.0;
    // An empty range has no span to divide by, so the value only decides which end it maps to.
    if (IsEmpty())
        return value > m_low ? 1.0 : 0.0;
    return (value - m_low) / (m_high - m_low);
}

double ScaleRange::Fraction(double value) const {
    return std::clamp(UnclampedFraction(value), 0.0, 1.0);
}

double ScaleRange::ValueAt(double fraction) const {
    return m_low + fraction * (m_high - m_low);
}

ScaleTicks MakeScaleTicks(const ScaleRange& range, int maxMajor) {
    ScaleTicks ticks;
    maxMajor = std::max(1, maxMajor);
    if (range.IsEmpty()) {
        ticks.major = {range.Low()};
        ticks.minorPerMajor = 0;
        ticks.decimals = DecimalsFor(std::fabs(range.Low()));
        return ticks;
    }
    const double span = range.Span();
    const double rough = span / maxMajor;
    double step = 0.0;
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    // Candidates are tried in increasing order and only the first that passes is kept, so the
    // smallest fitting round step wins. Example: range 0..100 with maxMajor 10 gives rough 10 and
    // base 10, and step 10 passes first, giving 10 intervals.
    for (double magnitude : {base, base * 10.0}) {
        for (double m : {1.0, 2.0, 2.5, 3.0, 4.0, 5.0}) {
            const double candidate = m * magnitude;
            if (step == 0.0 && candidate >= rough * (1.0 - 1e-9) &&
                IsMultiple(range.Low(), candidate) && IsMultiple(range.High(), candidate) &&
                span / candidate >= 2.0 - 1e-9)
                step = candidate;
        }
    }
    int intervals = 0;
    if (step > 0.0) {
        intervals = static_cast<int>(std::lround(span / step));
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        // Minor ticks fall on round values: 2 and 4 in quarters, 3 in thirds.
        if (std::fabs(mantissa - 3.0) < 1e-6)
            ticks.minorPerMajor = 2;
        else if (std::fabs(mantissa - 2.0) < 1e-6 || std::fabs(mantissa - 4.0) < 1e-6)
            ticks.minorPerMajor = 3;
        else
            ticks.minorPerMajor = 4;
    } else {
        // No round step fits both ends: equal intervals, as many as allowed
        // up to ten, labelled with enough decimals to tell them apart.
        intervals = std::min(maxMajor, 10);
        step = span / intervals;
        ticks.minorPerMajor = 4;
    }
    ticks.major.reserve(intervals + 1);
    for (int i = 0; i <= intervals; ++i)
        ticks.major.append(i == intervals ? range.High() : range.Low() + i * step);
    ticks.decimals = std::min(3, std::max(DecimalsFor(step), DecimalsFor(std::fabs(range.Low()))));
    return ticks;
}

QString TickLabel(double value, int decimals) {
    QString text = QLocale().toString(value, 'f', decimals);
    // A value that rounds to zero is shown without a minus sign.
    if (text.startsWith(QLocale().negativeSign()) &&
        std::fabs(value) < 0.5 * std::pow(10.0, -decimals))
        text.remove(0, QLocale().negativeSign().size());
    return text;
}
