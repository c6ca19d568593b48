/*
 * Runs the program's start sequence. It sets the application's identity, the Fusion style and a
 * light palette, then sets up the device and shell resources. It shows and paints the splash, then
 * creates the main window and, in the order of FormCreationOrder, each long-lived window that has
 * a registered factory. Finally it applies the optional wiring and enters the event loop. The
 * factories live in a hash that RegisterFormFactory fills before RunMainBlock runs. FormsCreated
 * is 1 from just before the main window is shown until the loop returns.
 */
#include "MainBlock.h"

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "Loading.h"
#include "MainForm.h"
#include "ShellState.h"
#include "ZolanApplication.h"

#include <QHash>
#include <QPalette>
#include <QStyleFactory>
#include <memory>

// Set in RunMainBlock; nothing in this file frees it.
TLoading* Loading = nullptr;

namespace {

QHash<QString, std::function<void()>>& factories() {
    // Created on first use, so RegisterFormFactory works however early it is called.
    static QHash<QString, std::function<void()>> table;
    return table;
}

// The program's light colour scheme, on the Fusion style.
QPalette LightPalette() {
    QPalette p;
    p.setColor(QPalette::Window, QColor(243, 245, 248));
    p.setColor(QPalette::WindowText, QColor(33, 43, 54));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(235, 240, 245));
    p.setColor(QPalette::Text, QColor(33, 43, 54));
    p.setColor(QPalette::Button, QColor(243, 245, 248));
    p.setColor(QPalette::ButtonText, QColor(33, 43, 54));
    p.setColor(QPalette::Highlight, QColor(47, 128, 209));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    p.setColor(QPalette::ToolTipText, Qt::black);
    p.setColor(QPalette::PlaceholderText, QColor(110, 122, 135));
    p.setColor(QPalette::Link, QColor(0, 0, 255));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(150, 158, 166));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(150, 158, 166));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(150, 158, 166));
    return p;
}

} // namespace

const QStringList& FormCreationOrder() {
    // A name without a factory is skipped.
    static const QStringList order = {"TMainForm",
                                      "TUpdateAvailableDialog",
                                      "TOperatorPanel",
                                      "TTrender",
                                      "TCtrlMeth",
                                      "TStatusWin",
                                      "TMoni",
                                      "TWinV",
                                      "TErrForm",
                                      "TSerialSetup",
                                      "TUserInformation",
                                      "TDlg1",
                                      "TTrg",
                                      "TScale",
                                      "TPSetup",
                                      "TSetMoni",
                                      "TSigColor",
                                      "TInitMode",
                                      "TLoadTrendWindow",
                                      "TSearchIt",
                                      "TUserInformation2",
                                      "TSmp",
                                      "TAutoT",
                                      "TWelc",
                                      "TNwT",
                                      "TOscTransfer",
                                      "TWinV2",
                                      "TWarning",
                                      "TShowMessageWu",
                                      "TGroupPrm2",
                                      "TConnectedWindow",
                                      "TInitMode2",
                                      "TQuickSetup",
                                      "TStatFault"};
    return order;
}

void RegisterFormFactory(const QString& className, std::function<void()> factory) {
    // insert replaces the factory of a name that is already registered, so the last registration
    // wins.
    factories().insert(className, std::move(factory));
}

void CreateRegisteredForms() {
    for (const QString& name : FormCreationOrder()) {
        // value() gives an empty std::function for an unregistered name, and that tests false.
        const auto factory = factories().value(name);
        if (factory)
            factory();
    }
}

int RunMainBlock(ZolanApplication& app, const MainBlockWiring& wiring) {
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    // The style is set before the palette, so the palette applies to Fusion.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(LightPalette());

    // The units' start values and the device tables, before any window.
    InitializeDeviceDescription();
    // Both run before the splash, ahead of any window.
    InitShellResources();

    // 1. The splash, painted at once.
    Loading = new TLoading;
    Loading->show();
    // repaint paints at once, and processEvents lets the window system show the splash before
    // window creation keeps the loop busy.
    Loading->repaint();
    QApplication::processEvents();

    // 2. Title and help file.
    QApplication::setApplicationDisplayName(ProgramTitle);
    ApplicationHelpFile = QStringLiteral("ZEN60_32.hlp");

    // 3. The long-lived windows, in their order.
    auto mainForm = std::make_unique<TMainForm>();
    CreateRegisteredForms();
    // The default wiring is empty and is skipped.
    if (wiring)
        wiring(*mainForm);

    // 4. and 5. The forms exist; tool tips are always on.
    FormsCreated = 1;

    // 6. The message loop shows the main window.
    mainForm->show();
    const int result = app.exec();
    // Cleared when the loop ends, before the main window is destroyed at return.
    FormsCreated = 0;
    return result;
}
