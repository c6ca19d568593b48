#pragma once
// TDlg1 ("Configuration"): what one terminal of the device is and what it is
// programmed for. "Modify Setting" closes the window with the request to edit
// the parameter that programs the terminal (TerminalModifyRequested); the
// caller opens the parameter window.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

inline const QString Dlg1Caption = QStringLiteral("Configuration");

// Set by "Modify Setting"; cleared when the window is shown and by "&Close".
extern quint8 TerminalModifyRequested;

class TDlg1 : public QDialog, public TAnswerableWindow<TDlg1> {
    Q_OBJECT
public:
    explicit TDlg1(QWidget* parent = nullptr);
    ~TDlg1() override;

    // Answers the window without showing it: the hook gets the filled window
    // and presses its buttons as a user would.
    using TAnswerableWindow<TDlg1>::SetAnswerHook;

    // Clears TerminalModifyRequested, then shows the window modally; with
    // only a message hook installed it reports the terminal and closes.
    int exec() override;

    void F3OKClick();
    void PRGBUTTONClick();

    QLabel* TERMINALTEXT = nullptr;
    QLabel* TERMINALDESCRIPTION = nullptr;
    QLabel* TERMINALPROGRAMMEDFOR = nullptr;
    QPushButton* F3OK = nullptr;
    QPushButton* PRGBUTTON = nullptr;
};

// The window created at start.
extern TDlg1* Dlg1;
