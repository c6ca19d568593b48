// Drawing a prepared value on a monitor meter: every control of the meter
// follows, whatever kind is shown, and a zero 100 % scale draws safely.

#include "AngularGauge.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "MessageAnswers.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "MonitorScale.h"
#include "MonitorTestSupport.h"
#include "SevenSegment.h"
#include "SlidingScale.h"
#include "StripChart.h"
#include "ValueReadout.h"

#include <QLabel>
#include <QPushButton>
#include <ostream>

namespace {

// Builds a fresh panel on default monitor scales and meter settings, and restores those defaults
// afterwards so that changes made by one test to `MeterType` or `MonitorScale` do not reach the
// next.
class MonitorMeterDrawing : public MonitorDeviceTest {
protected:
    // The globals are reset before `TMoni` is constructed, so the panel is created from the
    // defaults.
    void SetUp() override {
        MonitorDeviceTest::SetUp();
        InitializeMonitorScales();
        InitializeMeterSettings();
        moni = std::make_unique<TMoni>();
    }
    void TearDown() override {
        // The panel is destroyed before the globals it reads are reset.
        moni.reset();
        InitializeMonitorScales();
        InitializeMeterSettings();
    }

    // Builds a reading with one decimal on the range 0..250 by default. Fixed4 holds
    // ten-thousandths, as the calls below show: 1234000 draws as 123.4. `ValueText` is formatted
    // from the same value with the same number of decimals, so the readout and the gauges agree.
    static MeterReading reading(Fixed4 value, double minimum = 0, double maximum = 250) {
        MeterReading r;
        r.Minimum = minimum;
        r.Maximum = maximum;
        r.Decimals = 1;
        r.Value = value;
        r.ValueText = FormatFixed4(0, 1, nfLocale, value);
        return r;
    }

