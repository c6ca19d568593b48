/*
 * Opens the monitor panel from the main window's "Monitor Panel" command and wires the panel's
 * help, network-scan and meter-selection requests back to the main window.
 */
#include "MonitorPanelCommand.h"

#include "DeviceState.h"
#include "MainForm.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "OnlineCommands.h"
#include "SetMoni.h"

#include <QAction>

void MonitorPanelClick() {
    if (!Moni)
        return;
    // Offline runs the panel in demo mode (1); online sets 0.
    DemoMode = OnlineFlag ? 0 : 1;
    Moni->exec();
}

void ConnectMonitorPanel(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("MonitorPanel"));
    if (!Moni || !command)
        return;
    Moni->hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
    Moni->hooks.scanNetwork = [&form] {
        if (form.OnlineCommands)
            form.OnlineCommands->ScanNetworkClick();
    };
    // The meter-selection hook is set only when SetMoni exists; it stores the meter number in
    // SetupMeter before showing that window.
    if (SetMoni)
        Moni->hooks.showMeterSelection = [](int n) {
            SetupMeter = n;
            SetMoni->exec();
        };
    command->setEnabled(true);
    QObject::connect(command, &QAction::triggered, &form, [] { MonitorPanelClick(); });
}
