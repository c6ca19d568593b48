// The trend file reader: round trips through the writer, the line grammar,
// every message with a small hand-made file that triggers it, and the date
// of the records.

#include "SignalScaling.h"
#include "SignalText.h"
#include "TrendFixture.h"

#include <random>

using TrendFileReaderTest = TrendFixture;

namespace {

// A small valid file, one line an entry; cases replace lines of it.
QStringList validLines() {
    return {"[FILE INFO]",
            "",
            "FILE TYPE  : KX-ZEN60 Series ZOLAN FILE 2.9.0.4",
            "DATE       : 3/5/24",
            "",
            "[KX-ZEN60 TYPE]",
            "KX-ZEN60",
            "[FLASH NO.]",
            "136",
            "[TREND RECORDER SIGNALS KX-ZEN60]",
            "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
            "[TREND RECORDER MIN SCALING]",
            "V1=0.00;V2=-10.00;V3=-20.00;V4=-30.00;V5=-40.00;V6=-50.00;",
            "[TREND RECORDER MAX SCALING]",
            "Z1=240.00;Z2=240.25;Z3=240.50;Z4=240.75;Z5=241.00;Z6=241.25;",
            "[TREND RECORDER UNITS]",
            "U1=C;U2=C;U3=C;U4=A;U5=C;U6=C;",
            "[TREND RECORDER DATA]",
            "S1=    1.00;S2=    2.00;S3=    3.00;S4=    4.00;S5=    5.00;S6=    6.00;"
            "TM=10:00:00:000;",
            "S1=    1.50;S2=    2.50;S3=    3.50;S4=    4.50;S5=    5.50;S6=    6.50;"
            "TM=10:00:00:100;"};
}

// Windows-1252 bytes with CR LF after every line, the last one included.
QByteArray fileBytes(const QStringList& lines) {
    return EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A case: the line `from` of the valid file is replaced by the lines of `to`
// (none: removed); the messages expected, "%1" and "%2" standing for the
// 1-based number of the first and second line of `to` (or of the line
// removed).
struct MessageCase {
    // Shown by PrintTo as the name of a failing case.
    const char* name;
    // Lines removed, in order; the place of the first one becomes the place where the lines of
    // `to` go.
    QStringList from;
    QStringList to;
    QStringList messages;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs the fixture's files and answers as well as a parameter, so it joins TrendFixture with
// WithParamInterface rather than using TestWithParam.
class ReaderMessageTest : public TrendFixture, public ::testing::WithParamInterface<MessageCase> {};

const QString DataError = QStringLiteral("Error Trend Recorder data , line : %1!");
const QString Line19 = QStringLiteral(
    "S1=    1.00;S2=    2.00;S3=    3.00;S4=    4.00;S5=    5.00;S6=    6.00;TM=10:00:00:000;");
const QString Line20 = QStringLiteral(
    "S1=    1.50;S2=    2.50;S3=    3.50;S4=    4.50;S5=    5.50;S6=    6.50;TM=10:00:00:100;");

} // namespace

TEST_P(ReaderMessageTest, HandMadeFileGivesItsMessageAndFails) {
    const MessageCase& c = GetParam();
    QStringList lines = validLines();
    int at = -1;
    for (const QString& from : c.from) {
        // indexOf searches the list as it stands after the earlier removals; every line a case
        // removes must be present, or the case stops here.
        const int i = static_cast<int>(lines.indexOf(from));
        ASSERT_GE(i, 0) << from.toStdString();
        // at keeps the index of the first line removed. Removing "[FLASH NO.]" at 7 moves "136" to
        // 7 as well, so at stays 7, and later removals that lie after it leave it in place.
        if (at < 0)
            at = i;
        lines.removeAt(i);
    }
    // The lines of `to` go in at at, at+1 and so on, so the first is file line at+1 and the second
    // is at+2.
    for (int k = 0; k < c.to.size(); ++k)
        lines.insert(at + k, c.to[k]);
    const QString fileName = writeFile("case.KX-ZEN60O", fileBytes(lines));

    int closes = 0;
    // A failed read must close the loading window at least once; the hook counts the closes.
    reader.hooks.closeLoadingWindow = [&] { ++closes; };
    int count = -1;
    EXPECT_FALSE(reader.ScanTrendFile(fileName, count));
    QStringList expected;
    for (const QString& m : c.messages)
        expected << (m.contains(QLatin1String("%1"))   ? m.arg(at + 1)
                     : m.contains(QLatin1String("%2")) ? m.arg(at + 2)
                                                       : m);
    EXPECT_EQ(shownTexts(), expected.join(" | ").toStdString());
    EXPECT_GE(closes, 1);
    // A failed read also leaves the project text file closed.
    EXPECT_FALSE(ProjectTextFile.isOpen());
}

// Some cases remove a section together with every section it must come before; these show only its
// "missing" message, because nothing is left to come too early. With the data kept,
// data_before_firmware_and_signals shows both order messages, the firmware one first. A wrong
// model line at the very end shows the line error, and shows the missing message only when no
// model was read before it.
INSTANTIATE_TEST_SUITE_P(
    Messages, ReaderMessageTest,
    ::testing::Values(
        MessageCase{"data_line",
                    {Line19},
                    {"S1=    1.00;S2=    2.00;X3=    3.00;S4=    4.00;S5=    5.00;S6=    6.00;"
                     "TM=10:00:00:000;"},
                    {DataError}},
        MessageCase{"signal_channel",
                    {"S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;"},
                    {"S1=HotStaTmp;S9=Sta1Tmp;"},
                    {"Error Trend Recorder signal data , line : %1!"}},
        MessageCase{"signal_no_name",
                    {"S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;"},
                    {"S1=;"},
                    {"Error Trend Recorder signal data , line : %1!"}},
        MessageCase{"minimum_five_items",
                    {"V1=0.00;V2=-10.00;V3=-20.00;V4=-30.00;V5=-40.00;V6=-50.00;"},
                    {"V1=0.00;V2=-10.00;V3=-20.00;V4=-30.00;V5=-40.00;"},
                    {"Error Trend Recorder Minimum Scaling Value line : %1!"}},
        MessageCase{"maximum_short_last_item",
                    {"Z1=240.00;Z2=240.25;Z3=240.50;Z4=240.75;Z5=241.00;Z6=241.25;"},
                    {"Z1=240.00;Z2=240.25;Z3=240.50;Z4=240.75;Z5=241.00;Z6=0;"},
                    {"Error Trend Recorder Maximum Scaling Value line : %1!"}},
        MessageCase{"units_unclosed",
                    {"U1=C;U2=C;U3=C;U4=A;U5=C;U6=C;"},
                    {"U1=C;U2=C;U3=C;U4=A;U5=C;U6=C"},
                    {"Error Trend Recorder Unit Value line : %1!"}},
        MessageCase{"scale_active_not_a_number",
                    {"[TREND RECORDER DATA]"},
                    {"[TREND RECORDER SCALE ACTIVE]", "C1=1;C2=0;C3=x;C4=0;C5=0;C6=0;",
                     "[TREND RECORDER DATA]"},
                    {"Error Trend Recorder Active Scaling line : %2!"}},
        MessageCase{"firmware_seven_digits",
                    {"136"},
                    {"1234567"},
                    {"FLASH NO. line Error, file transfer aborted!"}},
        MessageCase{"firmware_not_a_number",
                    {"136"},
                    {"13x"},
                    {"FLASH NO. line Error, file transfer aborted!"}},
        MessageCase{"unknown_model",
                    {"KX-ZEN60"},
                    {"KX-ZEN61"},
                    {"KX-ZEN60 TYPE line Error, file transfer aborted!"}},
        MessageCase{"signals_before_firmware",
                    {"[FLASH NO.]", "136"},
                    {},
                    {"Flash number Information must be set before parameter section!, file "
                     "transfer aborted!"}},
        MessageCase{"signals_before_type",
                    {"[KX-ZEN60 TYPE]", "KX-ZEN60"},
                    {},
                    {"KX-ZEN60 TYPE Information must be set before parameter section!, file "
                     "transfer aborted!"}},
        MessageCase{"data_before_signals",
                    {"[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;"},
                    {},
                    {" Signal Information must be before osc. data!"}},
        MessageCase{"data_before_firmware_and_signals",
                    {"[FLASH NO.]", "136", "[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;"},
                    {},
                    {"Flash number Information must be set before parameter section!, file "
                     "transfer aborted!",
                     " Signal Information must be before osc. data!"}},
        MessageCase{"type_missing",
                    {"[KX-ZEN60 TYPE]", "KX-ZEN60", "[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
                     "[TREND RECORDER DATA]", Line19, Line20},
                    {},
                    {"KX-ZEN60 TYPE Information Missing!"}},
        MessageCase{"firmware_missing",
                    {"[FLASH NO.]", "136", "[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
                     "[TREND RECORDER DATA]", Line19, Line20},
                    {},
                    {"Firmware Version missing!"}},
        MessageCase{"signals_missing",
                    {"[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
                     "[TREND RECORDER DATA]", Line19, Line20},
                    {},
                    {"Signal information missing!"}},
        MessageCase{"type_error_on_the_last_line_then_missing",
                    {"KX-ZEN60", "[FLASH NO.]", "136", "[TREND RECORDER SIGNALS KX-ZEN60]",
                     "S1=HotStaTmp;S2=Sta1Tmp;S3=Sta2Tmp;S4=DifCurPhsA;S5=AmbTmp;S6=Rly1Sta;",
                     "[TREND RECORDER MIN SCALING]",
                     "V1=0.00;V2=-10.00;V3=-20.00;V4=-30.00;V5=-40.00;V6=-50.00;",
                     "[TREND RECORDER MAX SCALING]",
                     "Z1=240.00;Z2=240.25;Z3=240.50;Z4=240.75;Z5=241.00;Z6=241.25;",
                     "[TREND RECORDER UNITS]", "U1=C;U2=C;U3=C;U4=A;U5=C;U6=C;",
                     "[TREND RECORDER DATA]", Line19, Line20},
                    {"KX-ZEN61"},
                    {"KX-ZEN60 TYPE line Error, file transfer aborted!",
                     "KX-ZEN60 TYPE Information Missing!"}},
        MessageCase{"type_error_on_the_last_line_after_a_whole_file",
                    {Line20},
                    {Line20, "[KX-ZEN60 TYPE]", "KX-ZEN61"},
                    {"KX-ZEN60 TYPE line Error, file transfer aborted!"}}));

TEST_F(TrendFileReaderTest, ErrorQuestionOffersOkAndCancelAndEitherEndsTheRead) {
    QStringList lines = validLines();
    lines[18].replace(0, 1, QStringLiteral("X"));
    const QString fileName = writeFile("bad.KX-ZEN60O", fileBytes(lines));
    // Both answers to the confirmation end the read with false. The answers are cleared so that
    // each round sees only its own question.
    for (int answer : {mrOk, mrCancel}) {
        answers.clear();
        answers.push(answer);
        int count = 0;
        EXPECT_FALSE(reader.ScanTrendFile(fileName, count));
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(answers.shown()[0].buttons, mbOKCancel);
    }
}

// With no scale-active section, ScaleActiveRead stays false; times written as hh:mm:ss:zzz set
// TrendTimeHasMilliseconds. The model read must equal the program's ModelNumber.
TEST_F(TrendFileReaderTest, ValidFileTakesEverySection) {
    const QString fileName = writeFile("ok.KX-ZEN60O", fileBytes(validLines()));
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    EXPECT_EQ(count, 2);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].Values, values(15000, 25000, 35000, 45000, 55000, 65000));
    EXPECT_EQ(FileFlashNumber, 136);
    EXPECT_EQ(FileModelNumber, ModelNumber);
    EXPECT_EQ(reader.TrendChannelSignal, sampleChannels().Signal);
    EXPECT_EQ(reader.TrendFileMinimum, sampleChannels().Minimum);
    EXPECT_EQ(reader.TrendFileMaximum, sampleChannels().Maximum);
    EXPECT_TRUE(reader.UnitsRead);
    EXPECT_EQ(reader.TrendFileUnits[4], "A");
    EXPECT_FALSE(reader.ScaleActiveRead);
    EXPECT_TRUE(reader.TrendTimeHasMilliseconds);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TrendFileReaderTest, WrittenFileRoundTripsRandomAndExtremeValues) {
    // A fixed seed keeps the 3000 random rows the same on every run.
    std::mt19937 rng(4150);
    // Values with two decimals, as the file keeps them.
    std::uniform_int_distribution<qint64> inRange(-3276800, 6553500);
    std::vector<TrendValues> samples;
    for (int k = 0; k < 3000; ++k) {
        TrendValues v;
        for (Fixed4& x : v)
            x = inRange(rng) * 100;
        samples.push_back(v);
    }
    // The largest value whose last two digits are zero, so the file's two decimals carry it
    // exactly.
    constexpr Fixed4 Largest = std::numeric_limits<Fixed4>::max() / 100 * 100;
    samples.push_back(values(-327680000, 655350000, 999999900, -99999900, 1000000000, -100000000));
    // 123456789000 is 12,345,678.90, wider than any value in the valid file.
    samples.push_back(values(Largest, -Largest, 0, 100, -100, 123456789000));
    samples.push_back(
        values(-327680000, -327680000, -327680000, -327680000, -327680000, -327680000));
    const QDateTime start = clock;
    // The samples are recorded 37 ms apart from the fixture clock, so record k must read back at
    // start plus 37k ms.
    const QString fileName = record("round.KX-ZEN60O", samples, 37);
    ASSERT_TRUE(answers.shown().isEmpty());

    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    ASSERT_EQ(count, static_cast<int>(samples.size()));
    ASSERT_EQ(records.size(), samples.size());
    for (std::size_t k = 0; k < samples.size(); ++k) {
        ASSERT_EQ(records[k].Values, samples[k]) << "record " << k;
        ASSERT_EQ(FromTrendDateTime(records[k].Time), start.addMSecs(37 * qint64(k)))
            << "record " << k;
    }
    // The unit "°C", which is not ASCII, comes back unchanged from the Windows-1252 file.
    EXPECT_EQ(reader.TrendFileUnits[1], QString::fromUtf8("°C"));
}

