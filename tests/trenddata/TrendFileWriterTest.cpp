// The trend file writer: the exact head, the data lines, the 50,000-record
// limit, the long-term roll-over and the file errors.

#include "FileSizeLimit.h"
#include "TrendFixture.h"

using TrendFileWriterTest = TrendFixture;

namespace {

// Tests the trend file writer against the exact bytes it produces: each test drives the fixture's
// writer through WriteTrendFileHeader, WriteTrendRecord and CloseRecordingFile, then reads the
// file back, splits it on CR LF and compares it with the expected layout or counts its data lines.
// Shared fixture state is set before these calls or checked after them: UnsavedRecording,
// RecordingFileExists, TrendStopRequested, TrendContinuous, the clock and the shown messages.
// Long-term tests fill writer.longTerm before writing, so the writer rolls over to a file named
// from the base name and the clock. ExpectedHead holds the 38 head lines of a file with one
// record; only the first 25 exist before any record. The units line is split into adjacent
// literals so that no hex escape is followed by the C, which would otherwise be read as one more
// hex digit.
const QList<QByteArray> ExpectedHead = {
    "[FILE INFO]",
    "",
    "FILE TYPE  : KX-ZEN60 Series ZOLAN FILE 2.9.0.4",
    "DATE       : 3/5/24",
    "",
    "Signal 1 : Hottest Stator Temperature",
    "Signal 2 : Stator 1 Temperature",
    "Signal 3 : Stator 2 Temperature",
    "Signal 4 : Differential Current Phase A",
    "Signal 5 : Ambient Temperature",
    "Signal 6 : Relay #1 Status",
    "",
    "[KX-ZEN60 TYPE]",
    "",
    "KX-ZEN60",
    "",
    "[FLASH NO.]",
    "",
    "136",
    "",
    "",
    "[TREND RECORDER SIGNALS KX-ZEN60]",
    "",
    "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
    "",
    "[TREND RECORDER MIN SCALING]",
    "",
    "V1=0.00;V2=-10.00;V3=-20.00;V4=-30.00;V5=-40.00;V6=-50.00;",
    "",
    "[TREND RECORDER MAX SCALING]",
    "",
    "Z1=240.00;Z2=240.25;Z3=240.50;Z4=240.75;Z5=241.00;Z6=241.25;",
    "",
    "[TREND RECORDER UNITS]",
    "",
    "U1=\xB0"
    "C;U2=\xB0"
    "C;U3=\xB0"
    "C;U4=A;U5=\xB0"
    "C;U6=\xB0"
    "C;",
    "",
    "[TREND RECORDER DATA]",
};

// If splitCrLf reports a line without CR LF, a non-fatal failure is recorded, and the partial
// result is still returned so the caller's comparison also shows what was read.
QList<QByteArray> lines(const QByteArray& bytes) {
    QList<QByteArray> result;
    EXPECT_TRUE(splitCrLf(bytes, result)) << "every line ends with CR LF";
    return result;
}

// The number of data lines of a file written by the writer.
qsizetype dataLines(const QString& fileName) {
    // Each data line carries exactly one TM= field and ExpectedHead contains none, so counting TM=
    // over the whole file gives the record count; an unreadable file yields -1, which matches no
    // expected count.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.readAll().count("TM=");
}

// One parameter row: a label for the test name, the six values and the exact expected line.
struct DataLineCase {
    const char* name;
    TrendValues values;
    QByteArray line;
};

// GoogleTest calls this to print a parameter, so a failing row is named by its label instead of a
// byte dump.
void PrintTo(const DataLineCase& c, std::ostream* os) {
    *os << c.name;
}

class DataLineTest : public TrendFixture, public ::testing::WithParamInterface<DataLineCase> {};

} // namespace

