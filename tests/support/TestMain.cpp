// The main() of every test executable: a QApplication on the offscreen
// platform (set here too, because test discovery runs the binary at build
// time), a fatal-error hook that throws instead of ending the program, and
// message-box and file-dialog hooks that fail a test no answer was given for.

#include "FileDialogAnswers.h"
#include "MessageAnswers.h"
#include "Messages.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    SetFatalHook([](const QString& text) { throw FatalErrorException(text); });
    // A message box that no test answered must never block: it fails the test.
    SetMessageHook(UnexpectedMessage);
    // So must a file dialog.
    SetFileDialogHook(UnexpectedFileDialog);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