TEST_F(TrendFileReaderTest, RecordDateComesFromTheDateLineAndFollowsMidnight) {
    // Steps of 50 ms from 23:59:59.900 give .900 and .950, then 00:00:00.000 and .050; the records
    // after midnight take 6 March.
    clock = QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 900));
    const QString fileName = record("night.KX-ZEN60O", std::vector<TrendValues>(4), 50);
    // The file time says nothing about the records' day.
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The file's modification date is set years away, so a date taken from it would fail the
        // checks.
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2020, 1, 1), QTime(8, 0)),
                                     QFileDevice::FileModificationTime));
    }
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(FromTrendDateTime(records[0].Time),
              QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 900)));
    EXPECT_EQ(FromTrendDateTime(records[1].Time),
              QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 950)));
    EXPECT_EQ(FromTrendDateTime(records[2].Time), QDateTime(QDate(2024, 3, 6), QTime(0, 0)));
    EXPECT_EQ(FromTrendDateTime(records[3].Time), QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0, 50)));
}

TEST_F(TrendFileReaderTest, UnreadableDateLineFallsBackToTheFileDay) {
    QStringList lines = validLines();
    // With an unreadable date line, the records take the day of the file's modification time, 1
    // June 2021, together with their own time 10:00.
    lines[3] = QStringLiteral("DATE       : someday");
    const QString fileName = writeFile("nodate.KX-ZEN60O", fileBytes(lines));
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 6, 1), QTime(12, 0)),
                                     QFileDevice::FileModificationTime));
    }
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FromTrendDateTime(records[0].Time), QDateTime(QDate(2021, 6, 1), QTime(10, 0)));
}

