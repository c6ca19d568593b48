/*
 * Wires the monitor panel to the main form's MonitorPanel command. It first gives the panel the
 * form's help, network scan, meter selection and file dialogs as hooks, and only then enables the
 * command. Nothing happens when the panel or the command is missing.
 */
#include "MonitorPanelCommand.h"

#include "DeviceState.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "OnlineCommands.h"
#include "SetMoni.h"

#include <QAction>

void MonitorPanelClick() {
    if (!Moni)
        return;
    // Offline, the panel runs in demo mode: OnlineFlag 0 gives DemoMode 1.
    DemoMode = OnlineFlag ? 0 : 1;
    Moni->exec();
}

void ConnectMonitorPanel(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("MonitorPanel"));
    if (!Moni || !command)
        return;
    // These hooks hold a reference to the form, which must outlive the panel's calls through them.
    Moni->hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
    Moni->hooks.scanNetwork = [&form] {
        if (form.OnlineCommands)
            form.OnlineCommands->ScanNetworkClick();
    };
    // Without the meter selection window, the hook is left as it was.
    if (SetMoni)
        Moni->hooks.showMeterSelection = [](int n) {
            // The meter number is stored in SetupMeter before the selection window opens.
            SetupMeter = n;
            SetMoni->exec();
        };
    Moni->hooks.chooseExportFile = [](const QString& format, const QString& proposed) {
        TFileDialogRequest request;
        request.kind = TFileDialogRequest::Kind::Save;
        request.title = QStringLiteral("Export to ") + format;
        // The export filter offers only files with the same extension as the proposed name.
        const QString extension = FileNameExtension(proposed);
        request.filter = format + QStringLiteral(" Files (*") + extension + QStringLiteral(")|*") +
                         extension + QLatin1Char('|');
        request.fileName = proposed;
        return ChooseFileName(request, Moni);
    };
    Moni->hooks.chooseSetupFile = [](bool save, const QString& title, const QString& filter,
                                     const QString& proposed) {
        TFileDialogRequest request;
        request.kind = save ? TFileDialogRequest::Kind::Save : TFileDialogRequest::Kind::Open;
        request.title = title;
        request.filter = filter;
        request.fileName = proposed;
        return ChooseFileName(request, Moni);
    };
    command->setEnabled(true);
    // The form is the context here, so the connection lasts as long as the form.
    QObject::connect(command, &QAction::triggered, &form, [] { MonitorPanelClick(); });
}
