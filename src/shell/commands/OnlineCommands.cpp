/*
 * Carries out the main window's commands for going online through the OnlineWindowAccess
 * callbacks, without knowing the window's class. ConnectSequence and OLNClick ask the
 * device-connected question and then identify the device through identifyAfterOnline, or offer a
 * scan on a multi-drop link. Timer2Timer polls the device between commands and takes the program
 * offline through OLNClick when the link has closed. Most device-talking steps hold a TBusyHold.
 * Results travel through globals such as ConnectedAnswer, SelectionCancelled, NetworkScanned and
 * DeviceAddress, which the windows opened here set.
 */
#include "OnlineCommands.h"

#include "Commands.h"
#include "DeviceSelection.h"

#include "BackupView.h"
#include "ConnectedWindow.h"
#include "CtrlMeth.h"
#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "FileDrive.h"
#include "Lamp.h"
#include "MainFormLink.h"
#include "Messages.h"
#include "NetwScan.h"
#include "NetworkTree.h"
#include "NodeTreeHooks.h"
#include "NwT.h"
#include "ParameterTransfer.h"
#include "ProjectCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QToolBar>
#include <memory>

// Read by the main window when it starts its timers; tests may shorten the values.
TMainFormTiming MainFormTiming;

const QString DeviceConnectedQuestion = QStringLiteral(
    "Is your KX-ZEN60 connected to this computer?\r\rMake sure the following has been "
    "done:\r\r* Serial cable connected to the KX-ZEN60\r* Main power supply connected and "
    "turned ON\r* Communication parameters setup correctly?");
const QString NetworkNotScannedQuestion = QStringLiteral(
    "Network has not been scanned!, would you like to scan the KX-ZEN60 Network now?\rNOTE: It "
    "is not possible to use this feature when the KX-ZEN60 Network has not been scanned.");
const QString QuickSetupQuestion = QStringLiteral("Open the KX-ZEN60 Quick setup?");

namespace {

const QString BackupFirmwareMismatch =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program!, use "
                   "KX-ZEN60 Setup to change Firmware Version.");
const QString BackupSaveTitle = QStringLiteral("Save KX-ZEN60 Program Files");
const QString BackupSaveFilter =
    QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60B)|*.KX-ZEN60B|");
const QString BackupFileName = QStringLiteral("BACKUP");
const QString FileExistsQuestion = QStringLiteral("File Already Exists!, Overwrite");

} // namespace

