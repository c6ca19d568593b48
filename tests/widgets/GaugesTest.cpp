/*
 * Checks the meter widgets through their static helpers and a few setters: the angular gauge's
 * angle and maximum needle, the sliding scale's offset and tick step, the seven-segment cell
 * layout and segment bits, LED bar lighting, linear gauge section colours and the LED's size.
 * Tests that depend on the locale set QLocale's default, then put the system locale back before
 * their assertions can return early. A last parameterised test builds every meter kind through a
 * table of factories for each of six range-and-value inputs and checks that a picture is drawn.
 * Meter tests need no fixture state.
 */
#include "AngularGauge.h"
#include "Lamp.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "SevenSegment.h"
#include "SlidingScale.h"

#include <QLocale>
#include <QPixmap>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <ostream>

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The needle sweeps 270 degrees clockwise from 225 at the minimum to -45 at the maximum, so the
// angle is 225 - 270 * fraction: 125 of 0..250 is half, 225 - 135 = 90. Values outside the range
// are pinned to its ends, as 400 and -80 show.
TEST(AngularGauge, NeedleSweepsFromLowerLeftToLowerRight) {
    AngularGauge gauge;
    gauge.SetRange(0, 250);
    EXPECT_DOUBLE_EQ(gauge.AngleOf(0), 225);
    EXPECT_DOUBLE_EQ(gauge.AngleOf(125), 90); // straight up
    EXPECT_DOUBLE_EQ(gauge.AngleOf(250), -45);
    EXPECT_DOUBLE_EQ(gauge.AngleOf(400), -45); // pinned at the end
    gauge.SetRange(-50, 50);
    EXPECT_DOUBLE_EQ(gauge.AngleOf(-80), 225);
}

// A reset moves the maximum needle to the range minimum, -20 here, not to zero.
TEST(AngularGauge, ResetPutsMaxNeedleToScaleStart) {
    AngularGauge gauge;
    gauge.SetRange(-20, 180);
    gauge.SetMaxNeedleValue(150);
    gauge.ResetMaxNeedle();
    EXPECT_DOUBLE_EQ(gauge.MaxNeedleValue(), -20);
}

// The position is the value under the index line and the offset is the distance from it as a share
// of the span.
struct SlideCase {
    const char* name;
    double value, position, span, offset;
};
void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}
class SlidingScaleOffset : public ::testing::TestWithParam<SlideCase> {};

