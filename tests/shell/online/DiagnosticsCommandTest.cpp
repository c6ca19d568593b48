// The main window's "Diagnostics" command and the network bar's
// "NNN: Diagnostics" entry open the status window: live online, for its demo
// offline.

#include "EventLog.h"
#include "FileDialogs.h"
#include "NetworkTree.h"
#include "OnlineFixture.h"
#include "StatFault.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// Fixture that gives each test a fresh status window and stands in for its user: the answer hook
// snapshots the program state while the window is open, then clicks Close so the call that opened
// it can return.
class DiagnosticsCommand : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        StatFault = new TStatFault;
        // The snapshot is taken inside the hook because DemoMode, DeviceAddress and the window's
        // title and visibility only hold while the window is open.
        TStatFault::SetAnswerHook([this](TStatFault& window) {
            Opening seen;
            seen.demoMode = DemoMode;
            seen.title = window.windowTitle();
            seen.address = DeviceAddress;
            seen.visible = window.isVisible();
            openings.push_back(seen);
            window.CloseButton->click();
        });
    }
    void TearDown() override {
        // The hook is cleared before the window is deleted so no later test calls a lambda that
        // still captures this fixture.
        TStatFault::SetAnswerHook({});
        delete StatFault;
        StatFault = nullptr;
        OnlineFixture::TearDown();
    }
    struct Opening {
        int demoMode = -1;
        QString title;
        int address = 0;
        bool visible = false;
    };
    std::vector<Opening> openings;
};

TEST_F(DiagnosticsCommand, OpensTheStatusWindowForTheDemoOfflineAndLiveOnline) {
    TMainForm& f = createForm(); // the program's wiring connects the window
    QAction* command = f.Command(QStringLiteral("Diagnostics"));
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->isEnabled());

    // Offline, the command opens the window in demo mode (demoMode 1) with the OFFLINE title. Once
    // it is closed, the window is hidden again.
    command->trigger();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].demoMode, 1);
    EXPECT_EQ(openings[0].title, QStringLiteral("KX-ZEN60 Status : OFFLINE"));
    EXPECT_TRUE(openings[0].visible);
    EXPECT_FALSE(StatFault->isVisible());

    // Online, the same command opens it live (demoMode 0). BusyCounter back at 0 shows that the
    // window's hold on the link was released.
    ASSERT_NO_FATAL_FAILURE(goOnline());
    command->trigger();
    ASSERT_EQ(openings.size(), 2u);
    EXPECT_EQ(openings[1].demoMode, 0);
    EXPECT_EQ(openings[1].title, QStringLiteral("KX-ZEN60 Status : ONLINE"));
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(DiagnosticsCommand, NetworkBarEntryChoosesTheNodeAndOpensTheWindow) {
    sim->addDevice(2);
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    TNetworkTree& tree = f.OnlineCommands->NetworkTree();
    tree.ResetTree(QStringLiteral("KX-ZEN60 Network"));
    // Node 002 is given a Diagnostics entry, so GoNetwork must take address 2 from the entry's
    // text before the window opens.
    tree.AddNode(QStringLiteral("002 : KX-ZEN60"),
                 {QStringLiteral("002: Parameters"), QStringLiteral("002: Diagnostics")});
    tree.ExpandRoot();
    ASSERT_TRUE(tree.SelectItem(QStringLiteral("002: Diagnostics")));
    f.Command(QStringLiteral("GoNetwork"))->trigger();
    ASSERT_EQ(openings.size(), 1u);
    EXPECT_EQ(openings[0].address, 2);
    EXPECT_EQ(openings[0].demoMode, 0);
}

TEST_F(DiagnosticsCommand, EventLogFilesAreChosenThroughTheProgramsFileDialog) {
    createForm();
    QTemporaryDir folder;
    QList<TFileDialogRequest> requests;
    // The previous hook is kept and put back after the window closes, so later dialogs go to
    // whatever handled them before.
    const FileDialogHook previous = SetFileDialogHook([&](const TFileDialogRequest& request) {
        requests.append(request);
        // The name is returned without an extension; the file check below shows that the program
        // appends ".KX-ZEN60Log" itself.
        return folder.filePath(QStringLiteral("pump"));
    });
    ProjectName = QStringLiteral("Pump 7");
    // This replaces the fixture's recording hook, so no opening is recorded here; SpeedButton4 is
    // the button that leads to the save dialog.
    TStatFault::SetAnswerHook([](TStatFault& window) {
        window.SpeedButton4->click();
        window.CloseButton->click();
    });
    StatFault->exec();
    SetFileDialogHook(previous);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].kind, TFileDialogRequest::Kind::Save);
    EXPECT_EQ(requests[0].title, QStringLiteral("Save Event Log"));
    EXPECT_EQ(requests[0].filter, EventLogFilter);
    // The suggested name is ProjectName plus the log extension: "Pump 7" gives "Pump
    // 7.KX-ZEN60Log".
    EXPECT_EQ(requests[0].fileName, QStringLiteral("Pump 7.KX-ZEN60Log"));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("pump.KX-ZEN60Log"))));
}

} // namespace
