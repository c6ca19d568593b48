/*
 * Routes an edit's focus-out to the window's own check, and hands every other event to the shared
 * parameter-edit filtering.
 */
#include "ParameterEditFilter.h"

#include "DeviceTables.h"

#include <QFocusEvent>
#include <QLineEdit>

bool LeavesEditor(const QEvent* event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

ParameterEditFilter::ParameterEditFilter(QLineEdit* edit, TAcceptHandler check)
    : TParameterEditHandler(ParameterTable, WorkingColumn, true, check, edit),
      m_check(std::move(check)) {}

bool ParameterEditFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (LeavesEditor(event) && m_check)
            m_check(watched);
        // Returning false lets the edit still handle its focus-out. The base filter never sees
        // FocusOut, including focus that goes to another window.
        return false;
    }
    return TParameterEditHandler::eventFilter(watched, event);
}
