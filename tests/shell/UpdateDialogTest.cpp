// The "Automatic Update" dialog: its pages driven as a user would against a
// local HTTPS server, its settings, the first-start notice and the proxy
// page with its keyring-held password.

#include "UpdateDialogFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <ostream>

// Polls the dialog's current page index for up to 20 seconds, letting events run meanwhile, and
// reports whether the wanted page came.
bool UpdateDialogTest::waitForPage(TUpdateAvailableDialog& d, int wanted) {
    return QTest::qWaitFor([&] { return page(d) == wanted; }, 20000);
}

namespace {

// Every abort message ends with this text; the failure cases compare the whole message including
// it.
const QString AbortedTail =
    QStringLiteral("\r\rPlease check your connection or retry at a later time.");

// ---------------------------------------------------------------- checking

TEST_F(UpdateDialogTest, CheckNowOnTheSameVersionSaysThereIsNoUpdate) {
    // Each test drives the dialog inside show(): the hook runs while the modal dialog is up and
    // clicks as a user would, and the result and state are checked once it closes.
    UpdateServer server;
    ASSERT_TRUE(server.running());
    make();
    // The info file carries ProgramVersion itself, so the check finds nothing newer.
    initialize(server.putInfo(ProgramVersion, {{QStringLiteral("a.deb"), "a"}}));
    show([&](TUpdateAvailableDialog& d) {
        ASSERT_EQ(page(d), upCheckNow);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Check for Update"));
        d.CheckforUpdateBtn->click();
        // The status text changes as soon as the button is clicked, before any answer from the
        // server.
        EXPECT_EQ(d.lblUpdateLabelStatus->text(), CheckingForUpdatesText);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.shown().isEmpty(); }, 20000));
        EXPECT_EQ(answers.lastText(), NoUpdateAvailableText);
        EXPECT_EQ(answers.shown().last().kind, TMsgDlgType::mtInformation);
        EXPECT_EQ(page(d), upCheckNow);
        // After the no-update box the dialog stays on the check page with the status back to the
        // might-be-available text.
        EXPECT_EQ(d.lblUpdateLabelStatus->text(), UpdatesMightBeAvailableText);
        // Closes the dialog so show() returns.
        d.DoNotCheckBtn->click();
    });
    EXPECT_FALSE(dialog->boolUpdateAvailable);
}

TEST_F(UpdateDialogTest, ANewerVersionIsDownloadedVerifiedAndShownInItsFolder) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    const QByteArray package(300000, 'z');
    // The what's-new text holds HTML so the check below can show it is displayed as literal text,
    // not rendered.
    const QString whatsNew = QStringLiteral("<b>Faster</b> scan <img src='x'>");
    make();
    initialize(server.putInfo(QStringLiteral("2.9.1.0"),
                              {{QStringLiteral("zolan_2.9.1.0_amd64.deb"), package},
                               {QStringLiteral("manual.pdf"), QByteArray("pdf")}},
                              whatsNew));
    QString opened;
    // Records the folder the dialog would open instead of opening it.
    TUpdateAvailableDialog::SetFolderOpener([&](const QString& folder) { opened = folder; });
    const int result = show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        ASSERT_TRUE(waitForPage(d, upUpdatesAvailable));
        EXPECT_EQ(d.lblUpdateLabelStatus->text(), UpdateAvailableText);

        d.UpdateNowBtn->click();
        ASSERT_EQ(page(d), upWhatsNew);
        // Shown as the text it is, markup and all.
        EXPECT_EQ(d.UpdateInfoMemo->toPlainText(), whatsNew);
        EXPECT_TRUE(d.UpdateInfoMemo->isReadOnly());

        d.NextBtn->click();
        ASSERT_EQ(page(d), upFiles);
        ASSERT_EQ(d.checklist->count(), 2);
        // The count label follows the checked items: two at first, one after unchecking.
        EXPECT_EQ(d.lblFileCount->text(), QStringLiteral("2"));
        EXPECT_TRUE(d.NextFilesBtn->isEnabled());
        // Only the package: the manual is left out.
        d.checklist->item(1)->setCheckState(Qt::Unchecked);
        EXPECT_EQ(d.lblFileCount->text(), QStringLiteral("1"));

        d.NextFilesBtn->click();
        ASSERT_TRUE(waitForPage(d, upCompleted));
        // The folder label uses native separators, so the path is compared after the same
        // conversion.
        EXPECT_EQ(d.lblDownloadFolder->text(), QDir::toNativeSeparators(downloads.path()));
        d.OpenFolderBtn->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(opened, downloads.path());
    // Only the checked file is in the folder.
    EXPECT_EQ(downloaded(), QStringList{QStringLiteral("zolan_2.9.1.0_amd64.deb")});
    // A good run shows no message box at all.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

