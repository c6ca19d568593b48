// The recording rate: reading a typed rate, the sample-rate dialog, the
// custom rate against the rate list, and a run that records every 25th cycle.

#include "TrenderFixture.h"

#include "Smp.h"
#include "TrendRate.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Each case gives the test's name, the text typed and the rate ReadSamplerRate must return for it.
// Together the cases pin the result to 1..9999: empty, "0", "-" and "-0" read as 1, while a
// negative number or anything past 9999 reads as 9999.
struct RateCase {
    const char* name;
    const char* typed;
    quint16 rate;
};

// Lets gtest print a failing case by its name rather than by the raw bytes of the struct.
void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class SamplerRateTextTest : public ::testing::TestWithParam<RateCase> {};

TEST_P(SamplerRateTextTest, Reads) {
    EXPECT_EQ(ReadSamplerRate(QString::fromLatin1(GetParam().typed)), GetParam().rate);
}

// "12-3" reads as 12 because reading stops at the first character that is not a digit. The last
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamplerRateTextTest,
    ::testing::Values(RateCase{"Plain", "25", 25}, RateCase{"Empty", "", 1},
                      RateCase{"Zero", "0", 1}, RateCase{"Negative", "-5", 9999},
                      RateCase{"Highest", "9999", 9999}, RateCase{"AboveHighest", "123456", 9999},
                      RateCase{"StopsAtTheFirstOtherCharacter", "12-3", 12},
                      RateCase{"NoNumber", "-", 1}, RateCase{"MinusZero", "-0", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog answered by the test: what it types and which button it presses.
class SmpDialogTest : public ::testing::Test {
protected:
    // Every dialog test starts from rate 10, so the hook seeing "10" in the edit shows that the
    // dialog displays the current SamplerRate.
    void SetUp() override { SamplerRate = 10; }
    // The hook is static on TSmp, so it is cleared here to keep one test's answer from answering a
    // dialog in the next test.
    void TearDown() override { TSmp::SetAnswerHook({}); }

    // Types text into the edit (clearing it first), Enter when asked, then
    // presses the button.
    void answer(const QString& text, bool enter, const char* button) {
        // Runs while exec() shows the dialog. It captures text, enter and button by copy so they
        // outlive answer(), and captures this so the results land in the fixture's fields.
        TSmp::SetAnswerHook([=, this](TSmp& dialog) {
            // The text is read before the edit is cleared, so tests can check what the dialog
            // showed for the current rate.
            shownText = dialog.SAMPLER->text();
            dialog.SAMPLER->clear();
            QTest::keyClicks(dialog.SAMPLER, text);
            if (enter) {
                QTest::keyClick(dialog.SAMPLER, Qt::Key_Return);
                // What the edit holds right after Enter shows how the typed text was read; for
                // example, "0" becomes "1".
                afterEnter = dialog.SAMPLER->text();
            }
            // "Escape" sends the key to the dialog itself; any other string is looked up as a
            // QPushButton child by object name.
            if (QLatin1String(button) == QLatin1String("Escape"))
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.findChild<QPushButton*>(QLatin1String(button))->click();
        });
    }

    QString shownText;
    QString afterEnter;
};

// Typing "0" and pressing Enter rewrites the edit to "1", and OK then stores 1.
TEST_F(SmpDialogTest, AcceptTakesTheTypedRateAndShowsItRead) {
    answer(QStringLiteral("0"), true, "CtrlOK");
    TSmp dialog;
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(shownText, "10");
    EXPECT_EQ(afterEnter, "1");
    EXPECT_EQ(SamplerRate, 1);
}

// With no Enter, the edit still holds "25" when OK is clicked, so accepting reads the edit itself.
TEST_F(SmpDialogTest, AcceptWithoutEnterStillReadsTheEdit) {
    answer(QStringLiteral("25"), false, "CtrlOK");
    TSmp dialog;
    dialog.exec();
    EXPECT_EQ(SamplerRate, 25);
}

// Each pass uses a fresh dialog, and << button names the variant that failed. Enter still leaves
// "50" in the edit, but rejecting puts back the 7 that was the rate when the dialog was shown.
TEST_F(SmpDialogTest, CancelAndEscapeRestoreTheRateAtShow) {
    for (const char* button : {"CANCEL", "Escape"}) {
        SamplerRate = 7;
        answer(QStringLiteral("50"), true, button);
        TSmp dialog;
        EXPECT_EQ(dialog.exec(), QDialog::Rejected) << button;
        EXPECT_EQ(afterEnter, "50") << button;
        EXPECT_EQ(SamplerRate, 7) << button;
    }
}

// A stored 0 comes back as 1 even after Cancel, because showing the dialog already turns the rate
// into 1.
TEST_F(SmpDialogTest, RateZeroIsShownAsOne) {
    SamplerRate = 0;
    answer(QStringLiteral("3"), false, "CANCEL");
    TSmp dialog;
    dialog.exec();
    EXPECT_EQ(shownText, "1");
    EXPECT_EQ(SamplerRate, 1);
}

// The letters and the dot are dropped, which leaves "12345". The edit's four-character limit then
// drops the 5, so OK stores 1234.
TEST_F(SmpDialogTest, KeysOtherThanDigitsAndMinusNeverReachTheEdit) {
    TSmp::SetAnswerHook([](TSmp& dialog) {
        dialog.SAMPLER->clear();
        QTest::keyClicks(dialog.SAMPLER, QStringLiteral("1a2.3b45"));
        EXPECT_EQ(dialog.SAMPLER->text(), "1234"); // at most four characters
        dialog.CtrlOK->click();
    });
    TSmp dialog;
    dialog.exec();
    EXPECT_EQ(SamplerRate, 1234);
}

// ---------------------------------------------------------------- the rate panel

class RatePanelTest : public SmpDialogTest {
protected:
    // Both divisors start different from the 25 typed below, so each check shows which of them the
    // dialog wrote.
    void SetUp() override {
        SmpDialogTest::SetUp();
        SampleDivisor = 1;
        TrendSampleDivisor = 10;
    }
    TrendRatePanel panel;
};

// With a list item other than Custom selected, the dialog still sets TrendSampleDivisor but
// SampleDivisor keeps 1. Only with Custom selected does SampleDivisor take 25, and moving the list
// away afterwards leaves it at 25.
TEST_F(RatePanelTest, CustomRateAppliesOnlyWhileTheListShowsCustom) {
    panel.SampleBox->setCurrentIndex(0); // "1"
    answer(QStringLiteral("25"), true, "CtrlOK");
    panel.CustRate->click();
    EXPECT_EQ(TrendSampleDivisor, 25);
    EXPECT_EQ(SampleDivisor, 1);

    panel.SampleBox->setCurrentIndex(SampleBoxCustomIndex);
    ASSERT_EQ(panel.SampleBox->currentText(), "Custom");
    answer(QStringLiteral("25"), true, "CtrlOK");
    panel.CustRate->click();
    EXPECT_EQ(SampleDivisor, 25);
    // Choosing an item of the list changes nothing by itself.
    panel.SampleBox->setCurrentIndex(1);
    EXPECT_EQ(SampleDivisor, 25);
}

// The cancelled dialog hands back SamplerRate 4, and both divisors take 4 instead of the typed 50
// or TrendSampleDivisor's earlier 10.
TEST_F(RatePanelTest, CancelledDialogLeavesTheRateItHad) {
    panel.SampleBox->setCurrentIndex(SampleBoxCustomIndex);
    SamplerRate = 4;
    answer(QStringLiteral("50"), true, "CANCEL");
    panel.CustRate->click();
    EXPECT_EQ(TrendSampleDivisor, 4);
    EXPECT_EQ(SampleDivisor, 4);
}

// ---------------------------------------------------------------- a run

class TrenderRateTest : public TrenderFixture {
protected:
    // The run tests set the TSmp hook directly, so it is cleared before the fixture tears down.
    void TearDown() override {
        TSmp::SetAnswerHook({});
        TrenderFixture::TearDown();
    }
};

TEST_F(TrenderRateTest, CustomRate25RecordsEvery25thCycle) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->Panel6->SampleBox->setCurrentIndex(SampleBoxCustomIndex);
    TSmp::SetAnswerHook([](TSmp& dialog) {
        dialog.SAMPLER->setText(QStringLiteral("25"));
        dialog.CtrlOK->click();
    });
    form->Panel6->CustRate->click();
    form->Recording1->click();
    ASSERT_EQ(RecordingOn, 1);
    std::vector<int> recordsAfter;
    // Called once per cycle with the cycle number counted from 1, so recordsAfter[k] holds the
    // record count after cycle k+1. Stopping at cycle 50 gives exactly 50 entries.
    onCycle = [this, &recordsAfter](int cycle) {
        recordsAfter.push_back(form->Writer.TrendFileRecordCount());
        if (cycle == 50)
            form->STOP1->click();
    };
    form->StartBClick();
    ASSERT_EQ(recordsAfter.size(), 50u);
    // Nothing is written before cycle 25, one record exists after it, and the second record
    // appears at cycle 50.
    EXPECT_EQ(recordsAfter[23], 0);
    EXPECT_EQ(recordsAfter[24], 1);
    EXPECT_EQ(recordsAfter[48], 1);
    EXPECT_EQ(recordsAfter[49], 2);
    // The rate list and its button are free again once the run is over.
    EXPECT_TRUE(form->Panel6->isEnabled());
    // Any message box shown during the run fails the test, and the failure prints the boxes'
    // texts.
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
}

TEST_F(TrenderRateTest, RateControlsAreLockedDuringARun) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    bool enabledDuringRun = true;
    onCycle = [this, &enabledDuringRun](int) {
        // Samples the panel on the first cycle and then stops, so the check sees the state during
        // a run; after StartBClick returns, the panel must be enabled again.
        enabledDuringRun = form->Panel6->isEnabled();
        form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(form->Panel6->isEnabled());
}

} // namespace
