// The CSV export of the sample buffer: its lines, the order of a wrapped
// buffer, and failures that leave no partial file.

#include "TrendCsv.h"
#include "FileSizeLimit.h"
#include "TrendFixture.h"

using TrendCsvTest = TrendFixture;

namespace {

// One text per channel; the head line labels channel n as "S<n> : text".
const NumberedArray<QString, TrendChannelCount> SignalTexts = {
    "Stator 1 Temperature", "Stator 2 Temperature", "B", "C", "D", "NOT USED"};

// Sample k: k/100 in channel 1, -k/100 in channel 6, and k milliseconds past
// 08:00 on 5 March 2024.
TDateTime sampleTime(int k) {
    // k counts milliseconds past 08:00; for k = 3,723,004 that is 1 h 2 min 3.004 s, giving
    // 09:02:03.004.
    return ToTrendDateTime(QDateTime(QDate(2024, 3, 5), QTime(8, 0)).addMSecs(k));
}

void storeSamples(TrendSampleBuffer& buffer, int first, int last) {
    // Values keep four decimals, so k*100 is k/100 in the file's two-decimal text: sample 2 writes
    // 0.02 and -0.02.
    for (int k = first; k <= last; ++k)
        buffer.StoreSample(values(k * 100, 0, 0, 0, 0, -k * 100), sampleTime(k));
}

QList<QByteArray> csvLines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    // A line without CR LF fails the check here, but the lines are still returned so the caller
    // can go on checking them.
    EXPECT_TRUE(splitCrLf(bytes, lines)) << "every line ends with CR LF";
    return lines;
}

} // namespace

// Each value is right-aligned in 8 characters with two decimals: 1234500 gives "  123.45", 5
// rounds to 0.00, and -327680000 needs nine characters, so the line widens rather than cutting the
// value.
TEST_F(TrendCsvTest, OneSampleGivesHeadEmptyLineAndOneRecord) {
    TrendSampleBuffer buffer;
    buffer.StoreSample(values(15000, -22500, 0, 1234500, -327680000, 5),
                       sampleTime(3723004)); // 09:02:03.004
    ASSERT_TRUE(ExportTrendCsv(path("one.csv"), buffer, SignalTexts));
    EXPECT_EQ(readBytes(path("one.csv")),
              "Time,S1 : Stator 1 Temperature,S2 : Stator 2 Temperature,S3 : B,S4 : C,S5 : D,"
              "S6 : NOT USED\r\n"
              "\r\n"
              "09:02:03:004,    1.50,   -2.25,    0.00,  123.45,-32768.00,    0.00\r\n");
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Capacity+1 samples overwrite sample 1, so the first record is sample 2 (08:00:00.002) and the
// last is sample Capacity+1. With 50,000 places that is 50.001 s past 08:00 and the value 500.01.
// The file holds the head, an empty line and Capacity records.
TEST_F(TrendCsvTest, WrappedBufferStartsWithTheOldestRecord) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, TrendSampleBuffer::Capacity + 1);
    ASSERT_EQ(buffer.start(), 2);
    ASSERT_TRUE(ExportTrendCsv(path("full.csv"), buffer, SignalTexts));
    const QList<QByteArray> lines = csvLines(readBytes(path("full.csv")));
    ASSERT_EQ(lines.size(), TrendSampleBuffer::Capacity + 2);
    EXPECT_TRUE(lines[1].isEmpty());
    EXPECT_EQ(lines[2].toStdString(),
              "08:00:00:002,    0.02,    0.00,    0.00,    0.00,    0.00,   -0.02");
    EXPECT_EQ(lines.last().toStdString(),
              "08:00:50:001,  500.01,    0.00,    0.00,    0.00,    0.00, -500.01");
}

TEST_F(TrendCsvTest, TimeUsesTheUsersTimeSeparator) {
    // With the Finnish locale the time parts are separated by '.', so 61001 ms past 08:00 prints
    // as 08.01.01.001.
    LocaleFormat = QLocale(QLocale::Finnish, QLocale::Finland);
    ASSERT_EQ(TrendTimeSeparator(), QLatin1Char('.'));
    TrendRecord record;
    record.Time = sampleTime(61001);
    EXPECT_EQ(TrendCsvLine(record, TrendTimeSeparator()),
              "08.01.01.001,    0.00,    0.00,    0.00,    0.00,    0.00,    0.00");
}

TEST_F(TrendCsvTest, EmptyBufferWritesOnlyTheHead) {
    TrendSampleBuffer buffer;
    ASSERT_TRUE(ExportTrendCsv(path("empty.csv"), buffer, SignalTexts));
    // Two lines: the head and the empty line after it.
    EXPECT_EQ(csvLines(readBytes(path("empty.csv"))).size(), 2);
}

TEST_F(TrendCsvTest, FolderThatDoesNotExistIsReported) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, 3);
    // The export fails with the file error message and creates nothing.
    EXPECT_FALSE(ExportTrendCsv(path("missing/x.csv"), buffer, SignalTexts));
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR!");
    EXPECT_FALSE(QFile::exists(path("missing/x.csv")));
}

TEST_F(TrendCsvTest, FailedWriteLeavesNoPartialFileAndKeepsTheEarlierOne) {
    TrendSampleBuffer buffer;
    storeSamples(buffer, 1, 20000);
    const QString kept = writeFile("kept.csv", "earlier export\r\n");
    {
        // Inside this scope the file size limit of 100,000 is expected to stop both exports of
        // 20,000 records. The earlier file keeps its bytes and the new name is never created, so a
        // failed export leaves no part of a file under the target name.
        FileSizeLimit limit(100000);
        EXPECT_FALSE(ExportTrendCsv(kept, buffer, SignalTexts));
        EXPECT_FALSE(ExportTrendCsv(path("new.csv"), buffer, SignalTexts));
    }
    // Each failed export shows the file error message once.
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR! | TREND RECORDER DATA FILE ERROR!");
    EXPECT_EQ(readBytes(kept), "earlier export\r\n");
    EXPECT_FALSE(QFile::exists(path("new.csv")));
    // Nothing else was left in the folder either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kept.csv")});
}
