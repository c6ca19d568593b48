// The main window's "Monitor Panel" command opens the monitor panel once the
// program connects it: offline for its demo, online for real-time use.

#include "ShellFixture.h"

#include "DeviceState.h"
#include "Moni.h"
#include "MonitorPanelCommand.h"

#include <QAction>
#include <QPushButton>

namespace {

class MonitorPanelCommand : public ShellFixture {
protected:
    void TearDown() override {
        TMoni::SetAnswerHook({});
        Moni = nullptr;
        panel.reset();
        OnlineFlag = 0;
        DemoMode = 0;
        ShellFixture::TearDown();
    }

    MessageAnswers answers;
    std::unique_ptr<TMoni> panel;
};

TEST_F(MonitorPanelCommand, StaysDisabledWithoutThePanel) {
    TMainForm& main = create();
    ConnectMonitorPanel(main);
    EXPECT_FALSE(main.Command(QStringLiteral("MonitorPanel"))->isEnabled());
}

TEST_F(MonitorPanelCommand, OpensThePanelModallyWithDemoModeFromTheLinkState) {
    TMainForm& main = create();
    panel = std::make_unique<TMoni>();
    Moni = panel.get();
    ConnectMonitorPanel(main);
    QAction* command = main.Command(QStringLiteral("MonitorPanel"));
    ASSERT_TRUE(command->isEnabled());

    struct Seen {
        int demo;
        QString caption;
    };
    std::vector<Seen> seen;
    TMoni::SetAnswerHook([&](TMoni& form) {
        seen.push_back({DemoMode, form.windowTitle()});
        form.CloseButton->click();
    });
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

} // namespace
