/*
 * Keeps the chart's points in a fixed-capacity ring: one time per point and, per channel, a value
 * column that stays empty until the channel's first SetValue, so unused channels cost no memory.
 * Points are addressed by index from 0 (oldest) to Count()-1 (newest). Once the ring is full, each
 * AppendPoint overwrites the oldest slot and advances m_head. Times are kept non-decreasing, which
 * lets LowerBound and NearestIndex binary-search them. DecimateMinMax reads through the same index
 * accessors and reduces one channel to at most four points per pixel column.
 */
#include "StripChartData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
}

// A capacity below 1 becomes 1, so the modulo in AppendPoint never divides by zero.
StripChartData::StripChartData(int capacity) : m_capacity(std::max(1, capacity)) {}

void StripChartData::SetCapacity(int capacity) {
    capacity = std::max(1, capacity);
    if (capacity == m_capacity)
        return;
    // Unroll the ring into order, keep the newest points that fit.
    const int keep = std::min(m_count, capacity);
    // Shrinking 10 points to capacity 4 gives keep 4 and from 6, so points 6 to 9 become 0 to 3.
    const int from = m_count - keep;
    std::vector<double> x(static_cast<std::size_t>(keep));
    for (int i = 0; i < keep; ++i)
        x[static_cast<std::size_t>(i)] = X(from + i);
    std::array<std::vector<double>, ChannelCount> values;
    for (int ch = 0; ch < ChannelCount; ++ch) {
        // A column never written stays empty after the resize too.
        if (m_values[ch].empty())
            continue;
        values[ch].resize(static_cast<std::size_t>(keep));
        for (int i = 0; i < keep; ++i)
            values[ch][static_cast<std::size_t>(i)] = Value(ch, from + i);
    }
    m_x = std::move(x);
    m_values = std::move(values);
    m_capacity = capacity;
    m_count = keep;
    // The copies are in index order, so the oldest kept point is back in slot 0.
    m_head = 0;
}

void StripChartData::Clear() {
    m_x.clear();
    for (auto& column : m_values)
        column.clear();
    m_count = 0;
    m_head = 0;
}

int StripChartData::AppendPoint(double x) {
    // A NaN or infinite time takes the newest point's time, or 0 for the first point.
    if (!std::isfinite(x))
        x = m_count > 0 ? X(m_count - 1) : 0.0;
    // Clamping keeps times non-decreasing, which LowerBound's binary search needs: a time of 5
    // after 8 is stored as 8.
    if (m_count > 0)
        x = std::max(x, X(m_count - 1));
    if (m_count < m_capacity) {
        // Still growing: the ring is in order from slot 0. Its storage is
        // taken whole at the first point, so no append ever moves the points
        // held (pages the ring has not reached yet cost no memory).
        if (m_x.capacity() < static_cast<std::size_t>(m_capacity))
            m_x.reserve(static_cast<std::size_t>(m_capacity));
        m_x.push_back(x);
        for (auto& column : m_values)
            if (!column.empty())
                column.push_back(NoValue);
        ++m_count;
    } else {
        // Full: the oldest point's slot takes the new one.
        const std::size_t slot = static_cast<std::size_t>(m_head);
        m_x[slot] = x;
        for (auto& column : m_values)
            if (!column.empty())
                column[slot] = NoValue;
        m_head = (m_head + 1) % m_capacity;
    }
    // Once full, the count stays at capacity, so every append returns capacity - 1.
    return m_count - 1;
}

bool StripChartData::SetValue(int channel, int index, double value) {
    if (channel < 0 || channel >= ChannelCount || index < 0 || index >= m_count)
        return false;
    auto& column = m_values[channel];
    if (column.empty()) {
        column.reserve(static_cast<std::size_t>(m_capacity));
        // Points added before the channel's first value read as NaN.
        column.assign(m_x.size(), NoValue);
    }
    column[static_cast<std::size_t>(Slot(index))] = value;
    return true;
}

double StripChartData::X(int index) const {
    if (index < 0 || index >= m_count)
        return NoValue;
    return m_x[static_cast<std::size_t>(Slot(index))];
}

double StripChartData::Value(int channel, int index) const {
    if (channel < 0 || channel >= ChannelCount || index < 0 || index >= m_count ||
        m_values[channel].empty())
        return NoValue;
    return m_values[channel][static_cast<std::size_t>(Slot(index))];
}

bool StripChartData::HasValues(int channel) const {
    return channel >= 0 && channel < ChannelCount && !m_values[channel].empty();
}

// Gives the first index whose time is not below x, or Count() when all times are below it.
int StripChartData::LowerBound(double x) const {
    int lo = 0;
    int hi = m_count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (X(mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

int StripChartData::NearestIndex(double x) const {
    if (m_count == 0)
        return -1;
    const int after = LowerBound(x);
    if (after >= m_count)
        return m_count - 1;
    if (after == 0)
        return 0;
    // A tie goes to the earlier point: with times 0 and 10, x = 5 gives index 0.
    return (x - X(after - 1) <= X(after) - x) ? after - 1 : after;
}

QVector<QPointF> DecimateMinMax(const StripChartData& data, int channel, int first, int last,
                                double xOrigin, double xScale) {
    QVector<QPointF> out;
    first = std::max(first, 0);
    last = std::min(last, data.Count() - 1);
    if (!data.HasValues(channel) || first > last || !std::isfinite(xScale))
        return out;

    struct Sample {
        int index;
        double value;
    };
    bool open = false;
    double column = 0.0;
    Sample head{}, low{}, high{}, tail{};
    // Writes the open column's first, lowest, highest and last samples in index order, dropping
    // repeats, so a one-sample column writes one point.
    auto flush = [&]() {
        if (!open)
            return;
        // The column's points in index order, each once.
        Sample picks[4] = {head, low, high, tail};
        std::sort(std::begin(picks), std::end(picks),
                  [](const Sample& a, const Sample& b) { return a.index < b.index; });
        int previous = -1;
        for (const Sample& s : picks) {
            if (s.index == previous)
                continue;
            previous = s.index;
            out.append(QPointF((data.X(s.index) - xOrigin) * xScale, s.value));
        }
    };
    out.reserve(std::min(4 * (last - first + 1), 8192));
    for (int i = first; i <= last; ++i) {
        const double v = data.Value(channel, i);
        // Unset (NaN) values leave no point in the output.
        if (std::isnan(v))
            continue;
        // Pixel column of the point: with xOrigin 1000 and xScale 0.1, times 1000 to 1009 fall in
        // column 0.
        const double c = std::floor((data.X(i) - xOrigin) * xScale);
        if (!open || c != column) {
            flush();
            open = true;
            column = c;
            head = low = high = tail = Sample{i, v};
            continue;
        }
        if (v < low.value)
            low = Sample{i, v};
        if (v > high.value)
            high = Sample{i, v};
        tail = Sample{i, v};
    }
    flush();
    return out;
}
