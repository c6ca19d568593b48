#pragma once
// Keeps the update's proxy password out of the settings file: in the user's
// keyring (Secret Service or KWallet through qtkeychain) when one runs, and
// otherwise in memory for this session only. The password is never traced.

#include <QObject>
#include <QString>
#include <functional>

// The keyring operations, asynchronous like the keyring itself; tests put a
// keyring of their own here.
struct SecretBackend {
    // done(true, value) when read; done(false, "") when missing or unreachable.
    std::function<void(std::function<void(bool ok, const QString& value)> done)> read;
    // done(true) once stored in the keyring.
    std::function<void(const QString& value, std::function<void(bool ok)> done)> write;
    std::function<void(std::function<void(bool ok)> done)> remove;
};

// The user's keyring, the entry "ProxyPassword" of the service named here.
SecretBackend KeyringSecretBackend();
inline const QString KeyringService = QStringLiteral("VINTARO KX-ZEN60 Automatic Update");

class ProxyPasswordStore : public QObject {
    Q_OBJECT
public:
    explicit ProxyPasswordStore(SecretBackend backend = KeyringSecretBackend(),
                                QObject* parent = nullptr);

    // Reads the keyring once; done runs when the password is known (at once
    // when it already is). A password set meanwhile wins over the keyring's.
    void load(std::function<void()> done);
    bool loaded() const { return m_loaded; }

    // The password for this session.
    QString password() const { return m_password; }
    // Keeps the password for the session and stores it in the keyring (an
    // empty one removes the entry).
    void store(const QString& password);
    // Whether the last keyring write succeeded (false: session only).
    bool inKeyring() const { return m_inKeyring; }

private:
    SecretBackend m_backend;
    QString m_password;
    bool m_loaded = false;
    bool m_loading = false;
    bool m_inKeyring = false;
    quint64 m_stores = 0; // counts store() calls, so a late read loses to them
    QList<std::function<void()>> m_waiting;
};
