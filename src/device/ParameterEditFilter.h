#pragma once
// The edits of a window that shows parameter rows in its own layout (the
// group window, the wizard). They filter keys as every parameter edit does;
// Enter and leaving the edit run the window's own check, which stores the
// text and keeps what depends on it in step.

#include "ParameterControls.h"

class QEvent;

// Focus that goes to another window (a message box, a list's popup, a window
// of another program) is no leaving of an editor: the window checks the
// editor when the user moves on within it.
bool LeavesEditor(const QEvent* event);

// Owned by the edit; install it on the edit as an event filter.
class ParameterEditFilter : public TParameterEditHandler {
public:
    ParameterEditFilter(QLineEdit* edit, TAcceptHandler check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TAcceptHandler m_check;
};
