// The trend chart's window-free rules: the y-axis envelopes and automatic
// adjustment, the time base table, percentages turned back into values, the
// measure mode's reductions and period text, and the level check.

#include "TrendMeasure.h"
#include "TrendTimeBase.h"
#include "TrendYAxis.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// ---------------------------------------------------------------- y axis

// A y axis as the chart starts it: reset, then values plotted on one set.
class TrendYAxisTest : public ::testing::Test {
protected:
    // Applies the range with the reset flag set and stores it in axis, which each plot below
    // compares against and moves; every test here calls it before its first plot.
    TrendYRange reset() {
        axis = y.ApplyYAxisRange(true, options);
        return axis;
    }
    // Plots x on set; true when the axis moved.
    bool plot(int set, double x) { return y.PlotOnSet(set, x, options, axis); }

    // Keeps the per-set envelopes between calls, so EnvelopeMaximum reports what earlier plots and
    // resets left.
    TrendYAxis y;
    // Default options; each test changes fields before reset, so the reset range reflects them.
    TrendYAxisOptions options;
    // PlotOnSet updates this in place; tests read it after each plot to see where the axis went.
    TrendYRange axis;
};

TEST_F(TrendYAxisTest, PercentagePastTheTopGrowsTheAxisByOneMinorTickAndResetReturnsIt) {
    EXPECT_EQ(reset(), (TrendYRange{0, 120}));
    // Inside the range: the axis stays (no redraw for a steady signal).
    EXPECT_FALSE(plot(PercentageSet, 60));
    // 115 is still inside 0..120, so nothing moves; only a value beyond the top makes the axis
    // grow.
    EXPECT_FALSE(plot(PercentageSet, 115));
    EXPECT_EQ(axis, (TrendYRange{0, 120}));
    // 130 %: one minor tick of 0..120 with 7 major and 4 minor ticks is 4.
    EXPECT_TRUE(plot(PercentageSet, 130));
    // The new top is the value plus one margin taken from the old range: 130 + 120 / 6 / 5 = 134,
    // not a round tick.
    EXPECT_EQ(axis.Maximum, 134);
    EXPECT_EQ(axis.Minimum, 0);
    // "C&lear" resets to the percentage range.
    EXPECT_EQ(reset(), (TrendYRange{0, 120}));
    // Reset also shrinks the percentage set's envelope back to 120, so the 130 peak is forgotten.
    EXPECT_EQ(y.EnvelopeMaximum(PercentageSet), 120);
}

TEST_F(TrendYAxisTest, MarginFollowsTheTickCounts) {
    options.MajorTicks = 5;
    options.MinorTicks = 2;
    reset();
    // The margin is the range divided by (major ticks - 1) and then by (minor ticks + 1).
    EXPECT_DOUBLE_EQ(y.Margin(PercentageSet, options), 10.0); // 120 / 4 / 3
    // 125 + 10 = 135: the margin follows the tick counts, not the default 4.
    EXPECT_TRUE(plot(PercentageSet, 125));
    EXPECT_DOUBLE_EQ(axis.Maximum, 135);
}

TEST_F(TrendYAxisTest, SymmetricRangeWithoutMinimumAdjustKeepsMinus120) {
    options.SymmetricPercent = true;
    // With SymmetricPercent the reset range mirrors the top.
    EXPECT_EQ(reset(), (TrendYRange{-120, 120}));
    // Without MinAdjust the bottom never follows a low value, so -150 leaves the axis alone and
    // the call returns false.
    EXPECT_FALSE(plot(PercentageSet, -150));
    EXPECT_EQ(axis, (TrendYRange{-120, 120}));
}

TEST_F(TrendYAxisTest, MinimumAdjustFollowsValuesBelowTheAxis) {
    options.MinAdjust = true;
    reset();
    EXPECT_TRUE(plot(PercentageSet, -10)); // -10 less one minor tick of 0..120
    // -10 - 4 = -14; the top stays at 120 because only the bottom was passed.
    EXPECT_DOUBLE_EQ(axis.Minimum, -14);
    EXPECT_EQ(axis.Maximum, 120);
}

TEST_F(TrendYAxisTest, AdjustmentNeedsAutomaticScaling) {
    options.AutoScale = false;
    reset();
    // With AutoScale off, even 300, far past 120, leaves the axis alone and reports no move.
    EXPECT_FALSE(plot(PercentageSet, 300));
    EXPECT_EQ(axis, (TrendYRange{0, 120}));
}

