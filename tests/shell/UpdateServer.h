#pragma once
// A local update server for the update tests: Python's http.server on
// 127.0.0.1 with a port the system chooses, over HTTP or over HTTPS with a
// self-signed certificate made for the test run. Its log names every request
// and the credentials it carried.

#include "UpdateInfo.h"

#include <QProcess>
#include <QSslConfiguration>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

class UpdateServer {
public:
    struct Options {
        bool https = true;
        double delaySeconds = 0;
        QString basicAuth; // "user:password" the server asks for
    };
    UpdateServer();
    explicit UpdateServer(const Options& options);
    ~UpdateServer();
    UpdateServer(const UpdateServer&) = delete;
    UpdateServer& operator=(const UpdateServer&) = delete;

    bool running() const { return m_port != 0; }
    // An address on the server ("/INFO.json" -> https://127.0.0.1:port/INFO.json).
    QUrl url(const QString& path) const;
    // Puts a file into the served folder.
    void put(const QString& name, const QByteArray& content);
    // An info file of version listing files (name, content) with their true
    // size and digest, served as INFO.json; gives its address.
    QUrl putInfo(const QString& version, const QList<QPair<QString, QByteArray>>& files,
                 const QString& whatsNew = QStringLiteral("Fixes."));
    // One line per request: "GET /path auth=<user:password or ->".
    QStringList requests() const;

    // Trusts the test certificate (and nothing else).
    static QSslConfiguration trustingConfiguration();

private:
    QTemporaryDir m_root;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_https = true;
};

// The JSON text of an info file entry, as a server writes it.
QByteArray InfoEntry(const QString& name, const QString& url, qint64 size,
                     const QByteArray& sha256);
