/*
 * Fetches the update server's info file and downloads the chosen files over one
 * QNetworkAccessManager, one reply at a time. check() streams the info file through onInfoData and
 * onInfoFinished and then parses it. download() walks the file list through startNextFile,
 * onFileData and onFileFinished, hashing and writing each chunk as it arrives. startReply resets
 * the per-request state, and dropReply detaches the reply before ending it. When the class's own
 * checks stop a reply, the cause is stored in m_failure first, so replyError reports that cause
 * and not the abort. Failures found before any request are delivered through a zero-delay timer,
 * so the signal arrives only after check() or download() has returned.
 */
#include "UpdateClient.h"

#include <QAuthenticator>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

// Warnings are shown by default; the debug traces appear only when this category is enabled.
Q_LOGGING_CATEGORY(lcUpdate, "zolan.update", QtWarningMsg)

namespace {

bool isHttps(const QUrl& url) {
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// True only for a valid address with a host and an http or https scheme in any letter case;
// anything else, such as a file address, is refused.
bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (isHttps(url) || url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0);
}

// An address as it may appear in a trace: without any user information.
QString traced(const QUrl& url) {
    // RemoveUserInfo drops any user name and password, and RemoveQuery also drops a query that
    // could carry tokens.
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
}

// Read and write for the owner, read for group and others, and no execute bit for anyone.
constexpr QFileDevice::Permissions DownloadPermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
    QFileDevice::ReadOther;

} // namespace

UpdateClient::UpdateClient(QObject* parent) : QObject(parent) {
    // Credentials are answered by us, per request, never cached in an address.
    connect(&m_manager, &QNetworkAccessManager::authenticationRequired, this,
            &UpdateClient::onAuthentication);
    // m_proxyAnswered is reset by startReply, so only the first proxy challenge of each request is
    // answered. With no proxy user name nothing is set, and the request fails instead.
    connect(&m_manager, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy&, QAuthenticator* authenticator) {
                // Once per request: wrong proxy credentials end the request.
                if (m_proxyAnswered || m_connection.proxyUserName.isEmpty())
                    return;
                m_proxyAnswered = true;
                authenticator->setUser(m_connection.proxyUserName);
                authenticator->setPassword(m_connection.proxyPassword);
            });
    // TLS errors are left as they are: the request fails with them.
    connect(&m_manager, &QNetworkAccessManager::sslErrors, this,
            [](QNetworkReply* reply, const QList<QSslError>& errors) {
                // Only traced: since ignoreSslErrors is never called, the reply ends with an error
                // and replyError turns it into Access.
                qCWarning(lcUpdate) << "TLS errors from" << traced(reply->url()) << errors;
            });
}

UpdateClient::~UpdateClient() {
    // Ensures no reply keeps running and no temporary download file outlives the client.
    cancel();
}

void UpdateClient::setConnection(const UpdateConnection& connection) {
    m_connection = connection;
    // Any credentials written into the address are removed, so the server's user name and password
    // reach it only through onAuthentication.
    m_connection.infoUrl.setUserInfo(QString());
    // The proxy is used only when it is enabled and a host is given; otherwise NoProxy is set
    // explicitly.
    if (m_connection.useProxy && !m_connection.proxyHost.isEmpty())
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, m_connection.proxyHost,
                                         m_connection.proxyPort));
    else
        m_manager.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Credentials answered for earlier settings must not be reused.
    m_manager.clearAccessCache();
}

void UpdateClient::setSslConfiguration(const QSslConfiguration& configuration) {
    m_ssl = configuration;
}

QNetworkRequest UpdateClient::request(const QUrl& url) const {
    QNetworkRequest request(url);
    // A transfer that stalls this long ends with a time-out error, which replyError reports as
    // Access.
    request.setTransferTimeout(m_connection.transferTimeoutMs);
    // Bypasses any cache, so a check always sees the server's current info file.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("KX-ZEN60 Zolan"));
    // Unset means the default TLS configuration is used.
    if (m_ssl)
        request.setSslConfiguration(*m_ssl);
    return request;
}

