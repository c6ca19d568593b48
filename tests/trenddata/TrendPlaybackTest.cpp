// The playback's second pass and its moves, without a window: where each
// record of a file is placed in time, how many are handed out, and the
// arithmetic of the moves, the playback bar and the automatic playback.

#include "TrendPlayback.h"
#include "PlaybackFiles.h"
#include "TrendFixture.h"

#include <ostream>

namespace {

// Adds to the shared fixture a reading path that runs the scan and then the playback pass in place
// of the reader's own second pass, plus a helper for times of day in milliseconds.
class TrendPlaybackTest : public TrendFixture {
protected:
    // Scans and reads the file through the playback pass.
    bool play(const QString& fileName, std::vector<TrendRecord>& records, int& count,
              std::vector<int>* percents = nullptr) {
        records.clear();
        // The scan fills count and sets TrendTimeHasMilliseconds, and the playback pass needs
        // both, so it must come first; a refused scan returns before any hook is built.
        if (!reader.ScanTrendFile(fileName, count))
            return false;
        PlaybackPassHooks hooks;
        // The index check requires records to arrive numbered from 0 in order, with no gap or
        // repeat, since each one is compared with how many were gathered before it.
        hooks.take = [&](int index, const TrendRecord& r) {
            EXPECT_EQ(index, static_cast<int>(records.size()));
            records.push_back(r);
        };
        // The progress hook is set only when a caller asks for percentages; otherwise the hooks
        // keep their default.
        if (percents)
            hooks.progress = [percents](int p) { percents->push_back(p); };
        return ReadPlaybackRecords(reader, fileName, count, reader.TrendTimeHasMilliseconds, hooks);
    }

    static qint64 msOf(int h, int m, int s, int ms) {
        // Milliseconds since midnight; for example msOf(23, 59, 59, 900) =
        // ((23*60+59)*60+59)*1000+900 = 86399900, and the 60LL keeps the products in 64 bits.
        return ((h * 60LL + m) * 60 + s) * 1000 + ms;
    }

    // The record's time as a date-time (to the millisecond).
    static QDateTime at(const TrendRecord& r) { return FromTrendDateTime(r.Time); }
};

// The two stamps are 100 ms before and 100 ms after midnight; the second is earlier in the day
// than the first, so the pass must move it to the next day rather than back in time.
TEST_F(TrendPlaybackTest, RecordsAfterMidnightLieOnTheNextDayOfTheFilesDate) {
    const QString file = path(QStringLiteral("midnight.KX-ZEN60O"));
    ASSERT_TRUE(WritePlaybackFile(file, writer.channels,
                                  {msOf(23, 59, 59, 900), msOf(0, 0, 0, 100)}, true));
    // The file was touched days later: its own DATE line still decides.
    QFile touched(file);
    // Setting the modification time to 9 March while the expected dates stay 5 and 6 March shows
    // that the date is not taken from the file's time stamp.
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(8, 0)),
                                    QFileDevice::FileModificationTime));
    touched.close();
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(play(file, records, count)) << shownTexts();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(at(records[0]), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 900)));
    EXPECT_EQ(at(records[1]), QDateTime(QDate(2024, 3, 6), QTime(0, 0, 0, 100)));
    // 100 ms up to midnight plus 100 ms after it gives the 200 ms.
    EXPECT_EQ(at(records[0]).msecsTo(at(records[1])), 200);
    // The values of the second record stay with it across the day change.
    EXPECT_EQ(records[1].Values, PlaybackValues(1));
}

// With the millisecond flag off, each record's time is the first stamp plus its index times
// SpacedRecordDays, not the time written on its line.
TEST_F(TrendPlaybackTest, RecordsWithoutMillisecondsAreSpacedFromTheFirstStamp) {
    const QString file = path(QStringLiteral("seconds.KX-ZEN60O"));
    // Every line says 10:00:00 (or later); the records lie 0.0864 s apart all
    // the same, and that spaced time is the one stored.
    ASSERT_TRUE(
        WritePlaybackFile(file, writer.channels, PlaybackTimes(5, msOf(10, 0, 0, 0), 1000), false));
    std::vector<TrendRecord> records;
    int count = 0;
    ASSERT_TRUE(play(file, records, count)) << shownTexts();
    ASSERT_EQ(records.size(), 5u);
    const QDateTime first(QDate(2024, 3, 5), QTime(10, 0));
    for (int i = 0; i < 5; ++i) {
        // A tolerance of 1e-9 of a day is about 86 microseconds.
        EXPECT_NEAR(records[static_cast<std::size_t>(i)].Time,
                    ToTrendDateTime(first) + i * SpacedRecordDays, 1e-9)
            << i;
    }
    // Proves the spacing is applied and the records do not all share one stamp.
    EXPECT_NE(records[4].Time, records[0].Time);
}

