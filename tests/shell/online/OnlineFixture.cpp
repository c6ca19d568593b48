#include "OnlineFixture.h"

#include "CtrlSel.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "FileDialogs.h"
#include "LinkSettings.h"
#include "ProjectCommands.h"
#include "ShellState.h"
#include "StatusPanel.h"
#include "StatusWin.h"
#include "WinV.h"

#include <QAction>
#include <QPushButton>

namespace {} // namespace

void OnlineFixture::SetUp() {
    InitializeDeviceDescription(); // also the shared state and the options
    InitShellResources();
    ApplicationHelpFile = QStringLiteral("ZEN60_32.hlp");
    LinkFlags = {0, 0, 0};
    m_oldSetupTiming = TSerialSetup::Timing;
    TSerialSetup::Timing.ReopenPause = 0;
    TSerialSetup::Timing.MaxAttempts = 1;
    m_oldTransferTiming = ParameterTransferTiming;
    ParameterTransferTiming.EndWait = 0;
    m_oldMainTiming = MainFormTiming;

    // As the program wires the selection to the link.
    DeviceIdentifierHook().identify = IdentifyDevice;
    ErrForm = new TErrForm;
    TErrForm::SetAnswerHook([](TErrForm& window) {
        ADD_FAILURE() << "unexpected \"Error Detected\": " << qPrintable(window.ErrMes2->text());
        window.AbortB->click();
    });
    StatusWin = new TStatusWin;
    WinV = new TWinV;
    TWinV::SetAnswerHook([](TWinV& window) { window.CloseB->click(); });

    sim = std::make_unique<zen60sim::Simulator>();
    sim->addDevice(1);
    std::string error;
    ASSERT_TRUE(sim->start(&error)) << error;
    PointLinkAtSimulator(sim->port(), 300);
    setup = std::make_unique<TSerialSetup>();
    SerialSetup = setup.get();
}

void OnlineFixture::destroyForm() {
    if (setup)
        setup->hooks = TSerialSetupHooks{};
    form.reset();
}

void OnlineFixture::TearDown() {
    destroyForm();
    setup.reset();
    SerialSetup = nullptr;
    TWinV::SetAnswerHook({});
    delete WinV;
    WinV = nullptr;
    delete StatusWin;
    StatusWin = nullptr;
    TErrForm::SetAnswerHook({});
    delete ErrForm;
    ErrForm = nullptr;
    SetFileDialogHook({});
    DeviceIdentifierHook().identify = nullptr;
    TSerialSetup::Timing = m_oldSetupTiming;
    ParameterTransferTiming = m_oldTransferTiming;
    MainFormTiming = m_oldMainTiming;
    if (sim)
        sim->stop();
    BusyCounter = 0;
}

TMainForm& OnlineFixture::createForm(bool show) {
    form = std::make_unique<TMainForm>();
    TMainForm& f = *form;
    TSerialSetup* s = setup.get();
    const auto setState = [&f](bool online) {
        QAction* oln = f.Command(QStringLiteral("OLN"));
        oln->setText(online ? QStringLiteral("&ONLINE") : QStringLiteral("&OFFLINE"));
        oln->setChecked(online);
        f.UpdateStatusPanels();
    };
    s->hooks.setOnlineButton = [setState] { setState(true); };
    s->hooks.setOfflineButton = [setState] { setState(false); };
    f.link.loadConnectionSettings = [s] { s->Load_Baud(); };
    f.link.isMultiDrop = [s] { return s->IsMultiDrop(); };
    f.link.isLinkOpened = [] { return LinkFlags[0] != 0; };
    f.link.isConnected = [s] { return s->IsConnected(); };
    f.link.closeCommunications = [s] { s->Close_Communications(); };
    f.link.runCommunicationSetup = [this, s] {
        ++setupRuns;
        if (setupCancels)
            return;
        s->Load_Baud();
        s->open_communications();
    };
    f.ProjectCommands->showSelection = [this] {
        ++selectionsShown;
        SelectionCancelled = selectionCancels;
    };
    if (show)
        f.show();
    return f;
}

void OnlineFixture::goOnline() {
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
    ASSERT_EQ(OnlineFlag, 1);
}

std::vector<zen60sim::LogEntry> OnlineFixture::revisionReads(std::size_t from) const {
    std::vector<zen60sim::LogEntry> reads;
    const std::vector<zen60sim::LogEntry> log = sim->log();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].function == 3 && log[i].start == 1104)
            reads.push_back(log[i]);
    return reads;
}

void OnlineFixture::fault(const char* text) {
    std::string error;
    const auto rule = zen60sim::ParseFault(text, &error);
    ASSERT_TRUE(rule) << error;
    sim->addFault(*rule);
}

QString OnlineFixture::statusText() const {
    return form->StatusPanel1->text();
}
