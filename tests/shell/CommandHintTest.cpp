// Hovering a command shows its hint as a tool tip; the status strip keeps the
// link state, the model and the firmware in view all the while.

#include "ShellFixture.h"
#include "StatusPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

class CommandHints : public ShellFixture {
protected:
    void expectPanelsInView(const QString& where) {
        SCOPED_TRACE(where.toStdString());
        QStatusBar* bar = form->statusBar();
        EXPECT_TRUE(bar->currentMessage().isEmpty());
        for (TStatusPanel* panel : {form->StatusPanel1, form->StatusPanel2, form->StatusPanel3})
            EXPECT_TRUE(panel->isVisible()) << panel->objectName().toStdString();
        EXPECT_EQ(form->StatusPanel1->text(), QStringLiteral(" OFFLINE, SINGLE"));
        EXPECT_EQ(form->StatusPanel2->text(), QStringLiteral(" KX-ZEN60"));
        EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral(" Firmware: STD"));
    }

    // What the pointer entering the button makes Qt send.
    static void hover(QToolButton* button) {
        const QPointF inside(3, 3);
        QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
        QCoreApplication::sendEvent(button, &enter);
    }
};

} // namespace

TEST_F(CommandHints, HoveringACommandKeepsTheStatusStripAndShowsTheHintAsAToolTip) {
    TMainForm& f = start();
    expectPanelsInView(QStringLiteral("at start"));

    QList<QToolButton*> buttons =
        f.findChildren<QToolButton*>(QRegularExpression(QStringLiteral("^Button_")));
    ASSERT_GT(buttons.size(), 10);
    buttons += f.QuickAccess->findChildren<QToolButton*>();
    int hovered = 0;
    for (QToolButton* button : buttons) {
        QAction* action = button->defaultAction();
        if (!action || action->toolTip().isEmpty())
            continue;
        ++hovered;
        hover(button);
        EXPECT_EQ(button->toolTip(), action->toolTip()) << action->objectName().toStdString();
        expectPanelsInView(action->objectName());
    }
    EXPECT_GT(hovered, 10);

    // The hint of "Read from KX-ZEN60" as the tool tip the pointer brings up.
    const auto read = f.findChild<QToolButton*>(QStringLiteral("Button_dxBarLargeButton6"));
    ASSERT_NE(read, nullptr);
    const QPoint inside(3, 3);
    QHelpEvent help(QEvent::ToolTip, inside, read->mapToGlobal(inside));
    QCoreApplication::sendEvent(read, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Read all parameters from the KX-ZEN60"));
    QToolTip::hideText();
    expectPanelsInView(QStringLiteral("tool tip shown"));

    // Whatever sends a status tip (a widget or menu of a later window), the
    // main window does not let it cover the panels.
    QStatusTipEvent tip(QStringLiteral("a hint"));
    QCoreApplication::sendEvent(read, &tip);
    expectPanelsInView(QStringLiteral("status tip sent"));
}