TEST_F(UpdateDialogTest, UncheckingEveryFileDisablesNext) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    make();
    initialize(server.putInfo(QStringLiteral("3.0"),
                              {{QStringLiteral("a.deb"), "a"}, {QStringLiteral("b.deb"), "b"}}));
    show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        ASSERT_TRUE(waitForPage(d, upUpdatesAvailable));
        d.UpdateNowBtn->click();
        d.NextBtn->click();
        ASSERT_EQ(page(d), upFiles);
        for (int i = 0; i < d.checklist->count(); ++i)
            d.checklist->item(i)->setCheckState(Qt::Unchecked);
        // With no file checked, Next is disabled and the count reads 0; checking one file enables
        // it again.
        EXPECT_FALSE(d.NextFilesBtn->isEnabled());
        EXPECT_EQ(d.lblFileCount->text(), QStringLiteral("0"));
        d.NextFilesBtn->click(); // disabled: nothing happens
        EXPECT_EQ(page(d), upFiles);
        d.checklist->item(0)->setCheckState(Qt::Checked);
        EXPECT_TRUE(d.NextFilesBtn->isEnabled());
        // Cancel on the files page ends the dialog before any download.
        d.CancelTab5Btn->click();
    });
    EXPECT_TRUE(downloaded().isEmpty());
}

// Where the update goes wrong: the info file is absent, a listed name climbs out of the folder, or
// the served file does not match its listing.
enum class Failure { MissingInfo, UnsafeName, WrongDigest };

struct FailureCase {
    const char* name;
    Failure failure;
    QString message;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateFailure : public UpdateDialogTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(UpdateFailure, AbortsWithItsMessageAndLeavesNoFile) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    make();
    QUrl info = server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "good"}});
    // A URL nothing is served at.
    if (GetParam().failure == Failure::MissingInfo)
        info = server.url(QStringLiteral("/none.json"));
    // Replaces the served info with one whose entry name starts with "../".
    if (GetParam().failure == Failure::UnsafeName)
        server.put(QStringLiteral("INFO.json"),
                   R"({"version": "3.0", "files": [)" +
                       InfoEntry(QStringLiteral("../a.deb"), QStringLiteral("a.deb"), 4,
                                 QByteArray(32, '\0')) +
                       "]}");
    // The info still lists the four bytes "good", but the server now sends four other bytes, so
    // only the digest can tell them apart.
    if (GetParam().failure == Failure::WrongDigest)
        server.put(QStringLiteral("a.deb"), "evil");
    initialize(info);
    const int result = show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        // A missing info or an unsafe name fails during the check with a message; a wrong digest
        // passes the check and reaches the updates page, so the wait accepts either.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !answers.shown().isEmpty() || page(d) == upUpdatesAvailable; }, 20000));
        // Only the digest case gets here; it walks the pages to start the download and waits for
        // its failure message.
        if (page(d) == upUpdatesAvailable) {
            d.UpdateNowBtn->click();
            d.NextBtn->click();
            d.NextFilesBtn->click();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.shown().isEmpty(); }, 20000));
        }
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // Exactly one message, the case's text followed by the shared tail; the error numbers are
    // those in the case list below.
    EXPECT_EQ(answers.texts(), QStringList{GetParam().message + AbortedTail});
    EXPECT_EQ(answers.shown().value(0).kind, TMsgDlgType::mtError);
    // The dialog records that the update was aborted.
    EXPECT_TRUE(dialog->boolAbortAutoUpdate);
    EXPECT_TRUE(downloaded().isEmpty()) << downloaded().join(u',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateFailure,
    ::testing::Values(FailureCase{"MissingInfo", Failure::MissingInfo,
                                  QStringLiteral("Update aborted : Update Not Found Error #2")},
                      FailureCase{"UnsafeName", Failure::UnsafeName,
                                  QStringLiteral("Update aborted : Incorrect Source Error #10")},
                      FailureCase{"WrongDigest", Failure::WrongDigest,
                                  QStringLiteral("Update aborted : Signature Error #11")}));

