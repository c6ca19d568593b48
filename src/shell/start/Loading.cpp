/*
 * Builds the splash window: a frameless, always-on-top widget with an SVG picture above a hidden
 * status label, fixed in size and centred on the primary screen. Its last step parses the command
 * line for a file to open at start.
 */
#include "Loading.h"

#include "DeviceState.h"

#include "SvgPicture.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <QVBoxLayout>

void ReadCommandLine(const QStringList& arguments) {
    // Reset first, so that a call without a file argument leaves the flag at 0 even after an
    // earlier call set it.
    CommandLineFileGiven = 0;
    if (arguments.size() < 2)
        return;
    // Example: arguments {prog, "my", "project.x"} give "my project.x". The flag is set only if
    // that path names an existing file.
    CommandLineFile = arguments.mid(1).join(QLatin1Char(' '));
    if (!CommandLineFile.isEmpty() && QFileInfo(CommandLineFile).isFile())
        CommandLineFileGiven = 1;
}

TLoading::TLoading(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("Loading"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Loading { background: white; border: 1px solid #9aa7b4; }"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 8);
    auto* picture = new TSvgPicture(QStringLiteral(":/pictures/splash.svg"), this);
    picture->setFixedSize(520, 260);
    layout->addWidget(picture);
    lblUpdateSplash = new QLabel(QStringLiteral("Checking for updates, please wait..."), this);
    lblUpdateSplash->setObjectName(QStringLiteral("lblUpdateSplash"));
    lblUpdateSplash->setAlignment(Qt::AlignCenter);
    lblUpdateSplash->setStyleSheet(QStringLiteral("color: #34495e;"));
    lblUpdateSplash->hide();
    layout->addWidget(lblUpdateSplash);
    // The width 522 is the picture's 520 plus the 1-pixel side margins.
    setFixedSize(522, 290);

    // Centring uses rect(), so it must come after setFixedSize. With no primary screen the window
    // keeps its place.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ReadCommandLine(QCoreApplication::arguments());
}
