// The trend recorder's chart display in its window (offline, no device):
// percentages and automatic scaling as values are plotted, the time base,
// actual values against percentages, colours, line widths and the other
// display settings through the window and the settings store, the level
// edits, tool modes, the cursor read-out and the measure mode.

#include "TrendChartDisplay.h"
#include "ColorChoice.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "MessageAnswers.h"
#include "RowChecks.h"
#include "SigColor.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "StripChart.h"
#include "TempSettings.h"
#include "TrendDisplaySettings.h"
#include "TrendFixture.h"
#include "Trender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

// The recorder window shown offline on fresh settings, with channel n's
// signal set to a plain numeric signal so values can be plotted by hand.
class TrendChartDisplayTest : public ::testing::Test {
protected:
    // Offline demo mode lets the window run without a device. The loop picks the first valid
    // signal row that has no value list, so plotted values read back as plain numbers with that
    // row's unit and decimals. m_start is read after show(), so it follows the time axis as the
    // window set it up.
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        InitializeDeviceDescription();
        TempFolder = temp.path();
        OnlineFlag = 0;
        TrendDemoMode = 1;
        const TRowTable table(SignalTable);
        for (int row = 0; row <= table.Count() && signalRow < 0; ++row)
            if (ValidSignalIndex(table, row) && !HasSignalValueList(table, row))
                signalRow = row;
        ASSERT_GE(signalRow, 0);
        unit = SignalUnitText(table, signalRow, false);
        decimals = SignalDecimals(table, signalRow);
        form = std::make_unique<TTrender>();
        show();
        m_start = chart().XMinimum() + 1000.0;
    }

    // Both hooks are cleared and the window destroyed before the globals are reset, so no hook or
    // window state leaks into the next test.
    void TearDown() override {
        SetColorChoiceHook({});
        TSigColor::SetAnswerHook({});
        form.reset();
        TrendActive = 0;
        TrendDemoMode = 0;
    }

    // After FormShow, every channel from 1 to TrendChannelCount is pointed at the chosen signal
    // row; TrendChannels is indexed from 1.
    void show() {
        form->show();
        form->FormShow();
        for (int n = 1; n <= TrendChannelCount; ++n)
            TrendChannels[n].Signal = signalRow;
    }

    TrendChartDisplay& display() { return *form->Display; }
    StripChart& chart() { return *form->OSC1; }

    // One chart point a second, then channel n's value in range min..max.
    int point() { return chart().AddPoint(m_start + 1000.0 * chart().PointCount()); }
    // Values are passed as Fixed4, which has four decimal places: 12.5 is 125000 and 200 is
    // 2000000.
    void plot(int n, double value, double maximum, double minimum) {
        form->Plot_Array(n, ExtendedToFixed4(value), ExtendedToFixed4(maximum),
                         ExtendedToFixed4(minimum));
    }
    // Builds the text a read-out should show: the signal's decimals, locale grouping, a space and
    // the unit.
    QString valueText(double value) const {
        return FormatFixed4(0, decimals, nfLocale, ExtendedToFixed4(value)) + QLatin1Char(' ') +
               unit;
    }

    QTemporaryDir temp;
    TempSettings settings;
    MessageAnswers answers;
    std::unique_ptr<TTrender> form;
    int signalRow = -1;
    QString unit;
    // The first point's time: one second into the chart's time axis.
    double m_start = 0;
    int decimals = 0;
};

// ---------------------------------------------------------------- plotting

