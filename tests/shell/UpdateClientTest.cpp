// The update's network side against a local HTTP(S) server: the check, the
// verified download, and the safety rules (names, digests, TLS, credentials).

#include "UpdateClient.h"
#include "TempSettings.h"
#include "UpdateServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>

namespace {

// Upper bound in milliseconds for each asynchronous wait on the client's signals or on the
// server's request log.
constexpr int WaitMs = 20000;

// Runs one UpdateClient against a local UpdateServer; the two finished signals are stored in
// optionals, so a test can wait until one holds a value and then read it.
class UpdateClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&client, &UpdateClient::checkFinished,
                         [this](UpdateError error, bool available) {
                             checkResult = {error, available};
                         });
        QObject::connect(&client, &UpdateClient::downloadFinished,
                         [this](UpdateError error, const QStringList& saved) {
                             downloadResult = {error, saved};
                         });
    }

    void connectTo(const QUrl& info, const QString& user = {}, const QString& password = {},
                   bool trust = true) {
        UpdateConnection connection;
        connection.infoUrl = info;
        connection.httpUserName = user;
        connection.httpPassword = password;
        connection.transferTimeoutMs = 10000;
        client.setConnection(connection);
        if (trust)
            client.setSslConfiguration(UpdateServer::trustingConfiguration());
        client.setCurrentVersion(QStringLiteral("2.9.0.4"));
    }

    std::pair<UpdateError, bool> check() {
        // Cleared first so a result from an earlier call cannot end the wait.
        checkResult.reset();
        client.check();
        EXPECT_TRUE(QTest::qWaitFor([this] { return checkResult.has_value(); }, WaitMs));
        // On a timeout the EXPECT above has already failed; None and false are only a placeholder
        // return.
        return checkResult.value_or(std::pair{UpdateError::None, false});
    }

    // Downloads every file the last check listed into the temporary folder and returns the
    // reported error; without a checked info it fails the test and returns None.
    UpdateError download() {
        downloadResult.reset();
        EXPECT_TRUE(client.info());
        if (!client.info())
            return UpdateError::None;
        client.download(client.info()->files, folder.path());
        EXPECT_TRUE(QTest::qWaitFor([this] { return downloadResult.has_value(); }, WaitMs));
        return downloadResult ? downloadResult->first : UpdateError::None;
    }

    // Everything in the download folder, hidden and temporary files included.
    QStringList folderEntries() const {
        return QDir(folder.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    TempSettings settings;
    QTemporaryDir folder;
    UpdateClient client;
    std::optional<std::pair<UpdateError, bool>> checkResult;
    std::optional<std::pair<UpdateError, QStringList>> downloadResult;
};

struct VersionCase {
    const char* name;
    const char* version;
    bool withFile;
    bool available;
};

// gtest calls this to print a parameter, so failures show the case name rather than raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class UpdateCheck : public UpdateClientTest, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(UpdateCheck, FindsAnUpdateOnlyForANewerVersionWithFiles) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    QList<QPair<QString, QByteArray>> files;
    if (GetParam().withFile)
        files.append({QStringLiteral("zolan.deb"), QByteArray("package")});
    // putInfo serves an info file with the given version and files and returns its URL.
    connectTo(server.putInfo(QString::fromLatin1(GetParam().version), files));
    const auto [error, available] = check();
    EXPECT_EQ(error, UpdateError::None);
    EXPECT_EQ(available, GetParam().available);
    // The info is kept after a successful check whether or not an update is available.
    EXPECT_TRUE(client.info());
}

INSTANTIATE_TEST_SUITE_P(Versions, UpdateCheck,
                         ::testing::Values(VersionCase{"SameVersion", "2.9.0.4", true, false},
                                           VersionCase{"NewerVersion", "2.9.0.5", true, true},
                                           VersionCase{"NewerWithoutFiles", "3.0", false, false},
                                           VersionCase{"OlderVersion", "2.9.0.3", true, false}));

TEST_F(UpdateClientTest, AMissingInfoFileIsNotFound) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    connectTo(server.url(QStringLiteral("/missing.json")));
    EXPECT_EQ(check().first, UpdateError::NotFound);
    EXPECT_FALSE(client.info());
}

class UnsafeName : public UpdateClientTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnsafeName, RefusesTheUpdateAndWritesNothing) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    server.put(QStringLiteral("x"), QByteArray("x"));
    // The entry's size 1 and SHA-256 match the served file x, so only the name makes the info
    // unsafe.
    const QByteArray info = R"({"version": "3.0", "files": [)" +
                            InfoEntry(QString::fromUtf8(GetParam()), QStringLiteral("x"), 1,
                                      QCryptographicHash::hash("x", QCryptographicHash::Sha256)) +
                            "]}";
    server.put(QStringLiteral("INFO.json"), info);
    connectTo(server.url(QStringLiteral("/INFO.json")));
    EXPECT_EQ(check(), std::pair(UpdateError::IncorrectSource, false));
    EXPECT_FALSE(client.info());
    // Nothing was written to the download folder, not even a temporary file.
    EXPECT_TRUE(folderEntries().isEmpty());
    // Only the info file was asked for.
    EXPECT_EQ(server.requests().size(), 1);
}

// The third argument names each case from its index in the value list, since the raw names hold
// characters gtest does not allow in test names.
INSTANTIATE_TEST_SUITE_P(Names, UnsafeName, ::testing::Values("../x", "/etc/x", ""),
                         [](const auto& param) {
                             return std::string(param.index == 0   ? "ParentFolder"
                                                : param.index == 1 ? "AbsolutePath"
                                                                   : "Empty");
                         });

