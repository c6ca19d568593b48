#include "ProgramWiring.h"

#include "ClockDialog.h"
#include "ConnectedWindow.h"
#include "CtrlMeth.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "DiagnosticsCommand.h"
#include "Dlg1.h"
#include "ErrForm.h"
#include "GroupPrm2.h"
#include "InitMode.h"
#include "LinkWindows.h"
#include "LoadTrendWindow.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "Moni.h"
#include "MonitorPanelCommand.h"
#include "NwT.h"
#include "OperatorPanel.h"
#include "OscTransfer.h"
#include "PSetup.h"
#include "ParameterPage.h"
#include "QuickSetup.h"
#include "QuickSetupCommand.h"
#include "RegisterLink.h"
#include "Scale.h"
#include "SerialSetup.h"
#include "SetMoni.h"
#include "ShellState.h"
#include "SigColor.h"
#include "StatFault.h"
#include "StatusWin.h"
#include "TrendCommand.h"
#include "Trender.h"
#include "UpdateAvailableDialog.h"
#include "UserInfo.h"
#include "UserInformation2.h"
#include "WarrantyCommand.h"
#include "WinV.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QAction>
#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QTimer>

#include <iterator>

namespace {

// Makes a hidden window ready to be shown: its style, its layout and its
// native window exist afterwards, so that its first showing costs what a
// later one does.
void PrepareForFirstShow(QWidget* window) {
    if (!window || window->isVisible())
        return;
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    window->winId();
}

// A window that left its controls for later makes them.
void BuildControlsOf(TDeferredDialog* window) {
    if (window)
        window->EnsureBuilt();
}

// Once the main window has painted for the first time, while the program
// waits for its user: the long-lived windows that left their controls for
// later make them, and the windows that are shown in the middle of work get
// ready (the "Data Transfer" window appears before the first request of every
// transfer, the first one included).
class TFirstPaintPreparation : public QObject {
public:
    explicit TFirstPaintPreparation(QWidget& window) : QObject(&window) {
        window.installEventFilter(this);
    }

private:
    // One step an event-loop turn, so that a click meanwhile is answered at
    // once: the windows that left their controls for later make them, in
    // their creation order, then the transfer window gets ready.
    void prepareNext() {
        using Step = void (*)();
        static constexpr Step steps[] = {
            [] { BuildControlsOf(Trender); },   [] { BuildControlsOf(Moni); },
            [] { BuildControlsOf(PSetup); },    [] { BuildControlsOf(QuickSetup); },
            [] { BuildControlsOf(StatFault); }, [] { PrepareForFirstShow(StatusWin); }};
        steps[m_step++]();
        if (m_step < std::size(steps))
            QTimer::singleShot(0, this, [this] { prepareNext(); });
        else
            deleteLater();
    }

    std::size_t m_step = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { prepareNext(); });
        }
        return QObject::eventFilter(watched, event);
    }
};

void RegisterLinkForms() {
    RegisterFormFactory(QStringLiteral("TStatusWin"), [] { StatusWin = new TStatusWin; });
    RegisterFormFactory(QStringLiteral("TWinV"), [] {
        WinV = new TWinV;
        InstallExceptionHandler(ClosingTextAborted);
    });
    RegisterFormFactory(QStringLiteral("TErrForm"), [] { ErrForm = new TErrForm; });
    RegisterFormFactory(QStringLiteral("TSerialSetup"), [] {
        if (!ProgramLink)
            ProgramLink = new RegisterLink;
        SerialSetup = new TSerialSetup(*ProgramLink);
    });
    RegisterFormFactory(QStringLiteral("TNwT"), [] { NwT = new TNwT; });
}

void RegisterDeviceForms() {
    RegisterFormFactory(QStringLiteral("TCtrlMeth"), [] { CtrlMeth = new TCtrlMeth; });
    RegisterFormFactory(QStringLiteral("TUserInformation"),
                        [] { UserInformation = new TUserInformation; });
}

void RegisterShellForms() {
    RegisterFormFactory(QStringLiteral("TUpdateAvailableDialog"),
                        [] { UpdateAvailableDialog = new TUpdateAvailableDialog; });
    RegisterFormFactory(QStringLiteral("TConnectedWindow"),
                        [] { ConnectedWindow = new TConnectedWindow; });
    RegisterFormFactory(QStringLiteral("TPSetup"),
                        [] { PSetup = new TPSetup(nullptr, TBuildControls::Later); });
    RegisterFormFactory(QStringLiteral("TInitMode"), [] { InitMode = new TInitMode; });
    RegisterFormFactory(QStringLiteral("TInitMode2"), [] { InitMode2 = new TInitMode2; });
    RegisterFormFactory(QStringLiteral("TGroupPrm2"), [] { GroupPrm2 = new TGroupPrm2; });
    RegisterFormFactory(QStringLiteral("TDlg1"), [] { Dlg1 = new TDlg1; });
    RegisterFormFactory(QStringLiteral("TQuickSetup"),
                        [] { QuickSetup = new TQuickSetup(nullptr, TBuildControls::Later); });
}

