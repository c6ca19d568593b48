/*
 * Wires the diagnostics window to the main form's Diagnostics command and fills its hooks with the
 * form's network scan, help and file dialogs. Nothing is wired, and the command stays as it was,
 * unless both the window and the command exist.
 */
#include "DiagnosticsCommand.h"

#include "DeviceState.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "OnlineCommands.h"
#include "StatFault.h"

#include <QAction>

void DiagnosticsClick() {
    if (!StatFault)
        return;
    // Offline, the window opens in demo mode: OnlineFlag 0 gives DemoMode 1.
    DemoMode = OnlineFlag ? 0 : 1;
    StatFault->exec();
}

void ConnectStatFault(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("Diagnostics"));
    if (!StatFault || !command)
        return;
    command->setEnabled(true);
    // The window is the connection's context, so the connection ends when the window is destroyed.
    QObject::connect(command, &QAction::triggered, StatFault, [] { DiagnosticsClick(); });

    TStatFaultHooks& hooks = StatFault->hooks;
    // The hooks keep a reference to the form, so the form must outlive any call through them.
    hooks.scanNetwork = [&form] {
        if (form.OnlineCommands)
            form.OnlineCommands->ScanNetworkClick();
    };
    hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
    hooks.chooseExportFile = [](const QString& format, const QString& proposed) {
        TFileDialogRequest request;
        request.kind = TFileDialogRequest::Kind::Save;
        request.title = QStringLiteral("Export to ") + format;
        // The extension is taken from the last dot. A proposed "faults.csv" with format "CSV"
        // gives the filter "CSV Files (*.csv)|*.csv|".
        const QString extension = proposed.mid(proposed.lastIndexOf(QLatin1Char('.')));
        request.filter = format + QStringLiteral(" Files (*") + extension + QStringLiteral(")|*") +
                         extension + QLatin1Char('|');
        request.fileName = proposed;
        return ChooseFileName(request, StatFault);
    };
    hooks.chooseEventLogFile = [](bool save, const QString& title, const QString& filter,
                                  const QString& fileName) {
        TFileDialogRequest request;
        request.kind = save ? TFileDialogRequest::Kind::Save : TFileDialogRequest::Kind::Open;
        request.title = title;
        request.filter = filter;
        request.fileName = fileName;
        return ChooseFileName(request, StatFault);
    };
}
