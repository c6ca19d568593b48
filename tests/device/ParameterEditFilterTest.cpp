// The edits of the group window and the wizard: the parameter key filter,
// with Enter and leaving the edit handed to the window's own check.

#include "ParameterEditFilter.h"
#include "ValuesFixture.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <ostream>

namespace {

class ParameterEditFilterTest : public ValuesFixture {
protected:
    void SetUp() override {
        ValuesFixture::SetUp();
        m_row = parameterRow(QStringLiteral("Analog Input 1 Alarm Level")); // 1..9999, Off
        SetControlTag(&m_edit, m_row);
        m_edit.installEventFilter(new ParameterEditFilter(
            &m_edit, [this](QObject* sender) { m_checked.push_back(sender); }));
    }

    Fixed4 stored() const { return parameter(m_row).Value_Index[WorkingColumn]; }

    int m_row = 0;
    QLineEdit m_edit;
    std::vector<QObject*> m_checked;
};

struct FocusCase {
    const char* name;
    QEvent::Type type;
    Qt::FocusReason reason;
    bool leaves;
};

void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusLeaving : public ParameterEditFilterTest,
                     public ::testing::WithParamInterface<FocusCase> {};

// Only focus that moves on within the window runs the check; a message box or
// a list's popup taking the focus must not, or the check's own warning would
// be checked again. The filter itself stores nothing: what to keep is the
// window's check to decide.
TEST_P(FocusLeaving, RunsTheWindowsCheckOnlyWhenTheUserMovesOnWithinTheWindow) {
    const FocusCase& c = GetParam();
    const Fixed4 before = stored();
    m_edit.setText(QStringLiteral("75"));
    QFocusEvent event(c.type, c.reason);
    EXPECT_EQ(LeavesEditor(&event), c.leaves);

    QCoreApplication::sendEvent(&m_edit, &event);
    if (c.leaves)
        EXPECT_EQ(m_checked, std::vector<QObject*>{&m_edit});
    else
        EXPECT_TRUE(m_checked.empty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(ParametersModified, 0);
    EXPECT_EQ(m_edit.text(), QStringLiteral("75"));
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, FocusLeaving,
    ::testing::Values(
        FocusCase{"TabToTheNextControl", QEvent::FocusOut, Qt::TabFocusReason, true},
        FocusCase{"BacktabToTheControlBefore", QEvent::FocusOut, Qt::BacktabFocusReason, true},
        FocusCase{"ClickOnAnotherControl", QEvent::FocusOut, Qt::MouseFocusReason, true},
        FocusCase{"ShortcutToAnotherControl", QEvent::FocusOut, Qt::ShortcutFocusReason, true},
        FocusCase{"FocusTakenByTheProgram", QEvent::FocusOut, Qt::OtherFocusReason, true},
        FocusCase{"MessageBoxOrOtherWindowActivated", QEvent::FocusOut, Qt::ActiveWindowFocusReason,
                  false},
        FocusCase{"ListPopupOpened", QEvent::FocusOut, Qt::PopupFocusReason, false},
        FocusCase{"FocusComingIn", QEvent::FocusIn, Qt::TabFocusReason, false}),
    [](const ::testing::TestParamInfo<FocusCase>& info) { return std::string(info.param.name); });

TEST_F(ParameterEditFilterTest, FiltersKeysAsEveryParameterEditAndHandsEnterToTheCheck) {
    m_edit.setText(QStringLiteral("250"));
    QTest::keyClicks(&m_edit, QStringLiteral("o"));
    EXPECT_EQ(m_edit.text(), QStringLiteral("Off"));
    QTest::keyClicks(&m_edit, QStringLiteral("7x5"));
    EXPECT_EQ(m_edit.text(), QStringLiteral("75"));
    EXPECT_TRUE(m_checked.empty());

    QSignalSpy returns(&m_edit, &QLineEdit::returnPressed);
    QTest::keyClick(&m_edit, Qt::Key_Return);
    EXPECT_EQ(m_checked, std::vector<QObject*>{&m_edit});
    EXPECT_EQ(returns.count(), 0);
}

} // namespace
