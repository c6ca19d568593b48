// A recording is a plain file under its own name from its first line on: a
// recording killed in mid-run keeps every record it wrote, and the
// temporary folder never holds a recording without a name.

#include "TrendFixture.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>

namespace {

using RecordingKillTest = TrendFixture;

// The files this process holds open inside the folder, as the system names
// them; a file without a name shows as "/folder/#123 (deleted)".
QStringList openFilesIn(const QString& folder) {
    QStringList names;
    QDirIterator fds(QStringLiteral("/proc/self/fd"), QDir::Files | QDir::System);
    while (fds.hasNext()) {
        const QString target = QFileInfo(fds.next()).symLinkTarget();
        if (target.startsWith(folder + QLatin1Char('/')))
            names << target;
    }
    return names;
}

// The data records of a file as a reader that was not there when it was
// written sees them: its bytes read afresh, each line through a new reader.
std::vector<TrendValues> recordsOnDisk(const QString& fileName) {
    std::vector<TrendValues> records;
    TTextFile file;
    if (!file.openForRead(fileName))
        return records;
    TrendFileReader fresh;
    QString line;
    while (file.readLine(line))
        if (fresh.ClassifyTrendLine(line) == tlcDataRecord)
            records.push_back(fresh.LineValues);
    return records;
}

} // namespace

TEST_F(RecordingKillTest, EveryRecordIsOnDiskUnderTheFileNameAsSoonAsItIsWritten) {
    // An earlier recording of the same name: Rec. On starts the file anew.
    const QString fileName = writeFile("KX-ZEN60OSC.TMP", "earlier recording\r\n");
    ASSERT_TRUE(writer.WriteTrendFileHeader(fileName));
    for (int k = 1; k <= 5; ++k) {
        writer.WriteTrendRecord(values(k * 10000, 0, 0, 0, 0, -k * 10000), false);
        const std::vector<TrendValues> seen = recordsOnDisk(fileName);
        ASSERT_EQ(seen.size(), std::size_t(k));
        EXPECT_EQ(seen.back()[1], k * 10000);
        EXPECT_EQ(seen.back()[6], -k * 10000);
        // The one open file in the folder is the recording, by its name.
        EXPECT_EQ(openFilesIn(dir.path()), QStringList{fileName});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{"KX-ZEN60OSC.TMP"});
    }
    writer.CloseRecordingFile();
    EXPECT_TRUE(openFilesIn(dir.path()).isEmpty());
    EXPECT_TRUE(answers.shown().isEmpty()) << shownTexts();
}

// The recording runs in a process of its own, which is killed (SIGKILL)
// while it writes: the file holds every record the process said it wrote,
// whole and in order, and reads back without a message.
TEST_F(RecordingKillTest, ARecordingKilledInMidRunKeepsEveryRecordItWrote) {
    const QString fileName = path("KX-ZEN60OSC.TMP");
    QProcess child;
    child.start(QStringLiteral(TREND_RECORDING_CHILD), {fileName});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    int reported = 0;
    while (reported < 300 && child.state() == QProcess::Running) {
        if (!child.canReadLine() && !child.waitForReadyRead(10000))
            break;
        while (child.canReadLine())
            reported = child.readLine().trimmed().toInt();
    }
    ASSERT_GE(reported, 300) << child.readAllStandardError().toStdString();
    // Killed in the middle of its run.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    while (child.canReadLine())
        reported = child.readLine().trimmed().toInt();

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"KX-ZEN60OSC.TMP"});
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    EXPECT_TRUE(answers.shown().isEmpty()) << shownTexts();
    // Every record reported is there; one more may have been written between
    // its report and the kill.
    ASSERT_GE(count, reported);
    EXPECT_LE(count, reported + 1);
    ASSERT_EQ(records.size(), std::size_t(count));
    for (int n = 1; n <= count; ++n)
        EXPECT_EQ(records[std::size_t(n - 1)].Values[1], Fixed4(n) * 10000) << "record " << n;
}