// The first file is closed before any record to show that only the first 25 head lines exist; the
// second gets one record, which adds the other 13 head lines and then the data line, 39 lines in
// all.
TEST_F(TrendFileWriterTest, HeadMatchesTheLayoutLineByLine) {
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("a.KX-ZEN60O")));
    EXPECT_TRUE(writer.TrendFileOpen());
    EXPECT_EQ(RecordingFileExists, 1);
    EXPECT_EQ(UnsavedRecording, 0);
    writer.CloseRecordingFile();
    // Before the first record only the first 25 lines are written.
    EXPECT_EQ(lines(readBytes(path("a.KX-ZEN60O"))), ExpectedHead.mid(0, 25));

    ASSERT_TRUE(writer.WriteTrendFileHeader(path("b.KX-ZEN60O")));
    // Values are in ten-thousandths: 15000 is written as 1.50, -22500 as -2.25 and 655350000 as
    // 65535.00.
    writer.WriteTrendRecord(values(15000, -22500, 0, 1234500, 655350000, 10000), false);
    writer.CloseRecordingFile();
    const QList<QByteArray> written = lines(readBytes(path("b.KX-ZEN60O")));
    ASSERT_EQ(written.size(), 39);
    EXPECT_EQ(written.mid(0, 38), ExpectedHead);
    EXPECT_EQ(written[38], "S1=    1.50;S2=   -2.25;S3=    0.00;S4=  123.45;S5=65535.00;S6=    "
                           "1.00;TM=14:05:09:250;");
    EXPECT_EQ(UnsavedRecording, 1);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// A signal index of 0 and one of SignalCount + 5 are both written as NotUsd; head[23] is the
// signal-name line.
TEST_F(TrendFileWriterTest, ChannelWithoutValidSignalIsWrittenAsNotUsed) {
    writer.channels.Signal[2] = 0;
    writer.channels.Signal[5] = SignalCount + 5;
    const QStringList head = TrendHeaderLines(writer.channels);
    ASSERT_EQ(head.size(), 25);
    EXPECT_EQ(head[23], "S1=HotStaTmp;S2=NotUsd;S3=Sta2Tmp;S4=DifCurPhsA;S5=NotUsd;S6=Rly1Sta;");
}