TEST_F(TrendChartDisplayTest, PercentagesOfEachRangeOnTheSecondSetOfChannels) {
    // Chart channels 0..5 hold signals 1..6 as actual values, and channels 6..11 hold their
    // percentages, so signal n's percentage is on channel n+5. Worked cases: 25 of a symmetric ±50
    // range is 50%; 25 of 0..200 is 12.5%; 1 of ±3 gives 33, a whole percent; 60 in 20..120 is 60
    // of the span 100, with no minimum subtracted; the empty range 70..70 gives 0.
    const int i = point();
    plot(1, 25, 50, -50); // symmetric: of the maximum
    plot(2, 25, 200, 0);  // of the range
    plot(3, 1, 3, -3);    // symmetric: whole percent
    plot(4, 60, 120, 20); // not offset by the minimum
    plot(5, 10, 70, 70);  // empty range
    EXPECT_EQ(chart().Value(6, i), 50);
    EXPECT_EQ(chart().Value(7, i), 12.5);
    EXPECT_EQ(chart().Value(8, i), 33);
    EXPECT_EQ(chart().Value(9, i), 60);
    EXPECT_EQ(chart().Value(10, i), 0);
    EXPECT_EQ(chart().Value(0, i), 25);
    EXPECT_EQ(chart().Value(3, i), 60);
    EXPECT_EQ(form->SC[1]->text(), QStringLiteral("1: ") + valueText(25));
    // SIGSCALE states what 100% stands for. For signal 2's 0..200 range that is 200, passed as
    // 2000000 in Fixed4.
    EXPECT_EQ(form->SIGSCALE[2]->text(), QStringLiteral("100% = ") +
                                             FormatFixed4(0, decimals, nfLocale, 2000000) +
                                             QLatin1Char(' ') + unit);
    // Percentages shown: the actual-value channels stay hidden.
    EXPECT_FALSE(chart().IsChannelVisible(0));
    EXPECT_EQ(chart().YTitle(), "%");
}

TEST_F(TrendChartDisplayTest, AutoScaleGrowsPastTheTopAndClearReturnsTo120) {
    // With percentages, the axis starts at 0..120, and a value of exactly 100% still fits.
    EXPECT_EQ(chart().YMaximum(), 120);
    point();
    plot(1, 100, 100, 0);
    EXPECT_EQ(chart().YMaximum(), 120);
    point();
    plot(1, 130, 100, 0);
    // 130 % plus one minor tick interval (120 / 6 major / 5 minor).
    EXPECT_EQ(chart().YMaximum(), 134);
    EXPECT_EQ(chart().YMinimum(), 0);
    // A click on a disabled button does nothing, so the test enables CLEAR1 first. Clearing
    // empties the points and puts the top back at 120.
    form->CLEAR1->setEnabled(true);
    form->CLEAR1->click();
    EXPECT_EQ(chart().YMaximum(), 120);
    EXPECT_EQ(chart().PointCount(), 0);

    // Without maximum adjustment the axis stays.
    display().MaxScaleAdjust->click();
    point();
    plot(1, 150, 100, 0);
    EXPECT_EQ(chart().YMaximum(), 120);
}

TEST_F(TrendChartDisplayTest, SymmetricRangeWithoutMinimumAdjustRunsFromMinus120) {
    // Index 1 of the ranging list gives a symmetric axis of ±120. Without minimum adjustment, -140
    // falls below the axis rather than extending it.
    display().YAXISRANGING->setCurrentIndex(1);
    EXPECT_EQ(chart().YMinimum(), -120);
    EXPECT_EQ(chart().YMaximum(), 120);
    point();
    plot(1, -140, 100, 0);
    EXPECT_EQ(chart().YMinimum(), -120);
    // With minimum adjustment the axis follows below.
    display().MinScaleAdjust->click();
    point();
    plot(1, -140, 100, 0);
    EXPECT_LT(chart().YMinimum(), -140);
}

TEST_F(TrendChartDisplayTest, ActualValuesKeepEachChannelsVisibility) {
    // Unchecking signal 2 hides its percentage channel 7. Switching to actual values hides all of
    // channels 6..11 and shows actual channels according to each signal's box. Switching back
    // reverses this while still honouring signal 2's state.
    form->SCC[2]->setChecked(false);
    EXPECT_FALSE(chart().IsChannelVisible(7));
    EXPECT_TRUE(chart().IsChannelVisible(6));
    display().RealVal->click();
    EXPECT_EQ(chart().YTitle(), "Actual Values");
    EXPECT_TRUE(chart().IsChannelVisible(0));
    EXPECT_FALSE(chart().IsChannelVisible(1)); // channel 2 stays hidden
    for (int c = 6; c < 12; ++c)
        EXPECT_FALSE(chart().IsChannelVisible(c)) << c;
    // Actual values scale the axis to their own envelope.
    point();
    // With actual values, the top becomes exactly the plotted 400, with no minor tick added as
    // there is for percentages.
    plot(1, 400, 500, 0);
    EXPECT_EQ(chart().YMaximum(), 400);
    form->SCC[2]->setChecked(true);
    EXPECT_TRUE(chart().IsChannelVisible(1));
    display().RealVal->click();
    EXPECT_EQ(chart().YTitle(), "%");
    EXPECT_TRUE(chart().IsChannelVisible(7));
    EXPECT_FALSE(chart().IsChannelVisible(1));
}