TEST_F(UpdateDialogTest, AbortUpdateAsksAndLeavesNoFile) {
    UpdateServer::Options slow;
    // Each answer is held 1.5 seconds so the abort button can be pressed while the file request is
    // outstanding.
    slow.delaySeconds = 1.5;
    UpdateServer server(slow);
    ASSERT_TRUE(server.running());
    make();
    initialize(server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "abc"}}));
    const int result = show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        ASSERT_TRUE(waitForPage(d, upUpdatesAvailable));
        d.UpdateNowBtn->click();
        d.NextBtn->click();
        d.NextFilesBtn->click();
        ASSERT_EQ(page(d), upDownload);
        // The second request is the file, so the download is running.
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, 20000));
        // push queues the answer the next message box receives: Cancel keeps the download going,
        // and Yes below stops it.
        answers.push(mrCancel);
        d.AbortUpdateBtn->click();
        EXPECT_EQ(answers.lastText(), AbortUpdateQuestion);
        EXPECT_EQ(page(d), upDownload);
        EXPECT_TRUE(d.Client().busy());
        answers.push(mrYes);
        d.AbortUpdateBtn->click();
        // After Yes the client stops at once, and the dialog ends Rejected.
        EXPECT_FALSE(d.Client().busy());
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // The question was asked on both clicks.
    EXPECT_EQ(answers.texts(), (QStringList{AbortUpdateQuestion, AbortUpdateQuestion}));
    EXPECT_TRUE(downloaded().isEmpty());
}

TEST_F(UpdateDialogTest, TheCloseBoxCancelsARunningCheck) {
    UpdateServer::Options slow;
    slow.delaySeconds = 1.5;
    UpdateServer server(slow);
    ASSERT_TRUE(server.running());
    make();
    initialize(server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "abc"}}));
    show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        // Waits until the check is running before closing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d.Client().busy(); }, 20000));
        // Closing the window cancels the check and re-enables the check button.
        d.close();
        EXPECT_FALSE(d.Client().busy());
        EXPECT_TRUE(d.CheckforUpdateBtn->isEnabled());
    });
    // Longer than the server's delay, so a late answer would have arrived by now and shown a box
    // if anything still waited for it.
    QTest::qWait(2000); // the late answer reaches nobody
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    // A cancelled check also sets the abort flag.
    EXPECT_TRUE(dialog->boolAbortAutoUpdate);
}

TEST_F(UpdateDialogTest, WithoutAnInfoAddressNothingIsInitialized) {
    make();
    // An empty info URL leaves the update side uninitialized; clicking check then only shows the
    // not-initialized text.
    initialize(QUrl());
    EXPECT_FALSE(dialog->AuInitialized);
    show([&](TUpdateAvailableDialog& d) {
        d.CheckforUpdateBtn->click();
        d.DoNotCheckBtn->click();
    });
    EXPECT_EQ(answers.texts(), QStringList{UpdateNotInitializedText});
}

// ---------------------------------------------------------------- first start

TEST_F(UpdateDialogTest, FirstStartNoticeShowsUntilItsCloseButton) {
    make();
    // firstStart true skips writing FirstTimeStartID, so the settings look like a first start; no
    // check is started in this test.
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")), true);
    // Fresh settings: notification on (and written back), no proxy, port 8080.
    EXPECT_TRUE(dialog->AuFirstTimeStart);
    // Fresh settings turn notification on and write "1" back to the settings at once.
    EXPECT_TRUE(dialog->boolAutoUpdateNotificationEnabled);
    EXPECT_EQ(reg().ReadString(UpdateNotificationSection, QStringLiteral("UpdateNotification"), {}),
              QStringLiteral("1"));
    EXPECT_FALSE(dialog->UseProxy->isChecked());
    EXPECT_EQ(dialog->ProxyPortNumber->text(), QStringLiteral("8080"));

    // Dismissed any other way, the notice comes back at the next start.
    show([&](TUpdateAvailableDialog& d) {
        // On a first start the dialog opens on the notice page with R1 selected.
        EXPECT_EQ(page(d), upFirstStart);
        EXPECT_TRUE(d.R1->isChecked());
        // Rejecting is not the notice's close button, so the next start shows the notice again.
        d.reject();
    });
    // A new dialog on the same settings stands for the next program start.
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")), true);
    EXPECT_TRUE(dialog->AuFirstTimeStart);

    show([&](TUpdateAvailableDialog& d) {
        ASSERT_EQ(page(d), upFirstStart);
        // Choosing R2 unchecks the notification box.
        d.R2->click();
        EXPECT_FALSE(d.AutoUpdateNoteCheckBox->isChecked());
        d.AutoUpdateNoteCloseBtn->click();
    });
    // Only the notice's own close button stores the start key, which ends first starts, and stores
    // the choice as 0.
    EXPECT_EQ(reg().ReadString(UpdateNotificationSection, QStringLiteral("FirstTimeStartID"), {}),
              UpdateStartKey);
    EXPECT_EQ(reg().ReadString(UpdateNotificationSection, QStringLiteral("UpdateNotification"), {}),
              QStringLiteral("0"));
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")), true);
    // With the key stored, the third start is no first start and notification stays off.
    EXPECT_FALSE(dialog->AuFirstTimeStart);
    EXPECT_FALSE(dialog->boolAutoUpdateNotificationEnabled);
}

