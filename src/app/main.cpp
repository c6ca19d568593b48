// The program's entry: runs the main block.

#include "ClockDialog.h"
#include "ConnectedWindow.h"
#include "CtrlMeth.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "GroupPrm2.h"
#include "InitMode.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "NwT.h"
#include "PSetup.h"
#include "SerialSetup.h"
#include "ShellState.h"
#include "StatusWin.h"
#include "TrendCommand.h"
#include "Trender.h"
#include "UserInfo.h"
#include "WinV.h"
#include "ZolanApplication.h"

#include <QAction>

namespace {

// Each factory registered here creates one form and stores it in its global pointer; main deletes
// those same pointers after the main block returns.
void RegisterLinkForms() {
    RegisterFormFactory(QStringLiteral("TStatusWin"), [] { StatusWin = new TStatusWin; });
    RegisterFormFactory(QStringLiteral("TWinV"), [] {
        WinV = new TWinV;
        // The exception handler is installed only inside the WinV factory, so it takes effect only
        // once that form has been created.
        InstallExceptionHandler(ClosingTextAborted);
    });
    RegisterFormFactory(QStringLiteral("TErrForm"), [] { ErrForm = new TErrForm; });
    RegisterFormFactory(QStringLiteral("TSerialSetup"), [] { SerialSetup = new TSerialSetup; });
    RegisterFormFactory(QStringLiteral("TNwT"), [] { NwT = new TNwT; });
}

void RegisterDeviceForms() {
    RegisterFormFactory(QStringLiteral("TCtrlMeth"), [] { CtrlMeth = new TCtrlMeth; });
    RegisterFormFactory(QStringLiteral("TUserInformation"),
                        [] { UserInformation = new TUserInformation; });
}

void RegisterShellForms() {
    RegisterFormFactory(QStringLiteral("TConnectedWindow"),
                        [] { ConnectedWindow = new TConnectedWindow; });
    RegisterFormFactory(QStringLiteral("TPSetup"), [] { PSetup = new TPSetup; });
    RegisterFormFactory(QStringLiteral("TInitMode"), [] { InitMode = new TInitMode; });
    RegisterFormFactory(QStringLiteral("TInitMode2"), [] { InitMode2 = new TInitMode2; });
    RegisterFormFactory(QStringLiteral("TGroupPrm2"), [] { GroupPrm2 = new TGroupPrm2; });
}

// The main window's link switch shows the link state the setup owns.
void RegisterMonitoringForms() {
    RegisterFormFactory(QStringLiteral("TTrender"), [] { Trender = new TTrender; });
}

// When the form has no OLN command, only the text and tooltip step is skipped; the debug trace and
// the status panel update still run.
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

// With no SerialSetup form, nothing is wired and every link callback stays unset. The setup hooks
// capture the form by reference, so the form must outlive any call to them. The link callbacks
// capture the setup pointer, which stays valid until main deletes SerialSetup.
void WireLink(TMainForm& form) {
    if (!SerialSetup)
        return;
    TSerialSetup* setup = SerialSetup;
    setup->hooks.setOnlineButton = [&form] { SetOnlineState(form, true); };
    setup->hooks.setOfflineButton = [&form] { SetOnlineState(form, false); };
    setup->hooks.showHelp = [&form](const QString& topic) { form.GetHelp(topic); };
    form.link.loadConnectionSettings = [setup] { setup->Load_Baud(); };
    form.link.saveConnectionSettings = [setup] { setup->Save_Baud(); };
    form.link.isMultiDrop = [setup] { return setup->IsMultiDrop(); };
    // The opened state is read from LinkFlags[0] directly rather than asked of the setup form.
    form.link.isLinkOpened = [] { return LinkFlags[0] != 0; };
    form.link.isConnected = [setup] { return setup->IsConnected(); };
    form.link.closeCommunications = [setup] { setup->Close_Communications(); };
    form.link.runCommunicationSetup = [setup] { setup->exec(); };
}

} // namespace

// The application object is built first, then every form factory is registered and the
// identification hook is set, all before the main block runs.
int main(int argc, char* argv[]) {
    ZolanApplication app(argc, argv);
    RegisterLinkForms();
    // The selection window identifies the device through the link.
    DeviceIdentifierHook().identify = IdentifyDevice;
    RegisterDeviceForms();
    RegisterShellForms();
    RegisterMonitoringForms();
    // The callback wires the link, the parameter group and the trend recorder to the main form it
    // is given.
    const int result = RunMainBlock(app, [](TMainForm& form) {
        WireLink(form);
        ConnectGroupPrm2(form);
        ConnectTrendRecorder(form);
    });
    // The setup closes the link as it goes.
    delete Trender;
    delete GroupPrm2;
    delete ConnectedWindow;
    delete NwT;
    delete InitMode2;
    delete InitMode;
    delete PSetup;
    delete UserInformation;
    delete CtrlMeth;
    delete SerialSetup;
    delete ErrForm;
    delete StatusWin;
    delete WinV;
    return result;
}