    MessageAnswers answers;
    std::unique_ptr<TMoni> moni;
};

// Meter 2 shows only its strip chart, yet every control of the meter takes the value. The sliding
// scale's span is twice the maximum (250 gives 500). The LED bar shows per cent of the maximum:
// 123.4 / 250 × 100 = 49.36. A non-negative minimum gives the linear gauge 3 sections.
TEST_F(MonitorMeterDrawing, EveryControlOfTheMeterFollowsWhateverKindIsShown) {
    MeterType[2] = mtStripChart;
    moni->ShowMeterType(2);
    // The unit label supplies the text after the value in the readout ("123.4 °C") and the gauge's
    // dial text.
    moni->LNLabel[2]->setText(QStringLiteral("°C"));
    moni->DrawMeter(2, reading(1234000)); // 123.4

    EXPECT_TRUE(moni->CHART[2]->isVisibleTo(moni.get()));
    EXPECT_FALSE(moni->L[2]->isVisibleTo(moni.get()));
    EXPECT_EQ(moni->V[2]->text(), QStringLiteral("123.4 °C"));
    EXPECT_DOUBLE_EQ(moni->L[2]->Value(), 123.4);
    EXPECT_EQ(moni->L[2]->DialText(), QStringLiteral("°C"));
    EXPECT_DOUBLE_EQ(moni->LS[2]->Position(), 123.4);
    EXPECT_DOUBLE_EQ(moni->LS[2]->Span(), 500.0);
    EXPECT_DOUBLE_EQ(moni->LN[2]->Value(), 123.4);
    EXPECT_EQ(moni->LN[2]->Sections().size(), 3);
    EXPECT_EQ(moni->DIG[2]->Text(), QStringLiteral("123.4"));
    EXPECT_NEAR(moni->DIGB[2]->Position(), 123.4 / 250 * 100, 1e-9);
    // The chart was drawn once when the panel was created, so one more draw makes 2 points.
    EXPECT_EQ(moni->CHART[2]->PointCount(), 2); // the first draw at creation, then this
    EXPECT_DOUBLE_EQ(moni->CHART[2]->YMaximum(), 250.0);
    // The other meters were not touched.
    EXPECT_DOUBLE_EQ(moni->L[1]->Value(), 0.0);
}

// Drawing 100 and then 40 leaves both maximum markers at 100. Clicking the reset button sets both
// back to 0.
TEST_F(MonitorMeterDrawing, TheMaximumNeedleOnlyRisesUntilReset) {
    moni->DrawMeter(1, reading(1000000));
    moni->DrawMeter(1, reading(400000));
    EXPECT_DOUBLE_EQ(moni->L[1]->MaxNeedleValue(), 100.0);
    EXPECT_DOUBLE_EQ(moni->LN[1]->MaxPointerValue(), 100.0);
    EXPECT_TRUE(moni->btnResetMax[1]->isVisibleTo(moni.get()));
    moni->btnResetMax[1]->click();
    EXPECT_DOUBLE_EQ(moni->L[1]->MaxNeedleValue(), 0.0);
    EXPECT_DOUBLE_EQ(moni->LN[1]->MaxPointerValue(), 0.0);
}

// With an active scale of 80 and a negative minimum (-40), the gauge range becomes -80..80. The
// linear gauge gets 5 sections instead of 3, and the meter's minimum reports -80.
TEST_F(MonitorMeterDrawing, ANegativeMinimumGivesFiveSectionsAndAMirroredScale) {
    MonitorScale[3] = 80 * Fixed4One;
    MonitorScaleActive[3] = 1;
    moni->DrawMeter(3, reading(-200000, -40, 250));
    EXPECT_DOUBLE_EQ(moni->L[3]->Range().Minimum(), -80.0);
    EXPECT_DOUBLE_EQ(moni->L[3]->Range().Maximum(), 80.0);
    EXPECT_EQ(moni->LN[3]->Sections().size(), 5);
    EXPECT_DOUBLE_EQ(moni->MeterMinimum(3), -80.0);
}

// A zero 100 % scale must not divide by zero. The range, the LED bar's position and the sliding
// scale's span all come out 0.
TEST_F(MonitorMeterDrawing, AZeroScaleDrawsOnAnEmptyRangeWithTheLedBarAtZero) {
    MonitorScale[4] = 0;
    MonitorScaleActive[4] = 1;
    moni->DrawMeter(4, reading(500000));
    EXPECT_DOUBLE_EQ(moni->L[4]->Range().Maximum(), 0.0);
    EXPECT_DOUBLE_EQ(moni->DIGB[4]->Position(), 0.0);
    EXPECT_DOUBLE_EQ(moni->LS[4]->Span(), 0.0);
    // `grab` renders the window and every child widget, so any painting fault on the empty range
    // fails the test here.
    moni->grab(); // paints every control on the empty range
}

// An empty `ValueText` means there is nothing to draw, and the readout and both bars are disabled.
// A value of 0 alone would still carry the text "0.0".
TEST_F(MonitorMeterDrawing, NothingToDrawDisablesTheValueAndTheBars) {
    MeterReading empty = reading(0);
    empty.ValueText.clear();
    moni->DrawMeter(1, empty);
    EXPECT_FALSE(moni->V[1]->isEnabled());
    EXPECT_FALSE(moni->LN[1]->isEnabled());
    EXPECT_FALSE(moni->LS[1]->isEnabled());
}

// ---------------------------------------------------------------- the gauge's value

struct GaugeTextCase {
    int decimals;
    QChar separator;
    const char* format;
    // The expected text for 123.4567 rounded to the case's decimals, with the case's decimal
    // separator.
    const char* shown; // 123.4567 drawn
};

// Names each case in gtest's output by its decimals and separator.
void PrintTo(const GaugeTextCase& c, std::ostream* os) {
    *os << c.decimals << " decimals, separator " << QString(c.separator).toStdString();
}

class MonitorGaugeText : public MonitorMeterDrawing,
                         public ::testing::WithParamInterface<GaugeTextCase> {};

// The value format always uses '.' as its pattern ("0.00" even for a comma locale), while the
// drawn text uses the locale separator. The second separator passed is always the other of '.' and
// ','.
TEST_P(MonitorGaugeText, TheAngularGaugeShowsTheValueInTheMetersFormat) {
    const GaugeTextCase& c = GetParam();
    ApplyLocaleSeparators(c.separator,
                          c.separator == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(','));
    // 1234567 in ten-thousandths is 123.4567. It rounds to 123, 123.5 and 123.46 for 0, 1 and 2
    // decimals.
    MeterReading r = reading(1234567);
    r.Decimals = c.decimals;
    r.ValueText = FormatFixed4(0, c.decimals, nfLocale, r.Value);
    moni->DrawMeter(2, r);
    EXPECT_EQ(moni->L[2]->ValueFormat(), QString::fromLatin1(c.format));
    EXPECT_EQ(moni->L[2]->ValueText(), QString::fromLatin1(c.shown));
    // The same number as the value above the meter.
    EXPECT_TRUE(moni->V[2]->text().startsWith(moni->L[2]->ValueText()));
}

// Four cases: 0, 1 and 2 decimals with '.', and 2 decimals with ',', which changes only the drawn
// text and not the format.
INSTANTIATE_TEST_SUITE_P(Formats, MonitorGaugeText,
                         ::testing::Values(GaugeTextCase{0, QLatin1Char('.'), "0", "123"},
                                           GaugeTextCase{1, QLatin1Char('.'), "0.0", "123.5"},
                                           GaugeTextCase{2, QLatin1Char('.'), "0.00", "123.46"},
                                           GaugeTextCase{2, QLatin1Char(','), "0.00", "123,46"}));

} // namespace
