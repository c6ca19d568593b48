#pragma once
// The value range of a meter or chart axis and the ticks of its scale, kept
// apart from any painting so that the mapping can be checked by itself.
//
// Callers hand over whatever range the device data gives; a range may be
// empty (minimum equal to maximum), inverted (minimum above maximum) or hold
// a non-finite end. None of these may divide by zero or crash: an inverted
// range is drawn from its lower to its higher end, an empty one maps every
// value to one end of the scale, and non-finite values map to the low end.

#include <QString>
#include <QVector>

class ScaleRange {
public:
    ScaleRange() = default;
    ScaleRange(double minimum, double maximum);

    // The ends as set (possibly inverted).
    double Minimum() const { return m_minimum; }
    double Maximum() const { return m_maximum; }
    // The ends in increasing order; non-finite ends become 0.
    double Low() const { return m_low; }
    double High() const { return m_high; }
    double Span() const { return m_high - m_low; }
    bool IsEmpty() const { return !(m_high > m_low); }

    // Where a value lies on the scale: 0 at the low end, 1 at the high end,
    // clamped to 0..1. On an empty range a value above it gives 1, any other
    // value 0. A non-finite value gives 0.
    double Fraction(double value) const;
    // The same without clamping (for pointers drawn past an end of a chart).
    double UnclampedFraction(double value) const;
    // The value at a fraction of the scale.
    double ValueAt(double fraction) const;

private:
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_low = 0.0;
    double m_high = 100.0;
};

// The major ticks of a scale with their label decimals and the number of
// minor ticks between two major ones. Both ends of the range are always major
// ticks, so an engineer can read the full scale off the instrument.
struct ScaleTicks {
    QVector<double> major;
    int minorPerMajor = 4;
    int decimals = 0;
};

// Ticks for a range with at most maxMajor intervals: a round step (1, 2, 2.5,
// 3, 4 or 5 times a power of ten) that divides the range exactly, else the range
// split into equal intervals. An empty range gives one tick.
ScaleTicks MakeScaleTicks(const ScaleRange& range, int maxMajor = 10);

// A tick label in the user's locale with the given decimals ("-0" shows "0").
QString TickLabel(double value, int decimals);
