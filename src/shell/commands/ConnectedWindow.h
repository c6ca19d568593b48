#pragma once
// TConnectedWindow ("KX-ZEN60 Connected?"): asks whether the device is
// connected before the program talks to it. The caller puts the question and
// the note into ConnectedQuestion and ConnectedNote, shows the window modally
// and reads ConnectedAnswer.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The texts the window shows.
extern QString ConnectedQuestion;
extern QString ConnectedNote;
// 0 closed without an answer, 1 No, 2 Yes.
extern int ConnectedAnswer;

class TConnectedWindow : public QDialog, public TAnswerableWindow<TConnectedWindow> {
    Q_OBJECT
public:
    explicit TConnectedWindow(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the filled window
    // and presses its buttons (or closes it). Tests set it; an empty hook
    // restores the modal window.
    using TAnswerableWindow<TConnectedWindow>::SetAnswerHook;

    // Modal. Without an answer hook but with a message hook installed (the
    // tests' safety net) the question goes through ShowMessage with the
    // window's caption and the buttons Yes, No and Cancel (Cancel standing
    // for the close box), so no test can block on it.
    int exec() override;

    void YesBtnClick();
    void CancelBtnClick();

    QLabel* Comment = nullptr;
    QLabel* Comment2 = nullptr;
    QPushButton* YesBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

private:
    void FormShow();
};

// The window once created (created at start, lives to the end).
extern TConnectedWindow* ConnectedWindow;
