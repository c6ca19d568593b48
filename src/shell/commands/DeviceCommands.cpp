/*
 * Carries out the main window's device commands. Every click handler first refuses while a
 * transfer runs. Most hold a TBusyHold for their length, make sure the link is online and a node
 * is chosen, and identify the device with scandriveprocedure(1) before they read, write or
 * compare. Read, write and compare check DeviceFirmwareNumber against FlashNumber and refresh the
 * status strip; reset and clock hand the choice to a dialog and act on the globals it leaves.
 * showSelection and scanNetwork are replaceable hooks that the firmware checks and the node choice
 * call.
 */
#include "DeviceCommands.h"

#include "ClockDialog.h"
#include "Commands.h"
#include "CtrlMeth.h"
#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceSelection.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "InitMode.h"
#include "MainForm.h"
#include "Messages.h"
#include "NetwScan.h"
#include "NwT.h"
#include "OnlineCommands.h"
#include "ParameterFilterProxy.h"
#include "ParameterGroupTree.h"
#include "ParameterPage.h"
#include "ParameterTransfer.h"
#include "ProjectCommands.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidgetItem>

TDeviceCommands::TDeviceCommands(TMainForm& form) : QObject(&form), m_Form(form) {
    // Without a selection window the default marks the choice cancelled, so the compare checks
    // that read SelectionCancelled stop instead of going on.
    showSelection = [] {
        if (CtrlMeth)
            CtrlMeth->exec();
        else
            SelectionCancelled = 1;
    };
    scanNetwork = [this] { ScanNetwork(&m_Form); };
    connectCommands();
    // The write service runs the full menu command, with its transfer, online and node checks, not
    // WriteAllParameters alone.
    m_Form.services.writeParametersToDevice = [this] { Writesettingstodrive1Click(); };
}