// Each field is the value divided by 10000 with two decimals, padded on the left to eight
// characters. A wider value is written in full, not cut, so 1000000000 gives "100000.00". A value
// of 5 or -5 rounds to "0.00", with no minus sign.
TEST_P(DataLineTest, FieldsAreRightAlignedInEightCharacters) {
    const DataLineCase& c = GetParam();
    const QString line = TrendDataLine(c.values, QStringLiteral("01:02:03:004"));
    EXPECT_EQ(line.toStdString(), c.line.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Widths, DataLineTest,
    ::testing::Values(
        DataLineCase{"zeros", values(0, 0, 0, 0, 0, 0),
                     "S1=    0.00;S2=    0.00;S3=    0.00;S4=    0.00;S5=    0.00;S6=    0.00;"
                     "TM=01:02:03:004;"},
        DataLineCase{"widest that fit", values(999999900, -99999900, 5, 15, -5, 25),
                     "S1=99999.99;S2=-9999.99;S3=    0.00;S4=    0.00;S5=    0.00;S6=    0.00;"
                     "TM=01:02:03:004;"},
        DataLineCase{"widened", values(1000000000, -100000000, -327680000, 0, 0, 0),
                     "S1=100000.00;S2=-10000.00;S3=-32768.00;S4=    0.00;S5=    0.00;S6=    "
                     "0.00;TM=01:02:03:004;"}));

// Without long-term recording, exactly TrendFileRecordLimit records fit in one file, and none of
// them shows a message or stops the run.
TEST_F(TrendFileWriterTest, FullFileStopsTheRunWithoutLongTerm) {
    std::vector<int> shown;
    writer.hooks.showRecordCount = [&](int n) { shown.push_back(n); };
    const QString fileName = path("full.KX-ZEN60O");
    ASSERT_TRUE(writer.WriteTrendFileHeader(fileName));
    for (int k = 0; k < TrendFileRecordLimit; ++k)
        writer.WriteTrendRecord(values(k, 0, 0, 0, 0, 0), false);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_FALSE(TrendStopRequested);

    // This is cleared so that the check below shows the refused record does not mark the recording
    // unsaved again.
    UnsavedRecording = 0;
    writer.WriteTrendRecord(values(1, 1, 1, 1, 1, 1), false);
    EXPECT_EQ(shownTexts(), "Trend Recorder is full!");
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_TRUE(TrendStopRequested);
    EXPECT_EQ(UnsavedRecording, 0);
    // The record over the limit is not written. The count hook fired once per accepted record and
    // ended at the limit.
    EXPECT_EQ(writer.TrendFileRecordCount(), TrendFileRecordLimit);
    ASSERT_EQ(shown.size(), std::size_t(TrendFileRecordLimit));
    EXPECT_EQ(shown.back(), TrendFileRecordLimit);
    writer.CloseRecordingFile();
    EXPECT_EQ(dataLines(fileName), TrendFileRecordLimit);
}

// With long-term recording on and the buffer-full interval, the record past the limit becomes the
// first record of a newly opened file and raises no message.
TEST_F(TrendFileWriterTest, LongTermFullFileHandsTheNextRecordToTheNextFile) {
    writer.longTerm = LongTermSetup{true, LongTermBufferFullIndex, path("plant.KX-ZEN60O")};
    const QString first = LongTermFileName(writer.longTerm.BaseFileName, clock);
    ASSERT_TRUE(writer.WriteTrendFileHeader(first));
    for (int k = 0; k < TrendFileRecordLimit; ++k)
        writer.WriteTrendRecord(values(k, 0, 0, 0, 0, 0), false);
    EXPECT_EQ(writer.fileName(), first);
    EXPECT_EQ(writer.TrendFileRecordCount(), TrendFileRecordLimit);

    writer.WriteTrendRecord(values(-70000, 0, 0, 0, 0, 0), false);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_FALSE(TrendStopRequested);
    EXPECT_EQ(writer.TrendFileRecordCount(), 1);
    // Same second: the next file gets its own name and the first stays whole.
    EXPECT_EQ(writer.fileName(), path("plant.2024_03_05__14_05_09_1.KX-ZEN60O"));
    writer.CloseRecordingFile();
    EXPECT_EQ(dataLines(first), TrendFileRecordLimit);
    const QList<QByteArray> next = lines(readBytes(writer.fileName()));
    ASSERT_EQ(next.size(), 39);
    EXPECT_EQ(next[37], "[TREND RECORDER DATA]");
    // -70000 ten-thousandths is -7.00, which shows that this record, and only it, went to the new
    // file.
    EXPECT_TRUE(next[38].startsWith("S1=   -7.00;"));
}

// The base name points into a folder that does not exist, so opening the next file fails. The file
// error and the full warning are both shown, in that order, and the first file keeps its limit of
// records.
TEST_F(TrendFileWriterTest, LongTermFullFileWhoseNextFileFailsStopsTheRun) {
    writer.longTerm = LongTermSetup{true, LongTermBufferFullIndex, path("gone/plant.KX-ZEN60O")};
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("first.KX-ZEN60O")));
    for (int k = 0; k <= TrendFileRecordLimit; ++k)
        writer.WriteTrendRecord(values(k, 0, 0, 0, 0, 0), false);
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR! | Trend Recorder is full!");
    EXPECT_TRUE(TrendStopRequested);
    EXPECT_EQ(dataLines(path("first.KX-ZEN60O")), TrendFileRecordLimit);
}