TEST_F(TrendFileReaderTest, DateLineAfterTheDataStillDatesEveryRecord) {
    // A second information section after the data carries the file's only
    // readable date: the records before it take that date too, not the day
    // the file was last changed.
    QStringList lines = validLines();
    lines[3] = QStringLiteral("DATE       : someday");
    // The only readable date comes in a second information section after both records.
    lines << QStringLiteral("[FILE INFO]") << QStringLiteral("DATE       : 3/5/24");
    const QString fileName = writeFile("latedate.KX-ZEN60O", fileBytes(lines));
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 6, 1), QTime(12, 0)),
                                     QFileDevice::FileModificationTime));
    }
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FromTrendDateTime(records[0].Time), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
    EXPECT_EQ(FromTrendDateTime(records[1].Time),
              QDateTime(QDate(2024, 3, 5), QTime(10, 0, 0, 100)));
}

TEST_F(TrendFileReaderTest, UnreadableDateLineKeepsTheDateReadBefore) {
    QStringList lines = validLines();
    // A second information section after the data, with an unreadable date, does not undo 5 March
    // 2024.
    lines << QStringLiteral("[FILE INFO]") << QStringLiteral("DATE       : someday");
    const QString fileName = writeFile("twodates.KX-ZEN60O", fileBytes(lines));
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(reader.FileDate, QDate(2024, 3, 5));
    EXPECT_EQ(FromTrendDateTime(records[0].Time), QDateTime(QDate(2024, 3, 5), QTime(10, 0)));
}