void RegisterMonitoringForms() {
    RegisterFormFactory(QStringLiteral("TOperatorPanel"),
                        [] { OperatorPanel = new TOperatorPanel; });
    RegisterFormFactory(QStringLiteral("TMoni"), [] {
        Moni = new TMoni(nullptr, TBuildControls::Later);
        InstallExceptionHandler(ClosingTextAbortedSpaced);
    });
    RegisterFormFactory(QStringLiteral("TSetMoni"), [] { SetMoni = new TSetMoni; });
    RegisterFormFactory(QStringLiteral("TScale"), [] { Scale = new TScale; });
    RegisterFormFactory(QStringLiteral("TUserInformation2"),
                        [] { UserInformation2 = new TUserInformation2; });
    RegisterFormFactory(QStringLiteral("TTrender"), [] {
        Trender = new TTrender(nullptr, TBuildControls::Later);
        InstallExceptionHandler(ClosingTextAborted);
    });
    RegisterFormFactory(QStringLiteral("TSigColor"), [] { SigColor = new TSigColor; });
    RegisterFormFactory(QStringLiteral("TLoadTrendWindow"),
                        [] { LoadTrendWindow = new TLoadTrendWindow; });
    RegisterFormFactory(QStringLiteral("TOscTransfer"), [] { OscTransfer = new TOscTransfer; });
    RegisterFormFactory(QStringLiteral("TStatFault"), [] {
        StatFault = new TStatFault(nullptr, TBuildControls::Later);
        InstallExceptionHandler(ClosingTextAbortedSpaced);
    });
}

// The main window's link switch shows the link state the register link keeps.
void SetOnlineState(TMainForm& form, bool online) {
    if (QAction* oln = form.Command(QStringLiteral("OLN"))) {
        oln->setText(online ? QStringLiteral("&ONLINE") : QStringLiteral("&OFFLINE"));
        oln->setToolTip(online ? QStringLiteral("Click here to go Offline!")
                               : QStringLiteral("Click here to go Online!"));
        oln->setChecked(online);
    }
    TMainForm::DebugTrace(online ? QStringLiteral("Communication ONLINE")
                                 : QStringLiteral("Communication OFFLINE"));
    form.UpdateStatusPanels();
}

} // namespace

void ConnectGroupPrm2(TMainForm& form) {
    // The hooks outlive a main window that goes before the program ends (as
    // in tests): they look at it only while it exists.
    const QPointer<TMainForm> main(&form);
    GroupPrm2MainWindow().mainWindow = [main]() -> QWidget* { return main.data(); };
    GroupPrm2MainWindow().showHelp = [main](const QString& topic) {
        if (main)
            main->GetHelp(topic);
    };
    form.cxTabSheet2->parameterWindow.fillControls = [](int row) {
        if (!GroupPrm2)
            return;
        GroupPrm2->FillControls(row, false);
        GroupPrm2->ParameterTabs->setCurrentIndex(0);
    };
    form.cxTabSheet2->parameterWindow.showModal = [] {
        if (GroupPrm2)
            GroupPrm2->exec();
    };
    form.services.refreshModelLimits = &TGroupPrm2::RefreshModelLimits;
}

void RegisterProgramForms() {
    RegisterLinkForms();
    RegisterDeviceForms();
    RegisterShellForms();
    RegisterMonitoringForms();
}

void WireProgram(TMainForm& form) {
    // The selection window identifies the device through the link.
    DeviceIdentifierHook().identify = IdentifyDevice;
    if (ProgramLink) {
        ProgramLink->hooks.setOnlineButton = [&form] { SetOnlineState(form, true); };
        ProgramLink->hooks.setOfflineButton = [&form] { SetOnlineState(form, false); };
        ProgramLink->hooks.answerError = AskErrorWindow;
    }
    if (TSerialSetup* setup = SerialSetup) {
        setup->hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
        form.link.loadConnectionSettings = [setup] { setup->Load_Baud(); };
        form.link.saveConnectionSettings = [setup] { setup->Save_Baud(); };
        form.link.isMultiDrop = [] { return ProgramLinkIsMultiDrop(); };
        form.link.isLinkOpened = [] { return LinkFlags[0] != 0; };
        form.link.isConnected = [setup] { return setup->IsConnected(); };
        form.link.closeCommunications = [setup] { setup->Close_Communications(); };
        form.link.runCommunicationSetup = [setup] { setup->exec(); };
    }
    // The main window's commands that open the shell's own windows.
    ConnectGroupPrm2(form);
    ConnectQuickSetup(form);
    ConnectUpdateDialog(form);
    ConnectMonitorPanel(form);
    ConnectTrendRecorder(form);
    ConnectStatFault(form);
    // Hidden: reached only by triggering its action.
    ConnectWarranty(form);
    new TFirstPaintPreparation(form);
}

void UnwireProgram() {
    DeviceIdentifierHook().identify = nullptr;
    if (ProgramLink)
        ProgramLink->hooks = RegisterLinkHooks{};
    if (SerialSetup)
        SerialSetup->hooks = TSerialSetupHooks{};
}

void FreeProgramForms() {
    UnwireProgram();
    FreeInstance(StatFault);
    FreeInstance(SigColor);
    FreeInstance(OscTransfer);
    FreeInstance(LoadTrendWindow);
    FreeInstance(Trender);
    FreeInstance(UserInformation2);
    FreeInstance(SetMoni);
    FreeInstance(Scale);
    FreeInstance(Moni);
    FreeInstance(OperatorPanel);
    FreeInstance(QuickSetup);
    FreeInstance(Dlg1);
    FreeInstance(GroupPrm2);
    FreeInstance(PSetup);
    FreeInstance(UpdateAvailableDialog);
    FreeInstance(ConnectedWindow);
    FreeInstance(InitMode2);
    FreeInstance(InitMode);
    FreeInstance(UserInformation);
    FreeInstance(CtrlMeth);
    FreeLinkWindows();
}
