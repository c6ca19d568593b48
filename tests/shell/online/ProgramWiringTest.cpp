// The program's wiring as main() runs it: the long-lived windows from their
// factories, the main window wired to the register link and the setup, the
// link's online switch and error question, and the end that frees them all.

#include "ProgramWiring.h"
#include "ClockDialog.h"
#include "ConnectedWindow.h"
#include "CtrlMeth.h"
#include "DeviceBuilder.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "ErrForm.h"
#include "InitMode.h"
#include "LinkSettings.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "MessageAnswers.h"
#include "Moni.h"
#include "NwT.h"
#include "PSetup.h"
#include "QuickSetup.h"
#include "SerialSetup.h"
#include "ShellState.h"
#include "Simulator.h"
#include "StatFault.h"
#include "StatusWin.h"
#include "TempSettings.h"
#include "TrendDemo.h"
#include "Trender.h"
#include "UserInfo.h"
#include "WinV.h"

#include <QAction>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

using IdentifyRoutine = bool (*)(int&, int&);
using AnswerRoutine = TWuvoModbus_ErrorEventAction (*)(const QString&, bool);

TEST(ProgramWiring, CreatesWiresAndFreesTheLongLivedWindows) {
    TempSettings settings;
    MessageAnswers answers;
    InitializeDeviceDescription();
    InitShellResources();
    RegisterLink::Timing.MaxAttempts = 1;
    zen60sim::Simulator sim;
    sim.addDevice(1);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    PointLinkAtSimulator(sim.port(), 300);

    RegisterProgramForms();
    CreateRegisteredForms();
    ASSERT_NE(ProgramLink, nullptr);
    ASSERT_NE(SerialSetup, nullptr);
    for (const QWidget* window : std::initializer_list<const QWidget*>{
             ErrForm, StatusWin, WinV, NwT, CtrlMeth, UserInformation, ConnectedWindow, InitMode,
             InitMode2})
        EXPECT_NE(window, nullptr);
    EXPECT_EQ(&SerialSetup->Registers(), ProgramLink);

    {
        TMainForm form;
        WireProgram(form);
        const auto* identify = DeviceIdentifierHook().identify.target<IdentifyRoutine>();
        ASSERT_NE(identify, nullptr);
        EXPECT_EQ(*identify, &IdentifyDevice);
        const auto* answer = ProgramLink->hooks.answerError.target<AnswerRoutine>();
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(*answer, &AskErrorWindow);

        // The main window's link hooks reach the setup, and the link's
        // online switch reaches the main window.
        form.link.loadConnectionSettings();
        SerialSetup->open_communications();
        QAction* oln = form.Command(QStringLiteral("OLN"));
        EXPECT_TRUE(form.link.isLinkOpened());
        EXPECT_TRUE(form.link.isConnected());
        EXPECT_EQ(oln->text(), "&ONLINE");
        EXPECT_EQ(oln->toolTip(), "Click here to go Offline!");
        EXPECT_TRUE(oln->isChecked());
        form.link.closeCommunications();
        EXPECT_EQ(oln->text(), "&OFFLINE");
        EXPECT_FALSE(form.link.isLinkOpened());
        UnwireProgram();
    }

    FreeProgramForms();
    EXPECT_EQ(ProgramLink, nullptr);
    EXPECT_EQ(SerialSetup, nullptr);
    EXPECT_EQ(ErrForm, nullptr);
    EXPECT_EQ(StatusWin, nullptr);
    EXPECT_EQ(WinV, nullptr);
    EXPECT_EQ(NwT, nullptr);
    EXPECT_EQ(CtrlMeth, nullptr);
    EXPECT_EQ(ConnectedWindow, nullptr);
    EXPECT_FALSE(DeviceIdentifierHook().identify);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    RegisterLink::Timing = RegisterLinkTiming{};
    sim.stop();
}

// The program's long-lived windows created as its start creates them; the
// main window is shown by the test.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        InitShellResources();
        RegisterProgramForms();
        CreateRegisteredForms();
    }
    void TearDown() override {
        FreeProgramForms();
        EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    }
    // Shows the wired main window until `ready` holds (at most 5 s), runs
    // `check` while it is still shown, and says whether `ready` came.
    bool showMainWindowUntil(const std::function<bool()>& ready,
                             const std::function<void()>& check = {}) {
        TMainForm form;
        WireProgram(form);
        form.show();
        const bool came = QTest::qWaitFor(ready, 20000);
        if (check)
            check();
        form.hide();
        UnwireProgram();
        return came;
    }

    TempSettings settings;
    MessageAnswers answers;
};

// The "Data Transfer" window shows before the first request of every
// transfer: once the main window has painted, it gets its style, layout and
// native window while the program waits for its user, so the first transfer
// does not pay for them.
TEST_F(ProgramStart, TheTransferWindowIsReadyOnceTheMainWindowHasPainted) {
    ASSERT_NE(StatusWin, nullptr);
    EXPECT_FALSE(StatusWin->testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(showMainWindowUntil([] { return StatusWin->testAttribute(Qt::WA_WState_Created); },
                                    [] {
                                        EXPECT_TRUE(
                                            StatusWin->testAttribute(Qt::WA_WState_Polished));
                                        EXPECT_FALSE(StatusWin->isVisible());
                                    }));
}

// The larger long-lived windows exist from the start but make their controls
// only once the main window has painted, so the program's window appears
// sooner; a window opened before that makes them as it is shown.
TEST_F(ProgramStart, TheLargerWindowsMakeTheirControlsOnceTheMainWindowHasPainted) {
    const std::vector<TDeferredDialog*> windows = {Trender, Moni, PSetup, QuickSetup, StatFault};
    for (const TDeferredDialog* window : windows) {
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->ControlsBuilt()) << qPrintable(window->objectName());
        EXPECT_EQ(window->findChild<QTabWidget*>(), nullptr) << qPrintable(window->objectName());
    }
    // What does not wait for the controls runs at creation: the status
    // strips' clocks tick (and find no strip yet), the recorder's demo clock
    // is set.
    for (QTimer* clock : {&Moni->Timer1, &StatFault->Timer1})
        EXPECT_TRUE(clock->isActive());
    Moni->Timer1Timer();
    StatFault->Timer1Timer();
    EXPECT_FALSE(Moni->ControlsBuilt());
    EXPECT_EQ(Trender->DemoTimer.interval(), TrendDemoIntervalMs);
    // Shown before the program gets to it, a window has its controls.
    Moni->show();
    EXPECT_TRUE(Moni->findChild<QWidget*>(QStringLiteral("Start1"))->isVisible());
    Moni->hide();

    const auto allBuilt = [&] {
        return std::all_of(windows.begin(), windows.end(),
                           [](const TDeferredDialog* w) { return w->ControlsBuilt(); });
    };
    EXPECT_TRUE(showMainWindowUntil(allBuilt, [&] {
        for (const TDeferredDialog* window : windows) {
            EXPECT_NE(window->findChild<QTabWidget*>(), nullptr)
                << qPrintable(window->objectName());
            EXPECT_FALSE(window->isVisible()) << qPrintable(window->objectName());
        }
    }));
}

} // namespace