// The clock advances 60 s after each write. The record at five minutes completes the interval, is
// written to the first file (six records), and then the next file opens. That file is named from
// the clock at that record, the start plus five minutes, not from the clock after the loop.
TEST_F(TrendFileWriterTest, ElapsedIntervalStartsTheNextFileAfterTheRecord) {
    writer.longTerm = LongTermSetup{true, 1, path("plant.KX-ZEN60O")};
    writer.setFileInterval(IntervalOf(1)); // 5 minutes
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("first.KX-ZEN60O")));
    for (int minute = 0; minute <= 5; ++minute) {
        writer.WriteTrendRecord(values(minute, 0, 0, 0, 0, 0), false);
        clock = clock.addSecs(60);
    }
    // The sixth record (5 minutes after the start) was the first file's last.
    EXPECT_EQ(dataLines(path("first.KX-ZEN60O")), 6);
    EXPECT_EQ(writer.fileName(), path("plant.2024_03_05__14_10_09.KX-ZEN60O"));
    EXPECT_EQ(writer.fileTime(), QDateTime(QDate(2024, 3, 5), QTime(14, 10, 9, 250)));
    writer.CloseRecordingFile();
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The true argument marks a record as triggered; only LongTermTriggeredIndex makes that mark start
// a new file.
TEST_F(TrendFileWriterTest, TriggerStartsTheNextFileOnlyForTheTriggeredInterval) {
    // Without the triggered interval the mark changes nothing.
    writer.longTerm = LongTermSetup{true, 1, path("plant.KX-ZEN60O")};
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("first.KX-ZEN60O")));
    writer.WriteTrendRecord(values(1, 0, 0, 0, 0, 0), true);
    EXPECT_EQ(writer.fileName(), path("first.KX-ZEN60O"));

    writer.longTerm.IntervalIndex = LongTermTriggeredIndex;
    // TrendContinuous is cleared first. The triggered record is still written to the first file,
    // which ends with 2 records; the roll-over then sets TrendContinuous to 1. While it stays 1,
    // later marks keep records in the new file, which gets 1 record.
    TrendContinuous = 0;
    writer.WriteTrendRecord(values(2, 0, 0, 0, 0, 0), true);
    EXPECT_EQ(TrendContinuous, 1);
    EXPECT_EQ(writer.fileName(), path("plant.2024_03_05__14_05_09.KX-ZEN60O"));
    // While passes keep being stored, further marks stay in the same file.
    writer.WriteTrendRecord(values(3, 0, 0, 0, 0, 0), true);
    EXPECT_EQ(writer.fileName(), path("plant.2024_03_05__14_05_09.KX-ZEN60O"));
    writer.CloseRecordingFile();
    EXPECT_EQ(dataLines(path("first.KX-ZEN60O")), 2);
    EXPECT_EQ(dataLines(path("plant.2024_03_05__14_05_09.KX-ZEN60O")), 1);
}

// With an empty base name, the roll-over after the triggered record fails: both messages are
// shown, the run stops and no file is left open.
TEST_F(TrendFileWriterTest, RollOverWithoutBaseNameStopsTheRun) {
    writer.longTerm = LongTermSetup{true, LongTermTriggeredIndex, QString()};
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("first.KX-ZEN60O")));
    writer.WriteTrendRecord(values(1, 0, 0, 0, 0, 0), true);
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR! | Trend Recorder is full!");
    EXPECT_TRUE(TrendStopRequested);
    EXPECT_FALSE(writer.TrendFileOpen());
    // The file written so far was kept, and nothing went into the working folder.
    EXPECT_EQ(dataLines(path("first.KX-ZEN60O")), 1);
    // Hidden files are counted too, so no temporary or half-made file was left beside the kept
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(TrendFileWriterTest, FileThatCannotBeCreatedIsReportedAndNotOpen) {
    // The folder does not exist, so creation fails, the error is shown, and the recording file is
    // not marked as existing.
    EXPECT_FALSE(writer.WriteTrendFileHeader(path("missing/folder/a.KX-ZEN60O")));
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR!");
    EXPECT_FALSE(writer.TrendFileOpen());
    EXPECT_EQ(RecordingFileExists, 0);
}

