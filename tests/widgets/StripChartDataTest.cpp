/*
 * Checks StripChartData, a ring of x times with per-channel values, and the DecimateMinMax
 * reduction drawn from it. AppendPoint adds a time and returns its index, which SetValue then uses
 * to write a channel's value; indexes run from 0 for the oldest point to Count() - 1 for the
 * newest, and reads outside them give NaN. Capacity bounds the ring, the oldest points are
 * overwritten once it is full, and AllocationCount checks that wrapping allocates nothing. The
 * decimation cases build random walks and compare the output per pixel column with the extremes
 * counted from the data.
 */
#include "StripChartData.h"

#include "AllocationCount.h"

#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <ostream>

namespace {

// Eight points into a capacity of 5 keep the newest five, times 3000 to 7000, with index 0 the
// oldest; -1 and 5 are outside and read NaN.
TEST(StripChartData, RingKeepsNewestPointsWithinCapacity) {
    StripChartData data(5);
    for (int i = 0; i < 8; ++i)
        data.SetValue(3, data.AppendPoint(1000.0 * i), i * 10.0);
    ASSERT_EQ(data.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(data.X(i), 1000.0 * (i + 3)) << i;
        EXPECT_DOUBLE_EQ(data.Value(3, i), (i + 3) * 10.0) << i;
    }
    EXPECT_TRUE(std::isnan(data.X(5)));
    EXPECT_TRUE(std::isnan(data.X(-1)));
}

// A live chart appends a point each pass for hours: once a channel holds its
// first value, no append moves the points already held, growing or wrapped.
TEST(StripChartData, AppendsAllocateNothingOnceAChannelIsWritten) {
    StripChartData data(1000);
    // The first value of channel 0 is written before the count is taken, so only the appends that
    // follow are measured.
    data.SetValue(0, data.AppendPoint(0.0), 0.0);
    const long before = AllocationCount();
    for (int i = 1; i < 2500; ++i)
        data.SetValue(0, data.AppendPoint(10.0 * i), i * 0.5);
    EXPECT_EQ(AllocationCount(), before);
    // The wrapped ring still hands out its newest points, oldest first.
    ASSERT_EQ(data.Count(), 1000);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_DOUBLE_EQ(data.X(i), 10.0 * (1500 + i)) << i;
        ASSERT_DOUBLE_EQ(data.Value(0, i), (1500 + i) * 0.5) << i;
    }
}

// Once the ring is full, the new point reuses the oldest slot and comes back as index 2; its
// channel value must read NaN rather than the value left in that slot.
TEST(StripChartData, NewPointIsEmptyInEveryChannelAfterWrap) {
    StripChartData data(3);
    for (int i = 0; i < 3; ++i)
        data.SetValue(0, data.AppendPoint(i), 1.0);
    const int index = data.AppendPoint(3); // overwrites the oldest slot
    EXPECT_TRUE(std::isnan(data.Value(0, index)));
    EXPECT_DOUBLE_EQ(data.Value(0, index - 1), 1.0);
}

// Channel 7 was never written, so it reads empty; channels 12 and -1 and an index past the newest
// point are refused, and a refused write gives channel 0 no values.
TEST(StripChartData, ChannelsWithoutValuesReadEmpty) {
    StripChartData data;
    const int index = data.AppendPoint(1.0);
    EXPECT_FALSE(data.HasValues(7));
    EXPECT_TRUE(std::isnan(data.Value(7, index)));
    EXPECT_FALSE(data.SetValue(12, index, 1.0));
    EXPECT_FALSE(data.SetValue(-1, index, 1.0));
    EXPECT_FALSE(data.SetValue(0, index + 1, 1.0));
    EXPECT_FALSE(data.HasValues(0));
}

// Shrinking to 4 keeps the newest points 10 to 13; growing to 8 keeps those four, so the next
// append makes a count of 5 with -10 still at index 0.
TEST(StripChartData, ShrinkingKeepsNewestAndGrowingKeepsAll) {
    StripChartData data(10);
    for (int i = 0; i < 14; ++i) // wrapped: holds 4..13
        data.SetValue(1, data.AppendPoint(i), -i);
    data.SetCapacity(4);
    ASSERT_EQ(data.Count(), 4);
    EXPECT_DOUBLE_EQ(data.X(0), 10.0);
    EXPECT_DOUBLE_EQ(data.Value(1, 3), -13.0);
    data.SetCapacity(8);
    data.SetValue(1, data.AppendPoint(14), -14);
    ASSERT_EQ(data.Count(), 5);
    EXPECT_DOUBLE_EQ(data.X(4), 14.0);
    EXPECT_DOUBLE_EQ(data.Value(1, 0), -10.0);
}

// A time earlier than the newest, or NaN, is stored as the newest time, so the times stay sorted
// for searching; LowerBound(5000) is the first index whose time is at least 5000.
TEST(StripChartData, TimesNeverGoBackwards) {
    StripChartData data;
    data.AppendPoint(5000);
    data.AppendPoint(4000); // the clock was set back
    data.AppendPoint(std::nan(""));
    EXPECT_DOUBLE_EQ(data.X(1), 5000);
    EXPECT_DOUBLE_EQ(data.X(2), 5000);
    EXPECT_EQ(data.LowerBound(5000), 0);
}

