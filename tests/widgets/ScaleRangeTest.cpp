/*
 * Checks ScaleRange, which maps values onto a 0..1 share of a scale, and the major ticks and
 * labels built from it. Fraction clamps and survives empty, inverted and non-finite input; ValueAt
 * inverts it and UnclampedFraction does not clamp. MakeScaleTicks must put ticks on both ends of
 * the range at an even step within the allowed count, and TickLabel follows the default QLocale.
 */
#include "ScaleRange.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct FractionCase {
    const char* name;
    double minimum, maximum, value, fraction;
};
void PrintTo(const FractionCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaleFraction : public ::testing::TestWithParam<FractionCase> {};

// Every case must give a finite share: NaN or infinite values give 0, an empty range gives 0 at or
// below its value and 1 above it, a NaN minimum is read as 0, and the inverted range 100..0 reads
// low to high, so 25 gives 0.25.
TEST_P(ScaleFraction, MapsValueOntoScale) {
    const FractionCase& c = GetParam();
    const ScaleRange range(c.minimum, c.maximum);
    const double f = range.Fraction(c.value);
    EXPECT_TRUE(std::isfinite(f));
    EXPECT_NEAR(f, c.fraction, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScaleFraction,
    ::testing::Values(
        FractionCase{"Middle", 0, 100, 50, 0.5}, FractionCase{"SymmetricZero", -50, 50, 0, 0.5},
        FractionCase{"AboveClamps", 0, 100, 150, 1.0}, FractionCase{"BelowClamps", 0, 100, -5, 0.0},
        FractionCase{"InvertedReadsLowToHigh", 100, 0, 25, 0.25},
        FractionCase{"EmptyAtValue", 5, 5, 5, 0.0}, FractionCase{"EmptyAboveIsFull", 5, 5, 6, 1.0},
        FractionCase{"EmptyBelowIsEmpty", 5, 5, 4, 0.0}, FractionCase{"NaNValue", 0, 100, NaN, 0.0},
        FractionCase{"InfiniteValue", 0, 100, Inf, 0.0},
        FractionCase{"NaNMinimumTakenAsZero", NaN, 100, 50, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleRange, ValueAtInvertsFraction) {
    const ScaleRange range(-20, 180);
    for (double v : {-20.0, 0.0, 37.5, 180.0})
        EXPECT_NEAR(range.ValueAt(range.Fraction(v)), v, 1e-9);
    // UnclampedFraction does not stop at 1: (380 + 20) / 200 = 2.
    EXPECT_DOUBLE_EQ(range.UnclampedFraction(380), 2.0);
}

struct TickCase {
    const char* name;
    double minimum, maximum;
    int maxMajor;
    double step; // expected distance between major ticks (0: one tick)
    int decimals;
};
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class ScaleTickChoice : public ::testing::TestWithParam<TickCase> {};

// The first and last major ticks must equal Low and High, the ordered ends even of an inverted
// range, with no more than maxMajor intervals between them.
TEST_P(ScaleTickChoice, EndsAreTicksAndStepIsEven) {
    const TickCase& c = GetParam();
    const ScaleRange range(c.minimum, c.maximum);
    const ScaleTicks ticks = MakeScaleTicks(range, c.maxMajor);
    ASSERT_FALSE(ticks.major.isEmpty());
    EXPECT_DOUBLE_EQ(ticks.major.front(), range.Low());
    EXPECT_DOUBLE_EQ(ticks.major.back(), range.High());
    EXPECT_EQ(ticks.decimals, c.decimals);
    if (c.step == 0) {
        EXPECT_EQ(ticks.major.size(), 1);
        return;
    }
    EXPECT_LE(ticks.major.size() - 1, c.maxMajor);
    for (int i = 1; i < ticks.major.size(); ++i)
        EXPECT_NEAR(ticks.major[i] - ticks.major[i - 1], c.step, 1e-9) << "tick " << i;
}

// 0..250 takes step 25 for 10 intervals and 0..240 step 30 for 8; 0..37.5 has no round step within
// 10 intervals, so it is cut into ten steps of 3.75, labelled with 2 decimals. An empty range has
// a single tick.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleTickChoice,
                         ::testing::Values(TickCase{"Percent", 0, 100, 10, 10, 0},
                                           TickCase{"RoundedMaximum250", 0, 250, 10, 25, 0},
                                           TickCase{"RoundedMaximum240", 0, 240, 10, 30, 0},
                                           TickCase{"SymmetricPercent", -120, 120, 10, 30, 0},
                                           TickCase{"SmallMeter", 0, 100, 5, 20, 0},
                                           TickCase{"Fraction", -0.5, 0.5, 10, 0.1, 1},
                                           TickCase{"NoRoundStepFits", 0, 37.5, 10, 3.75, 2},
                                           TickCase{"Inverted", 100, 0, 10, 10, 0},
                                           TickCase{"Empty", 7, 7, 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScaleTickLabel, FollowsLocaleAndDropsMinusOfZero) {
    // A default-constructed QLocale is the current default, which is set again at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(TickLabel(2.5, 1), QStringLiteral("2,5"));
    // -0.0001 rounded to two decimals is labelled without a minus sign.
    EXPECT_EQ(TickLabel(-0.0001, 2), QStringLiteral("0,00"));
    EXPECT_EQ(TickLabel(-1.25, 2), QStringLiteral("-1,25"));
    QLocale::setDefault(saved);
}
} // namespace
