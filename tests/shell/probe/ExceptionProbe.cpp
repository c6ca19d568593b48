// Runs the main window in the program's application object, prints every
// message box text on standard output (answered OK), and throws from the
// "Help" command. The program must end through the unhandled-exception
// handler with a failure status; reaching the end of main is a test failure.

#include "DeviceBuilder.h"
#include "MainForm.h"
#include "Messages.h"
#include "ZolanApplication.h"

#include <QAction>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZolanApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    SetMessageHook([](const MessageRequest& request) {
        std::printf("%s\n", request.text.toLocal8Bit().constData());
        std::fflush(stdout);
        return int(mrOk);
    });
    InitializeDeviceDescription();
    TMainForm form;
    QObject::connect(form.Command(QStringLiteral("btnHelpPanel")), &QAction::triggered,
                     [] { throw std::runtime_error("probe failure"); });
    form.show();
    QTimer::singleShot(0, &form,
                       [&form] { form.Command(QStringLiteral("btnHelpPanel"))->trigger(); });
    QTimer::singleShot(5000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("no exception handled\n");
    return 0;
}