// After the wrap the ring holds 20, 30, 40, 50 at indexes 0 to 3. 34 is nearer 30 (index 1) and 36
// nearer 40 (index 2); times past either end give the end index. LowerBound(51) is 4, the count,
// when every time is smaller; an empty ring gives -1.
TEST(StripChartData, SearchFindsNearestPointAcrossTheWrap) {
    StripChartData data(4);
    for (double x : {0.0, 10.0, 20.0, 30.0, 40.0, 50.0}) // holds 20..50
        data.AppendPoint(x);
    EXPECT_EQ(data.NearestIndex(-100), 0);
    EXPECT_EQ(data.NearestIndex(34), 1);
    EXPECT_EQ(data.NearestIndex(36), 2);
    EXPECT_EQ(data.NearestIndex(999), 3);
    EXPECT_EQ(data.LowerBound(31), 2);
    EXPECT_EQ(data.LowerBound(51), 4);
    EXPECT_EQ(StripChartData().NearestIndex(0), -1);
}

// Decimation: every pixel column must keep its lowest and highest value, its
// first and last point, at most four points, and the points' order.
struct DecimationCase {
    const char* name;
    int points;
    int columns;
    int capacity;
    // Gaps fall on points whose index leaves 3 after division by 7.
    bool gaps; // every seventh point without a value
};
void PrintTo(const DecimationCase& c, std::ostream* os) {
    *os << c.name;
}

class Decimation : public ::testing::TestWithParam<DecimationCase> {
protected:
    // The fixed seed gives the same walk each run, moving by up to 1 per point, with a jump of 50
    // on every 97th point so that spikes must survive decimation.
    void SetUp() override {
        const DecimationCase& c = GetParam();
        m_data = StripChartData(c.capacity);
        QRandomGenerator random(42);
        double walk = 0;
        for (int i = 0; i < c.points; ++i) {
            const int index = m_data.AppendPoint(i * 10.0);
            walk += random.bounded(2.0) - 1.0;
            if (!(c.gaps && i % 7 == 3))
                m_data.SetValue(2, index, walk + (i % 97 == 0 ? 50.0 : 0.0)); // spikes
        }
    }
    StripChartData m_data;
};

TEST_P(Decimation, KeepsExtremesOfEveryColumn) {
    const DecimationCase& c = GetParam();
    const double xOrigin = m_data.X(0);
    // The +1.0 keeps the last point inside the last column: its column is columns * span / (span +
    // 1), which is below columns.
    const double xScale = c.columns / (m_data.X(m_data.Count() - 1) - xOrigin + 1.0);
    // The output x values are in column units, so floor of x gives the column of an output point,
    // while the expected column comes from the point's time.
    const QVector<QPointF> out = DecimateMinMax(m_data, 2, 0, m_data.Count() - 1, xOrigin, xScale);

    struct Column {
        double low = INFINITY, high = -INFINITY, first = NAN, last = NAN;
        int count = 0;
    };
    std::map<int, Column> expected, got;
    for (int i = 0; i < m_data.Count(); ++i) {
        const double v = m_data.Value(2, i);
        if (std::isnan(v))
            continue;
        Column& col = expected[int(std::floor((m_data.X(i) - xOrigin) * xScale))];
        if (col.count++ == 0)
            col.first = v;
        col.last = v;
        col.low = std::min(col.low, v);
        col.high = std::max(col.high, v);
    }
    // Output x must never decrease, keeping the points' order.
    double previousX = -INFINITY;
    for (const QPointF& pt : out) {
        EXPECT_GE(pt.x(), previousX);
        previousX = pt.x();
        Column& col = got[int(std::floor(pt.x()))];
        if (col.count++ == 0)
            col.first = pt.y();
        col.last = pt.y();
        col.low = std::min(col.low, pt.y());
        col.high = std::max(col.high, pt.y());
    }
    // Equal column counts mean no column without values gains output and none with values is
    // dropped.
    ASSERT_EQ(got.size(), expected.size());
    for (const auto& [column, want] : expected) {
        const Column& have = got[column];
        EXPECT_EQ(have.low, want.low) << "column " << column;
        EXPECT_EQ(have.high, want.high) << "column " << column;
        EXPECT_EQ(have.first, want.first) << "column " << column;
        EXPECT_EQ(have.last, want.last) << "column " << column;
        EXPECT_LE(have.count, 4) << "column " << column;
    }
}

// Dense puts about 71 points in each of 700 columns, Sparse fewer than one point per column, and
// Wrapped keeps the newest 15000 of 20000 points.
INSTANTIATE_TEST_SUITE_P(Cases, Decimation,
                         ::testing::Values(DecimationCase{"Dense", 50000, 700, 50000, false},
                                           DecimationCase{"DenseWithGaps", 50000, 1500, 50000,
                                                          true},
                                           DecimationCase{"Sparse", 300, 1600, 1000, false},
                                           DecimationCase{"Wrapped", 20000, 400, 15000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// No data, a channel without values, a first index after the last, and a NaN scale each give no
// points; bounds past the data are clamped to it, leaving the one point.
TEST(DecimationEdges, EmptyOrInvalidInputGivesNoPoints) {
    StripChartData data;
    EXPECT_TRUE(DecimateMinMax(data, 0, 0, 10, 0, 1).isEmpty());
    data.SetValue(0, data.AppendPoint(0), 1);
    EXPECT_TRUE(DecimateMinMax(data, 1, 0, 0, 0, 1).isEmpty());   // channel without values
    EXPECT_TRUE(DecimateMinMax(data, 0, 5, 2, 0, 1).isEmpty());   // reversed bounds
    EXPECT_TRUE(DecimateMinMax(data, 0, 0, 0, 0, NAN).isEmpty()); // unusable scale
    EXPECT_EQ(DecimateMinMax(data, 0, -3, 99, 0, 1).size(), 1);   // bounds clamped
}
} // namespace