TEST_F(TrendYAxisTest, TheHiddenSetWidensItsEnvelopeButNeverMovesTheAxis) {
    reset();
    // With RealValues off the axis shows percentages, so the actual-value set only records its
    // envelope and the call returns false.
    EXPECT_FALSE(plot(ActualValueSet, 500));
    EXPECT_EQ(axis, (TrendYRange{0, 120}));
    EXPECT_EQ(y.EnvelopeMaximum(ActualValueSet), 500); // the first margin is 0
}

TEST_F(TrendYAxisTest, ActualValuesScaleToTheirOwnEnvelope) {
    options.RealValues = true;
    options.MinAdjust = true;
    EXPECT_EQ(reset(), (TrendYRange{0, 120}));
    // The first actual value sets the top exactly: the margin comes from the set's envelope before
    // the value joins it, and that margin was 0, as in the hidden-set test.
    EXPECT_TRUE(plot(ActualValueSet, 400));
    EXPECT_EQ(axis, (TrendYRange{0, 400}));
    // One minor tick of 0..400 is 400 / 6 / 5.
    EXPECT_TRUE(plot(ActualValueSet, -30));
    // -30 less 400 / 30 (about 13.33) is about -43.33; the tolerance absorbs the rounding of the
    // division.
    EXPECT_NEAR(axis.Minimum, -30 - 400.0 / 30, 1e-9);
    // The title depends only on RealValues in the options passed in.
    EXPECT_EQ(TrendYAxis::Title(options), "Actual Values");
    options.RealValues = false;
    EXPECT_EQ(TrendYAxis::Title(options), "%");
}

// ---------------------------------------------------------------- time base

struct TimeBaseCase {
    // Index into the time base table; -1 and 20 lie outside it.
    int item;
    // Scroll bar position as a percentage of the item's full span.
    int position;
    // Expected span in days, checked to within 1e-12.
    double days;
    const char* label;
    // The item's smallest span, the span at position 1, in the item's own unit: item 12 spans 50
    // min, so 0.50.
    const char* minimum;
};

// gtest prints this in failure messages instead of raw bytes, naming the item and position.
void PrintTo(const TimeBaseCase& c, std::ostream* os) {
    *os << "item " << c.item << " at " << c.position;
}

class TimeBaseTest : public ::testing::TestWithParam<TimeBaseCase> {};

TEST_P(TimeBaseTest, SpanAndLabels) {
    const TimeBaseCase& c = GetParam();
    EXPECT_NEAR(TimeBaseSpanDays(c.item, c.position), c.days, 1e-12);
    EXPECT_EQ(TimeBaseLabel(c.item, c.position), QString::fromLatin1(c.label));
    EXPECT_EQ(MinimumTimeLabel(c.item), QString::fromLatin1(c.minimum));
}

// The span is the item's full span times position / 100. Item 12 spans 50 min (0.034722 days), so
// position 33 gives 16.50 min. Items -1 and 20 still return a span but give empty texts.
INSTANTIATE_TEST_SUITE_P(Table, TimeBaseTest,
                         ::testing::Values(TimeBaseCase{0, 100, 0.00011574, "10.00 s", "0.10"},
                                           TimeBaseCase{2, 50, 0.00017361, "15.00 s", "0.30"},
                                           TimeBaseCase{3, 1, 0.0000069444, "0.01 min", "0.01"},
                                           TimeBaseCase{12, 33, 0.034722 * 0.33, "16.50 min",
                                                        "0.50"},
                                           TimeBaseCase{13, 100, 0.0416664, "1.00 hr", "0.01"},
                                           TimeBaseCase{19, 50, 0.4999968, "12.00 hr", "0.24"},
                                           TimeBaseCase{-1, 50, 0.000034722, "", ""},
                                           TimeBaseCase{20, 50, 0.000034722, "", ""}));

TEST(TimeBaseListTest, TwentyItemsFromTenSecondsToADay) {
    const QStringList& items = TimeBaseItems();
    // ASSERT ends the test before the indexed reads below if the list has the wrong size.
    ASSERT_EQ(items.size(), TimeBaseCount);
    EXPECT_EQ(items.first(), "10 s");
    EXPECT_EQ(items[1], "20 s");
    EXPECT_EQ(items[14], "2 hrs");
    EXPECT_EQ(items.last(), "24 hrs");
}

// ---------------------------------------------------------------- read-outs

struct InverseCase {
    const char* name;
    double percent;
    // Fixed4 holds four implied decimals, so 500000 is 50 and 2000000 is 200.
    Fixed4 maximum, minimum;
    double value;
};

void PrintTo(const InverseCase& c, std::ostream* os) {
    *os << c.name;
}

