/*
 * Connects the main window's "Diagnostics" action to the modal StatFault window and gives that
 * window main-window callbacks for the network scan and help. Nothing is connected when either the
 * window or the action is missing.
 */
#include "DiagnosticsCommand.h"

#include "DeviceState.h"
#include "MainForm.h"
#include "OnlineCommands.h"
#include "StatFault.h"

#include <QAction>

void DiagnosticsClick() {
    if (!StatFault)
        return;
    // DemoMode is 1 when offline and 0 when online, set before each showing.
    DemoMode = OnlineFlag ? 0 : 1;
    StatFault->exec();
}

void ConnectStatFault(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("Diagnostics"));
    if (!StatFault || !command)
        return;
    command->setEnabled(true);
    QObject::connect(command, &QAction::triggered, StatFault, [] { DiagnosticsClick(); });

    TStatFaultHooks& hooks = StatFault->hooks;
    // Both hooks capture the form by reference, so the form must outlive the StatFault window's
    // use of them.
    hooks.scanNetwork = [&form] {
        if (form.OnlineCommands)
            form.OnlineCommands->ScanNetworkClick();
    };
    hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
}