void UpdateClient::onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator) {
    // The server's credentials go only to the info file's host over HTTPS, and
    // only once per request: a refusal ends the request instead of a loop.
    const QUrl url = reply->url();
    // The mark lives on the reply itself, so a second challenge within the same request is left
    // unanswered and the request fails.
    const bool answered = reply->property("zolanAuthAnswered").toBool();
    if (answered || m_connection.httpUserName.isEmpty() || !isHttps(url) ||
        url.host().compare(m_connection.infoUrl.host(), Qt::CaseInsensitive) != 0) {
        qCDebug(lcUpdate) << "authentication not answered for" << traced(url);
        return;
    }
    reply->setProperty("zolanAuthAnswered", true);
    authenticator->setUser(m_connection.httpUserName);
    authenticator->setPassword(m_connection.httpPassword);
}

void UpdateClient::startReply(const QUrl& url) {
    // Per-request state: an earlier request's failure or proxy answer must not carry over.
    m_failure = UpdateError::None;
    m_proxyAnswered = false;
    m_reply = m_manager.get(request(url));
    qCDebug(lcUpdate) << "GET" << traced(url);
}

void UpdateClient::dropReply() {
    // m_reply is cleared and the reply disconnected before abort(). Otherwise the finished signal
    // that abort() can emit would re-enter the finished handlers. deleteLater is used because this
    // may run inside one of the reply's own signals.
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// Needs m_reply still set. A stored failure wins; then 404, 410 or ContentNotFound give NotFound.
// Any other error or a status outside 200–299 gives Access, so a 500, or a status of 0, yields
// Access.
UpdateError UpdateClient::replyError() const {
    if (m_failure != UpdateError::None)
        return m_failure;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (m_reply->error() == QNetworkReply::ContentNotFoundError || status == 404 || status == 410)
        return UpdateError::NotFound;
    if (m_reply->error() != QNetworkReply::NoError || status < 200 || status > 299)
        return UpdateError::Access;
    return UpdateError::None;
}

void UpdateClient::cancel() {
    dropReply();
    // An unfinished download is discarded with its temporary file.
    if (m_file) {
        // cancelWriting followed by reset discards the temporary file, so the target name is never
        // created.
        m_file->cancelWriting();
        m_file.reset();
    }
    m_files.clear();
    m_fileIndex = -1;
}

// ---------------------------------------------------------------- check

void UpdateClient::check() {
    cancel();
    m_info.reset();
    m_infoText.clear();
    if (!isWebAddress(m_connection.infoUrl)) {
        // The caller gets checkFinished after check() returns, just as for a network failure.
        QTimer::singleShot(0, this, [this] { emit checkFinished(UpdateError::Access, false); });
        return;
    }
    startReply(m_connection.infoUrl);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateClient::onInfoData);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateClient::onInfoFinished);
}

void UpdateClient::onInfoData() {
    m_infoText += m_reply->readAll();
    // Once the text exceeds MaxUpdateInfoBytes, the reply is aborted with IncorrectSource. The
    // m_failure test keeps the abort from being repeated on later chunks.
    if (m_infoText.size() > MaxUpdateInfoBytes && m_failure == UpdateError::None) {
        m_failure = UpdateError::IncorrectSource;
        m_reply->abort();
    }
}

void UpdateClient::onInfoFinished() {
    // After a refusal, the remaining data is not appended.
    if (m_failure == UpdateError::None)
        m_infoText += m_reply->readAll();
    const UpdateError error = replyError();
    dropReply();
    if (error != UpdateError::None) {
        qCDebug(lcUpdate) << "info file failed with" << int(error);
        emit checkFinished(error, false);
        return;
    }
    QString why;
    // The info file's address is the base against which relative file addresses are resolved.
    m_info = ParseUpdateInfo(m_infoText, m_connection.infoUrl, &why);
    m_infoText.clear();
    if (!m_info) {
        qCWarning(lcUpdate) << "info file refused:" << why;
        emit checkFinished(UpdateError::IncorrectSource, false);
        return;
    }
    // Available only when the info file's version is newer than m_currentVersion and it lists at
    // least one file.
    emit checkFinished(UpdateError::None, IsUpdateAvailable(*m_info, m_currentVersion));
}

