// The four meters' settings: what a first start shows, how stored values
// out of range are corrected and written back, the selection dialog, and a
// meter's set-up through it.

#include "AngularGauge.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "MoniOfflineFixture.h"
#include "SetMoni.h"
#include "SevenSegment.h"
#include "SlidingScale.h"
#include "StripChart.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class MeterSettingsOnShow : public MoniOfflineTest {};

// With nothing stored, every meter comes up as an angular gauge with its reset button and with the
// chart hidden. It also has lime segments, a black trace and a 3000 ms axis span, which is the "3
// sec" title.
TEST_F(MeterSettingsOnShow, EmptySettingsGiveFourAngularGaugesLimeBlackAndThreeSeconds) {
    show();
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(MeterType[n], mtAngularGauge);
        EXPECT_TRUE(moni->L[n]->isVisibleTo(moni.get()));
        EXPECT_TRUE(moni->btnResetMax[n]->isVisibleTo(moni.get()));
        EXPECT_FALSE(moni->CHART[n]->isVisibleTo(moni.get()));
        EXPECT_EQ(moni->DIG[n]->SegmentColor(), QColor(0, 255, 0));
        EXPECT_EQ(moni->CHART[n]->ChannelColor(0), QColor(Qt::black));
        EXPECT_EQ(moni->CHART[n]->XTitle(), "Time Span: 3 sec");
        EXPECT_DOUBLE_EQ(moni->CHART[n]->XMaximum() - moni->CHART[n]->XMinimum(), 3000.0);
    }
}

// One stored registry value, together with the setting and the stored text it must leave once the
// panel has been shown.
struct StoredCase {
    const char* name;  // the registry value
    const char* value; // stored before the panel is shown
    int meter;
    int expected;        // the setting in force afterwards
    const char* written; // what the registry holds afterwards
};

// Lets gtest print a failing case as name=value instead of as raw bytes.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name << "=" << c.value;
}

class StoredSettings : public MoniOfflineTest, public ::testing::WithParamInterface<StoredCase> {};

// Picks the global array that a registry name belongs to by its prefix. Any name that matches none
// of the three prefixes, such as MONITORSIGC, reads the chart colour.
int settingOf(const QString& name, int meter) {
    if (name.startsWith("MONITORMTR"))
        return MeterType[meter];
    if (name.startsWith("MONITORLEDC"))
        return MeterLedColor[meter];
    if (name.startsWith("MONITORintTB"))
        return MeterTimeBase[meter];
    return MeterChartColor[meter];
}

// store runs before show, so the panel reads the value when it is first shown. The check then sees
// both the corrected setting and what was written back.
TEST_P(StoredSettings, AreCorrectedAndWrittenBack) {
    const StoredCase& c = GetParam();
    store(c.name, c.value);
    show();
    EXPECT_EQ(settingOf(c.name, c.meter), c.expected);
    EXPECT_EQ(stored(c.name), c.written);
}

// Out-of-range values are clamped to the nearest end. A meter type of 7 becomes 0, a time base of
// 40 becomes 26 (the last of the 27 list entries), LED colour 9 becomes 4 and chart colour 5
// becomes 4. In-range values are kept and written back unchanged.
INSTANTIATE_TEST_SUITE_P(
    MonSettings, StoredSettings,
    ::testing::Values(
        StoredCase{"MONITORMTR2", "7", 2, 0, "0"}, StoredCase{"MONITORMTR1", "-1", 1, 0, "0"},
        StoredCase{"MONITORMTR3", "4", 3, 4, "4"}, StoredCase{"MONITORintTB3", "40", 3, 26, "26"},
        StoredCase{"MONITORintTB1", "26", 1, 26, "26"}, StoredCase{"MONITORLEDC1", "4", 1, 4, "4"},
        StoredCase{"MONITORLEDC2", "9", 2, 4, "4"}, StoredCase{"MONITORSIGC4", "5", 4, 4, "4"},
        // No list holds a negative index: the default, written back.
        StoredCase{"MONITORintTB2", "-3", 2, 2, "2"}, StoredCase{"MONITORLEDC3", "-1", 3, 0, "0"},
        StoredCase{"MONITORSIGC1", "-7", 1, 0, "0"},
        // Not a number at all reads as the default.
        StoredCase{"MONITORintTB4", "abc", 4, 2, "abc"}),
    [](const ::testing::TestParamInfo<StoredCase>& info) {
        // gtest names allow only letters, digits and underscores, so a leading minus is spelled
        // out. MONITORintTB2 with -3 becomes MONITORintTB2_minus3, and "abc" gives
        // MONITORintTB4_abc.
        return std::string(info.param.name) + "_" +
               (info.param.value[0] == '-' ? std::string("minus") + (info.param.value + 1)
                                           : std::string(info.param.value));
    });

