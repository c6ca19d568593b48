/*
 * Checks the folder helpers. ProgramFolder and TempFolder must end without a slash.
 * WritableDataFolder must sit below the TempSettings path and be created by its first call.
 * FindReadOnlyFile must look beside the program before the data folder, give an empty string when
 * neither folder has the file, and return a full path unchanged.
 */
#include "AppPaths.h"
#include "TempSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// Parent folders are created first. The result is true only when the file opens and every byte is
// written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

TEST(AppPaths, FoldersHaveNoClosingSlash) {
    EXPECT_EQ(ProgramFolder(), QFileInfo(QCoreApplication::applicationFilePath()).path());
    EXPECT_FALSE(ProgramFolder().endsWith(QChar('/')));
    EXPECT_EQ(TempFolder(), QDir::cleanPath(QDir::tempPath()));
    EXPECT_FALSE(TempFolder().endsWith(QChar('/')));
}

TEST(AppPaths, WritableDataFolderIsCreatedOnFirstUse) {
    TempSettings temp;
    const QString expected = temp.path() + QStringLiteral("/data/VINTARO/KX-ZEN60");
    ASSERT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(WritableDataFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_EQ(WritableDataFolder(), expected); // and found again
}

TEST(AppPaths, ReadOnlyFilesBesideTheProgramFirstThenTheDataFolder) {
    TempSettings temp;
    // A random name makes sure that no file left from another run is found by mistake.
    const QString name =
        QStringLiteral("zolan-test-%1.txt").arg(QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_EQ(FindReadOnlyFile(name), QString());
    EXPECT_EQ(FindReadOnlyFile(QString()), QString());

    const QString inData = WritableDataFolder() + QChar('/') + name;
    ASSERT_TRUE(writeFile(inData, "data"));
    EXPECT_EQ(FindReadOnlyFile(name), inData);

    const QString beside = ProgramFolder() + QChar('/') + name;
    ASSERT_TRUE(writeFile(beside, "program"));
    EXPECT_EQ(FindReadOnlyFile(name), beside);
    // Once the copy beside the program is gone, the search falls back to the data folder.
    QFile::remove(beside);
    EXPECT_EQ(FindReadOnlyFile(name), inData);
    EXPECT_EQ(FindReadOnlyFile(inData), inData); // a full path stands for itself
}

} // namespace
