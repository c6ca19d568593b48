// The proxy password's keeper: the keyring when one answers, the session
// otherwise, and a password typed meanwhile is never replaced by a late read.

#include "ProxyPasswordStore.h"
#include "UpdateDialogFixture.h"

#include <QDirIterator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The load is started before the store, so a keyring reply holding "old" can only arrive after
// "typed" was set; once the load's callback has run, the password must still be "typed" and the
// fake keyring must end up holding it.
TEST(ProxyPasswordStore, ALateKeyringReadDoesNotReplaceATypedPassword) {
    FakeKeyring keyring;
    keyring.stored = QStringLiteral("old");
    ProxyPasswordStore store(keyring.backend());
    bool loaded = false;
    store.load([&] { loaded = true; });
    store.store(QStringLiteral("typed"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 20000));
    EXPECT_EQ(store.password(), QStringLiteral("typed"));
    QTRY_COMPARE_WITH_TIMEOUT(keyring.stored.value_or(QString()), QStringLiteral("typed"), 20000);
    EXPECT_TRUE(store.inKeyring());
}

// An empty password clears the entry: the fake keyring's optional must end without a value, not
// hold an empty string.
TEST(ProxyPasswordStore, AnEmptyPasswordRemovesTheKeyringEntry) {
    FakeKeyring keyring;
    keyring.stored = QStringLiteral("old");
    ProxyPasswordStore store(keyring.backend());
    store.store(QString());
    QTRY_VERIFY_WITH_TIMEOUT(!keyring.stored.has_value(), 20000);
}

// The user's keyring without any session bus: the password stays for the
// session, and nothing is written anywhere else.
TEST(ProxyPasswordStore, WithoutAKeyringServiceThePasswordIsKeptForTheSession) {
    // Settings go to a temporary folder, which is searched at the end for the password.
    TempSettings settings;
    const QByteArray oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    // A bus address on a path that does not exist, and no DISPLAY, leave no keyring service to
    // reach.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/zolan-test-bus");
    qunsetenv("DISPLAY");
    {
        ProxyPasswordStore store;
        bool loaded = false;
        store.load([&] { loaded = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return loaded; }, 10000));
        EXPECT_TRUE(store.password().isEmpty());
        store.store(QStringLiteral("session-only-5"));
        // Gives a write that runs later a chance to happen before the checks.
        QTest::qWait(200);
        EXPECT_FALSE(store.inKeyring());
        EXPECT_EQ(store.password(), QStringLiteral("session-only-5"));
    }
    // Every file under the settings folder, at any depth, is read and must not hold the password.
    QDirIterator files(settings.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("session-only-5")) << file.fileName().toStdString();
    }
    // The environment is put back; DISPLAY only when it was set before.
    if (oldBus.isEmpty())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
    if (!oldDisplay.isEmpty())
        qputenv("DISPLAY", oldDisplay);
}

} // namespace
