/*
 * Opens the start-up wizard from the main window's "Quick" action and from the online commands'
 * quickSetup hook. Offline, the user must confirm and pick a firmware first. Online on a
 * multi-drop link, the user must choose a node first. Afterwards the selected grid group and the
 * status panels are refreshed.
 */
#include "QuickSetupCommand.h"

#include "CtrlSel.h"
#include "DeviceSelection.h"
#include "DeviceState.h"
#include "MainForm.h"
#include "Messages.h"
#include "OnlineCommands.h"
#include "ParameterPage.h"
#include "ProjectCommands.h"
#include "QuickSetup.h"

#include <QAction>

void QuickClick(TMainForm& form) {
    if (!QuickSetup)
        return;
    if (!OnlineFlag) {
        // Offline nothing tells the program which firmware the wizard is
        // for: the user chooses it before the wizard opens.
        if (ShowMessage(TMsgDlgType::mtInformation, QuickSetupFirmwareText, mbOK | mbAbort) != mrOk)
            return;
        form.ProjectCommands->showSelection();
        form.UpdateStatusPanels();
        // Cancelling the selection ends the command before the wizard opens.
        if (SelectionCancelled)
            return;
    } else if (form.link.isMultiDrop() && !ChooseNetworkNode([&form] {
                   if (form.OnlineCommands)
                       form.OnlineCommands->ScanNetworkClick();
               })) {
        return;
    }
    // exec is modal, so the refresh below runs only after the wizard has closed.
    QuickSetup->exec();
    form.cxTabSheet2->RefillSelectedGroup();
    form.UpdateStatusPanels();
}

void ConnectQuickSetup(TMainForm& form) {
    if (QAction* quick = form.Command(QStringLiteral("Quick"))) {
        quick->setEnabled(true);
        QObject::connect(quick, &QAction::triggered, &form, [&form] { QuickClick(form); });
    }
    if (form.OnlineCommands)
        form.OnlineCommands->quickSetup = [&form] { QuickClick(form); };
}