// Index 40 is clamped to the last time base, which is titled "24 hrs" and spans 86 400 000 ms.
TEST_F(MeterSettingsOnShow, TimeSpanOfFortyIsTwentyFourHoursOnTheChart) {
    store("MONITORintTB3", "40");
    show();
    EXPECT_EQ(moni->CHART[3]->XTitle(), "Time Span: 24 hrs");
    EXPECT_DOUBLE_EQ(moni->CHART[3]->XMaximum() - moni->CHART[3]->XMinimum(), 86400000.0);
}

TEST_F(MeterSettingsOnShow, ClosingThePanelWritesNothing) {
    show();
    moni->ExitButtonClick();
    EXPECT_EQ(stored("MONITORMTR1"), "<none>");
    EXPECT_EQ(stored("MONITORintTB1"), "<none>");
}

// ---------------------------------------------------------------- the dialog

class MeterSelection : public MoniOfflineTest {
protected:
    // The hook replaces the panel's own dialog call with one that records the meter and runs this
    // test's dialog modally. Being captureless, the hook reaches the dialog only through the
    // global SetMoni, so that pointer is set first. show comes last, so the panel starts with the
    // hook already in place.
    void SetUp() override {
        MoniOfflineTest::SetUp();
        dialog = std::make_unique<TSetMoni>();
        SetMoni = dialog.get();
        moni->hooks.showMeterSelection = [](int n) {
            SetupMeter = n;
            SetMoni->exec();
        };
        show();
    }
    // The answer hook and the global pointer are cleared before the dialog is destroyed, so no
    // later test reaches a freed form.
    void TearDown() override {
        TSetMoni::SetAnswerHook({});
        SetMoni = nullptr;
        dialog.reset();
        MoniOfflineTest::TearDown();
    }
    std::unique_ptr<TSetMoni> dialog;
};

// LED colour 4 is kept on show but has no entry in the colour list, so the list selects nothing.
// Time base 15 appears as "10 min" and chart colour 3 as "Yellow".
TEST_F(MeterSelection, ShowsTheMetersSettingsAndLedColourFourSelectsNothing) {
    MeterType[2] = mtLedDisplay;
    MeterLedColor[2] = 4;
    MeterTimeBase[2] = 15;
    MeterChartColor[2] = 3;
    SetupMeter = 2;
    dialog->FormShow();
    EXPECT_TRUE(dialog->DIG->isChecked());
    EXPECT_EQ(dialog->COLORBOX->currentIndex(), -1);
    EXPECT_EQ(dialog->TIMEBASE->currentText(), "10 min");
    EXPECT_EQ(dialog->SIGCOLORBOX->currentText(), "Yellow");
    EXPECT_EQ(dialog->TIMEBASE->count(), 27);

    // Accepting without a colour chosen keeps the stored one.
    dialog->SpeedButton1Click();
    EXPECT_EQ(MeterLedColor[2], 4);
    EXPECT_EQ(MeterType[2], mtLedDisplay);
}

