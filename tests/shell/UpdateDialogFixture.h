#pragma once
// The update dialog on fresh settings, with a keyring of the test's own and a
// download folder of its own; its window is answered by the test's hook.

#include "CustomRegistry.h"
#include "MessageAnswers.h"
#include "ProxyPasswordStore.h"
#include "ShellState.h"
#include "TempSettings.h"
#include "UpdateAvailableDialog.h"
#include "UpdateServer.h"

#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// A keyring that answers after a turn of the event loop, as a real one does;
// unavailable, it fails every operation (no keyring service running). An
// answer still pending when the keyring goes (its test has ended) never
// comes, so it cannot run inside a later test.
struct FakeKeyring {
    bool available = true;
    std::optional<QString> stored;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();

    SecretBackend backend() {
        SecretBackend b;
        b.read = [this](std::function<void(bool, const QString&)> done) {
            QTimer::singleShot(0, context.get(), [this, done] {
                done(available && stored.has_value(),
                     available ? stored.value_or(QString()) : QString());
            });
        };
        b.write = [this](const QString& value, std::function<void(bool)> done) {
            QTimer::singleShot(0, context.get(), [this, value, done] {
                if (available)
                    stored = value;
                done(available);
            });
        };
        b.remove = [this](std::function<void(bool)> done) {
            QTimer::singleShot(0, context.get(), [this, done] {
                if (available)
                    stored.reset();
                done(available);
            });
        };
        return b;
    }
};

class UpdateDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        TUpdateAvailableDialog::SetAnswerHook({});
        TUpdateAvailableDialog::SetFolderOpener({});
        dialog.reset();
    }

    TReg& reg() {
        m_reg.SetPath(SetupSettingsPath);
        return m_reg;
    }

    // A dialog as the main block creates it.
    TUpdateAvailableDialog& make() {
        dialog = std::make_unique<TUpdateAvailableDialog>(keyring.backend());
        dialog->Client().setSslConfiguration(UpdateServer::trustingConfiguration());
        dialog->SetDownloadFolder(downloads.path());
        return *dialog;
    }

    // initializeAU as the main window calls it, the first-start notice
    // already closed unless firstStart.
    void initialize(const QUrl& info, bool firstStart = false) {
        if (!firstStart)
            reg().WriteString(UpdateNotificationSection, QStringLiteral("FirstTimeStartID"),
                              UpdateStartKey);
        dialog->initializeAU(SetupSettingsPath, ProgramTitle, QString(), QString(), info.toString(),
                             UpdateStartKey);
    }

    // Runs the dialog modally; the hook plays the user.
    int show(const std::function<void(TUpdateAvailableDialog&)>& user) {
        TUpdateAvailableDialog::SetAnswerHook(user);
        dialog->ShowUpdateDialog(QString());
        return dialog->result();
    }

    QByteArray settingsText() const {
        QFile file(settings.settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList downloaded() const {
        return QDir(downloads.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    static int page(TUpdateAvailableDialog& d) { return d.cxUpdatePageControl->currentIndex(); }
    static bool waitForPage(TUpdateAvailableDialog& d, int wanted);

    TempSettings settings;
    MessageAnswers answers;
    FakeKeyring keyring;
    QTemporaryDir downloads;
    std::unique_ptr<TUpdateAvailableDialog> dialog;

private:
    TReg m_reg;
};
