// Files written whole or not at all: the target keeps its old content and no
// temporary file stays behind when a write fails, whether the producer gives
// up, the disk is full, or the folder does not exist.

#include "WholeFile.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class WholeFile : public ::testing::Test {
protected:
    QString path(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }
    static QByteArray read(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void write(const QString& file, const QByteArray& bytes) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QStringList entries() const { return QDir(folder.path()).entryList(QDir::Files); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(WholeFile, ReplacesTheTargetOnlyWhenEverythingWasWritten) {
    const QString target = path("report.rtf");
    write(target, "old");
    EXPECT_FALSE(WriteWholeFile(target, [](QIODevice& d) {
        d.write("half of it");
        return false;
    }));
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{"report.rtf"});

    EXPECT_TRUE(WriteWholeFile(target, [](QIODevice& d) { return d.write("new") == 3; }));
    EXPECT_EQ(read(target), QByteArray("new"));
    EXPECT_EQ(entries(), QStringList{"report.rtf"});
}

TEST_F(WholeFile, AFullDiskOrAMissingFolderLeavesNothing) {
    const QString target = path("report.rtf");
    write(target, "old");
    {
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.active());
        // The producer does not notice: the failure shows on the file.
        EXPECT_FALSE(WriteWholeFile(target, [](QIODevice& d) {
            d.write(QByteArray(64 * 1024, 'x'));
            return true;
        }));
    }
    EXPECT_EQ(read(target), QByteArray("old"));
    EXPECT_EQ(entries(), QStringList{"report.rtf"});

    EXPECT_FALSE(
        WriteWholeFile(path("none/report.rtf"), [](QIODevice& d) { return d.write("x") == 1; }));
    EXPECT_FALSE(QFileInfo::exists(path("none")));
}

TEST_F(WholeFile, PagesAreWrittenAllOrNone) {
    const QStringList pages{path("p.jpg"), path("p_2.jpg"), path("p_3.jpg")};
    write(pages[0], "old first page");
    // The third page fails: neither the first two nor their temporaries stay.
    EXPECT_FALSE(WriteWholeFiles(pages, [](int index, QIODevice& d) {
        d.write("page");
        return index < 2;
    }));
    EXPECT_EQ(read(pages[0]), QByteArray("old first page"));
    EXPECT_EQ(entries(), QStringList{"p.jpg"});

    EXPECT_TRUE(WriteWholeFiles(pages, [](int index, QIODevice& d) {
        return d.write(QByteArray::number(index + 1)) == 1;
    }));
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(read(pages[i]), QByteArray::number(i + 1));
    EXPECT_EQ(entries().size(), 3);
    EXPECT_FALSE(WriteWholeFiles({}, [](int, QIODevice&) { return true; }));
}