// Choosing a colour checks the meter kind that uses it and recolours that kind's sample. LED list
// index 2 gives a blue digit display, and chart list index 1 gives a red trace. Clicking a sample
// also checks its kind.
TEST_F(MeterSelection, ColourListsAndSampleClicksChooseTheirKind) {
    SetupMeter = 1;
    dialog->FormShow();
    ASSERT_TRUE(dialog->L1S->isChecked());
    dialog->COLORBOX->setCurrentIndex(2);
    dialog->COLORBOXChange();
    EXPECT_TRUE(dialog->DIG->isChecked());
    EXPECT_EQ(dialog->DIG1->SegmentColor(), QColor(Qt::blue));
    dialog->SIGCOLORBOX->setCurrentIndex(1);
    dialog->SIGCOLORBOXChange();
    EXPECT_TRUE(dialog->Trend->isChecked());
    EXPECT_EQ(dialog->CHART01->ChannelColor(0), QColor(Qt::red));
    QTest::mouseClick(dialog->LN1, Qt::LeftButton);
    EXPECT_TRUE(dialog->LN1S->isChecked());
    QTest::mouseClick(dialog->DIG1B, Qt::LeftButton);
    EXPECT_TRUE(dialog->DIG->isChecked());
}

// The answer hook fills in the form and presses the accept button during exec. before is taken
// ahead of the click, so a minimum at or after it shows that the axis starts at the moment of
// set-up. 600 000 ms is the ten minutes.
TEST_F(MeterSelection, TrenderWithTenMinutesShowsOnlyTheChartOverTenMinutes) {
    TSetMoni::SetAnswerHook([](TSetMoni& form) {
        form.Trend->setChecked(true);
        form.TIMEBASE->setCurrentIndex(15);
        form.SIGCOLORBOX->setCurrentIndex(2);
        form.SpeedButton1->click();
    });
    const double before = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    moni->btnMeterType[4]->click();

    EXPECT_TRUE(moni->CHART[4]->isVisibleTo(moni.get()));
    const std::vector<QWidget*> others = {moni->L[4], moni->LS[4], moni->DIGP[4], moni->LN[4],
                                          moni->btnResetMax[4]};
    for (QWidget* other : others)
        EXPECT_FALSE(other->isVisibleTo(moni.get())) << other->objectName().toStdString();
    EXPECT_EQ(moni->CHART[4]->XTitle(), "Time Span: 10 min");
    EXPECT_GE(moni->CHART[4]->XMinimum(), before);
    EXPECT_DOUBLE_EQ(moni->CHART[4]->XMaximum() - moni->CHART[4]->XMinimum(), 600000.0);
    EXPECT_EQ(moni->CHART[4]->ChannelColor(0), QColor(Qt::blue));
    EXPECT_EQ(stored("MONITORMTR4"), "3");
    EXPECT_EQ(stored("MONITORintTB4"), "15");
    EXPECT_EQ(stored("MONITORSIGC4"), "2");
    EXPECT_EQ(stored("MONITORMTR1"), "<none>") << "only meter 4 is written";
}

// BitBtn1 cancels, so the form's changes are dropped, yet meter 3's four values are still stored
// from the kept settings, with 1 for the sliding scale. Chart 1 is set to 0..1000 beforehand.
// After meter 3's set-up its minimum lies past 1000, because every axis restarts at the current
// time.
TEST_F(MeterSelection, CancelKeepsTheSettingsButStillWritesThemAndRebasesEveryAxis) {
    MeterType[3] = mtSlidingScale;
    MeterTimeBase[3] = 5;
    TSetMoni::SetAnswerHook([](TSetMoni& form) {
        form.LN1S->setChecked(true);
        form.TIMEBASE->setCurrentIndex(20);
        form.BitBtn1->click();
    });
    moni->CHART[1]->SetXRange(0, 1000);
    moni->btnMeterType[3]->click();

    EXPECT_EQ(MeterType[3], mtSlidingScale);
    EXPECT_EQ(MeterTimeBase[3], 5);
    EXPECT_EQ(stored("MONITORMTR3"), "1");
    EXPECT_EQ(stored("MONITORintTB3"), "5");
    EXPECT_EQ(stored("MONITORLEDC3"), "0");
    EXPECT_EQ(stored("MONITORSIGC3"), "0");
    EXPECT_TRUE(moni->LS[3]->isVisibleTo(moni.get()));
    EXPECT_GT(moni->CHART[1]->XMinimum(), 1000.0) << "every chart's axis starts now";
}

} // namespace