TEST_F(TrendChartDisplayTest, TimeBaseSetsTheSpanAndItsLabels) {
    // The knob scales the chosen time base: at 50, the 30 s base shows 15.00 s and the span is
    // 15000 ms.
    display().TimeBase->setCurrentIndex(2); // "30 s"
    display().PKNOB->setValue(50);
    EXPECT_EQ(display().Timebase_label->text(), "15.00 s");
    EXPECT_EQ(display().MinTime_Label->text(), "0.30");
    EXPECT_NEAR(chart().XMaximum() - chart().XMinimum(), 15000, 1);
    display().TimeBase->setCurrentIndex(19);
    display().PKNOB->setValue(100);
    EXPECT_EQ(display().Timebase_label->text(), "24.00 hr");
    EXPECT_NEAR(chart().XMaximum() - chart().XMinimum(), 0.9999936 * 86400000, 1);
}

TEST_F(TrendChartDisplayTest, SignalListColourShowsWhetherTheChannelHasASignal) {
    form->FormActivate();
    QComboBox* list = form->Signal[1];
    ASSERT_GT(list->count(), 1);
    // Choosing a signal turns the list yellow. Going back to index 0, which is no signal, gives
    // another colour, checked here as its stored number.
    list->setCurrentIndex(1);
    EXPECT_EQ(list->palette().color(QPalette::Disabled, QPalette::Button), QColor(Qt::yellow));
    EXPECT_EQ(list->palette().color(QPalette::Active, QPalette::Base), QColor(Qt::yellow));
    list->setCurrentIndex(0);
    EXPECT_EQ(ColorNumber(list->palette().color(QPalette::Active, QPalette::Button)), 16509401);
}

// ---------------------------------------------------------------- settings

TEST_F(TrendChartDisplayTest, DisplaySettingsRoundTripThroughTheWindow) {
    // A default-constructed settings object must equal what a fresh window shows on empty
    // settings; the default label format includes am/pm.
    TrendDisplaySettings defaults;
    EXPECT_EQ(display().CurrentSettings(), defaults);
    EXPECT_EQ(chart().XLabelFormat(), "hh:mm:ss.zzz ap");

    TrendChartDisplay& d = display();
    // Every setting is moved off its default. FormClose then writes them, and a new window must
    // read back the identical settings.
    d.Showlegend1->click();
    d.AMPM->click();
    d.GridSelect->setCurrentIndex(3);
    d.YAXISRANGING->setCurrentIndex(1);
    d.TimeBase->setCurrentIndex(7);
    d.PKNOB->setValue(20);
    d.AutoScaleCheckBox->click();
    d.MinScaleAdjust->click();
    d.RealVal->click();
    // Width choice 2 for signal 4 gives width 6 to both of its chart channels, 3 and 9.
    d.W[4]->setCurrentIndex(2);
    d.CB[3]->setChecked(true);
    d.SIGUNIT[3]->setText(QStringLiteral("bar"));
    d.MINL[5]->setText(QStringLiteral("-12.5"));
    // setText does not emit editingFinished, so the signal is emitted by hand, as leaving the edit
    // would do.
    emit d.MINL[5]->editingFinished();
    d.MAXL[6]->setText(QStringLiteral("250"));
    emit d.MAXL[6]->editingFinished();
    EXPECT_TRUE(chart().IsLegendVisible());
    EXPECT_EQ(chart().XLabelFormat(), "hh:mm:ss.zzz");
    EXPECT_EQ(chart().GridStyle(), Qt::DashDotLine);
    EXPECT_EQ(chart().ChannelWidth(3), 6);
    EXPECT_EQ(chart().ChannelWidth(9), 6);
    const TrendDisplaySettings changed = d.CurrentSettings();
    // Levels are stored in Fixed4: -12.5 becomes -125000 and 250 becomes 2500000.
    EXPECT_EQ(changed.MinLevel[5], -125000);
    EXPECT_EQ(changed.MaxLevel[6], 2500000);
    form->FormClose();

    // Replacing the form destroys the old window; show() then builds the new one from the store.
    form = std::make_unique<TTrender>();
    show();
    EXPECT_EQ(display().CurrentSettings(), changed);
    EXPECT_EQ(display().MINL[5]->text(), "-12.50");
    EXPECT_EQ(display().Timebase_label->text(), "1.00 min");
    EXPECT_EQ(chart().YTitle(), "Actual Values");
    EXPECT_EQ(chart().GridStyle(), Qt::DashDotLine);
    EXPECT_TRUE(chart().IsChannelVisible(0));
    EXPECT_FALSE(chart().IsChannelVisible(6));
}