TEST_F(UpdateDialogTest, TheStartupBoxesStoreTheNotificationAtOnce) {
    make();
    // Fresh settings with notification on, so the box starts checked.
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    show([&](TUpdateAvailableDialog& d) {
        EXPECT_TRUE(d.AutoUpdateNoteCheckBox->isChecked());
        // One click unchecks this box and its twin AutoUpdateNoteCheckBox2 and selects R2, keeping
        // the three controls in step.
        d.AutoUpdateNoteCheckBox->click();
        EXPECT_FALSE(d.AutoUpdateNoteCheckBox2->isChecked());
        EXPECT_TRUE(d.R2->isChecked());
        d.reject();
    });
    // The 0 is in the settings although the dialog was rejected, so the boxes store their value
    // when clicked rather than on close.
    EXPECT_EQ(reg().ReadString(UpdateNotificationSection, QStringLiteral("UpdateNotification"), {}),
              QStringLiteral("0"));
}

// ---------------------------------------------------------------- proxy

struct KeyringCase {
    const char* name;
    // Whether the fake keyring carries out operations or fails every one.
    bool keyringRuns;
};

void PrintTo(const KeyringCase& c, std::ostream* os) {
    *os << c.name;
}

class ProxyPage : public UpdateDialogTest, public ::testing::WithParamInterface<KeyringCase> {};

TEST_P(ProxyPage, AcceptKeepsThePasswordOutOfTheSettingsFile) {
    // Set before make so the dialog's password store sees it from the start.
    keyring.available = GetParam().keyringRuns;
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    const QString secret = QStringLiteral("Prx-s3cret-77");
    // ShowProxySettingDialog runs modally as well, so the hook fills the page from inside it.
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        ASSERT_EQ(page(d), upProxy);
        d.UseProxy->setChecked(true);
        d.ProxyAddress->setText(QStringLiteral("proxy.plant.local"));
        d.ProxyPortNumber->setText(QStringLiteral("3128"));
        d.ProxyUsername->setText(QStringLiteral("engineer"));
        // Typed key by key, as a user would.
        QTest::keyClicks(d.ProxyPassword, secret);
        d.AcceptBtn->click();
    });
    dialog->ShowProxySettingDialog();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The keyring answers on a zero-time timer, so this short wait lets its write finish.
    QTest::qWait(50); // the keyring's answer

    // The password appears nowhere in the settings file and no PW value is kept, whether or not a
    // keyring runs; the other proxy fields are stored in plain text.
    EXPECT_FALSE(settingsText().contains(secret.toUtf8()));
    EXPECT_FALSE(reg().ValueExists(ProxySettingsSection, QStringLiteral("PW")));
    EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("ADDR"), {}),
              QStringLiteral("proxy.plant.local"));
    EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("PORT"), {}),
              QStringLiteral("3128"));
    EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("UN"), {}),
              QStringLiteral("engineer"));
    // The session goes on with it, and the keyring keeps it where one runs.
    const UpdateConnection& connection = dialog->Client().connection();
    // The running connection gets the password either way; only its keeping depends on the
    // keyring.
    EXPECT_TRUE(connection.useProxy);
    EXPECT_EQ(connection.proxyHost, QStringLiteral("proxy.plant.local"));
    EXPECT_EQ(connection.proxyPort, 3128);
    EXPECT_EQ(connection.proxyPassword, secret);
    EXPECT_EQ(dialog->PasswordStore().inKeyring(), GetParam().keyringRuns);
    EXPECT_EQ(keyring.stored.has_value(), GetParam().keyringRuns);
    if (GetParam().keyringRuns) {
        EXPECT_EQ(keyring.stored.value_or(QString()), secret);
    }
}

