#include "TrendCommand.h"

#include "DeviceState.h"
#include "MainForm.h"
#include "OnlineCommands.h"
#include "Trender.h"

#include <QAction>

void ConnectTrendRecorder(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("TrendRecorder"));
    if (!command || !Trender)
        return;
    command->setEnabled(true);
    QObject::connect(command, &QAction::triggered, &form, [&form] {
        if (!Trender)
            return;
        // Offline the window is for playback (and the demo) only.
        TrendDemoMode = OnlineFlag ? 0 : 1;
        Trender->exec();
        form.UpdateStatusPanels();
    });
    Trender->hooks.scanNetwork = [&form] { form.OnlineCommands->ScanNetworkClick(); };
    Trender->hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
    // "Open" with a trend file: the recorder opens and plays it back.
    form.services.openTrendFile = [command](const QString& fileName) {
        if (!Trender)
            return;
        Trender->m_strFileToLoad = fileName;
        command->trigger();
    };
}