TEST_F(UpdateClientTest, AGoodDownloadLandsInTheFolderReadableButNotExecutable) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    // A 200000-byte file and a short one, both listed with their real sizes and digests.
    const QByteArray first(200000, 'a');
    const QByteArray second("second file");
    connectTo(server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("zolan_3.0_amd64.deb"), first},
                                                     {QStringLiteral("notes.txt"), second}}));
    ASSERT_EQ(check(), std::pair(UpdateError::None, true));
    ASSERT_EQ(download(), UpdateError::None);
    EXPECT_EQ(downloadResult->second.size(), 2);
    // QDir sorts entries by name, so notes.txt comes before the package.
    EXPECT_EQ(folderEntries(),
              (QStringList{QStringLiteral("notes.txt"), QStringLiteral("zolan_3.0_amd64.deb")}));
    const QString path = QDir(folder.path()).filePath(QStringLiteral("zolan_3.0_amd64.deb"));
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), first);
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0);
    // Masking with 07777 keeps only the permission and special bits; 0644 is owner read-write,
    // group and others read, with no execute bit for anyone.
    EXPECT_EQ(status.st_mode & 07777, 0644u);
}

// The info file lists the size and digest of listed while the server sends served, so each case
// disagrees with its own listing.
struct CorruptCase {
    const char* name;
    QByteArray listed; // what the info file describes
    QByteArray served; // what the server sends
};

void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptDownload : public UpdateClientTest,
                        public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(CorruptDownload, FailsTheSignatureAndLeavesNoFile) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    const QUrl info =
        server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), GetParam().listed}});
    server.put(QStringLiteral("a.deb"), GetParam().served);
    connectTo(info);
    ASSERT_EQ(check(), std::pair(UpdateError::None, true));
    // Signature is the error for content that does not match its listing, whether the bytes differ
    // or the length does.
    EXPECT_EQ(download(), UpdateError::Signature);
    EXPECT_TRUE(folderEntries().isEmpty()) << folderEntries().join(u',').toStdString();
}

// Same length with other bytes, 1000 bytes short, and 895000 bytes too long.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptDownload,
    ::testing::Values(CorruptCase{"SameSizeOtherBytes", QByteArray(5000, 'a'),
                                  QByteArray(5000, 'b')},
                      CorruptCase{"Shorter", QByteArray(5000, 'a'), QByteArray(4000, 'a')},
                      CorruptCase{"Longer", QByteArray(5000, 'a'), QByteArray(900000, 'a')}));

TEST_F(UpdateClientTest, ACancelledDownloadLeavesNoFile) {
    UpdateServer::Options slow;
    // The server holds each answer two seconds, leaving time to cancel while the file request is
    // pending.
    slow.delaySeconds = 2;
    UpdateServer server(slow);
    ASSERT_TRUE(server.running());
    connectTo(
        server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), QByteArray("abc")}}));
    ASSERT_EQ(check(), std::pair(UpdateError::None, true));
    downloadResult.reset();
    client.download(client.info()->files, folder.path());
    // The first request was the info file; the second is the file, so the download is now in
    // flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 2; }, WaitMs));
    client.cancel();
    // cancel takes effect at once, not when the pending request ends.
    EXPECT_FALSE(client.busy());
    QTest::qWait(2500); // the server's late answer must find nobody waiting
    // No downloadFinished signal arrived after the cancel.
    EXPECT_FALSE(downloadResult);
    EXPECT_TRUE(folderEntries().isEmpty());
}

TEST_F(UpdateClientTest, AnUntrustedCertificateFailsTheCheck) {
    UpdateServer server;
    ASSERT_TRUE(server.running());
    connectTo(server.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "a"}}), {}, {},
              false);
    // A refused certificate gives Access, with available left false.
    EXPECT_EQ(check(), std::pair(UpdateError::Access, false));
    // The handshake failed: no request was ever sent.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateClientTest, CredentialsGoOnlyOverHttps) {
    UpdateServer::Options plain;
    // A plain HTTP server that demands basic credentials.
    plain.https = false;
    plain.basicAuth = QStringLiteral("REGISTERED:secret");
    UpdateServer http(plain);
    ASSERT_TRUE(http.running());
    connectTo(http.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "a"}}),
              QStringLiteral("REGISTERED"), QStringLiteral("secret"));
    EXPECT_EQ(check().first, UpdateError::Access);
    // The server logs each request ending in auth= and the credentials it received; a dash means
    // none were sent, so the client kept them off plain HTTP and the check ended in Access.
    for (const QString& line : http.requests())
        EXPECT_TRUE(line.endsWith(QStringLiteral("auth=-"))) << line.toStdString();

    UpdateServer::Options secure;
    secure.basicAuth = QStringLiteral("REGISTERED:secret");
    UpdateServer https(secure);
    ASSERT_TRUE(https.running());
    connectTo(https.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "a"}}),
              QStringLiteral("REGISTERED"), QStringLiteral("secret"));
    EXPECT_EQ(check(), std::pair(UpdateError::None, true));
    // Over HTTPS the same credentials reach the server with the info request and the check
    // succeeds.
    EXPECT_TRUE(https.requests().contains(QStringLiteral("GET /INFO.json auth=REGISTERED:secret")));
}

TEST_F(UpdateClientTest, WrongCredentialsEndTheCheckInsteadOfRetrying) {
    UpdateServer::Options secure;
    secure.basicAuth = QStringLiteral("REGISTERED:secret");
    UpdateServer https(secure);
    ASSERT_TRUE(https.running());
    connectTo(https.putInfo(QStringLiteral("3.0"), {{QStringLiteral("a.deb"), "a"}}),
              QStringLiteral("REGISTERED"), QStringLiteral("wrong"));
    EXPECT_EQ(check().first, UpdateError::Access);
    // A refusal ends the check after at most two requests instead of a retry loop.
    EXPECT_LE(https.requests().size(), 2);
}

} // namespace
