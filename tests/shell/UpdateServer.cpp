#include "UpdateServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>

namespace {

// One certificate for the whole test run.
struct TestCertificate {
    QTemporaryDir dir;
    QString cert;
    QString key;
    bool ok = false;
    TestCertificate() {
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                       QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                       QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                       QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                       QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                       QStringLiteral("subjectAltName=IP:127.0.0.1")});
        ok = openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }
};

TestCertificate& certificate() {
    static TestCertificate c;
    return c;
}

} // namespace

QByteArray InfoEntry(const QString& name, const QString& url, qint64 size,
                     const QByteArray& sha256) {
    return QStringLiteral(R"({"name": "%1", "url": "%2", "size": %3, "sha256": "%4"})")
        .arg(name, url, QString::number(size), QString::fromLatin1(sha256.toHex()))
        .toUtf8();
}

UpdateServer::UpdateServer() : UpdateServer(Options{}) {}

UpdateServer::UpdateServer(const Options& options) : m_https(options.https) {
    QStringList arguments = {QStringLiteral(UPDATE_SERVER_SCRIPT), QStringLiteral("--root"),
                             m_root.filePath(QStringLiteral("www")), QStringLiteral("--log"),
                             m_root.filePath(QStringLiteral("requests.log"))};
    QDir().mkpath(m_root.filePath(QStringLiteral("www")));
    if (options.https) {
        if (!certificate().ok)
            return;
        arguments << QStringLiteral("--cert") << certificate().cert << QStringLiteral("--key")
                  << certificate().key;
    }
    if (options.delaySeconds > 0)
        arguments << QStringLiteral("--delay") << QString::number(options.delaySeconds);
    if (!options.basicAuth.isEmpty())
        arguments << QStringLiteral("--auth") << options.basicAuth;
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    if (!m_process.waitForStarted(10000))
        return;
    QByteArray line;
    while (!line.contains('\n') && m_process.waitForReadyRead(10000))
        line += m_process.readAllStandardOutput();
    if (line.startsWith("PORT "))
        m_port = quint16(line.mid(5).trimmed().toUInt());
}

UpdateServer::~UpdateServer() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QUrl UpdateServer::url(const QString& path) const {
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                    .arg(m_https ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(m_port)
                    .arg(path));
}

void UpdateServer::put(const QString& name, const QByteArray& content) {
    QFile file(m_root.filePath(QStringLiteral("www/") + name));
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QUrl UpdateServer::putInfo(const QString& version, const QList<QPair<QString, QByteArray>>& files,
                           const QString& whatsNew) {
    QByteArrayList entries;
    for (const auto& [name, content] : files) {
        put(name, content);
        entries << InfoEntry(name, name, content.size(),
                             QCryptographicHash::hash(content, QCryptographicHash::Sha256));
    }
    const QByteArray info = QStringLiteral(R"({"version": "%1", "whatsNew": "%2", "files": [)")
                                .arg(version, whatsNew)
                                .toUtf8() +
                            entries.join(", ") + "]}";
    put(QStringLiteral("INFO.json"), info);
    return url(QStringLiteral("/INFO.json"));
}

QStringList UpdateServer::requests() const {
    QFile log(m_root.filePath(QStringLiteral("requests.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QSslConfiguration UpdateServer::trustingConfiguration() {
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(QSslCertificate::fromPath(certificate().cert));
    return configuration;
}
