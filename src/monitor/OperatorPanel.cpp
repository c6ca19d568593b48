/*
 * Builds the keypad dialog at a fixed 100 by 100 size and applies its trigger rule. The rule
 * consumes a set trigger, so the next call sees it cleared.
 */
#include "OperatorPanel.h"

#include "DeviceState.h"

TOperatorPanel* OperatorPanel = nullptr;

TOperatorPanel::TOperatorPanel(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OperatorPanel"));
    setWindowTitle(QStringLiteral("Keypad"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(100, 100);
}

void TOperatorPanel::SynchronizeWithKeypad(bool& panelTrigger) {
    if (panelTrigger) {
        KeypadState = 2;
        panelTrigger = false;
    } else {
        KeypadState = 1;
    }
}

// Both arguments are ignored.
void TOperatorPanel::DigitalOperator1Click(bool, bool&) {}
