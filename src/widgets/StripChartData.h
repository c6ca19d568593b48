#pragma once
// The points a strip chart shows, kept apart from the widget: one time column
// shared by twelve value channels, in a bounded ring that drops the oldest
// point when it is full, so a chart that runs for days never grows without
// limit. Times are milliseconds since the epoch and never go backwards (a time
// earlier than the last point's is taken as the last point's, so that the
// column stays sorted for searching). A channel that has no value at a point
// holds NaN there; channels get their storage only when first written.

#include <QPointF>
#include <QVector>
#include <array>
#include <vector>

class StripChartData {
public:
    static constexpr int ChannelCount = 12;
    static constexpr int DefaultCapacity = 100000;

    explicit StripChartData(int capacity = DefaultCapacity);

    int Capacity() const { return m_capacity; }
    // Changing the capacity keeps the newest points that fit.
    void SetCapacity(int capacity);
    int Count() const { return m_count; }
    void Clear();

    // Adds a point at time x and gives its index (Count() - 1). Every channel
    // is empty (NaN) at the new point until a value is set.
    int AppendPoint(double x);
    // Sets a channel's value at a point; an invalid channel or index is
    // ignored. Gives whether the value was stored.
    bool SetValue(int channel, int index, double value);

    // Index 0 is the oldest point held. Out of range gives NaN.
    double X(int index) const;
    double Value(int channel, int index) const;
    bool HasValues(int channel) const;

    // The first index whose time is at or after x (Count() when none).
    int LowerBound(double x) const;
    // The index whose time is closest to x (-1 when there are no points).
    int NearestIndex(double x) const;

private:
    int Slot(int index) const { return (m_head + index) % m_capacity; }

    int m_capacity;
    int m_count = 0;
    int m_head = 0; // slot of the oldest point once the ring is full
    std::vector<double> m_x;
    std::array<std::vector<double>, ChannelCount> m_values;
};

// Reduces points first..last of a channel to at most four per pixel column
// (the first, the lowest, the highest and the last of the column, in their
// order), which draws the same picture as every point would, at a cost that
// depends on the width and not on the number of points. A point's column is
// floor((x - xOrigin) * xScale). Points without a value are skipped. The
// result holds (column position, value) pairs: x in pixels, y still a value.
QVector<QPointF> DecimateMinMax(const StripChartData& data, int channel, int first, int last,
                                double xOrigin, double xScale);
