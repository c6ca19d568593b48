// How a meter's value is prepared and drawn: the range's ends, the value's
// text, the ranges under a 100 % scale, the linear gauge's sections and the
// LED bar's per cent.

#include "MeterValue.h"
#include "MonitorTestSupport.h"
#include "RowTable.h"
#include "SignalScaling.h"
#include "ValueAccess.h"

#include <QColor>
#include <ostream>

namespace {

// A signal value in four-decimal fixed point (2453000 is 245.3) and the range end it must give.
struct EndCase {
    const char* name;
    Fixed4 signalValue;
    double expected;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class MeterMaximumTest : public ::testing::TestWithParam<EndCase> {};

// The expected values follow this trace: round to a whole number with halves going to even, then
// round up to the next multiple of ten, with zero giving 10. 245.3 gives 245 then 250; 240.5 gives
// 240 and stays there; 241.5 gives 242 then 250; -245.3 gives -245 then -240.
TEST_P(MeterMaximumTest, RoundsUpToTheNextMultipleOfTen) {
    EXPECT_DOUBLE_EQ(MeterMaximumFor(GetParam().signalValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MeterMaximumTest,
    ::testing::Values(EndCase{"Fraction245_3", 2453000, 250.0}, EndCase{"Exact240", 2400000, 240.0},
                      EndCase{"JustAbove240", 2400001, 240.0},
                      EndCase{"RoundsUpAt240_5ToEven", 2405000, 240.0},
                      EndCase{"RoundsUpAt241_5", 2415000, 250.0},
                      EndCase{"NearZero0_05", 500, 10.0}, EndCase{"Zero", 0, 10.0},
                      EndCase{"TenthRoundsToZeroGivesTen", 1000, 10.0}, EndCase{"One", 10000, 10.0},
                      EndCase{"NegativeKeepsTens", -2453000, -240.0}),
    [](const auto& info) { return std::string(info.param.name); });

class MeterMinimumTest : public ::testing::TestWithParam<EndCase> {};

// Negatives smaller in size than 0.1 are drawn from zero, so -0.05 gives 0 while -0.1 is kept.
// Zero and positive values pass through unchanged, with 123400 giving 12.34.
TEST_P(MeterMinimumTest, DropsTinyNegatives) {
    EXPECT_DOUBLE_EQ(MeterMinimumFor(GetParam().signalValue), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, MeterMinimumTest,
    ::testing::Values(EndCase{"Minus0_05", -500, 0.0}, EndCase{"MinusOneTenThousandth", -1, 0.0},
                      EndCase{"Minus0_1Stays", -1000, -0.1}, EndCase{"Minus40", -400000, -40.0},
                      EndCase{"Zero", 0, 0.0}, EndCase{"Positive", 123400, 12.34}),
    [](const auto& info) { return std::string(info.param.name); });

class PrepareMeterValueTest : public MonitorDeviceTest {};

// Slot 2's maximum of 245.3 rounds to 245 and then up to 250. The text must match FormatFixed4
// using the reading's own decimals.
TEST_F(PrepareMeterValueTest, TemperatureTakesItsSlotsMaximumAndItsDecimals) {
    const int row = SignalRow(QStringLiteral("Stator 1 Temperature"));
    SelectScalingSlot(SignalScaling, 2);
    SetScalingValue(SignalScaling, Max_Temp, 2, 2453000); // 245.3
    SetSignalValue(TRowTable(SignalTable), row, 1234567); // 123.4567

    const MeterReading reading = PrepareMeterValue(row, false);
    EXPECT_DOUBLE_EQ(reading.Minimum, 0.0); // -0.0001 is drawn from 0
    EXPECT_DOUBLE_EQ(reading.Maximum, 250.0);
    EXPECT_EQ(reading.Value, SignalValue(TRowTable(SignalTable), row, false));
    EXPECT_EQ(reading.ValueText, FormatFixed4(0, reading.Decimals, nfLocale, reading.Value));
    EXPECT_FALSE(reading.ValueText.isEmpty());
}

// With 0 decimals, 1234.6 rounds to 1235, and the group separator set here is the '.' in "1.235".
TEST_F(PrepareMeterValueTest, ValueTextFollowsTheUsersNumberFormat) {
    const int row = SignalRow(QStringLiteral("Stator 1 Temperature"));
    SelectScalingSlot(SignalScaling, 1);
    SetScalingValue(SignalScaling, Max_Temp, 1, 20000000);
    SetSignalValue(TRowTable(SignalTable), row, 12346000); // 1234.6
    ASSERT_EQ(SignalDecimals(TRowTable(SignalTable), row), 0);

    ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char('.'));
    const MeterReading reading = PrepareMeterValue(row, false);
    EXPECT_EQ(reading.Decimals, 0);
    EXPECT_EQ(reading.ValueText, QStringLiteral("1.235"));
}

// Row 0 counts as missing, just like -1 and a row far past the table. Each gives the range 0 to 10
// and a zero value shown as "0".
TEST_F(PrepareMeterValueTest, ARowThatDoesNotExistGivesNeutralResults) {
    for (const int row : {-1, 0, 9999}) {
        SCOPED_TRACE(row);
        const MeterReading reading = PrepareMeterValue(row, false);
        EXPECT_DOUBLE_EQ(reading.Minimum, 0.0);
        EXPECT_DOUBLE_EQ(reading.Maximum, 10.0);
        EXPECT_EQ(reading.Value, 0);
        EXPECT_EQ(reading.ValueText, QStringLiteral("0"));
    }
}

// ---------------------------------------------------------------- ranges

struct RangeCase {
    const char* name;
    double minimum, maximum;
    bool scaleActive;
    double scale;
    double expectedMinimum, expectedMaximum, expectedSpan;
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class MeterRangesTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(MeterRangesTest, GivesGaugeRangeAndSlidingSpan) {
    const RangeCase& c = GetParam();
    const MeterRanges r = MeterRangesFor(c.minimum, c.maximum, c.scaleActive, c.scale);
    EXPECT_DOUBLE_EQ(r.Minimum, c.expectedMinimum);
    EXPECT_DOUBLE_EQ(r.Maximum, c.expectedMaximum);
    EXPECT_DOUBLE_EQ(r.SlidingSpan, c.expectedSpan);
}

// Without a scale, the limits pass through and the sliding span is twice the maximum, so 250 gives
// 500. With a scale, the maximum becomes the scale and a negative minimum becomes its mirror (-40
// with scale 80 gives -80). A positive minimum stays as it is, and the span is twice the scale.
INSTANTIATE_TEST_SUITE_P(
    Ranges, MeterRangesTest,
    ::testing::Values(RangeCase{"Unscaled", 0, 250, false, 50, 0, 250, 500},
                      RangeCase{"ScaleIsTheMaximum", 0, 250, true, 50, 0, 50, 100},
                      RangeCase{"NegativeMinimumMirrorsTheScale", -40, 250, true, 80, -80, 80, 160},
                      RangeCase{"PositiveMinimumStays", 20, 250, true, 80, 20, 80, 160},
                      RangeCase{"ZeroScaleGivesAnEmptyRange", 0, 250, true, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Section ends lie at 80 % and 90 % of the range and at its top, which for 0..250 gives 200, 225
// and 250.
TEST(LinearGaugeSections, FromZeroGreenYellowRedAtEightyAndNinetyPercent) {
    const QVector<MeterSection> s = LinearGaugeSectionsFor(0, 250);
    ASSERT_EQ(s.size(), 3);
    EXPECT_DOUBLE_EQ(s[0].End, 200);
    EXPECT_DOUBLE_EQ(s[1].End, 225);
    EXPECT_DOUBLE_EQ(s[2].End, 250);
    EXPECT_EQ(s[0].Color, QColor(Qt::green));
    EXPECT_EQ(s[1].Color, QColor(Qt::yellow));
    EXPECT_EQ(s[2].Color, QColor(Qt::red));
}

// For 100..200 the percentages apply to the 100-wide range: 100 + 80 = 180 and 100 + 90 = 190.
TEST(LinearGaugeSections, FromAPositiveMinimumThePercentsAreOfTheRangeShown) {
    const QVector<MeterSection> s = LinearGaugeSectionsFor(100, 200);
    ASSERT_EQ(s.size(), 3);
    EXPECT_DOUBLE_EQ(s[0].End, 180);
    EXPECT_DOUBLE_EQ(s[1].End, 190);
    EXPECT_DOUBLE_EQ(s[2].End, 200);
}

// Below zero the bands mirror on the minimum's size: red down to -90 and yellow to -80 (90 % and
// 80 % of 100). Green then runs to 160, yellow to 180 and red to 200, taken from the 200 side.
TEST(LinearGaugeSections, ANegativeMinimumGivesFiveSectionsRedAtBothEnds) {
    const QVector<MeterSection> s = LinearGaugeSectionsFor(-100, 200);
    ASSERT_EQ(s.size(), 5);
    const double ends[] = {-90, -80, 160, 180, 200};
    const QColor colours[] = {Qt::red, Qt::yellow, Qt::green, Qt::yellow, Qt::red};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(s[i].End, ends[i]) << i;
        EXPECT_EQ(s[i].Color, colours[i]) << i;
    }
}

// The value as a percentage of the maximum, so 75 of 50 gives 150. A zero or negative maximum
// gives 0 instead of a division.
TEST(LedBarPercent, IsThePerCentOfTheMaximumAndIsNotClamped) {
    EXPECT_DOUBLE_EQ(LedBarPercent(25, 50), 50);
    EXPECT_DOUBLE_EQ(LedBarPercent(75, 50), 150);
    EXPECT_DOUBLE_EQ(LedBarPercent(-10, 50), -20);
    EXPECT_DOUBLE_EQ(LedBarPercent(10, 0), 0);
    EXPECT_DOUBLE_EQ(LedBarPercent(10, -50), 0);
}

// A negative count of decimals gives the same pattern as zero.
TEST(GaugeValueFormat, HasOneZeroPerDecimal) {
    EXPECT_EQ(GaugeValueFormat(0), "0");
    EXPECT_EQ(GaugeValueFormat(2), "0.00");
    EXPECT_EQ(GaugeValueFormat(-1), "0");
}

} // namespace