// ---------------------------------------------------------------- download

void UpdateClient::download(const QList<UpdateFile>& files, const QString& folder) {
    cancel();
    m_files = files;
    m_folder = folder;
    m_saved.clear();
    m_fileIndex = -1;
    // A single bad name or address refuses the whole list before any file is opened or any folder
    // is created.
    for (const UpdateFile& file : files)
        if (!IsPlainFileName(file.name) || !isWebAddress(file.url)) {
            m_files.clear();
            QTimer::singleShot(0, this, [this] { endDownload(UpdateError::IncorrectSource); });
            return;
        }
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        m_files.clear();
        QTimer::singleShot(0, this, [this] { endDownload(UpdateError::FileReplace); });
        return;
    }
    QTimer::singleShot(0, this, [this] { startNextFile(); });
}

void UpdateClient::startNextFile() {
    // Starts at -1, so the first call picks file 0. Once the index passes the last file, the
    // download ends successfully with every saved path.
    ++m_fileIndex;
    if (m_fileIndex >= m_files.size()) {
        endDownload(UpdateError::None);
        return;
    }
    const UpdateFile& file = m_files.at(m_fileIndex);
    m_file = std::make_unique<QSaveFile>(QDir(m_folder).filePath(file.name));
    // QSaveFile writes to a temporary file beside the target. Without the direct-write fallback, a
    // folder that cannot hold a temporary file makes open() fail instead of writing straight over
    // the target.
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        m_file.reset();
        endDownload(UpdateError::FileReplace);
        return;
    }
    m_hash.reset();
    m_received = 0;
    emit fileStarted(m_fileIndex, int(m_files.size()), file.name);
    // Progress starts at zero before any data arrives, with the size the info file promises as the
    // total.
    emit fileProgress(0, file.size);
    startReply(file.url);
    connect(m_reply, &QNetworkReply::readyRead, this, &UpdateClient::onFileData);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateClient::onFileFinished);
}

void UpdateClient::onFileData() {
    // After a failure, data still arriving is neither hashed nor written.
    if (m_failure != UpdateError::None)
        return;
    const UpdateFile& file = m_files.at(m_fileIndex);
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // More than the info file promised can never match its digest.
    if (m_received > file.size) {
        m_failure = UpdateError::Signature;
        m_reply->abort();
        return;
    }
    m_hash.addData(chunk);
    if (m_file->write(chunk) != chunk.size()) {
        m_failure = UpdateError::FileReplace;
        m_reply->abort();
        return;
    }
    emit fileProgress(m_received, file.size);
}

void UpdateClient::onFileFinished() {
    // Takes in whatever the reply still held when it finished, with the same size and write
    // checks.
    onFileData();
    UpdateError error = replyError();
    dropReply();
    const UpdateFile& file = m_files.at(m_fileIndex);
    // Even with HTTP 200, a shorter body (900 of 1000 bytes) or a different digest is a Signature
    // error. The digest is compared as 32 raw bytes.
    if (error == UpdateError::None && (m_received != file.size || m_hash.result() != file.sha256))
        error = UpdateError::Signature;
    if (error != UpdateError::None) {
        qCWarning(lcUpdate) << "download of" << file.name << "failed with" << int(error);
        // Only the failed file is discarded; files committed earlier stay in m_saved and in the
        // folder.
        m_file->cancelWriting();
        m_file.reset();
        endDownload(error);
        return;
    }
    // Read before commit and reset: QSaveFile reports the final name, not the temporary one.
    const QString path = m_file->fileName();
    const bool committed = m_file->commit();
    m_file.reset();
    // Readable by all, executable by none, whatever the umask left.
    if (!committed || !QFile::setPermissions(path, DownloadPermissions)) {
        QFile::remove(path);
        endDownload(UpdateError::FileReplace);
        return;
    }
    m_saved.append(path);
    startNextFile();
}

void UpdateClient::endDownload(UpdateError error) {
    // The list is cleared before the signal, so a handler may start a new download or check.
    // savedFiles also lists files saved before a failure.
    m_files.clear();
    m_fileIndex = -1;
    emit downloadFinished(error, m_saved);
}