// A full disk in the middle of a recording: recording goes off with the file
// error, and the file keeps every record written whole, ending with the last
// of them (none cut in two), so it reads back without a message.
TEST_F(TrendFileWriterTest, WriteErrorKeepsEveryWholeRecordAndTurnsRecordingOff) {
    const QString fileName = path("rec.KX-ZEN60O");
    int stopped = 0;
    writer.hooks.recordingStopped = [&] { ++stopped; };
    RecordingOn = 1;
    int tried = 0;
    {
        // The limit lasts only for this block, so closing happens under it and the later reads and
        // loads are not limited.
        FileSizeLimit limit(8192);
        ASSERT_TRUE(limit.active());
        ASSERT_TRUE(writer.WriteTrendFileHeader(fileName));
        // tried also counts the write that failed, because the loop increments it before checking
        // TrendStopRequested.
        for (; tried < 200 && !TrendStopRequested; ++tried)
            writer.WriteTrendRecord(values(tried * 10000, 0, 0, 0, 0, 0), false);
        writer.CloseRecordingFile();
    }
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR!");
    EXPECT_TRUE(TrendStopRequested);
    EXPECT_EQ(RecordingOn, 0);
    EXPECT_EQ(stopped, 1);
    const QByteArray bytes = readBytes(fileName);
    EXPECT_LE(bytes.size(), 8192);
    // With the fixture clock, each data line is 90 bytes (six 12-character fields, a 16-character
    // time field and CR LF), so a file that ends on a whole line stays within 90 bytes of the
    // limit.
    EXPECT_GT(bytes.size(), 8192 - 90);
    EXPECT_TRUE(bytes.endsWith(";\r\n"));

    // Earlier messages are cleared so that only messages raised by load are checked.
    answers.clear();
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    EXPECT_TRUE(answers.shown().isEmpty()) << shownTexts();
    // Every record but the one that did not fit.
    EXPECT_EQ(count, tried - 1);
    for (int k = 0; k < count; ++k)
        EXPECT_EQ(records[std::size_t(k)].Values[1], k * 10000);
}

// Rec. On starts the recording file anew: an earlier one of that name (the
// user was asked about it before) makes way at once, not at the close.
TEST_F(TrendFileWriterTest, RecordingStartsTheFileAnewAtOnce) {
    // writeFile leaves an older file of the same name. The header replaces it at once: only the 25
    // head lines remain, with no trace of the earlier text.
    const QString fileName = writeFile("rec.KX-ZEN60O", "earlier recording\r\n");
    ASSERT_TRUE(writer.WriteTrendFileHeader(fileName));
    EXPECT_EQ(lines(readBytes(fileName)), ExpectedHead.mid(0, 25));
    writer.WriteTrendRecord(values(1, 2, 3, 4, 5, 6), false);
    // The record is already in the file before the close, and the close adds no data line.
    EXPECT_EQ(dataLines(fileName), 1);
    writer.CloseRecordingFile();
    EXPECT_FALSE(writer.TrendFileOpen());
    EXPECT_EQ(dataLines(fileName), 1);
}

// A long-term file is in place as it is written: it never marks the
// temporary recording file (an older recording there) saved or unsaved.
TEST_F(TrendFileWriterTest, LongTermFilesLeaveTheTemporaryRecordingsMarks) {
    // Both starting values of UnsavedRecording are tried. Unlike the ordinary file in the head
    // test, which sets RecordingFileExists to 1, a long-term file changes neither mark.
    writer.longTerm = LongTermSetup{true, LongTermBufferFullIndex, path("plant.KX-ZEN60O")};
    for (const quint8 unsaved : {quint8(0), quint8(1)}) {
        UnsavedRecording = unsaved;
        RecordingFileExists = 0;
        ASSERT_TRUE(writer.WriteTrendFileHeader(LongTermFileName(path("plant.KX-ZEN60O"), clock)));
        writer.WriteTrendRecord(values(1, 2, 3, 4, 5, 6), false);
        writer.CloseRecordingFile();
        EXPECT_EQ(UnsavedRecording, unsaved);
        EXPECT_EQ(RecordingFileExists, 0);
    }
}