TEST_F(TrendFileReaderTest, ShortDataLinesAreSkippedWithoutMessage) {
    QStringList lines = validLines();
    lines[18] = lines[18].left(71);
    lines[19] = QStringLiteral("garbage");
    const QString fileName = writeFile("short.KX-ZEN60O", fileBytes(lines));
    int count = -1;
    EXPECT_TRUE(reader.ScanTrendFile(fileName, count));
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TrendFileReaderTest, OlderLinesWithSecondsAndOtherLengthsKeepTheTime) {
    QStringList lines = validLines();
    lines[18] = QStringLiteral(
        "S1=    1.00;S2=    2.00;S3=    3.00;S4=    4.00;S5=    5.00;S6=    6.00;TM=09:30:15;");
    lines[19] =
        QStringLiteral("S1=    1.50;S2=    2.50;S3=    3.50;S4=    4.50;S5=    5.50;S6=    6.50;");
    const QString fileName = writeFile("old.KX-ZEN60O", fileBytes(lines));
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(reader.TrendTimeHasMilliseconds);
    EXPECT_EQ(FromTrendDateTime(records[0].Time), QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15)));
    EXPECT_EQ(records[1].Time, records[0].Time);
    EXPECT_EQ(records[1].Values[6], 65000);
}

TEST_F(TrendFileReaderTest, ItemsFillChannelsInTheOrderTheyAppear) {
    QStringList lines = validLines();
    // V2's 1.00 fills channel 1 and V1's 0.00 fills channel 2, so the number after V does not
    // choose the channel. V3=0, written without decimals, reads as 0.
    lines[12] = QStringLiteral("V2=1.00;V1=0.00;V3=0;V4=0.00;V5=0.00;V6=0.00;");
    const QString fileName = writeFile("order.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count)) << shownTexts();
    EXPECT_EQ(reader.TrendFileMinimum, values(10000, 0, 0, 0, 0, 0));
}

TEST_F(TrendFileReaderTest, ValuesHeadsTakeTheSignalsOwnRangeAndUnits) {
    QStringList lines = validLines();
    // With VALUES heads, in upper or lower case, the numbers in the lines are not used: minimum,
    // maximum and units come from the signal table row of each channel's signal.
    lines[11] = QStringLiteral("[TREND RECORDER MIN VALUES]");
    lines[13] = QStringLiteral("[trend recorder max values]");
    const QString fileName = writeFile("values.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count)) << shownTexts();
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const int row = reader.TrendChannelSignal[n];
        EXPECT_EQ(reader.TrendFileMinimum[n], SignalMinimum(SignalTable, row)) << n;
        EXPECT_EQ(reader.TrendFileMaximum[n], SignalMaximum(SignalTable, row)) << n;
        EXPECT_EQ(reader.TrendFileUnits[n], SignalUnitText(SignalTable, row, false)) << n;
    }
    // The table's minimum for channel 1's signal is not the file's 0.00, so the checks above could
    // not pass by reading the line.
    EXPECT_NE(reader.TrendFileMinimum[1], 0);
}

TEST_F(TrendFileReaderTest, HeadsInAnyCaseAndFirmwareWithBlanks) {
    QStringList lines = validLines();
    // Heads are matched after trimming blanks and tabs, and in any case. Blanks inside the
    // firmware number are dropped, so "1 3 6" gives 136.
    lines[5] = QStringLiteral("   [kx-zen60 type]  ");
    lines[7] = QStringLiteral("\t[Flash No.]");
    lines[8] = QStringLiteral("1 3 6");
    const QString fileName = writeFile("case.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count)) << shownTexts();
    EXPECT_EQ(FileFlashNumber, 136);
}

TEST_F(TrendFileReaderTest, SignalNamesByLegacyIndexOrSaveIdAndResetPerRead) {
    const int ambient = signalRow(QStringLiteral("AmbTmp"));
    // Give the ambient signal a legacy index so that "s3 = 12" can find it by number.
    SignalTable[ambient]->LegacyIndex = 12;
    QStringList lines = validLines();
    // Channel 3 is named by legacy index, channel 1 by save id in another case, and channel 2 by
    // an unknown name. Blanks around '=' and ';' are allowed.
    lines[10] = QStringLiteral("s3 = 12 ; S1=hotstatmp; S2=ZZ;");
    const QString fileName = writeFile("legacy.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    // An earlier file gave every channel a signal.
    ASSERT_TRUE(reader.ScanTrendFile(writeFile("all.KX-ZEN60O", fileBytes(validLines())), count));
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count)) << shownTexts();
    EXPECT_EQ(reader.TrendChannelSignal,
              (NumberedArray<int, TrendChannelCount>{signalRow(QStringLiteral("HotStaTmp")), 0,
                                                     ambient, 0, 0, 0}));
}

TEST_F(TrendFileReaderTest, WidenedValuesReadByTheirItems) {
    QStringList lines = validLines();
    // Values wider than the usual 8 characters push the later items along; the reader finds the
    // items by their S<n>= names.
    lines[18] =
        QStringLiteral("S1=-32768.00;S2=100000.00;S3=    3.00;S4=-10000.00;S5=    5.00;S6=  "
                       "  6.00;TM=10:00:00:000;");
    const QString fileName = writeFile("wide.KX-ZEN60O", fileBytes(lines));
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    ASSERT_EQ(records.size(), 2u);
    // 100000.00 is 1,000,000,000 and -32768.00 is -327,680,000.
    EXPECT_EQ(records[0].Values, values(-327680000, 1000000000, 30000, -100000000, 50000, 60000));
}

TEST_F(TrendFileReaderTest, SpecialScalingIsOfferedOnceWhenAnyChannelHasIt) {
    QStringList lines = validLines();
    lines.insert(17, QStringLiteral("[TREND RECORDER SCALE ACTIVE]"));
    // C2=1 and C4=2.5 switch special scaling on for channels 2 and 4; C6=-1 does not.
    lines.insert(18, QStringLiteral("C1=0;C2=1;C3=0;C4=2.5;C5=0;C6=-1;"));
    const QString fileName = writeFile("scale.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    // The question is asked once for the file and answered Yes, although two channels have special
    // scaling.
    answers.push(mrYes);
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count));
    EXPECT_EQ(shownTexts(), "This trend file contains special scaling, would you like to activate "
                            "the special scaling?");
    EXPECT_TRUE(reader.ScaleActiveRead);
    EXPECT_EQ(reader.SpecialScaling,
              (NumberedArray<bool, TrendChannelCount>{false, true, false, true, false, false}));

    answers.clear();
    // Answering No leaves every channel without special scaling.
    answers.push(mrNo);
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count));
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(reader.SpecialScaling, (NumberedArray<bool, TrendChannelCount>{}));

    answers.clear();
    // With every C value at 0, no channel has special scaling and no question is asked.
    lines[18] = QStringLiteral("C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;");
    ASSERT_TRUE(reader.ScanTrendFile(writeFile("off.KX-ZEN60O", fileBytes(lines)), count));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TrendFileReaderTest, InformationLinesAreKeptUpToTwentyAndCut) {
    QStringList lines = validLines();
    lines << QStringLiteral("[INFO]");
    // Of 22 information lines, with the second 250 characters long, only 20 are kept, and the long
    // one is cut to 200.
    for (int k = 1; k <= 22; ++k)
        lines << (k == 2 ? QString(250, QLatin1Char('x')) : QStringLiteral("note %1").arg(k));
    const QString fileName = writeFile("info.KX-ZEN60O", fileBytes(lines));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(fileName, count));
    EXPECT_EQ(FileInfoLineCount, 20);
    EXPECT_EQ(ProjectInfo[0].LINE, "note 1");
    EXPECT_EQ(ProjectInfo[1].LINE.size(), 200);
    EXPECT_EQ(ProjectInfo[19].LINE, "note 20");
}

