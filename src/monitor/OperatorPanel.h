#pragma once
// TOperatorPanel ("Keypad"): the keypad window of the live windows. The
// device offers no keypad exchange, so the window is never shown; what
// remains is its synchronisation rule, which the monitor, trend and status
// loops apply after each step: KeypadState 1 lets them read the device, 2
// makes them wait a pass. No loop sets its trigger, so they always read.

#include <QDialog>

class TOperatorPanel : public QDialog {
    Q_OBJECT
public:
    explicit TOperatorPanel(QWidget* parent = nullptr);

    // With the trigger set: KeypadState := 2 and the trigger is cleared;
    // otherwise KeypadState := 1.
    static void SynchronizeWithKeypad(bool& panelTrigger);
    // Nothing to hide or open: the keypad is never shown.
    static void HideKeypad() {}
    static void DigitalOperator1Click(bool callerIsActive, bool& panelTrigger);
};

// The window once created (created at start, lives to the end).
extern TOperatorPanel* OperatorPanel;