// The offset is (value - position) / span, e.g. (50 - 100) / 200 = -0.25; a span of zero or less
// or a NaN value gives 0.
TEST_P(SlidingScaleOffset, MeasuresFromIndexLine) {
    const SlideCase& c = GetParam();
    EXPECT_DOUBLE_EQ(SlidingScale::OffsetOf(c.value, c.position, c.span), c.offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlidingScaleOffset,
                         ::testing::Values(SlideCase{"AtIndex", 120, 120, 480, 0},
                                           SlideCase{"TopEdge", 100, 0, 200, 0.5},
                                           SlideCase{"BelowIndex", 50, 100, 200, -0.25},
                                           SlideCase{"ZeroSpan", 50, 100, 0, 0},
                                           SlideCase{"NegativeSpan", 50, 100, -10, 0},
                                           SlideCase{"NaNValue", NaN, 100, 200, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A step passes when the span holds 5 to 10 of them, e.g. any step from 48 to 96 for a span of
// 480; the small tolerance lets an exact 5 or 10 through despite rounding. Spans of zero or less
// and an infinite span give step 0.
TEST(SlidingScale, TickStepGivesFiveToTenMarks) {
    for (double span : {1.0, 7.0, 200.0, 480.0, 2000.0, 0.3}) {
        const double step = SlidingScale::TickStep(span);
        EXPECT_GE(span / step, 5.0 - 1e-9) << span;
        EXPECT_LE(span / step, 10.0 + 1e-9) << span;
    }
    EXPECT_EQ(SlidingScale::TickStep(0), 0);
    EXPECT_EQ(SlidingScale::TickStep(-1), 0);
    EXPECT_EQ(SlidingScale::TickStep(Inf), 0);
}

struct CellCase {
    const char* name;
    const char* text;
    int digits;
    const char* glyphs; // one character per cell
    int pointCell;      // cell whose decimal point is lit, -1 for none
};
void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.name;
}
class SevenSegmentCells : public ::testing::TestWithParam<CellCase> {
protected:
    // The C locale makes the point the decimal separator that CellsOf looks for; TearDown sets the
    // system locale again, not the default that was set before.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

// Text is right-aligned into digits cells and a decimal point lights the cell of the character
// before it, taking no cell of its own. "120.5" in 5 cells is " 1205" with the point on cell 3,
// the 0. ".5" puts the point on a blank cell 1. Text with more glyphs than cells shows only
// dashes, and characters that are not digits or a minus become blanks.
TEST_P(SevenSegmentCells, RightAlignsAndAttachesPoint) {
    const CellCase& c = GetParam();
    const QVector<SevenSegment::Cell> cells =
        SevenSegment::CellsOf(QString::fromLatin1(c.text), c.digits);
    ASSERT_EQ(cells.size(), c.digits);
    QString glyphs;
    int point = -1;
    for (int i = 0; i < cells.size(); ++i) {
        glyphs += cells[i].glyph;
        if (cells[i].point)
            point = i;
    }
    EXPECT_EQ(glyphs, QString::fromLatin1(c.glyphs));
    EXPECT_EQ(point, c.pointCell);
}

INSTANTIATE_TEST_SUITE_P(Cases, SevenSegmentCells,
                         ::testing::Values(CellCase{"Decimal", "120.5", 5, " 1205", 3},
                                           CellCase{"Negative", "-3", 4, "  -3", -1},
                                           CellCase{"Empty", "", 3, "   ", -1},
                                           CellCase{"LeadingPoint", ".5", 3, "  5", 1},
                                           CellCase{"Exact", "12345", 5, "12345", -1},
                                           CellCase{"TooLongShowsDashes", "123456", 5, "-----", -1},
                                           CellCase{"TooLongWithPoint", "-1234.5", 5, "-----", -1},
                                           CellCase{"OtherCharactersBlank", "1x2", 3, "1 2", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SevenSegment, LocaleDecimalSeparatorLightsThePoint) {
    // Under the German locale the value is written with a comma, and the comma lights the point of
    // cell 2, the 2 of 12,5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    SevenSegment display;
    display.SetDigitCount(4);
    display.SetValue(12.5, 1);
    QLocale::setDefault(QLocale::system());
    EXPECT_EQ(display.Text(), QStringLiteral("12,5"));
    ASSERT_EQ(display.Cells().size(), 4);
    EXPECT_TRUE(display.Cells()[2].point);
    EXPECT_EQ(display.Cells()[3].glyph, QLatin1Char('5'));
}

// Group separators are dropped from the cells under both locales, so "1.234,5" and "1,234.5" each
// give " 12345" with the point on cell 4 only. The display writes its own value with no group
// separator.
TEST(SevenSegment, GroupSeparatorsTakeNoCell) {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QVector<SevenSegment::Cell> german = SevenSegment::CellsOf(QStringLiteral("1.234,5"), 6);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QVector<SevenSegment::Cell> english = SevenSegment::CellsOf(QStringLiteral("1,234.5"), 6);
    SevenSegment display;
    display.SetDigitCount(6);
    display.SetValue(12345.6, 1);
    QLocale::setDefault(QLocale::system());
    for (const auto& cells : {german, english}) {
        ASSERT_EQ(cells.size(), 6);
        QString glyphs;
        for (const SevenSegment::Cell& c : cells)
            glyphs += c.glyph;
        EXPECT_EQ(glyphs, QStringLiteral(" 12345"));
        EXPECT_TRUE(cells[4].point);
        EXPECT_EQ(std::count_if(cells.begin(), cells.end(), [](const auto& c) { return c.point; }),
                  1);
    }
    EXPECT_EQ(display.Text(), QStringLiteral("12345.6")) << "no group separator in the display";
}

TEST(SevenSegment, SegmentsOfDigits) {
    // Bit 0 is segment a through bit 6 for segment g: 8 lights all seven (0x7F), 1 lights b and c
    // (0x06) and 7 lights a, b and c (0x07).
    EXPECT_EQ(SevenSegment::SegmentsOf(QLatin1Char('8')), 0x7F);
    EXPECT_EQ(SevenSegment::SegmentsOf(QLatin1Char('1')), 0x06); // b, c
    EXPECT_EQ(SevenSegment::SegmentsOf(QLatin1Char('-')), 0x40); // g
    EXPECT_EQ(SevenSegment::SegmentsOf(QLatin1Char('7')), 0x07);
    EXPECT_EQ(SevenSegment::SegmentsOf(QLatin1Char(' ')), 0x00);
}

struct BarCase {
    const char* name;
    double minimum, maximum, position;
    int lit;
    bool overflow;
};
void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.name;
}
class LedBarSegments : public ::testing::TestWithParam<BarCase> {};

TEST_P(LedBarSegments, LightsShareOfRange) {
    const BarCase& c = GetParam();
    LedBar bar;
    bar.SetSegmentCount(20);
    bar.SetRange(c.minimum, c.maximum);
    bar.SetPosition(c.position);
    EXPECT_EQ(bar.LitSegments(), c.lit);
    EXPECT_EQ(bar.IsOverflow(), c.overflow);
    EXPECT_DOUBLE_EQ(bar.Position(), c.position) << "position is kept as given";
}

INSTANTIATE_TEST_SUITE_P(Cases, LedBarSegments,
                         ::testing::Values(BarCase{"Empty", 0, 100, 0, 0, false},
                                           BarCase{"Half", 0, 100, 50, 10, false},
                                           BarCase{"Overflow150", 0, 100, 150, 20, true},
                                           BarCase{"Below", 0, 100, -10, 0, false},
                                           BarCase{"EventHistoryDone", 0, 447, 447, 20, false},
                                           BarCase{"PassProgress", 0, 4, 1, 5, false},
                                           BarCase{"EmptyRange", 0, 0, 0, 0, false},
                                           BarCase{"InvertedRange", 4, 0, 2, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Sections as the monitor panel gives them: three for a range from zero,
// five for a range that reaches below zero.
TEST(LinearGauge, SectionColourFollowsValue) {
    LinearGauge gauge;
    gauge.SetRange(0, 100);
    // Each section is an upper bound and its colour; a value takes the colour of the first section
    // whose bound is at least the value, so 85 falls to the 90 yellow section.
    gauge.SetSections({{80, Qt::green}, {90, Qt::yellow}, {100, Qt::red}});
    EXPECT_EQ(gauge.SectionColorAt(0), QColor(Qt::green));
    EXPECT_EQ(gauge.SectionColorAt(85), QColor(Qt::yellow));
    EXPECT_EQ(gauge.SectionColorAt(100), QColor(Qt::red));
    // Values outside the range and NaN get an invalid colour rather than an end section's colour.
    EXPECT_FALSE(gauge.SectionColorAt(101).isValid());
    EXPECT_FALSE(gauge.SectionColorAt(-1).isValid());
    EXPECT_FALSE(gauge.SectionColorAt(NaN).isValid());

    gauge.SetRange(-100, 100);
    gauge.SetSections(
        {{-90, Qt::red}, {-80, Qt::yellow}, {80, Qt::green}, {90, Qt::yellow}, {100, Qt::red}});
    // From -100 to 100: -95 lies under the -90 bound (red), -85 under -80 (yellow), 0 under 80
    // (green) and 95 under 100 (red).
    EXPECT_EQ(gauge.SectionColorAt(-95), QColor(Qt::red));
    EXPECT_EQ(gauge.SectionColorAt(-85), QColor(Qt::yellow));
    EXPECT_EQ(gauge.SectionColorAt(0), QColor(Qt::green));
    EXPECT_EQ(gauge.SectionColorAt(95), QColor(Qt::red));
}

TEST(Led, KeepsItsDiameterAndState) {
    Led led{QColor(Qt::red)};
    // The diameter sets a square size; a diameter of 0 is replaced by 6.
    led.SetDiameter(24);
    EXPECT_EQ(led.size(), QSize(24, 24));
    led.SetDiameter(0);
    EXPECT_EQ(led.Diameter(), 6);
    led.SetLit(true);
    EXPECT_TRUE(led.IsLit());
}

// Every meter takes any range and value without a fault and still draws
// its face: empty, inverted and non-finite input included.
struct MeterInput {
    const char* name;
    double minimum, maximum, value;
};
void PrintTo(const MeterInput& c, std::ostream* os) {
    *os << c.name;
}

// Builds one kind of meter from an input, using only the setters that kind has.
struct MeterKind {
    const char* name;
    std::function<std::unique_ptr<QWidget>(const MeterInput&)> make;
};

// The sliding scale gets only the span, maximum minus minimum, and the seven-segment display gets
// only the value; the linear gauge's two sections are placed at 80 % of the maximum and at the
// maximum, whatever the input.
const MeterKind Kinds[] = {
    {"AngularGauge",
     [](const MeterInput& in) {
         auto w = std::make_unique<AngularGauge>();
         w->SetRange(in.minimum, in.maximum);
         w->SetValue(in.value);
         w->SetMaxNeedleValue(in.value);
         w->SetDialText(QStringLiteral("°C"));
         return std::unique_ptr<QWidget>(std::move(w));
     }},
    {"SlidingScale",
     [](const MeterInput& in) {
         auto w = std::make_unique<SlidingScale>();
         w->SetSpan(in.maximum - in.minimum);
         w->SetPosition(in.value);
         return std::unique_ptr<QWidget>(std::move(w));
     }},
    {"LinearGauge",
     [](const MeterInput& in) {
         auto w = std::make_unique<LinearGauge>();
         w->SetRange(in.minimum, in.maximum);
         w->SetSections({{in.maximum * 0.8, Qt::green}, {in.maximum, Qt::red}});
         w->SetValue(in.value);
         w->SetMaxPointerValue(in.value);
         return std::unique_ptr<QWidget>(std::move(w));
     }},
    {"LedBar",
     [](const MeterInput& in) {
         auto w = std::make_unique<LedBar>();
         w->SetRange(in.minimum, in.maximum);
         w->SetPosition(in.value);
         return std::unique_ptr<QWidget>(std::move(w));
     }},
    {"SevenSegment",
     [](const MeterInput& in) {
         auto w = std::make_unique<SevenSegment>();
         w->SetValue(in.value, 1);
         return std::unique_ptr<QWidget>(std::move(w));
     }},
};

// The kind is an index into Kinds, so the factory table is shared by every case and names them by
// index.
class MeterPaint : public ::testing::TestWithParam<std::tuple<int, MeterInput>> {};

TEST_P(MeterPaint, DrawsFaceForAnyInput) {
    const auto& [kind, input] = GetParam();
    std::unique_ptr<QWidget> widget = Kinds[kind].make(input);
    // Each meter is sized to its own size hint before it is rendered into a pixmap by grab.
    widget->resize(widget->sizeHint());
    const QImage image = widget->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // Something was drawn: the picture is not one flat colour.
    const QColor corner = image.pixelColor(image.width() / 2, image.height() / 2);
    bool varied = false;
    for (int y = 0; y < image.height() && !varied; y += 2)
        for (int x = 0; x < image.width() && !varied; x += 2)
            varied = image.pixelColor(x, y) != corner;
    EXPECT_TRUE(varied);
}

// Combine pairs each of the five kinds with each of the six inputs, 30 cases named Kind_Input.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeterPaint,
    ::testing::Combine(::testing::Range(0, int(std::size(Kinds))),
                       ::testing::Values(MeterInput{"Normal", 0, 250, 120.5},
                                         MeterInput{"EmptyRange", 10, 10, 10},
                                         MeterInput{"InvertedRange", 100, -100, 30},
                                         MeterInput{"ValueAbove", 0, 100, 1e12},
                                         MeterInput{"NaNValue", 0, 100, NaN},
                                         MeterInput{"InfiniteRange", -Inf, Inf, 5})),
    [](const auto& info) {
        return std::string(Kinds[std::get<0>(info.param)].name) + "_" +
               std::get<1>(info.param).name;
    });
} // namespace