TEST_F(TrendFileReaderTest, AbortFromTheLoadingWindowEndsTheReadAtTheNextLine) {
    const QString fileName = record("abort.KX-ZEN60O", std::vector<TrendValues>(50));
    int pumps = 0;
    // The first message pump sets the abort flag, as an abort from the loading window would. The
    // read ends at the next line with no records, no message and the file closed.
    reader.hooks.processMessages = [&] {
        ++pumps;
        FileReadAborted = true;
    };
    int count = 0;
    EXPECT_FALSE(reader.ScanTrendFile(fileName, count));
    EXPECT_EQ(pumps, 1);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_FALSE(ProjectTextFile.isOpen());
}

TEST_F(TrendFileReaderTest, MissingFileIsAFileError) {
    int count = 0;
    EXPECT_FALSE(reader.ScanTrendFile(path("none.KX-ZEN60O"), count));
    // An absent file gives the file error message and nothing else.
    EXPECT_EQ(shownTexts(), "TREND RECORDER DATA FILE ERROR!");
}

TEST_F(TrendFileReaderTest, NoFileIsReadWhileARecordingIsBeingWritten) {
    const QString readable = writeFile("ok.KX-ZEN60O", fileBytes(validLines()));
    // A recording stays open while another file is asked for.
    ASSERT_TRUE(writer.WriteTrendFileHeader(path("rec.KX-ZEN60O")));
    writer.WriteTrendRecord(values(1, 2, 3, 4, 5, 6), false);
    int count = 0;
    EXPECT_FALSE(reader.ScanTrendFile(readable, count));
    // The message names the recording's file.
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("A recording is being written to \"%1\". Switch "
                                         "recording off before another file is opened.")
                              .arg(path("rec.KX-ZEN60O"))});
    // The recording went on unharmed.
    writer.WriteTrendRecord(values(1, 2, 3, 4, 5, 6), false);
    writer.CloseRecordingFile();
    // Both records, written before and after the refused read, are in the recording.
    EXPECT_EQ(readBytes(path("rec.KX-ZEN60O")).count("TM="), 2);
}