TEST_P(ProxyPage, AnOldPasswordInTheSettingsMovesOutAtStart) {
    keyring.available = GetParam().keyringRuns;
    // A settings file from before that holds the password in its PW value.
    reg().WriteString(ProxySettingsSection, QStringLiteral("PW"), QStringLiteral("old-Secret-9"));
    reg().WriteBoolean(ProxySettingsSection, QStringLiteral("USE"), true);
    reg().WriteString(ProxySettingsSection, QStringLiteral("ADDR"), QStringLiteral("10.0.0.9"));
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    // Lets the keyring's write answer.
    QTest::qWait(50);
    // The password leaves the settings file even without a keyring, yet stays in the page field
    // and the connection for this session.
    EXPECT_FALSE(reg().ValueExists(ProxySettingsSection, QStringLiteral("PW")));
    EXPECT_FALSE(settingsText().contains("old-Secret-9"));
    EXPECT_EQ(dialog->ProxyPassword->text(), QStringLiteral("old-Secret-9"));
    EXPECT_EQ(dialog->Client().connection().proxyPassword, QStringLiteral("old-Secret-9"));
    // The keyring holds it only when one runs.
    EXPECT_EQ(keyring.stored.has_value(), GetParam().keyringRuns);
}

INSTANTIATE_TEST_SUITE_P(Keyrings, ProxyPage,
                         ::testing::Values(KeyringCase{"KeyringRuns", true},
                                           KeyringCase{"NoKeyringService", false}));

TEST_F(UpdateDialogTest, TheKeyringsPasswordFillsTheProxyPage) {
    // The keyring already has a password, as after an earlier session.
    keyring.stored = QStringLiteral("from-keyring");
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    // The read answers asynchronously, so the field fills only once the store has loaded.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->PasswordStore().loaded(); }, 20000));
    EXPECT_EQ(dialog->ProxyPassword->text(), QStringLiteral("from-keyring"));
}

TEST_F(UpdateDialogTest, AProxyPortThatIsNoNumberKeepsTheStoredOne) {
    reg().WriteString(ProxySettingsSection, QStringLiteral("PORT"), QStringLiteral("3128"));
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    // Three rejected ports: not a number, above 65535, and empty.
    for (const QString& typed : {QStringLiteral("80a"), QStringLiteral("99999"), QString()}) {
        // The lambda captures typed by reference, so each pass installs a hook for that pass's
        // value.
        TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
            d.ProxyPortNumber->setText(typed);
            d.AcceptBtn->click();
        });
        dialog->ShowProxySettingDialog();
        EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("PORT"), {}),
                  QStringLiteral("3128"))
            << typed.toStdString();
        // The field is reset to the stored port as well.
        EXPECT_EQ(dialog->ProxyPortNumber->text(), QStringLiteral("3128"));
    }
}

TEST_F(UpdateDialogTest, CancelOnTheProxyPageStoresNothingAndReturns) {
    make();
    initialize(QUrl(QStringLiteral("https://127.0.0.1:1/INFO.json")));
    show([&](TUpdateAvailableDialog& d) {
        // Inside the update dialog the proxy page is one of its pages, reached from the check
        // page.
        ASSERT_EQ(page(d), upCheckNow);
        d.ProxyBtn->click();
        ASSERT_EQ(page(d), upProxy);
        d.ProxyAddress->setText(QStringLiteral("typed.but.cancelled"));
        // Cancel returns to the check page without storing, but the typed address stays in the
        // field.
        d.CancelTab8Btn->click();
        EXPECT_EQ(page(d), upCheckNow);
        d.ProxyBtn->click();
        // Accepting on the next visit stores whatever the field holds, including the text typed
        // before the cancel.
        d.AcceptBtn->click();
        EXPECT_EQ(page(d), upCheckNow);
        d.reject();
    });
    // So the address typed before the cancel ends up stored.
    EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("ADDR"), {}),
              QStringLiteral("typed.but.cancelled"));
    TUpdateAvailableDialog::SetAnswerHook([&](TUpdateAvailableDialog& d) {
        d.ProxyAddress->setText(QStringLiteral("never.stored"));
        d.CancelTab8Btn->click();
    });
    // Opened on its own, the proxy dialog's Cancel rejects and stores nothing.
    dialog->ShowProxySettingDialog();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(reg().ReadString(ProxySettingsSection, QStringLiteral("ADDR"), {}),
              QStringLiteral("typed.but.cancelled"));
}

} // namespace