// Sixty thousand records 10 ms apart from 8:00; the scan counts them all but the pass stops after
// 50000, so the last one handed out is index 49999 at 8:00 plus 499990 ms, which is 08:08:19.990.
TEST_F(TrendPlaybackTest, ALongFileHandsOutItsFirst50000RecordsOnly) {
    const QString file = path(QStringLiteral("long.KX-ZEN60O"));
    ASSERT_TRUE(
        WritePlaybackFile(file, writer.channels, PlaybackTimes(60000, msOf(8, 0, 0, 0), 10), true));
    std::vector<TrendRecord> records;
    std::vector<int> percents;
    int count = 0;
    ASSERT_TRUE(play(file, records, count, &percents)) << shownTexts();
    EXPECT_EQ(count, 60000);
    ASSERT_EQ(records.size(), 50000u);
    EXPECT_EQ(records.back().Values, PlaybackValues(49999));
    EXPECT_EQ(at(records.back()), QDateTime(QDate(2024, 3, 5), QTime(8, 8, 19, 990)));
    // The bar runs up to 100 over the records loaded, never beyond.
    ASSERT_FALSE(percents.empty());
    EXPECT_EQ(percents.back(), 100);
    // Besides ending at 100, the percentages must never go down.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
}

// Setting FileReadAborted while index 9 is handed out lets indexes 0 to 9 through, so exactly 10
// records are taken; the pass then returns false without showing a message.
TEST_F(TrendPlaybackTest, AbortEndsThePassAtTheNextLine) {
    const QString file = path(QStringLiteral("abort.KX-ZEN60O"));
    ASSERT_TRUE(
        WritePlaybackFile(file, writer.channels, PlaybackTimes(100, msOf(8, 0, 0, 0), 10), true));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(file, count));
    int taken = 0;
    PlaybackPassHooks hooks;
    hooks.take = [&](int index, const TrendRecord&) {
        ++taken;
        if (index == 9)
            FileReadAborted = true; // as the loading window's Abort does
    };
    EXPECT_FALSE(ReadPlaybackRecords(reader, file, count, true, hooks));
    EXPECT_EQ(taken, 10);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The scan counted 10 records, but the file is then rewritten with 4; the pass hands those 4 out
// and then fails because the count is not reached.
TEST_F(TrendPlaybackTest, AFileThatShrankAfterTheScanFails) {
    const QString file = path(QStringLiteral("shrunk.KX-ZEN60O"));
    ASSERT_TRUE(
        WritePlaybackFile(file, writer.channels, PlaybackTimes(10, msOf(8, 0, 0, 0), 10), true));
    int count = 0;
    ASSERT_TRUE(reader.ScanTrendFile(file, count));
    ASSERT_TRUE(
        WritePlaybackFile(file, writer.channels, PlaybackTimes(4, msOf(8, 0, 0, 0), 10), true));
    int taken = 0;
    PlaybackPassHooks hooks;
    hooks.take = [&](int, const TrendRecord&) { ++taken; };
    EXPECT_FALSE(ReadPlaybackRecords(reader, file, count, true, hooks));
    EXPECT_EQ(taken, 4);
}

// ---------------------------------------------------------------- pace and moves

struct IntervalCase {
    int speed;
    int intervalMs;
};

void PrintTo(const IntervalCase& c, std::ostream* os) {
    *os << "speed" << c.speed;
}

class AutoPlaybackIntervalTest : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(AutoPlaybackIntervalTest, StepsAtTheSpeedsInterval) {
    // The cases trace a straight line of 25 ms a step, 500 - 25*(speed-1): speed 10 gives 275 and
    // speed 20 gives 25. Speeds 0 and 25 expect the interval of the nearest end, 500 and 25.
    EXPECT_EQ(AutoPlaybackInterval(GetParam().speed), GetParam().intervalMs);
}

