#include "ZolanApplication.h"

#include "DeviceState.h"
#include "Messages.h"
#include "ShellState.h"

#include <exception>

ZolanApplication::ZolanApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZolanApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        HandleUnhandledException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        HandleUnhandledException(QStringLiteral("Unknown exception"));
    }
}

void InstallExceptionHandler(const QString& closingText) {
    ExceptionClosingText = closingText;
}

void HandleUnhandledException(const QString& message) {
    FormsCreated = 0;
    // FatalError shows the error box and ends the program with a failure
    // status, without running any close handler.
    FatalError(QStringLiteral("EXCEPTION ERROR : ") + message + ExceptionClosingText);
}
