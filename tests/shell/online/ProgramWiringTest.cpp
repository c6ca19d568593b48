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
#include "NwT.h"
#include "SerialSetup.h"
#include "ShellState.h"
#include "Simulator.h"
#include "StatusWin.h"
#include "TempSettings.h"
#include "UserInfo.h"
#include "WinV.h"

#include <QAction>
#include <gtest/gtest.h>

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

} // namespace
