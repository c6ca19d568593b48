/*
 * Keeps the proxy password in the system keyring through QtKeychain jobs, wrapped as a
 * SecretBackend of read, write and remove callbacks. ProxyPasswordStore caches the password on top
 * of that backend. load reads only once and queues every done callback until the read finishes.
 * store updates the cache at once, then writes or removes the entry asynchronously. A count of
 * stores lets a late reply be ignored once a newer store has happened, and QPointer guards stop
 * replies from touching a destroyed store.
 */
#include "ProxyPasswordStore.h"

#include <QLoggingCategory>
#include <QPointer>
#include <qt6keychain/keychain.h>

Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

namespace {

const QString KeyringKey = QStringLiteral("ProxyPassword");

template <typename Job> Job* newJob() {
    auto* job = new Job(KeyringService);
    // Auto-delete frees each job after it emits finished, so nothing here deletes it.
    job->setAutoDelete(true);
    // Never a plain-text file in place of the keyring.
    job->setInsecureFallback(false);
    job->setKey(KeyringKey);
    return job;
}

} // namespace

SecretBackend KeyringSecretBackend() {
    SecretBackend backend;
    backend.read = [](std::function<void(bool, const QString&)> done) {
        auto* job = newJob<QKeychain::ReadPasswordJob>();
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
            auto* read = static_cast<QKeychain::ReadPasswordJob*>(finished);
            const bool ok = read->error() == QKeychain::NoError;
            // A missing entry is expected and is not logged. In both failure cases done gets false
            // and an empty string.
            if (!ok && read->error() != QKeychain::EntryNotFound)
                qCDebug(lcUpdate) << "keyring not readable:" << read->errorString();
            done(ok, ok ? read->textData() : QString());
        });
        job->start();
    };
    backend.write = [](const QString& value, std::function<void(bool)> done) {
        auto* job = newJob<QKeychain::WritePasswordJob>();
        job->setTextData(value);
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
            if (finished->error() != QKeychain::NoError)
                qCDebug(lcUpdate) << "keyring not writable:" << finished->errorString();
            done(finished->error() == QKeychain::NoError);
        });
        job->start();
    };
    backend.remove = [](std::function<void(bool)> done) {
        auto* job = newJob<QKeychain::DeletePasswordJob>();
        QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* finished) {
            // Removing an entry that does not exist counts as success.
            done(finished->error() == QKeychain::NoError ||
                 finished->error() == QKeychain::EntryNotFound);
        });
        job->start();
    };
    return backend;
}

ProxyPasswordStore::ProxyPasswordStore(SecretBackend backend, QObject* parent)
    : QObject(parent), m_backend(std::move(backend)) {}

void ProxyPasswordStore::load(std::function<void()> done) {
    if (m_loaded) {
        if (done)
            done();
        return;
    }
    if (done)
        m_waiting.append(std::move(done));
    if (m_loading)
        return;
    m_loading = true;
    // If store() runs while this read is pending, m_stores changes, and the value read back is
    // dropped so the newer password stays.
    const quint64 storesBefore = m_stores;
    QPointer<ProxyPasswordStore> self(this);
    m_backend.read([self, storesBefore](bool ok, const QString& value) {
        if (!self)
            return;
        // m_loaded becomes true even when the read fails, so later loads run their callback at
        // once without reading again.
        if (ok && self->m_stores == storesBefore) {
            self->m_password = value;
            self->m_inKeyring = true;
        }
        self->m_loading = false;
        self->m_loaded = true;
        // The queue is taken out before the callbacks run, so a callback that calls load again
        // finds m_loaded set and runs at once, without changing the list being walked.
        const auto waiting = std::exchange(self->m_waiting, {});
        for (const auto& callback : waiting)
            callback();
    });
}

void ProxyPasswordStore::store(const QString& password) {
    ++m_stores;
    m_password = password;
    // m_inKeyring stays false until this store's own reply arrives. Example: store(a) then
    // store(b) number them 1 and 2, so a's late reply (store 1) is ignored.
    m_inKeyring = false;
    QPointer<ProxyPasswordStore> self(this);
    const quint64 store = m_stores;
    auto stored = [self, store](bool ok) {
        if (self && self->m_stores == store)
            self->m_inKeyring = ok;
    };
    // An empty password removes the keyring entry instead of writing an empty one.
    if (password.isEmpty())
        m_backend.remove(stored);
    else
        m_backend.write(password, stored);
}