INSTANTIATE_TEST_SUITE_P(Speeds, AutoPlaybackIntervalTest,
                         ::testing::Values(IntervalCase{1, 500}, IntervalCase{10, 275},
                                           IntervalCase{20, 25}, IntervalCase{0, 500},
                                           IntervalCase{25, 25}),
                         [](const auto& info) {
                             // Gives each instance a readable name such as speed10.
                             return "speed" + std::to_string(info.param.speed);
                         });

// TDateTime counts days, so one second is 1/86400 of a day.
constexpr TDateTime Second = 1.0 / 86400;

struct MoveCase {
    const char* name;
    PlaybackMove move;
    double axisFromHome; // axis minimum, seconds after the home start
    double lastRecord;   // seconds after the home start
    // Every distance in a case is in seconds after HomeStart, so the cases read without day
    // fractions.
    double expected;     // axis minimum after the move, seconds after the home start
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class PlaybackMoveTest : public ::testing::TestWithParam<MoveCase> {};

// The home view is 20 s wide, the axis shows 20 s starting at axisFromHome, and the data ends at
// lastRecord.
TEST_P(PlaybackMoveTest, MovesWithinTheData) {
    const MoveCase& c = GetParam();
    PlaybackSpan span;
    span.HomeStart = 45000.5;
    span.HomeEnd = span.HomeStart + 20 * Second;
    span.EndTime = span.HomeStart + c.lastRecord * Second;
    span.RecordCount = 100;
    const TDateTime from = span.HomeStart + c.axisFromHome * Second;
    const TDateTime to = MovedAxisMinimum(span, from, from + 20 * Second, c.move);
    // The result is turned back into seconds after the home start and checked to within 0.1 ms.
    EXPECT_NEAR((to - span.HomeStart) / Second, c.expected, 1e-4);
}

// The cases expect fast moves of 1 s and plain moves of 0.1 s. Reverse stops at the home start:
// from 0.5 s a 1 s step lands on 0. Forward moves nothing while the last record, at 60 s, lies
// inside the 45 to 65 s view.
INSTANTIATE_TEST_SUITE_P(
    Moves, PlaybackMoveTest,
    ::testing::Values(MoveCase{"FastReverseAtTheStart", PlaybackMove::FastReverse, 0, 60, 0},
                      MoveCase{"FastReverse", PlaybackMove::FastReverse, 5, 60, 4},
                      MoveCase{"ReverseNeverPassesTheStart", PlaybackMove::FastReverse, 0.5, 60, 0},
                      MoveCase{"Reverse", PlaybackMove::Reverse, 5, 60, 4.9},
                      MoveCase{"Forward", PlaybackMove::Forward, 5, 60, 5.1},
                      MoveCase{"FastForward", PlaybackMove::FastForward, 5, 60, 6},
                      MoveCase{"ForwardWithTheLastRecordInView", PlaybackMove::Forward, 45, 60, 45},
                      MoveCase{"FastForwardWithTheLastRecordInView", PlaybackMove::FastForward, 45,
                               60, 45}),
    [](const auto& info) { return std::string(info.param.name); });

// The bar position is the share position/RecordCount of the span from HomeStart to EndTime: 500 of
// 1000 records over 100 s gives 50 s, and 1000 gives 100 s.
TEST(PlaybackBarTest, PositionsSpreadOverTheLoadedSpan) {
    PlaybackSpan span;
    span.HomeStart = 45000.0;
    span.EndTime = 45000.0 + 100 * Second;
    span.RecordCount = 1000;
    EXPECT_NEAR((PlaybackBarStart(span, 500) - span.HomeStart) / Second, 50, 1e-6);
    EXPECT_NEAR((PlaybackBarStart(span, 1000) - span.HomeStart) / Second, 100, 1e-6);
    // Nothing loaded: the bar stays at the start.
    span.RecordCount = 0;
    // With no records the start itself is expected, not a fraction of the span.
    EXPECT_EQ(PlaybackBarStart(span, 500), span.HomeStart);
}

} // namespace