TOnlineCommands::TOnlineCommands(OnlineWindowAccess window)
    : QObject(window.window), m_window(std::move(window)) {
    setObjectName(QStringLiteral("OnlineCommands"));
    // The tree works on the network bar's node list, so `window.network` must be set before
    // construction.
    m_tree = new TNetworkTree(*m_window.network);
    // The selection window's Scan offers the communication setup when offline.
    DeviceShellHooks().runCommunicationSetup = [this] { SerialSetup1Click(); };

    // Each named command is enabled and bound here; `command` must return an action for every
    // name, because the result is used without a null check.
    const auto on = [this](const char* name, auto slot) {
        QAction* action = m_window.command(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    on(CommandName::SelectFirmware, [this] { Drive_Selection_Click(); });
    on("ScanNetwork", [this] { ScanNetworkClick(); });
    on("GoNetwork", [this] { GoNetworkClick(); });
}

TOnlineCommands::~TOnlineCommands() {
    DeviceShellHooks().runCommunicationSetup = nullptr;
}

bool TOnlineCommands::isMultiDrop() const {
    return m_window.link->isMultiDrop();
}

void TOnlineCommands::showSelection() {
    m_window.showSelection();
}

// ---------------------------------------------------------------- device-connected question

void TOnlineCommands::AskDeviceConnected() {
    // Sets the text the shared connected window shows; the "-" note is set on every ask.
    ConnectedQuestion = DeviceConnectedQuestion;
    ConnectedNote = QStringLiteral("-");
    if (ConnectedWindow) {
        ConnectedWindow->exec();
        return;
    }
    // Before the window exists (it is created at start): one used once.
    TConnectedWindow window(m_window.window);
    window.exec();
}

// ---------------------------------------------------------------- connect sequence

bool TOnlineCommands::identifyAfterOnline(bool closedStops) {
    AskDeviceConnected();
    // Answer 0 stops only when the caller asks for that; otherwise it falls through to a scan, as
    // any answer other than 1 does.
    if (ConnectedAnswer == 0 && closedStops)
        return false;
    // Answer 1 goes straight to the model and firmware selection; the result is whether that
    // selection was accepted.
    if (ConnectedAnswer == 1) {
        showSelection();
        m_window.updateStatusPanels();
        return !SelectionCancelled;
    }
    // A successful scan copies the scan data into the table and may offer a backup. A failed scan
    // falls back to the manual selection below.
    if (scandriveprocedure(1)) {
        Transfer_ScanData_to_Table();
        m_window.updateStatusPanels();
        if (OptionBackupAfterOnline)
            BackupOffer();
        return true;
    }
    showSelection();
    m_window.updateStatusPanels();
    return !SelectionCancelled;
}

void TOnlineCommands::ConnectSequence() {
    // The hold lasts through every question and window of the sequence, including the early
    // return.
    TBusyHold hold;
    if (OptionStartupQuestions) {
        AskDeviceConnected();
        // Only answer 2 runs the communication setup here. With auto-scan on, SerialSetup1Click
        // itself scans, so the second round is skipped.
        if (ConnectedAnswer == 2) {
            SerialSetup1Click();
            if (!OptionAutoScanAfterOnline) {
                if (isMultiDrop()) {
                    offerScan();
                } else if (!identifyAfterOnline(false)) {
                    return;
                }
            }
        }
    }
    m_window.updateStatusPanels();
    // The quick-setup question waits on a multi-drop link until the network has been scanned.
    if ((!isMultiDrop() || NetworkScanned) && OptionStartupQuestions &&
        ShowMessage(TMsgDlgType::mtConfirmation, QuickSetupQuestion, mbYesNo) == mrYes)
        quickSetup();
    m_window.updateStatusPanels();
}

// ---------------------------------------------------------------- online switch

void TOnlineCommands::OLNClick() {
    TBusyHold hold;
    // Toggles the state: online closes the link and hides the network bar; offline runs the setup,
    // which decides OnlineFlag.
    if (OnlineFlag) {
        m_window.link->closeCommunications();
        m_window.networkBar->hide();
    } else {
        SerialSetup1Click();
        m_window.networkBar->setVisible(isMultiDrop());
    }
    // The command's check mark follows OnlineFlag after the attempt, so a setup that failed leaves
    // it unchecked.
    m_window.command(QStringLiteral("OLN"))->setChecked(OnlineFlag != 0);
    // After the switch goes offline OnlineFlag is 0, so only a new online state reaches the
    // questions.
    if (OnlineFlag && !OptionAutoScanAfterOnline) {
        if (isMultiDrop())
            offerScan();
        else if (!identifyAfterOnline(true))
            return;
    }
    m_window.updateStatusPanels();
}

// ---------------------------------------------------------------- heartbeat

void TOnlineCommands::Timer2Timer() {
    // No poll on a multi-drop link, while a monitor, trend or status window runs, while another
    // command holds BusyCounter, or when offline.
    if (isMultiDrop() || MonitorActive || TrendActive || StatusActive || BusyCounter > 0 ||
        !OnlineFlag) {
        if (!OnlineFlag) {
            m_window.heartbeat->SetLit(false);
            m_window.updateStatusPanels();
        }
        // HeartbeatRunning is 1 only while the poll below is in progress.
        HeartbeatRunning = 0;
        return;
    }
    HeartbeatRunning = 1;
    {
        // The inner block makes the hold end before HeartbeatRunning is cleared, covering the lamp
        // toggle and the read.
        TBusyHold hold;
        m_window.heartbeat->show();
        m_window.heartbeat->Toggle();
        HeartbeatPoll(DeviceAddress);
    }
    HeartbeatRunning = 0;
}

bool TOnlineCommands::HeartbeatPoll(quint16 address) {
    quint16 revision = 0;
    // Only the low 8 bits of the address reach the read.
    const bool answered = ReadRevision(static_cast<quint8>(address), revision);
    // A link that still reports itself open may come back: only a closed one
    // takes the program offline.
    if (!answered && OnlineFlag && !m_window.link->isConnected())
        OLNClick();
    return answered;
}

// ---------------------------------------------------------------- communication setup, selection

void TOnlineCommands::SerialSetup1Click() {
    TBusyHold hold;
    m_window.link->runCommunicationSetup();
    m_window.networkBar->setVisible(isMultiDrop());
    // With auto-scan on, a successful setup identifies the device at once: a network scan on a
    // multi-drop link, otherwise the selection's Scan and Accept.
    if (OnlineFlag && OptionAutoScanAfterOnline) {
        if (isMultiDrop()) {
            ScanNetworkClick();
        } else if (CtrlMeth) {
            // The selection window's Scan and Accept, without showing it.
            CtrlMeth->SCANDRIVEClick();
            CtrlMeth->CTRLOKClick();
        } else {
            SelectionController().Scan();
            SelectionController().Accept();
        }
    }
    m_window.updateStatusPanels();
}

void TOnlineCommands::Drive_Selection_Click() {
    // Online on a multi-drop link a node must be chosen first, and a refused choice ends the
    // command. Offline or on a single link the selection opens directly.
    if (OnlineFlag && isMultiDrop() && !chooseNode())
        return;
    showSelection();
    m_window.updateStatusPanels();
}

// ---------------------------------------------------------------- network

void TOnlineCommands::offerScan() {
    if (!NetworkScanned &&
        ShowMessage(TMsgDlgType::mtInformation, NetworkNotScannedQuestion, mbYesNo) == mrYes)
        ScanNetworkClick();
}

bool TOnlineCommands::chooseNode() {
    return ChooseNetworkNode([this] { ScanNetworkClick(); });
}

void TOnlineCommands::ScanNetworkClick() {
    ScanNetwork(m_window.window);
}

bool TOnlineCommands::followDeviceFirmware() {
    return FollowDeviceFirmware();
}

void TOnlineCommands::GoNetworkClick() {
    const QString text = m_window.network->currentText();
    // Nothing happens until the tree reports a node item as selected.
    if (text.isEmpty() || !m_tree->NodeSelected())
        return;
    // Only a node's own items begin with its address; the root item (or any
    // other text) names no device and leaves everything as it is.
    const int address = NodeAddressFromText(text);
    if (address < 0)
        return;
    DeviceAddress = static_cast<quint16>(address);
    // The item's suffix picks the action, matched without regard to case. A text with none of the
    // four suffixes only changes DeviceAddress.
    if (text.contains(QStringLiteral(": Parameters"), Qt::CaseInsensitive)) {
        TBusyHold hold;
        // The device is identified and the program's firmware aligned with it before its values
        // are read; either failure ends the command.
        if (!scandriveprocedure(1) || !followDeviceFirmware())
            return;
        m_window.updateStatusPanels();
        // Received values are applied and the parameter page shown only after a full read.
        if (ReceiveParameters(ParameterTable, DeviceControlMode)) {
            ApplyReceivedParameters();
            m_window.showMemorySettings();
        }
    } else if (text.contains(QStringLiteral(": Monitor Panel"), Qt::CaseInsensitive)) {
        // Triggering the command runs its own handler, for example the monitor panel's DemoMode
        // setting.
        m_window.command(QStringLiteral("MonitorPanel"))->trigger();
    } else if (text.contains(QStringLiteral(": Trend Recorder"), Qt::CaseInsensitive)) {
        m_window.command(QStringLiteral("TrendRecorder"))->trigger();
    } else if (text.contains(QStringLiteral(": Diagnostics"), Qt::CaseInsensitive)) {
        m_window.command(QStringLiteral("Diagnostics"))->trigger();
    }
}

// ---------------------------------------------------------------- backup

void TOnlineCommands::BackupOffer() {
    {
        // The view is destroyed at the end of this block, before the backup starts.
        auto view = std::make_unique<TBackupView>(m_window.window);
        BackupQuestionKind = 0;
        view->exec();
    }
    // BackupAccepted is the view's answer, read after the view is gone.
    if (BackupAccepted)
        BackupParameters();
}

void TOnlineCommands::BackupParameters() {
    TBusyHold hold;
    // Each early return still refreshes the status panels, so they show the state the failed step
    // left.
    if (!scandriveprocedure(1)) {
        m_window.updateStatusPanels();
        return;
    }
    // A backup is made only when the device's firmware number equals the one selected in the
    // program; otherwise the selection opens for a change.
    if (DeviceFirmwareNumber != FlashNumber) {
        ShowMessage(TMsgDlgType::mtWarning, BackupFirmwareMismatch, mbOK);
        showSelection();
        m_window.updateStatusPanels();
        return;
    }
    if (!ReceiveParameters(ParameterTable, DeviceControlMode)) {
        m_window.updateStatusPanels();
        return;
    }
    // The scan data and received values go into the table before it is written to the file.
    Transfer_ScanData_to_Table();
    ApplyReceivedParameters();

    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = BackupSaveTitle;
    request.filter = BackupSaveFilter;
    request.fileName = BackupFileName;
    // An existing backup is replaced only after the question below.
    request.callerAsksToReplace = true;
    QString fileName = ChooseFileName(request, m_window.window);
    if (!fileName.isEmpty()) {
        // The extension is appended, not replaced. For example, "BACKUP" gets BackupExtension
        // added at its end.
        if (FileNameExtension(fileName) != BackupExtension)
            fileName += BackupExtension;
        // A new name is written at once; an existing file is written only on OK.
        if (!QFileInfo::exists(fileName) ||
            ShowMessage(TMsgDlgType::mtWarning, FileExistsQuestion, mbOKCancel) == mrOk)
            WriteProjectFile(ParameterTable, fileName);
    }
    m_window.updateStatusPanels();
}