// Trend files stay Windows-1252 for the installations they are exchanged
// with: a typed unit with characters they lack is named when its edit is
// left, once for each text; a unit that fits passes without a word.
TEST_F(TrendChartDisplayTest, UnitTheTrendFileCannotKeepIsNamedWhenTheEditIsLeft) {
    TrendChartDisplay& d = display();
    // m³ and µ both exist in Windows-1252, so no message appears.
    d.SIGUNIT[2]->setText(QStringLiteral("m\u00B3/h \u00B5A"));
    emit d.SIGUNIT[2]->editingFinished();
    EXPECT_TRUE(answers.shown().isEmpty());

    // Each character that does not fit is named once, in order of first appearance; the spaces and
    // dots fit.
    d.SIGUNIT[1]->setText(QStringLiteral("\u043C\u043C \u0440\u0442. \u0441\u0442."));
    emit d.SIGUNIT[1]->editingFinished();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.lastText(),
              TrendUnitLossText.arg(QStringLiteral("\u043C\u0440\u0442\u0441")));
    // Leaving the edit again with the same text asks nothing, and the text stays as typed.
    emit d.SIGUNIT[1]->editingFinished();
    EXPECT_EQ(answers.shown().size(), 1) << "left again unchanged: asked once";
    EXPECT_EQ(d.SIGUNIT[1]->text(), QStringLiteral("\u043C\u043C \u0440\u0442. \u0441\u0442."));

    // In "kΩ" only Ω does not fit, and a changed text warns again.
    d.SIGUNIT[1]->setText(QStringLiteral("k\u03A9"));
    emit d.SIGUNIT[1]->editingFinished();
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.lastText(), TrendUnitLossText.arg(QStringLiteral("\u03A9")));
}

TEST_F(TrendChartDisplayTest, ColourShapeGivesBothChannelsTheColourAndStoresItAtOnce) {
    QColor offered;
    // The hook stands in for the colour choice: it records the colour offered and answers (1,2,3).
    // One click colours signal 2's actual channel 1, its percentage channel 7 and the window
    // swatch, and writes the store immediately.
    SetColorChoiceHook([&offered](const QColor& initial) -> std::optional<QColor> {
        offered = initial;
        return QColor(1, 2, 3);
    });
    QTest::mouseClick(display().SIGCOLOR[2], Qt::LeftButton);
    EXPECT_EQ(offered, QColor(0, 0, 255)); // channel 2's default
    EXPECT_EQ(chart().ChannelColor(1), QColor(1, 2, 3));
    EXPECT_EQ(chart().ChannelColor(7), QColor(1, 2, 3));
    EXPECT_EQ(ShapeColor(form->findChild<QWidget*>(QStringLiteral("SWATCH2"))), QColor(1, 2, 3));
    TReg reg;
    reg.SetPath(TrendSettingsPath);
    // The store holds the colour as one number with red in the low byte: 3·65536 + 2·256 + 1 =
    // 197121.
    EXPECT_EQ(reg.ReadString("COLORS", "COLORSIG2", QString()), "197121");

    // Cancelled: nothing changes.
    SetColorChoiceHook([](const QColor&) { return std::optional<QColor>(); });
    QTest::mouseClick(display().SIGCOLOR[3], Qt::LeftButton);
    EXPECT_EQ(chart().ChannelColor(2), QColor(0, 0, 0));
    EXPECT_EQ(reg.ReadString("COLORS", "COLORSIG3", QStringLiteral("<none>")), "<none>");

    // A new window reads the stored colour.
    form = std::make_unique<TTrender>();
    show();
    EXPECT_EQ(display().SignalColor(2), QColor(1, 2, 3));
    EXPECT_EQ(chart().ChannelColor(7), QColor(1, 2, 3));
}