void TDeviceCommands::connectCommands() {
    const auto on = [this](const char* name, auto slot) {
        QAction* action = m_Form.Command(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    on(CommandName::ReadFromDevice, [this] { Readsettingsfromdrive1Click(); });
    on(CommandName::DeviceParameters, [this] { DriveSettings1Click(); });
    on(CommandName::WriteToDevice, [this] { Writesettingstodrive1Click(); });
    on(CommandName::CompareToDevice, [this] { Programsettingstodrive1Click(); });
    on(CommandName::CompareFileToDevice, [this] { CompareFiletodrive1Click(); });
    on(CommandName::FactoryReset, [this] { InitializeDriveClick(); });
    on("SetTimeDateButton", [this] { SetRTCClick(); });
}

bool TDeviceCommands::ComparisonShown() const {
    // The comparison view is recognised by the device column of the parameter grid being visible,
    // not by MainViewMode.
    return !m_Form.cxTabSheet2->PRMGRID->isColumnHidden(pgcDriveSetting);
}

// ---------------------------------------------------------------- recurring steps

bool TDeviceCommands::transferRunning() const {
    if (!TransferRunning())
        return false;
    // The beep is the only sign of the refusal; callers return silently on true.
    Beep();
    return true;
}

// The commands go online through the communication setup command, which also
// shows the network bar and scans or identifies as the options direct.
void TDeviceCommands::runCommunicationSetup() {
    if (m_Form.OnlineCommands)
        m_Form.OnlineCommands->SerialSetup1Click();
    else
        m_Form.link.runCommunicationSetup();
}

bool TDeviceCommands::goOnline(const QString& offlineText) {
    // Checked twice because the setup can leave the link offline; the command's own text then
    // explains why nothing happened.
    if (!OnlineFlag) {
        runCommunicationSetup();
        if (!OnlineFlag) {
            ShowMessage(TMsgDlgType::mtInformation, offlineText, mbOK);
            return false;
        }
    }
    return true;
}

bool TDeviceCommands::chooseNode() {
    // On a link that is not multi-drop, no choice is offered and the command goes on; the scan
    // hook is only handed to the node choice.
    return !m_Form.link.isMultiDrop() || ChooseNetworkNode(scanNetwork);
}

bool TDeviceCommands::followDeviceFirmware() {
    return FollowDeviceFirmware();
}

void TDeviceCommands::showReadValues() {
    TParameterPage* page = m_Form.cxTabSheet2;
    page->Clear_drive_setting_overview();
    MainViewMode = mvmProgram;
    page->RefillSelectedGroup();
    if (QTreeWidgetItem* root = page->ParameterGroupTree->Root()) {
        if (root->childCount() > 0)
            page->ParameterGroupTree->setCurrentItem(root->child(0));
        root->setExpanded(true);
    }
    page->ParameterGroupTreeClick();
    if (OptionOverviewAfterRead)
        m_Form.ShowParameterScreen();
}

// ---------------------------------------------------------------- read

// The identified device's firmware selected, all parameters read and taken
// into the program; false (with the status strip refreshed) when any step
// failed or was declined.
bool TDeviceCommands::readIntoProgram() {
    // The firmware is followed only when the identified number differs from the program's, e.g.
    // device 160 with FlashNumber 150; a false result ends the read before anything is received.
    if (DeviceFirmwareNumber != FlashNumber && !followDeviceFirmware())
        return false;
    if (!ReceiveParameters(ParameterTable, DeviceControlMode)) {
        m_Form.UpdateStatusPanels();
        return false;
    }
    // Received values are applied and the model limits refreshed only after a complete receive.
    ApplyReceivedParameters();
    m_Form.services.refreshModelLimits();
    return true;
}

void TDeviceCommands::Readsettingsfromdrive1Click() {
    if (transferRunning())
        return;
    const TBusyHold hold;
    if (!goOnline(ReadOfflineText) || !chooseNode())
        return;
    // A failed identification is reported here, while failures inside readIntoProgram only refresh
    // the status strip.
    if (!scandriveprocedure(1)) {
        ShowMessage(TMsgDlgType::mtInformation, UnableToCommunicateText, mbOK);
        return;
    }
    if (!readIntoProgram())
        return;
    // The link can drop during the read, so the grid is refilled only while still online.
    if (OnlineFlag)
        showReadValues();
    m_Form.UpdateStatusPanels();
}

void TDeviceCommands::DriveSettings1Click() {
    if (transferRunning())
        return;
    const TBusyHold hold;
    // Unlike the read command, this one does not offer the communication setup, and a failed
    // identification below stops without a message.
    if (!OnlineFlag) {
        ShowMessage(TMsgDlgType::mtInformation, ReadShowOfflineText, mbOK);
        return;
    }
    if (!chooseNode() || !scandriveprocedure(1))
        return;
    if (!readIntoProgram())
        return;
    if (OptionOverviewAfterRead && OnlineFlag)
        m_Form.cxTabSheet2->MemorySettings1Click();
    m_Form.UpdateStatusPanels();
}

// ---------------------------------------------------------------- write

void TDeviceCommands::Writesettingstodrive1Click() {
    if (transferRunning())
        return;
    const TBusyHold hold;
    if (!goOnline(WriteOfflineText) || !chooseNode())
        return;
    m_Form.services.refreshModelLimits();
    WriteAllParameters();
}

int TDeviceCommands::ShowFirmwareMismatch(bool stop) {
    if (stop)
        return ShowMessage(TMsgDlgType::mtInformation, FirmwareMismatchText + FirmwareMustMatchText,
                           mbOK);
    return ShowMessage(TMsgDlgType::mtWarning, FirmwareMismatchText + ProceedAnywayText, mbYesNo);
}

bool TDeviceCommands::WriteAllParameters() {
    // Public and reached through the write command, it checks for a running transfer again itself.
    if (transferRunning())
        return false;
    const TBusyHold hold;
    if (ShowMessage(TMsgDlgType::mtConfirmation, OverwriteQuestion, mbYes | mbAbort) != mrYes) {
        m_Form.UpdateStatusPanels();
        return false;
    }
    if (!scandriveprocedure(1)) {
        ShowMessage(TMsgDlgType::mtInformation, UnableToCommunicateText, mbOK);
        m_Form.UpdateStatusPanels();
        return false;
    }
    const int device = DeviceFirmwareNumber;
    const int program = FlashNumber;
    bool refuse = false;
    // With standard software, index 0 accepts only devices below 200 and any other index only 200
    // and above; e.g. index 0 with device 210 is refused. Otherwise a difference is checked only
    // when the program has a number other than 0: a device outside 0..200, or not newer than the
    // program, is refused (e.g. program 150, device 120), while a newer one (e.g. 160) asks
    // whether to proceed.
    if (OptionStandardSoftware) {
        refuse =
            (StandardFlashIndex == 0 && device >= 200) || (StandardFlashIndex != 0 && device < 200);
    } else if (device != program && program != 0) {
        if (device < 0 || device > 200 || device <= program) {
            refuse = true;
        } else if (ShowFirmwareMismatch(false) != mrYes) {
            // Declining a newer device firmware opens the selection and ends the write, whatever
            // is chosen there.
            showSelection();
            m_Form.UpdateStatusPanels();
            return false;
        }
    }
    if (refuse) {
        ShowFirmwareMismatch(true);
        return false;
    }
    // The status strip is refreshed whether or not the transmit succeeded; the result goes back to
    // the caller.
    const bool written = TransmitAllParameters(ParameterTable, ControlMode, 0);
    m_Form.UpdateStatusPanels();
    return written;
}

// ---------------------------------------------------------------- compare

void TDeviceCommands::Programsettingstodrive1Click() {
    if (transferRunning())
        return;
    // No TBusyHold here; CompareWithDevice takes its own for the device work.
    if (!goOnline(CompareOfflineText) || !chooseNode())
        return;
    if (!CompareWithDevice())
        return;
    m_Form.services.refreshModelLimits();
    m_Form.ShowParameterScreen();
    TParameterPage* page = m_Form.cxTabSheet2;
    page->Show_drive_setting_overview();
    // A selection changed on the way rebuilt the tables, which ends any
    // comparison view; the device's values are what this refill shows.
    MainViewMode = mvmComparison;
    page->Update_Parameter_Table(page->ParameterGroupTree->SelectedStateIndex(), 1, MainViewMode,
                                 true);
}

bool TDeviceCommands::CompareWithDevice() {
    if (transferRunning())
        return false;
    const TBusyHold hold;
    // Set before any check, so the mode stays comparison even when the command stops below.
    MainViewMode = mvmComparison;
    if (!scandriveprocedure(1)) {
        ShowMessage(TMsgDlgType::mtInformation, UnableToCommunicateText, mbOK);
        return false;
    }
    if (!OptionStandardSoftware) {
        const int device = DeviceFirmwareNumber;
        const int program = FlashNumber;
        // Equal numbers pass without asking, and a device outside 0..200 is refused. A newer
        // device asks, and No opens the selection; an older one always opens it. In both selection
        // cases only a cancelled selection stops, otherwise the values are still read.
        if (device == program) {
            // the same firmware
        } else if (device < 0 || device > 200) {
            ShowMessage(TMsgDlgType::mtWarning, CompareFirmwareRefusedText, mbOK);
            return false;
        } else if (program < device) {
            if (ShowMessage(TMsgDlgType::mtWarning, CompareFirmwareNewerQuestion, mbYesNo) !=
                mrYes) {
                showSelection();
                m_Form.UpdateStatusPanels();
                if (SelectionCancelled)
                    return false;
            }
        } else {
            ShowMessage(TMsgDlgType::mtWarning, CompareFirmwareOlderText, mbOK);
            showSelection();
            m_Form.UpdateStatusPanels();
            if (SelectionCancelled)
                return false;
        }
    }
    const bool read = ReceiveParameters(ParameterTable, DeviceControlMode);
    m_Form.UpdateStatusPanels();
    return read;
}

void TDeviceCommands::CompareFiletodrive1Click() {
    if (transferRunning())
        return;
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Open;
    request.title = CompareFileTitle;
    request.filter = CompareFileFilter;
    const QString fileName = ChooseFileName(request, &m_Form);
    // An empty name means the file dialog was cancelled.
    if (fileName.isEmpty()) {
        m_Form.UpdateStatusPanels();
        return;
    }
    // A file that fails to load ends the command without refreshing the strip; a loaded one is
    // added to the recent documents before the comparison runs.
    if (!m_Form.ProjectCommands->LoadCompareFile(fileName))
        return;
    m_Form.UpdateStatusPanels();
    m_Form.ProjectCommands->AddRecentDocument(fileName);
    // The comparison then goes online, chooses the node and reads, as the menu command does.
    Programsettingstodrive1Click();
}

// ---------------------------------------------------------------- reset and clock

bool TDeviceCommands::onlineNodeChosen() {
    if (!OnlineFlag) {
        // Going online ends the command: the user starts it again knowingly.
        if (ShowMessage(TMsgDlgType::mtConfirmation, GoOnlineQuestion, mbYesNo) == mrYes) {
            runCommunicationSetup();
            m_Form.UpdateStatusPanels();
        }
        return false;
    }
    return chooseNode();
}

void TDeviceCommands::InitializeDriveClick() {
    if (transferRunning())
        return;
    const TBusyHold hold;
    if (!onlineNodeChosen())
        return;
    if (InitMode) {
        InitMode->exec();
    } else {
        TInitMode choice(&m_Form);
        choice.exec();
    }
    // 0 ends the command without touching the device; any other value is passed as is to
    // WriteCommandRegister.
    if (ResetChoice == 0)
        return;
    // The write reports its own failure; a reset that did not reach the
    // device must never look done.
    WriteCommandRegister(ResetChoice);
}

void TDeviceCommands::SetRTCClick() {
    if (transferRunning())
        return;
    const TBusyHold hold;
    if (!onlineNodeChosen())
        return;
    if (InitMode2) {
        InitMode2->exec();
    } else {
        TInitMode2 clock(&m_Form);
        clock.exec();
    }
    // Only an accepted dialog is written; success is confirmed here, while a failed write shows
    // nothing from this method.
    if (ClockCancelled)
        return;
    if (WriteClock(ClockYear, ClockMonth, ClockDay, ClockHour, ClockMinute, ClockSecond))
        ShowMessage(TMsgDlgType::mtInformation, ClockSetText, mbOK);
}