class PercentToValueTest : public ::testing::TestWithParam<InverseCase> {};

TEST_P(PercentToValueTest, Value) {
    const InverseCase& c = GetParam();
    EXPECT_DOUBLE_EQ(PercentToValue(c.percent, c.maximum, c.minimum), c.value);
}

// A symmetric range (minimum = -maximum) takes the percentage of the maximum: 50 % of 50 is 25.
// Otherwise it takes the percentage of maximum - minimum without adding the minimum: 60 % of 120 -
// 20 is 60, not 80. An empty range gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PercentToValueTest,
    ::testing::Values(InverseCase{"SymmetricOfMaximum", 50, 500000, -500000, 25},
                      InverseCase{"OfTheRange", 12.5, 2000000, 0, 25},
                      InverseCase{"RangeNotOffsetByMinimum", 60, 1200000, 200000, 60},
                      InverseCase{"EmptyRange", 40, 70000, 70000, 0},
                      InverseCase{"ZeroSymmetric", 40, 0, 0, 0}));

struct MeasureCase {
    const char* name;
    TrendMeasureKind kind;
    double expected;
};

void PrintTo(const MeasureCase& c, std::ostream* os) {
    *os << c.name;
}

class MeasureValuesTest : public ::testing::TestWithParam<MeasureCase> {};

TEST_P(MeasureValuesTest, OverAKnownSignalWithAGap) {
    const MeasureCase& c = GetParam();
    // The NaN marks a gap and is skipped. The mean is (3 - 1.5 + 7 + 0.5) / 4 = 2.25, not a
    // division by 5, and peak to peak is 7 - (-1.5) = 8.5.
    const std::vector<double> values = {3, -1.5, std::nan(""), 7, 0.5};
    EXPECT_DOUBLE_EQ(MeasureValues(values, c.kind), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MeasureValuesTest,
                         ::testing::Values(MeasureCase{"Mean", TrendMeasureKind::Mean, 2.25},
                                           MeasureCase{"Minimum", TrendMeasureKind::Minimum, -1.5},
                                           MeasureCase{"Maximum", TrendMeasureKind::Maximum, 7},
                                           MeasureCase{"PeakToPeak", TrendMeasureKind::PeakToPeak,
                                                       8.5},
                                           MeasureCase{"NoneChosen", TrendMeasureKind::None, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeasureValuesEdgeTest, ConstantSignalHasNoRangeAndNoValuesGiveZero) {
    // Equal values have a range of 0.
    EXPECT_EQ(MeasureValues({4.2, 4.2, 4.2}, TrendMeasureKind::PeakToPeak), 0);
    // A signal made only of gaps, and an empty one, both give 0 rather than NaN.
    EXPECT_EQ(MeasureValues({std::nan(""), std::nan("")}, TrendMeasureKind::Mean), 0);
    EXPECT_EQ(MeasureValues({}, TrendMeasureKind::Maximum), 0);
}

TEST(MeasuredPeriodTest, HoursMinutesSecondsMilliseconds) {
    // Equal cursors give all zeros.
    EXPECT_EQ(MeasuredPeriodText(1000, 1000), "00:00:00:000");
    // 3723045 ms is 1 h, 2 min, 3 s and 45 ms; milliseconds take three digits.
    EXPECT_EQ(MeasuredPeriodText(0, 3723045), "01:02:03:045");
    // The order of the cursors does not matter.
    EXPECT_EQ(MeasuredPeriodText(3723045, 0), "01:02:03:045");
    // Hours do not wrap at a day: 26 h shows as 26.
    EXPECT_EQ(MeasuredPeriodText(0, 26 * 3600000.0), "26:00:00:000");
}

TEST(CheckedLevelTest, CrossingLevelsAreRefusedAndOthersHeldToTheLimits) {
    // Minimum 0, maximum 100.00.
    EXPECT_EQ(CheckedLevel(1000001, true, 0, 1000000), std::nullopt);
    EXPECT_EQ(CheckedLevel(1000000, true, 0, 1000000), std::optional<Fixed4>(1000000));
    // With false the level is refused only below the third argument.
    EXPECT_EQ(CheckedLevel(-1, false, 0, 1000000), std::nullopt);
    // Levels past the limit in either direction are not refused but clamped to plus or minus
    // LevelLimit.
    EXPECT_EQ(CheckedLevel(-30000000, true, 0, 1000000), std::optional<Fixed4>(-LevelLimit));
    EXPECT_EQ(CheckedLevel(30000000, false, 0, 1000000), std::optional<Fixed4>(LevelLimit));
}

} // namespace