TEST_F(TrendFileReaderTest, FileOfAnotherLocaleReadsWithItsDateAndTimes) {
    // Writing under the Finnish locale puts '.' between the time parts and writes the date as
    // 28.11.2024.
    LocaleFormat = QLocale(QLocale::Finnish, QLocale::Finland);
    clock = QDateTime(QDate(2024, 11, 28), QTime(7, 8, 9, 10));
    const QString fileName = record("fi.KX-ZEN60O", {values(10000, 0, 0, 0, 0, 0)});
    const QList<QByteArray> lines = readBytes(fileName).split('\n');
    ASSERT_GE(lines.size(), 39);
    // Split at '\n', index 38 is the recorded file's single data line and index 3 its date line;
    // each keeps its CR.
    EXPECT_TRUE(lines[38].endsWith("TM=07.08.09.010;\r")) << lines[38].toStdString();
    EXPECT_TRUE(lines[3].startsWith("DATE       : 28.11.2024")) << lines[3].toStdString();

    // Read on a machine with the US locale.
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    std::vector<TrendRecord> records;
    int count = 0;
    // Read back under the US locale, the date and time written in the Finnish form still give 28
    // November 2024, 07:08:09.010.
    ASSERT_TRUE(load(fileName, records, count));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(FromTrendDateTime(records[0].Time),
              QDateTime(QDate(2024, 11, 28), QTime(7, 8, 9, 10)));
}