TEST_F(TrendChartDisplayTest, SignalColorsDialogChangesAcceptsAndCancels) {
    SetColorChoiceHook([](const QColor&) { return std::optional<QColor>(QColor(9, 8, 7)); });
    // The dialog opens with the current colours, so signal 1 is red. BitBtn[3] asks the hook for
    // signal 3's colour, and OK carries (9,8,7) to the window, to chart channels 2 and 8, and to
    // the store as 0x070809.
    TSigColor::SetAnswerHook([](TSigColor& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Signal Colors");
        EXPECT_EQ(ShapeColor(dialog.SIGCOLOR[1]), QColor(255, 0, 0));
        dialog.BitBtn[3]->click();
        dialog.OKBTN->click();
    });
    display().BitBtn1->click();
    EXPECT_EQ(display().SignalColor(3), QColor(9, 8, 7));
    EXPECT_EQ(chart().ChannelColor(2), QColor(9, 8, 7));
    EXPECT_EQ(chart().ChannelColor(8), QColor(9, 8, 7));
    TReg reg;
    reg.SetPath(TrendSettingsPath);
    EXPECT_EQ(reg.ReadString("COLORS", "COLORSIG3", QString()), QString::number(0x070809));

    // "&Cancel": the chart and the store keep a changed colour, the window's
    // shape does not take it.
    TSigColor::SetAnswerHook([](TSigColor& dialog) {
        dialog.BitBtn[4]->click();
        dialog.CancelBtn->click();
    });
    display().BitBtn1->click();
    // After Cancel, chart channel 3 and COLORSIG4 keep the picked colour, but the window's signal
    // 4 keeps its default green.
    EXPECT_EQ(chart().ChannelColor(3), QColor(9, 8, 7));
    EXPECT_EQ(reg.ReadString("COLORS", "COLORSIG4", QString()), QString::number(0x070809));
    EXPECT_EQ(display().SignalColor(4), QColor(0, 128, 0));
}

// ---------------------------------------------------------------- level edits

