// The keypad's synchronisation rule and the report-information window.

#include "DeviceState.h"
#include "MessageAnswers.h"
#include "OperatorPanel.h"
#include "UserInformation2.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// With a trigger pending, state 1 moves to 2 and the trigger is cleared; the next call, with no
// trigger, returns the state to 1, so the hold lasts one pass.
TEST(Keypad, ATriggerHoldsTheLoopsForOnePassOnly) {
    KeypadState = 1;
    bool trigger = true;
    TOperatorPanel::SynchronizeWithKeypad(trigger);
    EXPECT_EQ(KeypadState, 2);
    EXPECT_FALSE(trigger);
    TOperatorPanel::SynchronizeWithKeypad(trigger);
    EXPECT_EQ(KeypadState, 1);
    EXPECT_FALSE(trigger);
}

class ReportInformation : public ::testing::Test {
protected:
    void TearDown() override { TUserInformation2::SetAnswerHook({}); }

    void work(const std::function<void(TUserInformation2&)>& steps) {
        // The hook runs inside exec, shows the window and applies the steps; exec returns once a
        // button closes it.
        TUserInformation2::SetAnswerHook([&](TUserInformation2& f) {
            f.show();
            steps(f);
        });
        form.exec();
    }

    MessageAnswers answers;
    TUserInformation2 form;
};

TEST_F(ReportInformation, ShowsAcceptAndCancelAndEveryButtonKeepsTheText) {
    // Both F3OK and ESCCANCEL are tried on a fresh run of the same form, and each must close it
    // with the typed text kept.
    for (const char* button : {"F3OK", "ESCCANCEL"}) {
        SCOPED_TRACE(button);
        work([&](TUserInformation2& f) {
            EXPECT_EQ(f.windowTitle(), "Report Information");
            EXPECT_TRUE(f.F3OK->isVisible());
            EXPECT_TRUE(f.ESCCANCEL->isVisible());
            EXPECT_FALSE(f.CloseB->isVisible());
            f.USERBLOCK->clear();
            QTest::keyClicks(f.USERBLOCK, QStringLiteral("Pump 3"));
            // Return starts a new line, so Lines() must give the two typed parts as separate
            // entries.
            QTest::keyClick(f.USERBLOCK, Qt::Key_Return);
            QTest::keyClicks(f.USERBLOCK, QStringLiteral("after rewind"));
            f.findChild<QPushButton*>(QLatin1String(button))->click();
        });
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.Lines(), QStringList({"Pump 3", "after rewind"}));
    }
}

// 1590 'x' leave room for only 10 of the 20 typed 'y', and the 500 pasted 'z' are cut off
// entirely, leaving exactly MaxTextLength characters.
TEST_F(ReportInformation, KeepsAtMostSixteenHundredCharacters) {
    work([](TUserInformation2& f) {
        f.SetText(QString(1590, QLatin1Char('x')));
        f.USERBLOCK->moveCursor(QTextCursor::End);
        QTest::keyClicks(f.USERBLOCK, QString(20, QLatin1Char('y')));
        f.SetText(f.Text() + QString(500, QLatin1Char('z'))); // a paste
        f.CloseB->click();
    });
    EXPECT_EQ(form.Text().size(), TUserInformation2::MaxTextLength);
    EXPECT_TRUE(
        form.Text().startsWith(QString(1590, QLatin1Char('x')) + QString(10, QLatin1Char('y'))));
}

} // namespace
