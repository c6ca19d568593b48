#pragma once
// UpdateClient: the automatic update's network side, without any window. It
// fetches the update server's info file and downloads the files the user
// chose, each verified against its SHA-256 into a download folder. Nothing
// it downloads is ever executed or installed.
//
// Safety rules it keeps:
// - the server's user name and password answer an authentication request
//   only over HTTPS and only from the info file's host; they are never put
//   into an address, traced or shown;
// - TLS errors are never ignored: the request fails;
// - a download is written under a temporary name and appears under its own
//   name only once its size and digest match; otherwise nothing is left;
// - every reply is limited to the size the info file gives (the info file
//   itself to MaxUpdateInfoBytes).

#include "UpdateInfo.h"

#include <QCryptographicHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslConfiguration>
#include <QStringList>
#include <memory>
#include <optional>

class QSaveFile;

// Why a check or a download failed; the numbers are those the update dialog
// shows after its texts ("Access Error #1", ...).
enum class UpdateError {
    None = 0,
    Access = 1,           // no connection, time-out, TLS or authentication failure
    NotFound = 2,         // the server has no such file
    IncorrectSource = 10, // the info file is malformed or unsafe
    Signature = 11,       // a download's size or digest does not match
    FileReplace = 19,     // the download folder cannot be written
};

// Where and how the server is reached.
struct UpdateConnection {
    QUrl infoUrl;
    QString httpUserName;
    QString httpPassword;
    bool useProxy = false;
    QString proxyHost;
    quint16 proxyPort = 8080;
    QString proxyUserName;
    QString proxyPassword;
    // A request whose transfer stalls this long fails.
    int transferTimeoutMs = 20000;
};

class UpdateClient : public QObject {
    Q_OBJECT
public:
    explicit UpdateClient(QObject* parent = nullptr);
    ~UpdateClient() override;

    void setConnection(const UpdateConnection& connection);
    const UpdateConnection& connection() const { return m_connection; }
    // The TLS settings of every request (tests trust their own certificate
    // here); by default the system's.
    void setSslConfiguration(const QSslConfiguration& configuration);
    // The version the program runs; an update must be newer.
    void setCurrentVersion(const QString& version) { m_currentVersion = version; }

    // Something is under way.
    bool busy() const { return m_reply != nullptr; }
    // The last info file read successfully (reset by check()).
    const std::optional<UpdateInfo>& info() const { return m_info; }

    // Fetches the info file; ends with checkFinished. A check or download
    // under way is cancelled first.
    void check();
    // Downloads the files one after the other into folder (created when
    // missing); ends with downloadFinished. The names are checked again.
    void download(const QList<UpdateFile>& files, const QString& folder);
    // Stops what is under way; no finished signal follows and an unfinished
    // download leaves nothing behind.
    void cancel();

signals:
    void checkFinished(UpdateError error, bool available);
    void fileStarted(int index, int count, const QString& name);
    void fileProgress(qint64 received, qint64 total);
    void downloadFinished(UpdateError error, const QStringList& savedFiles);

private:
    QNetworkRequest request(const QUrl& url) const;
    void startReply(const QUrl& url);
    void onInfoData();
    void onInfoFinished();
    void startNextFile();
    void onFileData();
    void onFileFinished();
    void endDownload(UpdateError error);
    void dropReply();
    void onAuthentication(QNetworkReply* reply, QAuthenticator* authenticator);
    UpdateError replyError() const;

    QNetworkAccessManager m_manager;
    UpdateConnection m_connection;
    std::optional<QSslConfiguration> m_ssl;
    QString m_currentVersion;
    QPointer<QNetworkReply> m_reply;
    // Set when our own checks stop a reply, so its end reports this.
    UpdateError m_failure = UpdateError::None;
    bool m_proxyAnswered = false;

    QByteArray m_infoText;
    std::optional<UpdateInfo> m_info;

    QList<UpdateFile> m_files;
    int m_fileIndex = -1;
    QString m_folder;
    QStringList m_saved;
    std::unique_ptr<QSaveFile> m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_received = 0;
};
