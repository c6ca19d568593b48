// Starts the program as its main block does, with the Program Properties
// window in the creation list, on whatever settings and locale the caller's
// environment gives; prints every message box text (answered OK) and, once
// the main window is up, the status strip's firmware panel, then ends.

#include "MainBlock.h"
#include "MainForm.h"
#include "Messages.h"
#include "PSetup.h"
#include "StatusPanel.h"
#include "ZolanApplication.h"

#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

void ReportWhenStarted(ZolanApplication& app) {
    QTimer::singleShot(50, &app, [&app] {
        // Only once the message loop runs: the show itself pumps events.
        if (!MainForm || !MainForm->isVisible() || QThread::currentThread()->loopLevel() < 1) {
            ReportWhenStarted(app);
            return;
        }
        std::printf("firmware panel [%s]\n", MainForm->StatusPanel3->text().toUtf8().constData());
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ZolanApplication app(argc, argv);
    SetMessageHook([](const MessageRequest& request) {
        std::printf("message [%s]\n", request.text.toUtf8().constData());
        std::fflush(stdout);
        return int(mrOk);
    });
    RegisterFormFactory(QStringLiteral("TPSetup"), [] { PSetup = new TPSetup; });
    ReportWhenStarted(app);
    const int result = RunMainBlock(app);
    delete PSetup;
    return result;
}
