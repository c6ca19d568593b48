// The main window's "Monitor Panel" command opens the monitor panel once the
// program connects it: offline for its demo, online for real-time use.

#include "ShellFixture.h"

#include "DeviceState.h"
#include "FileDialogAnswers.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "MonitorFile.h"
#include "MonitorPanelCommand.h"
#include "SetMoni.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Fixture for the monitor panel command. Each test owns the forms it creates in panel and
// selection, and points the globals Moni and SetMoni at them so that ConnectMonitorPanel can find
// them.
class MonitorPanelCommand : public ShellFixture {
protected:
    // The answer hooks are cleared first so that none still captures a finished test's locals. The
    // globals are nulled before the forms they point at are destroyed. Then meter settings,
    // OnlineFlag and DemoMode are put back for the next test.
    void TearDown() override {
        TMoni::SetAnswerHook({});
        TSetMoni::SetAnswerHook({});
        SetFileDialogHook(UnexpectedFileDialog);
        Moni = nullptr;
        SetMoni = nullptr;
        panel.reset();
        selection.reset();
        InitializeMeterSettings();
        OnlineFlag = 0;
        DemoMode = 0;
        ShellFixture::TearDown();
    }

    MessageAnswers answers;
    std::unique_ptr<TMoni> panel;
    std::unique_ptr<TSetMoni> selection;
};

TEST_F(MonitorPanelCommand, StaysDisabledWithoutThePanel) {
    TMainForm& main = create();
    // Moni is still null here, so connecting has no panel to open and leaves the command disabled.
    ConnectMonitorPanel(main);
    EXPECT_FALSE(main.Command(QStringLiteral("MonitorPanel"))->isEnabled());
}

TEST_F(MonitorPanelCommand, OpensThePanelModallyWithDemoModeFromTheLinkState) {
    TMainForm& main = create();
    panel = std::make_unique<TMoni>();
    Moni = panel.get();
    // Moni must point at the panel before connecting, or the command stays disabled as in the test
    // above.
    ConnectMonitorPanel(main);
    QAction* command = main.Command(QStringLiteral("MonitorPanel"));
    ASSERT_TRUE(command->isEnabled());

    struct Seen {
        int demo;
        QString caption;
    };
    std::vector<Seen> seen;
    // The panel is shown modally, so this hook records DemoMode and the caption while it is up. It
    // then clicks Close so that trigger() returns.
    TMoni::SetAnswerHook([&](TMoni& form) {
        seen.push_back({DemoMode, form.windowTitle()});
        form.CloseButton->click();
    });
    // OnlineFlag 0 must give DemoMode 1 and an OFFLINE caption; OnlineFlag 1 must give DemoMode 0
    // and ONLINE.
    for (const quint8 online : {0, 1}) {
        OnlineFlag = online;
        command->trigger();
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].demo, 1);
    EXPECT_EQ(seen[0].caption, "KX-ZEN60 Monitor Panel : OFFLINE");
    EXPECT_EQ(seen[1].demo, 0);
    EXPECT_EQ(seen[1].caption, "KX-ZEN60 Monitor Panel : ONLINE");
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(MonitorPanelCommand, TypeButtonsOpenTheMeterSelectionAndFilesGoThroughTheFileDialog) {
    TMainForm& main = create();
    panel = std::make_unique<TMoni>();
    Moni = panel.get();
    ConnectMonitorPanel(main);
    // SetMoni is null at the first connection, so the meter type buttons stay disabled.
    EXPECT_FALSE(panel->btnMeterType[1]->isEnabled()) << "no selection dialog yet";

    selection = std::make_unique<TSetMoni>();
    SetMoni = selection.get();
    // Connecting a second time, now with SetMoni set, enables the type buttons; connecting may be
    // repeated.
    ConnectMonitorPanel(main);
    panel->ShowMeterType(2);
    ASSERT_TRUE(panel->btnMeterType[2]->isEnabled());
    int shownFor = 0;
    // Records SetupMeter while the selection form is shown, picks LN1S and confirms with
    // SpeedButton1; that choice must land in MeterType[2] as mtLinearGauge.
    TSetMoni::SetAnswerHook([&](TSetMoni& form) {
        shownFor = SetupMeter;
        form.LN1S->setChecked(true);
        form.SpeedButton1->click();
    });
    panel->btnMeterType[2]->click();
    EXPECT_EQ(shownFor, 2);
    EXPECT_EQ(MeterType[2], mtLinearGauge);

    std::vector<TFileDialogRequest> requests;
    // Each request is recorded and answered with an empty name, as a cancelled dialog would; only
    // the requests themselves are checked.
    SetFileDialogHook([&](const TFileDialogRequest& request) {
        requests.push_back(request);
        return QString();
    });
    // Save is clicked before Open, so requests[0] is the save request and requests[1] the open
    // one.
    panel->SaveFile->click();
    panel->OpenFile->click();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].kind, TFileDialogRequest::Kind::Save);
    EXPECT_EQ(requests[0].title, MonitorSaveTitle);
    EXPECT_EQ(requests[0].filter, MonitorFileFilter);
    EXPECT_EQ(requests[1].kind, TFileDialogRequest::Kind::Open);
    EXPECT_EQ(requests[1].title, "Open File");
}

} // namespace
