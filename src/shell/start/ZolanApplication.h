#pragma once
// The application object. Any exception that escapes an event handler (a
// command, a timer, a paint) ends up in notify(), which ends the program
// through the unhandled-exception handler below.

#include <QApplication>

class ZolanApplication : public QApplication {
    Q_OBJECT
public:
    ZolanApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The handler a window installs while it is created: from now on an
// unhandled exception ends with this closing text.
void InstallExceptionHandler(const QString& closingText);

// The unhandled-exception handler: the forms no longer count as created, the
// error box "EXCEPTION ERROR : " + message + closing text, and the program
// ends at once with a failure status (no close or save question).
[[noreturn]] void HandleUnhandledException(const QString& message);
