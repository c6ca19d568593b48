// The main block: creates the application, resets the shared state and shows
// the main window.

#include "DeviceBuilder.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    QApplication::setApplicationDisplayName(QStringLiteral("KX-ZEN60 Series Zolan Software"));
    QApplication::setStyle(QStringLiteral("Fusion"));

    // The shared device state and the device tables, once the application
    // object exists (folders and the locale come from it).
    InitializeDeviceDescription();

    QMainWindow mainWindow;
    mainWindow.setObjectName(QStringLiteral("MainForm"));
    mainWindow.setWindowTitle(QStringLiteral("KX-ZEN60 Series Zolan Software"));
    mainWindow.resize(1024, 700);
    mainWindow.show();
    return app.exec();
}
