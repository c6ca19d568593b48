/*
 * Drives the link to the device: going online and offline, the start-up connect questions,
 * identifying the device, the periodic heartbeat, the communication setup, moving through the
 * network tree, and backing up the device's parameters to a project file. The methods share state
 * through globals such as OnlineFlag, ConnectedAnswer, SelectionCancelled, NetworkScanned and
 * DeviceAddress: a window sets one, and the caller reads it straight afterwards. Most device work
 * runs under a TBusyHold. The heartbeat stays quiet while BusyCounter is above zero or a monitor,
 * trend or status window is active.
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
#include "MainForm.h"
#include "Messages.h"
#include "NetwScan.h"
#include "NetworkTree.h"
#include "NodeTreeHooks.h"
#include "NwT.h"
#include "ParameterPage.h"
#include "ParameterTransfer.h"
#include "ProjectCommands.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QToolBar>
#include <memory>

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

TOnlineCommands::TOnlineCommands(TMainForm& form) : QObject(&form), m_Form(form) {
    setObjectName(QStringLiteral("OnlineCommands"));
    m_tree = new TNetworkTree(*m_Form.Network);
    // The selection window's Scan offers the communication setup when offline.
    DeviceShellHooks().runCommunicationSetup = [this] { SerialSetup1Click(); };

    // Each command named here must exist on the form, because its action is used without a check.
    const auto on = [this](const char* name, auto slot) {
        QAction* action = m_Form.Command(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    on(CommandName::SelectFirmware, [this] { Drive_Selection_Click(); });
    on("ScanNetwork", [this] { ScanNetworkClick(); });
    on("GoNetwork", [this] { GoNetworkClick(); });
}

TOnlineCommands::~TOnlineCommands() {
    // The hook captures this object, so it is cleared before the object goes.
    DeviceShellHooks().runCommunicationSetup = nullptr;
}

bool TOnlineCommands::isMultiDrop() const {
    return m_Form.link.isMultiDrop();
}

void TOnlineCommands::showSelection() {
    m_Form.ProjectCommands->showSelection();
}

// ---------------------------------------------------------------- device-connected question

void TOnlineCommands::AskDeviceConnected() {
    // The question texts are set before either window runs, and the callers read the answer from
    // ConnectedAnswer afterwards.
    ConnectedQuestion = DeviceConnectedQuestion;
    ConnectedNote = QStringLiteral("-");
    if (ConnectedWindow) {
        ConnectedWindow->exec();
        return;
    }
    // Before the window exists (it is created at start): one used once.
    TConnectedWindow window(&m_Form);
    window.exec();
}

// ---------------------------------------------------------------- connect sequence

bool TOnlineCommands::identifyAfterOnline(bool closedStops) {
    // Answer 0 stops only when closedStops is set. Answer 1 goes straight to the selection window.
    // Any other answer tries to identify the device by scanning and falls back to the selection
    // window when the scan fails. The result is false only on a stop or a cancelled selection.
    AskDeviceConnected();
    if (ConnectedAnswer == 0 && closedStops)
        return false;
    if (ConnectedAnswer == 1) {
        showSelection();
        m_Form.UpdateStatusPanels();
        return !SelectionCancelled;
    }
    if (scandriveprocedure(1)) {
        Transfer_ScanData_to_Table();
        m_Form.UpdateStatusPanels();
        // A backup is offered only after a successful scan, and only when the option is on.
        if (OptionBackupAfterOnline)
            BackupOffer();
        return true;
    }
    showSelection();
    m_Form.UpdateStatusPanels();
    return !SelectionCancelled;
}

void TOnlineCommands::ConnectSequence() {
    TBusyHold hold;
    // Without start-up questions nothing is asked, and the quick setup is never offered.
    if (OptionStartupQuestions) {
        AskDeviceConnected();
        // Answer 2 runs the communication setup. With auto-scan on, that setup scans by itself, so
        // nothing more is done here.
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
    m_Form.UpdateStatusPanels();
    // Quick setup is offered on a single link, or on a multi-drop network only once it has been
    // scanned.
    if ((!isMultiDrop() || NetworkScanned) && OptionStartupQuestions &&
        ShowMessage(TMsgDlgType::mtConfirmation, QuickSetupQuestion, mbYesNo) == mrYes)
        quickSetup();
    m_Form.UpdateStatusPanels();
}

// ---------------------------------------------------------------- online switch

void TOnlineCommands::OLNClick() {
    TBusyHold hold;
    // Online, the link is closed; offline, the setup is run, and the network bar appears only for
    // a multi-drop link.
    if (OnlineFlag) {
        m_Form.link.closeCommunications();
        m_Form.NetworkBar->hide();
    } else {
        SerialSetup1Click();
        m_Form.NetworkBar->setVisible(isMultiDrop());
    }
    // The check mark follows OnlineFlag after the attempt, so if the setup left OnlineFlag at 0
    // the action stays unchecked.
    m_Form.Command(QStringLiteral("OLN"))->setChecked(OnlineFlag != 0);
    // With auto-scan off, a multi-drop link offers the scan. A single link asks the connected
    // question, and closing it stops before the status update.
    if (OnlineFlag && !OptionAutoScanAfterOnline) {
        if (isMultiDrop())
            offerScan();
        else if (!identifyAfterOnline(true))
            return;
    }
    m_Form.UpdateStatusPanels();
}

// ---------------------------------------------------------------- heartbeat

void TOnlineCommands::Timer2Timer() {
    // The poll is skipped on multi-drop links, while a monitor, trend or status window is active,
    // while the busy count is above zero, and offline; offline also switches the lamp off.
    if (isMultiDrop() || MonitorActive || TrendActive || StatusActive || BusyCounter > 0 ||
        !OnlineFlag) {
        if (!OnlineFlag) {
            m_Form.HEARTBEAT->SetLit(false);
            m_Form.UpdateStatusPanels();
        }
        HeartbeatRunning = 0;
        return;
    }
    HeartbeatRunning = 1;
    {
        TBusyHold hold;
        m_Form.HEARTBEAT->show();
        // The lamp toggles on each tick, so it blinks while polls go out.
        m_Form.HEARTBEAT->Toggle();
        HeartbeatPoll(DeviceAddress);
    }
    HeartbeatRunning = 0;
}

bool TOnlineCommands::HeartbeatPoll(quint16 address) {
    quint16 revision = 0;
    // The address is sent as 8 bits.
    const bool answered = ReadRevision(static_cast<quint8>(address), revision);
    // A link that still reports itself open may come back: only a closed one
    // takes the program offline.
    if (!answered && OnlineFlag && !m_Form.link.isConnected())
        OLNClick();
    return answered;
}

// ---------------------------------------------------------------- communication setup, selection

void TOnlineCommands::SerialSetup1Click() {
    TBusyHold hold;
    m_Form.link.runCommunicationSetup();
    m_Form.NetworkBar->setVisible(isMultiDrop());
    // With auto-scan on, a multi-drop link scans the network. A single link runs the selection's
    // Scan and Accept, through the window if it exists and otherwise through the controller.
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
    m_Form.UpdateStatusPanels();
}

void TOnlineCommands::Drive_Selection_Click() {
    // On an online multi-drop link a node must be chosen first, and declining stops here.
    if (OnlineFlag && isMultiDrop() && !chooseNode())
        return;
    showSelection();
    m_Form.UpdateStatusPanels();
}

// ---------------------------------------------------------------- network

void TOnlineCommands::offerScan() {
    // Nothing is asked once the network has been scanned.
    if (!NetworkScanned &&
        ShowMessage(TMsgDlgType::mtInformation, NetworkNotScannedQuestion, mbYesNo) == mrYes)
        ScanNetworkClick();
}

bool TOnlineCommands::chooseNode() {
    // The chooser is given the scan so it can scan when asked.
    return ChooseNetworkNode([this] { ScanNetworkClick(); });
}

void TOnlineCommands::ScanNetworkClick() {
    ScanNetwork(&m_Form);
}

bool TOnlineCommands::followDeviceFirmware() {
    return FollowDeviceFirmware();
}

void TOnlineCommands::GoNetworkClick() {
    const QString text = m_Form.Network->currentText();
    // Only a selected node's item is acted on.
    if (text.isEmpty() || !m_tree->NodeSelected())
        return;
    // Only a node's own items begin with its address; the root item (or any
    // other text) names no device and leaves everything as it is.
    const int address = NodeAddressFromText(text);
    if (address < 0)
        return;
    DeviceAddress = static_cast<quint16>(address);
    // The item's text picks the action, without regard to case. DeviceAddress is already set, so
    // the triggered commands work on this node.
    if (text.contains(QStringLiteral(": Parameters"), Qt::CaseInsensitive)) {
        TBusyHold hold;
        // Parameters are read only after the device is identified and the program follows its
        // firmware. A failure at either step returns without updating the status panels.
        if (!scandriveprocedure(1) || !followDeviceFirmware())
            return;
        m_Form.UpdateStatusPanels();
        if (ReceiveParameters(ParameterTable, DeviceControlMode)) {
            ApplyReceivedParameters();
            m_Form.cxTabSheet2->MemorySettings1Click();
        }
    } else if (text.contains(QStringLiteral(": Monitor Panel"), Qt::CaseInsensitive)) {
        m_Form.Command(QStringLiteral("MonitorPanel"))->trigger();
    } else if (text.contains(QStringLiteral(": Trend Recorder"), Qt::CaseInsensitive)) {
        m_Form.Command(QStringLiteral("TrendRecorder"))->trigger();
    } else if (text.contains(QStringLiteral(": Diagnostics"), Qt::CaseInsensitive)) {
        m_Form.Command(QStringLiteral("Diagnostics"))->trigger();
    }
}

// ---------------------------------------------------------------- backup

void TOnlineCommands::BackupOffer() {
    {
        // The view lives only inside this block, so it is gone before any backup runs. Its answer
        // is read from BackupAccepted.
        auto view = std::make_unique<TBackupView>(&m_Form);
        BackupQuestionKind = 0;
        view->exec();
    }
    if (BackupAccepted)
        BackupParameters();
}

void TOnlineCommands::BackupParameters() {
    TBusyHold hold;
    if (!scandriveprocedure(1)) {
        m_Form.UpdateStatusPanels();
        return;
    }
    // The backup is refused when the device's firmware differs from the firmware selected in the
    // program, and the selection window opens instead.
    if (DeviceFirmwareNumber != FlashNumber) {
        ShowMessage(TMsgDlgType::mtWarning, BackupFirmwareMismatch, mbOK);
        showSelection();
        m_Form.UpdateStatusPanels();
        return;
    }
    if (!ReceiveParameters(ParameterTable, DeviceControlMode)) {
        m_Form.UpdateStatusPanels();
        return;
    }
    Transfer_ScanData_to_Table();
    ApplyReceivedParameters();

    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = BackupSaveTitle;
    request.filter = BackupSaveFilter;
    request.fileName = BackupFileName;
    // An existing backup is replaced only after the question below.
    request.callerAsksToReplace = true;
    QString fileName = ChooseFileName(request, &m_Form);
    if (!fileName.isEmpty()) {
        // A missing extension is added, so "BACKUP" becomes "BACKUP" followed by the backup
        // extension.
        if (FileNameExtension(fileName) != BackupExtension)
            fileName += BackupExtension;
        // An existing file is written only after OK; Cancel writes nothing. A new name is written
        // without asking.
        if (!QFileInfo::exists(fileName) ||
            ShowMessage(TMsgDlgType::mtWarning, FileExistsQuestion, mbOKCancel) == mrOk)
            WriteProjectFile(ParameterTable, fileName);
    }
    m_Form.UpdateStatusPanels();
}