// ---------------------------------------------------------------- a recording cut short

namespace {

// The valid file's second record cut after `keep` characters, with no line
// end after it, as a crash or a full disk may leave a recording.
struct CutRecordCase {
    // Used as the case name in test output, through PrintTo and the name generator.
    const char* name;
    int keep;     // characters of the last record left; -1: the whole line and its CR
    bool message; // the line message is shown
    int records;  // records loaded after OK
};

void PrintTo(const CutRecordCase& c, std::ostream* os) {
    *os << c.name;
}

class CutRecordTest : public TrendFixture, public ::testing::WithParamInterface<CutRecordCase> {
protected:
    // Builds the valid file and cuts it inside its last record.
    QString cutFile() {
        const QByteArray whole = fileBytes(validLines());
        const QByteArray last = EncodeWindows1252(Line20);
        // The offset of Line20's first byte: the file ends with Line20 and its 2-byte CR LF.
        const qsizetype start = whole.size() - last.size() - 2;
        const QByteArray bytes =
            GetParam().keep < 0 ? whole.chopped(1) : whole.left(start + GetParam().keep);
        return writeFile("cut.KX-ZEN60O", bytes);
    }
};

} // namespace

// The last record, cut: OK loads every record before it, Cancel nothing; a
// record that lost only its line end is whole and loads without a word.
TEST_P(CutRecordTest, LastRecordIsLeftOutWithItsLineMessage) {
    const CutRecordCase& c = GetParam();
    const QString fileName = cutFile();
    // OK answers the line question if one comes, and load still succeeds.
    answers.push(mrOk);
    std::vector<TrendRecord> records;
    int count = -1;
    ASSERT_TRUE(load(fileName, records, count)) << shownTexts();
    EXPECT_EQ(answers.texts(), c.message ? QStringList{DataError.arg(20)} : QStringList{})
        << c.name;
    EXPECT_EQ(count, c.records);
    ASSERT_EQ(records.size(), std::size_t(c.records));
    EXPECT_EQ(records[0].Values[1], 10000);
    // A second record that is kept has its time read in full.
    if (c.records == 2) {
        EXPECT_EQ(FromTrendDateTime(records[1].Time).time(), QTime(10, 0, 0, 100));
    }

    if (c.message) {
        answers.clear();
        // Cancel to the same question ends the read with false.
        answers.push(mrCancel);
        EXPECT_FALSE(reader.ScanTrendFile(fileName, count));
        EXPECT_EQ(answers.texts(), QStringList{DataError.arg(20)});
    }
}

// Line20 is 88 characters: six 12-character value items, then the 16-character time item. 71 drops
// S6's semicolon, 72 ends right after it, 87 lacks only the closing semicolon, and 88 lacks only
// CR LF. Only a complete record is loaded without a question.
INSTANTIATE_TEST_SUITE_P(Cuts, CutRecordTest,
                         ::testing::Values(CutRecordCase{"FirstCharacter", 1, true, 1},
                                           CutRecordCase{"InTheValues", 40, true, 1},
                                           CutRecordCase{"BeforeTheLastSemicolon", 71, true, 1},
                                           CutRecordCase{"AfterTheValues", 72, true, 1},
                                           CutRecordCase{"InTheTime", 80, true, 1},
                                           CutRecordCase{"BeforeTheClosingSemicolon", 87, true, 1},
                                           CutRecordCase{"WholeWithoutLineEnd", 88, false, 2},
                                           CutRecordCase{"OnlyTheLineFeedMissing", -1, false, 2}),
                         [](const auto& info) { return std::string(info.param.name); });
