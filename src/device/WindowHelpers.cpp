#include "WindowHelpers.h"

#include "Messages.h"

#include <QApplication>
#include <QMainWindow>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

namespace {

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
    const int command = systemCommand & 0xFFF0;
    if (command == ScMinimize) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible())
                widget->showMinimized();
        return true;
    }
    if (command == ScRestore) {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isMinimized())
                widget->showNormal();
    }
    return false;
}

bool HasDefaultPrinter() {
    return !QPrinterInfo::defaultPrinterName().isEmpty();
}

bool PrinterReady() {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull() || printer.printerName().isEmpty())
        return false;
    QPrinter device(printer);
    return device.isValid();
}

bool ReportFileError(bool flag) {
    if (!flag)
        return false;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("FILE ERROR!"), mbOK);
    return true;
}
