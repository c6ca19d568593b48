// The info file is outside input: every unsafe or malformed entry must refuse
// the whole update, and versions compare as numbers.

#include "UpdateInfo.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

const QUrl Base(QStringLiteral("https://updates.example/update/INFO.json"));
const QString Digest =
    QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

QByteArray infoText(const QString& files, const QString& version = QStringLiteral("2.9.1.0")) {
    return QStringLiteral(R"({"version": "%1", "whatsNew": "New.", "files": [%2]})")
        .arg(version, files)
        .toUtf8();
}

QString entry(const QString& name, const QString& url = QStringLiteral("pkg.deb"),
              const QString& size = QStringLiteral("4"), const QString& sha = Digest) {
    return QStringLiteral(R"({"name": "%1", "url": "%2", "size": %3, "sha256": "%4"})")
        .arg(name, url, size, sha);
}

struct InfoCase {
    const char* name;
    QByteArray text;
    bool accepted;
};

void PrintTo(const InfoCase& c, std::ostream* os) {
    *os << c.name;
}

class InfoFile : public ::testing::TestWithParam<InfoCase> {};

TEST_P(InfoFile, AcceptsOnlyWellFormedSafeFiles) {
    QString why;
    const auto parsed = ParseUpdateInfo(GetParam().text, Base, &why);
    EXPECT_EQ(parsed.has_value(), GetParam().accepted) << why.toStdString();
    if (!GetParam().accepted) {
        EXPECT_FALSE(why.isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InfoFile,
    ::testing::Values(
        InfoCase{"PlainName", infoText(entry(QStringLiteral("zolan_2.9.1.0_amd64.deb"))), true},
        InfoCase{"NoFiles", infoText(QString()), true},
        InfoCase{"ParentFolder", infoText(entry(QStringLiteral("../x"))), false},
        InfoCase{"AbsolutePath", infoText(entry(QStringLiteral("/etc/x"))), false},
        InfoCase{"EmptyName", infoText(entry(QString())), false},
        InfoCase{"DotDot", infoText(entry(QStringLiteral(".."))), false},
        InfoCase{"Backslash", infoText(entry(QStringLiteral("a\\\\b"))), false},
        InfoCase{"ControlCharacter", infoText(entry(QStringLiteral("a\\nb"))), false},
        InfoCase{"SubFolder", infoText(entry(QStringLiteral("lib/x.so"))), false},
        InfoCase{"SameNameTwice",
                 infoText(entry(QStringLiteral("a.deb")) + QStringLiteral(",") +
                          entry(QStringLiteral("A.deb"))),
                 false},
        InfoCase{"FileScheme",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("file:///etc/passwd"))),
                 false},
        InfoCase{"FtpScheme",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("ftp://host/a.deb"))),
                 false},
        InfoCase{
            "NegativeSize",
            infoText(entry(QStringLiteral("a.deb"), QStringLiteral("a.deb"), QStringLiteral("-1"))),
            false},
        InfoCase{"FractionalSize",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("a.deb"),
                                QStringLiteral("1.5"))),
                 false},
        InfoCase{"SizeAsText",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("a.deb"),
                                QStringLiteral("\"4\""))),
                 false},
        InfoCase{"ShortDigest",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("a.deb"),
                                QStringLiteral("4"), Digest.left(63))),
                 false},
        InfoCase{"DigestNotHex",
                 infoText(entry(QStringLiteral("a.deb"), QStringLiteral("a.deb"),
                                QStringLiteral("4"), QString(64, QLatin1Char('g')))),
                 false},
        InfoCase{"VersionNotNumeric", infoText(QString(), QStringLiteral("2.9.x")), false},
        InfoCase{"WhatsNewNotText", QByteArray(R"({"version": "3.0", "whatsNew": 5, "files": []})"),
                 false},
        InfoCase{"NotJson", QByteArray("[UPDATE]\nVERSION=3.0\n"), false},
        InfoCase{"TooLarge", QByteArray(MaxUpdateInfoBytes + 1, ' '), false}));

TEST(InfoFileEntry, ResolvesRelativeAddressesAndDropsCredentials) {
    const auto parsed =
        ParseUpdateInfo(infoText(entry(QStringLiteral("a.deb"), QStringLiteral("files/a.deb")) +
                                 QStringLiteral(",") +
                                 entry(QStringLiteral("b.deb"),
                                       QStringLiteral("https://user:secret@mirror.example/b.deb"))),
                        Base);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->files.size(), 2);
    EXPECT_EQ(parsed->files[0].url.toString(),
              QStringLiteral("https://updates.example/update/files/a.deb"));
    EXPECT_EQ(parsed->files[1].url.toString(), QStringLiteral("https://mirror.example/b.deb"));
    EXPECT_EQ(parsed->files[0].size, 4);
    EXPECT_EQ(parsed->files[0].sha256.toHex(), Digest.toLatin1());
}

struct VersionCase {
    const char* name;
    const char* a;
    const char* b;
    std::optional<int> order;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
    *os << c.name;
}

class Versions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(Versions, CompareComponentByComponentAsNumbers) {
    const auto order =
        CompareVersions(QString::fromLatin1(GetParam().a), QString::fromLatin1(GetParam().b));
    ASSERT_EQ(order.has_value(), GetParam().order.has_value());
    if (order) {
        EXPECT_EQ(*order, *GetParam().order);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Versions,
                         ::testing::Values(VersionCase{"Same", "2.9.0.4", "2.9.0.4", 0},
                                           VersionCase{"LastNewer", "2.9.0.5", "2.9.0.4", 1},
                                           VersionCase{"TenAfterNine", "2.10.0.0", "2.9.0.4", 1},
                                           VersionCase{"TwoDigitsLast", "2.9.0.10", "2.9.0.9", 1},
                                           VersionCase{"Older", "2.8.9.9", "2.9.0.4", -1},
                                           VersionCase{"MissingCountsZero", "2.9", "2.9.0.0", 0},
                                           VersionCase{"Letters", "2.9.0.4b", "2.9.0.4", {}},
                                           VersionCase{"EmptyPart", "2..9", "2.9", {}},
                                           VersionCase{"Empty", "", "2.9", {}}));

TEST(UpdateAvailable, NeedsANewerVersionAndAFile) {
    UpdateInfo info;
    info.version = QStringLiteral("2.9.1.0");
    EXPECT_FALSE(IsUpdateAvailable(info, QStringLiteral("2.9.0.4")));
    info.files.append(UpdateFile{});
    EXPECT_TRUE(IsUpdateAvailable(info, QStringLiteral("2.9.0.4")));
    info.version = QStringLiteral("2.9.0.4");
    EXPECT_FALSE(IsUpdateAvailable(info, QStringLiteral("2.9.0.4")));
}

} // namespace
