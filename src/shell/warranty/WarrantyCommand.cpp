/*
 * Connects the main window's warranty command and runs it. A click while TransferRunning reports a
 * transfer only beeps; otherwise, under a busy hold, it stops when offline, lets the user pick a
 * node on a multi-drop link, needs scandriveprocedure to succeed and follows differing firmware
 * before asking and reading.
 */
#include "WarrantyCommand.h"

#include "CtrlSel.h"
#include "DeviceSelection.h"
#include "DeviceState.h"
#include "FrmWarranty.h"
#include "MainForm.h"
#include "Messages.h"
#include "OnlineCommands.h"
#include "ParameterTransfer.h"

#include <QAction>

void blbWarrantyClick(TMainForm& form) {
    if (TransferRunning()) {
        Beep();
        return;
    }
    const TBusyHold hold;
    if (!OnlineFlag) {
        ShowMessage(TMsgDlgType::mtInformation, WarrantyOfflineText, mbOK);
        return;
    }
    const bool multiDrop = form.link.isMultiDrop && form.link.isMultiDrop();
    if (multiDrop && !ChooseNetworkNode([&form] {
            if (form.OnlineCommands)
                form.OnlineCommands->ScanNetworkClick();
        }))
        return;
    if (!scandriveprocedure(1))
        return;
    if (DeviceFirmwareNumber != FlashNumber && !FollowDeviceFirmware())
        return;
    // Any answer other than No goes on; the form is shown only when ReceiveParameters succeeds.
    if (ShowMessage(TMsgDlgType::mtInformation, WarrantyReadQuestion, mbYesNo) != mrNo &&
        ReceiveParameters(ParameterTable, DeviceControlMode))
        ShowWarrantyForm(&form);
    form.UpdateStatusPanels();
}

void ConnectWarranty(TMainForm& form) {
    QAction* command = form.Command(QStringLiteral("blbWarranty"));
    if (!command)
        return;
    command->setEnabled(true);
    QObject::connect(command, &QAction::triggered, &form, [&form] { blbWarrantyClick(form); });
}
