/*
 * Makes the program's windows minimise and restore together while a modal feature window is up,
 * and wraps the printer checks and the file-error warning. MinimizeRestoreOnStateChange turns a
 * window-state change into a system command for HandleMinimizeRestore. A static flag keeps the
 * state changes that this causes in other windows from coming back in.
 */
#include "WindowHelpers.h"

#include "Messages.h"

#include <QApplication>
#include <QMainWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// True when any visible top-level window is a QMainWindow.
bool mainWindowVisible() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(widget) && widget->isVisible())
            return true;
    return false;
}

} // namespace

bool HandleMinimizeRestore(QWidget* form, int systemCommand) {
    if (!form || !form->isModal() || !mainWindowVisible())
        return false;
    // The low four bits are dropped, so for example 0xF022 counts as ScMinimize.
    const int command = systemCommand & 0xFFF0;
    if (command == ScMinimize) {
        // Every visible top-level window, the form among them.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                widget->showMinimized();
        return true;
    }
    // Restore answers false, so the caller still runs its own restore handling.
    if (command == ScRestore) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isMinimized())
                widget->showNormal();
    }
    return false;
}

void MinimizeRestoreOnStateChange(QWidget* form, const QEvent* event) {
    // One flag for all windows: the showMinimized and showNormal calls below raise state changes
    // in the other windows, which return here at once.
    static bool handling = false;
    if (!form || event->type() != QEvent::WindowStateChange || handling)
        return;
    const Qt::WindowStates old = static_cast<const QWindowStateChangeEvent*>(event)->oldState();
    const bool minimized = form->isMinimized();
    // Only a change in the minimised state counts; maximising or other state changes are ignored.
    if (minimized == bool(old & Qt::WindowMinimized))
        return;
    handling = true;
    HandleMinimizeRestore(form, minimized ? ScMinimize : ScRestore);
    handling = false;
}

bool HasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

bool PrinterReady() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() || printer.printerName().isEmpty())
        return false;
    // isValid is false when the printer cannot be set up for printing.
    QPrinter device(printer);
    return device.isValid();
}

bool ReportFileError(bool flag) {
    if (!flag)
        return false;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("FILE ERROR!"), mbOK);
    return true;
}
