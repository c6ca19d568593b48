// The update as the main window starts it: the background check never holds
// the window, asks nothing when the notification is off, and stays silent
// when no update server is configured.

#include "ShellFixture.h"
#include "UpdateDialogFixture.h"

#include "StatusPanel.h"

#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

class UpdateStartup : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        reg.SetPath(SetupSettingsPath);
        reg.WriteString(UpdateNotificationSection, QStringLiteral("FirstTimeStartID"),
                        UpdateStartKey);
        dialog = std::make_unique<TUpdateAvailableDialog>(keyring.backend());
        dialog->Client().setSslConfiguration(UpdateServer::trustingConfiguration());
        UpdateAvailableDialog = dialog.get();
    }
    void TearDown() override {
        form.reset();
        UpdateAvailableDialog = nullptr;
        dialog.reset();
        TUpdateAvailableDialog::SetAnswerHook({});
        ShellFixture::TearDown();
    }

    // The main window as main() wires it.
    TMainForm& startWired() {
        TMainForm& f = create();
        ConnectUpdateDialog(f);
        f.show();
        return f;
    }

    void configureServer(const QUrl& info) {
        reg.WriteString(UpdateServerSection, QStringLiteral("INFOURL"), info.toString());
    }

    MessageAnswers answers;
    FakeKeyring keyring;
    TReg reg;
    std::unique_ptr<TUpdateAvailableDialog> dialog;
};

TEST_F(UpdateStartup, ALateServerLeavesTheWindowResponsiveUntilUpdateAvailableShows) {
    UpdateServer::Options late;
    late.delaySeconds = 3;
    UpdateServer server(late);
    ASSERT_TRUE(server.running());
    configureServer(server.putInfo(QStringLiteral("2.9.1.0"), {{QStringLiteral("a.deb"), "a"}}));

    TMainForm& f = startWired();
    // The show returned before the server answered.
    EXPECT_TRUE(f.STATUSPANEL4->isHidden());
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    const int ticksAtRequest = ticks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.STATUSPANEL4->isHidden(); }, 20000));
    // The window's own events kept running while the answer was pending.
    EXPECT_GE(ticks - ticksAtRequest, 10);
    EXPECT_EQ(f.STATUSPANEL4->text(), QStringLiteral("Update Available"));
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();

    // The panel's command opens the dialog on the available update.
    int shownPage = -1;
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        shownPage = d.cxUpdatePageControl->currentIndex();
        d.reject();
    });
    f.Command(QStringLiteral("CheckforUpdate"))->trigger();
    EXPECT_EQ(shownPage, upUpdatesAvailable);
}

TEST_F(UpdateStartup, NotificationOffAsksTheServerNothing) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    configureServer(server.putInfo(QStringLiteral("2.9.1.0"), {{QStringLiteral("a.deb"), "a"}}));
    reg.WriteBoolean(UpdateNotificationSection, QStringLiteral("UpdateNotification"), false);

    TMainForm& f = startWired();
    EXPECT_FALSE(f.services.updateNotificationEnabled());
    QTest::qWait(1500);
    EXPECT_TRUE(server.requests().isEmpty()) << server.requests().join(u'\n').toStdString();
    EXPECT_TRUE(f.STATUSPANEL4->isHidden());
}

TEST_F(UpdateStartup, WithoutAServerTheStartIsSilentAndHelpSaysNotInitialized) {
    bool dialogShown = false;
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        dialogShown = true;
        d.reject();
    });
    TMainForm& f = startWired();
    QTest::qWait(200);
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(f.STATUSPANEL4->isHidden());

    f.Command(QStringLiteral("CheckforUpdate"))->trigger();
    EXPECT_EQ(answers.texts(), QStringList{UpdateNotInitializedText});
    EXPECT_EQ(answers.shown().value(0).kind, TMsgDlgType::mtError);
    EXPECT_FALSE(dialogShown);
}

TEST_F(UpdateStartup, TheFirstStartNoticeComesBeforeTheCheck) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    configureServer(server.putInfo(QStringLiteral("2.9.1.0"), {{QStringLiteral("a.deb"), "a"}}));
    reg.WriteString(UpdateNotificationSection, QStringLiteral("FirstTimeStartID"), QString());
    int shownPage = -1;
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        shownPage = d.cxUpdatePageControl->currentIndex();
        EXPECT_TRUE(server.requests().isEmpty());
        d.R2->click();
        d.AutoUpdateNoteCloseBtn->click();
    });
    TMainForm& f = startWired();
    EXPECT_EQ(shownPage, upFirstStart);
    // Turned off on the notice: the start-up check asks nothing.
    QTest::qWait(1000);
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(f.STATUSPANEL4->isHidden());
}

TEST_F(UpdateStartup, ProgramPropertiesSetTheNotificationThroughTheDialog) {
    TMainForm& f = startWired();
    ASSERT_TRUE(f.services.setUpdateNotification);
    f.services.setUpdateNotification(false);
    EXPECT_FALSE(f.services.updateNotificationEnabled());
    EXPECT_EQ(reg.ReadString(UpdateNotificationSection, QStringLiteral("UpdateNotification"), {}),
              QStringLiteral("0"));
    bool proxyShown = false;
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        proxyShown = d.cxUpdatePageControl->currentIndex() == upProxy;
        d.AcceptBtn->click();
    });
    f.services.showProxySettingDialog();
    EXPECT_TRUE(proxyShown);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

} // namespace
