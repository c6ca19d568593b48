#include "OnlineFixture.h"

#include "CtrlSel.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "FileDialogAnswers.h"
#include "LinkSettings.h"
#include "ProgramWiring.h"
#include "ProjectCommands.h"
#include "ShellState.h"
#include "StatusPanel.h"
#include "StatusWin.h"
#include "WinV.h"

#include <QAction>
#include <QPushButton>

void OnlineFixture::SetUp() {
    InitializeDeviceDescription(); // also the shared state and the options
    InitShellResources();
    ApplicationHelpFile = QStringLiteral("ZEN60_32.hlp");
    LinkFlags = {0, 0, 0};
    // Each timing is saved before it is shortened (no reopen pause, one attempt, no end wait) and
    // restored in TearDown. MainFormTiming is only saved, because tests change its heartbeat
    // interval.
    m_oldSetupTiming = TSerialSetup::Timing;
    TSerialSetup::Timing.ReopenPause = 0;
    m_oldLinkTiming = RegisterLink::Timing;
    RegisterLink::Timing.MaxAttempts = 1;
    m_oldTransferTiming = ParameterTransferTiming;
    ParameterTransferTiming.EndWait = 0;
    m_oldMainTiming = MainFormTiming;

    ErrForm = new TErrForm;
    // Any "Error Detected" window fails the test with its message, and Abort is clicked so the
    // program goes on.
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
    ProgramLink = new RegisterLink;
    SerialSetup = new TSerialSetup(*ProgramLink);
    setup = SerialSetup;
}

void OnlineFixture::destroyForm() {
    // Unwiring comes before the reset so the setup no longer reports to a freed window.
    UnwireProgram();
    form.reset();
}

void OnlineFixture::TearDown() {
    destroyForm();
    windows.release();
    SetFileDialogHook(UnexpectedFileDialog);
    TSerialSetup::Timing = m_oldSetupTiming;
    RegisterLink::Timing = m_oldLinkTiming;
    ParameterTransferTiming = m_oldTransferTiming;
    MainFormTiming = m_oldMainTiming;
    if (sim)
        sim->stop();
    // Cleared so that a hold left by a failed test cannot carry into the next one.
    BusyCounter = 0;
}

TMainForm& OnlineFixture::createForm(bool show) {
    form = std::make_unique<TMainForm>();
    TMainForm& f = *form;
    WireProgram(f);
    TSerialSetup* s = setup;
    // Stands in for the communication setup dialog: it counts runs, and unless setupCancels is set
    // it opens the link as goOnline does.
    f.link.runCommunicationSetup = [this, s] {
        ++setupRuns;
        if (setupCancels)
            return;
        s->Load_Baud();
        s->open_communications();
    };
    // Stands in for the selection window: it counts showings and hands selectionCancels to the
    // program as SelectionCancelled.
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
    // On failure, the last message the program showed explains why the link did not open.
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
    // A fault text the parser rejects fails the test with the parser's error before any rule is
    // added.
    ASSERT_TRUE(rule) << error;
    sim->addFault(*rule);
}

QString OnlineFixture::statusText() const {
    return form->StatusPanel1->text();
}