struct LevelCase {
    const char* name;
    // shown is the edit's text after leaving it, stored is the Fixed4 read back from the settings,
    // and refused means the one warning must appear.
    bool minimum; // the minimum edit of channel 1, else its maximum
    const char* typed;
    const char* shown;
    Fixed4 stored;
    bool refused;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendLevelTest : public TrendChartDisplayTest,
                       public ::testing::WithParamInterface<LevelCase> {};

// Channel 1's levels default to 0..100: 100.01 as a minimum is refused and leaves 0, and -1 as a
// maximum is refused and leaves 100 (1000000). A refused text stays in the edit. Values beyond
// ±2000 are held to that limit and shown with grouping.
TEST_P(TrendLevelTest, EditLeft) {
    const LevelCase& c = GetParam();
    QLineEdit* edit = c.minimum ? display().MINL[1] : display().MAXL[1];
    edit->setText(QString::fromLatin1(c.typed));
    emit edit->editingFinished();
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    const TrendDisplaySettings s = display().CurrentSettings();
    EXPECT_EQ(c.minimum ? s.MinLevel[1] : s.MaxLevel[1], c.stored);
    if (c.refused)
        EXPECT_EQ(answers.texts(), QStringList{"Minimum level exceeds maximum level."});
    else
        EXPECT_TRUE(answers.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrendLevelTest,
    ::testing::Values(
        LevelCase{"MinimumTaken", true, "12.5", "12.50", 125000, false},
        LevelCase{"MinimumAboveMaximum", true, "100.01", "100.01", 0, true},
        LevelCase{"MaximumBelowMinimum", false, "-1", "-1", 1000000, true},
        LevelCase{"MinimumHeldToTheLimit", true, "-2500", "-2,000.00", -20000000, false},
        LevelCase{"MaximumHeldToTheLimit", false, "9999", "2,000.00", 20000000, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- tool modes, cursor

TEST_F(TrendChartDisplayTest, ModeButtonsAndMouseSetTheToolAndItsHint) {
    // In scroll mode, a right press and release leave the tool alone.
    display().ScrollModeOn1->click();
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Scroll);
    EXPECT_EQ(chart().toolTip(), "Hold left mouse button down to scroll");
    // Scroll mode ignores the mouse's mode switch.
    QTest::mousePress(&chart(), Qt::RightButton, {}, QPoint(50, 50));
    QTest::mouseRelease(&chart(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Scroll);
    display().ZoomModeOn1->click();
    EXPECT_EQ(chart().toolTip(), "Hold right mouse button down to draw zoom box");
    // In plot mode, a left click enters cursor mode and a right click returns to plot mode.
    display().NormalModeOn1->click();
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Plot);
    EXPECT_EQ(chart().toolTip(), "Click here to activate cursor, right button to hide cursor");
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Cursor);
    EXPECT_EQ(chart().toolTip(), "CURSOR MODE: Click right mouse button to hide cursor");
    QTest::mouseClick(&chart(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Plot);
    // During a run (or the demo) the mouse leaves the mode alone.
    TrendActive = 1;
    QTest::mouseClick(&chart(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Plot);
}

TEST_F(TrendChartDisplayTest, CursorReadOutTurnsPercentagesBackIntoValues) {
    // The ranges let the read-out map percentages back to values. 25 is 12.5% of 0..200, and -10
    // is -20% of ±50; both read back as their original values.
    display().SetupChannelRange(1, true, std::pair<Fixed4, Fixed4>(0, 2000000));
    display().SetupChannelRange(2, true, std::pair<Fixed4, Fixed4>(-500000, 500000));
    point();
    plot(1, 25, 200, 0);
    plot(2, -10, 50, -50);
    // An unchecked signal reads "3: -" instead of a value.
    form->SCC[3]->setChecked(false);
    display().CursorModeOn1->click();
    chart().SetCursorIndex(0);
    EXPECT_EQ(form->SC[1]->text(), QStringLiteral("1: ") + valueText(25));
    EXPECT_EQ(form->SC[2]->text(), QStringLiteral("2: ") + valueText(-10));
    EXPECT_EQ(form->SC[3]->text(), "3: -");
}

// ---------------------------------------------------------------- measure mode

struct MeasureKindCase {
    const char* name;
    const char* radio;
    double channel1; // over 20, 30, 40
    double channel2; // a constant 7.5
};

void PrintTo(const MeasureKindCase& c, std::ostream* os) {
    *os << c.name;
}

class TrendMeasureModeTest : public TrendChartDisplayTest,
                             public ::testing::WithParamInterface<MeasureKindCase> {
protected:
    // Channel 1 rises 10, 20, 30, 40, 50 (range 0..200, drawn as percentages),
    // channel 2 holds 7.5; the other channels are off.
    void recordKnownSignals() {
        // Signals 3..6 are switched off, so their measure fields stay hidden.
        display().SetupChannelRange(1, true, std::pair<Fixed4, Fixed4>(0, 2000000));
        display().SetupChannelRange(2, true, std::pair<Fixed4, Fixed4>(0, 1000000));
        for (int n = 3; n <= 6; ++n)
            form->SCC[n]->setChecked(false);
        // Points are one second apart, so index k lies k seconds after the first point and holds
        // 10·(k+1) on channel 1.
        for (int k = 1; k <= 5; ++k) {
            point();
            plot(1, 10.0 * k, 200, 0);
            plot(2, 7.5, 100, 0);
        }
    }
};

TEST_P(TrendMeasureModeTest, CalculateBetweenTheCursors) {
    const MeasureKindCase& c = GetParam();
    recordKnownSignals();
    TrendChartDisplay& d = display();
    d.bibMeasMode->click();
    ASSERT_TRUE(d.MeasureModeShown());
    EXPECT_FALSE(d.bibMeasMode_Calc->isEnabled());
    EXPECT_FALSE(d.edtMeasMode_Sig[3]->isVisibleTo(d.ctsMeasMode));
    EXPECT_TRUE(d.edtMeasMode_Sig[1]->isVisibleTo(d.ctsMeasMode));
    chart().SetCursorIndex(3);
    d.spbMeasMode_Curs2->click();
    chart().SetCursorIndex(1);
    ASSERT_TRUE(d.bibMeasMode_Calc->isEnabled());
    EXPECT_EQ(d.edtMeasMode_TimePeriod->text(), "00:00:02:000");
    // The radio button is looked up by object name inside the measure container.
    d.ctsMeasMode->findChild<QRadioButton*>(QLatin1String(c.radio))->click();
    d.bibMeasMode_Calc->click();
    EXPECT_EQ(d.edtMeasMode_Sig[1]->text(),
              FormatFloatText(0, 3, nfLocale, c.channel1) + QLatin1Char(' ') + unit);
    EXPECT_EQ(d.edtMeasMode_Sig[2]->text(),
              FormatFloatText(0, 3, nfLocale, c.channel2) + QLatin1Char(' ') + unit);
    // With ZOLAN_SCREENSHOTS set, pictures of the measure page and the setup page.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    // Pictures are taken only in the Mean case, so they are saved once.
    if (!shots.isEmpty() && c.radio == std::string("rbMeasMode_Mean")) {
        const QString folder = QString::fromLocal8Bit(shots);
        form->grab().save(folder + QStringLiteral("/trender-measure.png"));
        form->MainPageControl->setCurrentIndex(1);
        form->grab().save(folder + QStringLiteral("/trender-chart-setup.png"));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TrendMeasureModeTest,
                         ::testing::Values(MeasureKindCase{"Mean", "rbMeasMode_Mean", 30, 7.5},
                                           MeasureKindCase{"Minimum", "rbMeasMode_Min", 20, 7.5},
                                           MeasureKindCase{"Maximum", "rbMeasMode_Max", 40, 7.5},
                                           MeasureKindCase{"PeakToPeak", "rbMeasMode_PeakToPeak",
                                                           20, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Entering measure mode from scroll mode switches to the cursor tool and disables normal mode and
// playback. Both cursors at index 2 give a zero period, disable Calculate and turn both cursor
// edits red. Cancel brings back the scroll tool and its hint, removes the marker and re-enables
// both buttons.
TEST_F(TrendMeasureModeTest, EqualCursorsDisableCalculateAndCancelRestoresTheChart) {
    recordKnownSignals();
    TrendChartDisplay& d = display();
    d.ScrollModeOn1->click();
    d.bibMeasMode->click();
    EXPECT_FALSE(d.NormalModeOn1->isEnabled());
    EXPECT_FALSE(form->PlayBack1->isEnabled());
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Cursor);
    chart().SetCursorIndex(2);
    EXPECT_FALSE(d.edtMeasMode_Curs1->text().isEmpty());
    d.spbMeasMode_Curs2->click();
    // The first cursor stays marked while the second moves.
    EXPECT_EQ(chart().MarkerLines().size(), 1);
    chart().SetCursorIndex(0);
    chart().SetCursorIndex(2);
    EXPECT_EQ(d.MeasureCursorIndex(1), d.MeasureCursorIndex(2));
    EXPECT_FALSE(d.bibMeasMode_Calc->isEnabled());
    EXPECT_EQ(d.edtMeasMode_Curs1->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(d.edtMeasMode_Curs2->palette().color(QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(d.edtMeasMode_TimePeriod->text(), "00:00:00:000");
    // click() on a disabled button does nothing, so the measure field stays empty.
    d.bibMeasMode_Calc->click(); // disabled: nothing happens
    EXPECT_TRUE(d.edtMeasMode_Sig[1]->text().isEmpty());

    d.bibMeasMode_Cncl->click();
    EXPECT_FALSE(d.MeasureModeShown());
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Scroll);
    EXPECT_EQ(chart().toolTip(), "Hold left mouse button down to scroll");
    EXPECT_TRUE(chart().MarkerLines().isEmpty());
    EXPECT_TRUE(d.NormalModeOn1->isEnabled());
    EXPECT_TRUE(form->PlayBack1->isEnabled());
}

} // namespace
