#pragma once
// TInitMode ("System Clear / Factory Reset"): the choice of what the device's
// factory reset clears. Each choice is confirmed by its own question; the
// answer is left in ResetChoice (0: nothing to do).

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;

// The confirmed choice of the last showing: 0 none, 1..4 the reset command.
extern quint8 ResetChoice;

class TInitMode : public QDialog, public TAnswerableWindow<TInitMode> {
    Q_OBJECT
public:
    explicit TInitMode(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the prepared window
    // and presses its buttons as the user does. Tests set it; an empty hook
    // restores the modal window.
    using TAnswerableWindow<TInitMode>::SetAnswerHook;

    // Prepares the window (FormShow), then shows it modally. Without an answer
    // hook but with a message hook installed (the tests' safety net) the
    // window's label goes through ShowMessage and it closes as by "&Cancel".
    int exec() override;

    void FormShow();
    // Asks the selected choice's caption + "?"; Yes makes it ResetChoice.
    // Closes whatever the answer.
    void AcceptClick();
    void CancelClick();

    QLabel* Label1 = nullptr;
    QRadioButton* S0 = nullptr;
    QRadioButton* S1 = nullptr;
    QRadioButton* S2 = nullptr;
    QRadioButton* S3 = nullptr;
    QRadioButton* S4 = nullptr;
    QPushButton* Accept = nullptr;
    QPushButton* ESCCANCEL = nullptr;
};

// The window created at start (the command makes its own when there is none).
extern TInitMode* InitMode;

// The button row of the choice windows: the accepting button (hint "Accept
// selection", the default) and "&Cancel" (hint "Cancel operation").
void AddAcceptCancelRow(QDialog& dialog, QBoxLayout& layout, const QString& acceptCaption,
                        QPushButton*& accept, QPushButton*& cancel);
