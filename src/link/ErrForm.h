#pragma once
// TErrForm ("Error Detected"): the window in which the user answers a link
// error with Retry, Ignore or Abort. The link's error handler fills it and
// shows it modally; the answer is left in ErrorRetryChosen and
// ErrorIgnoreChosen.

#include "WuvoModbusErrors.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The user's answer to the last error shown (set by the buttons, cleared by
// the error handler before it shows the window).
extern quint8 ErrorRetryChosen;
extern quint8 ErrorIgnoreChosen;

class TErrForm : public QDialog, public TAnswerableWindow<TErrForm> {
    Q_OBJECT
public:
    explicit TErrForm(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the filled
    // window and presses one of its buttons (click() on a disabled button
    // does nothing, as for the user) or closes it. Tests set it; an empty
    // hook restores the modal window.
    using TAnswerableWindow<TErrForm>::SetAnswerHook;

    // Modal. Without an answer hook but with a message hook installed (the
    // tests' safety net) the question goes through ShowMessage with the
    // caption "Error Detected", the text and the enabled buttons, so no test
    // can block on it.
    int exec() override;

    void RETRYBClick();
    void ABORTBClick();
    void IGNOREClick();

    QLabel* Title = nullptr; // "Communication Error" on red
    QLabel* ErrMes2 = nullptr;
    QPushButton* RetryB = nullptr;
    QPushButton* Ignore = nullptr;
    QPushButton* AbortB = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The window once created (created at start, lives to the end).
extern TErrForm* ErrForm;

// The program's answer to a link error: the message in "Error Detected",
// Ignore offered only when allowed, shown modally; the user's button.
TWuvoModbus_ErrorEventAction AskErrorWindow(const QString& Message, bool AllowIgnore);
