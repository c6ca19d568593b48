// Long-term recording: the file intervals and the names of a series' files.

#include "LongTerm.h"
#include "TrendTime.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One row of the interval table: an entry index and the span in milliseconds expected for it. The
// expected span is 0 for entries 0 and 14, whose descriptions name no elapsed time, and also for
// the indices -1 and 15.
struct IntervalCase {
    int index;
    qint64 milliseconds;
};

// gtest uses this overload to name a parameter in its output, so a failing row shows as "index 7"
// rather than as the struct's raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << "index " << c.index;
}

class IntervalTest : public ::testing::TestWithParam<IntervalCase> {};

constexpr qint64 Minute = 60000;
constexpr qint64 Hour = 60 * Minute;

} // namespace

// Checks both forms of a span: the whole milliseconds, and the fraction of a day from IntervalOf
// scaled back by MillisecondsPerDay. For index 7 that is 1/24 of a day, which scales back to
// 3,600,000 ms; the 0.01 ms tolerance absorbs the rounding of the double.
TEST_P(IntervalTest, GivesTheEntrysSpan) {
    const IntervalCase& c = GetParam();
    EXPECT_EQ(IntervalMilliseconds(c.index), c.milliseconds);
    EXPECT_NEAR(IntervalOf(c.index) * MillisecondsPerDay, double(c.milliseconds), 0.01);
}

// Index 13 is one millisecond short of a whole day, 86,399,999 ms.
INSTANTIATE_TEST_SUITE_P(Table, IntervalTest,
                         ::testing::Values(IntervalCase{0, 0}, IntervalCase{1, 5 * Minute},
                                           IntervalCase{6, 50 * Minute}, IntervalCase{7, Hour},
                                           IntervalCase{12, 10 * Hour},
                                           IntervalCase{13, 24 * Hour - 1}, IntervalCase{14, 0},
                                           IntervalCase{-1, 0}, IntervalCase{15, 0}));

TEST(LongTermTest, DescriptionsAreTheListTexts) {
    EXPECT_STREQ(LongTermFrequencyValues[0].Description, "The buffer is full");
    EXPECT_STREQ(LongTermFrequencyValues[7].Description, "1 hour has elapsed");
    EXPECT_STREQ(LongTermFrequencyValues[13].Description, "24 hours has elapsed");
    EXPECT_STREQ(LongTermFrequencyValues[14].Description, "Signal is triggered");
}

// Every extension goes and the series extension is put back once, so "plant.trend" keeps only
// "plant". A dot in a folder name is not taken for an extension, and a name starting with a dot
// keeps that part as its stem.
TEST(LongTermTest, BaseNameLosesEveryExtensionButKeepsItsFolder) {
    EXPECT_EQ(LongTermBaseFileName("/data/plant.trend.KX-ZEN60O"), "/data/plant.KX-ZEN60O");
    EXPECT_EQ(LongTermBaseFileName("/data.v2/plant"), "/data.v2/plant.KX-ZEN60O");
    EXPECT_EQ(LongTermBaseFileName("/data/.hidden.txt"), "/data/.hidden.KX-ZEN60O");
}

// The start time goes between stem and extension as year_month_day__hour_minute_second, each part
// zero-padded.
TEST(LongTermTest, FileNameCarriesTheStartTime) {
    QTemporaryDir dir;
    const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9));
    EXPECT_EQ(LongTermFileName(dir.filePath("plant.KX-ZEN60O"), at),
              dir.filePath("plant.2024_03_07__14_05_09.KX-ZEN60O"));
}

// Each file is created before the next name is asked for, because only the files on disk can make
// a call with the same base and time return a new name: the second gets "_1", the third "_2".
TEST(LongTermTest, FilesStartedWithinOneSecondGetTheirOwnNames) {
    QTemporaryDir dir;
    const QDateTime at(QDate(2024, 3, 7), QTime(23, 0, 0));
    const QString base = dir.filePath("plant.KX-ZEN60O");
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        const QString name = LongTermFileName(base, at);
        names << name;
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(names, (QStringList{dir.filePath("plant.2024_03_07__23_00_00.KX-ZEN60O"),
                                  dir.filePath("plant.2024_03_07__23_00_00_1.KX-ZEN60O"),
                                  dir.filePath("plant.2024_03_07__23_00_00_2.KX-ZEN60O")}));
}

// An empty base and a path that names only a folder both give an empty name.
TEST(LongTermTest, NoBaseNameGivesNoFileName) {
    const QDateTime at(QDate(2024, 3, 7), QTime(14, 5, 9));
    EXPECT_TRUE(LongTermFileName(QString(), at).isEmpty());
    EXPECT_TRUE(LongTermFileName(QStringLiteral("/data/"), at).isEmpty());
}
