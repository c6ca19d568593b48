// Decoding of fault and event records: month and day, hour and minute
// clamped and checked against the calendar, the locale's month names and
// AM/PM texts, and records cut short.

#include "EventRecord.h"
#include "FaultText.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// One decoding case: the words, the index of the record's first word within them, the date and
// time texts expected, and a fault code.
struct RecordCase {
    const char* name;
    std::vector<quint16> words;
    int first;
    const char* date;
    const char* time;
    int code; // the fault text expected is that of this code
};

// Lets gtest name a failing case by its name alone instead of dumping the struct's bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class EventRecords : public ::testing::TestWithParam<RecordCase> {};

// Every case decodes with the US English locale, so the month names and AM/PM texts are fixed, and
// CodeText must stay empty in every case.
TEST_P(EventRecords, DecodesDateTimeAndText) {
    const RecordCase& c = GetParam();
    const TEventRecordText text =
        DecodeEventRecord(c.words, c.first, QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(text.DateText, QString::fromLatin1(c.date));
    EXPECT_EQ(text.TimeText, QString::fromLatin1(c.time));
    EXPECT_EQ(text.FaultText, GetFaultText(c.code));
    EXPECT_TRUE(text.CodeText.isEmpty());
}

// Three four-word records of code, a second word, time as hhmm and date as mmdd: 5, 0, 1515, 1112
// gives Nov 12, 3:15 PM and code 5, and the third, all zero but date 101, gives Jan 1, 12:00 AM
// and code 0. The demo page in StatFaultTest shows this same history.
const std::vector<quint16> Demo = {5, 0, 1515, 1112, 15, 0, 1111, 1111, 0, 0, 0, 101};

// As the expectations show: digits above the fourth are dropped (20704 gives Jul 4), month and day
// clamp to 1..12 and 1..31, a day the month lacks becomes day 1, minutes clamp to 59, hour 24
// gives 12:00 AM, and missing words give Dec 30 and 12:00 AM.
INSTANTIATE_TEST_SUITE_P(
    Records, EventRecords,
    ::testing::Values(
        RecordCase{"DemoFirst", Demo, 0, "Nov 12", "3:15 PM", 5},
        RecordCase{"DemoSecond", Demo, 4, "Nov 11", "11:11 AM", 15},
        RecordCase{"DemoThird", Demo, 8, "Jan 1", "12:00 AM", 0},
        RecordCase{"Noon", {43, 1, 1200, 305}, 0, "Mar 5", "12:00 PM", 43},
        RecordCase{"LastMinute", {50, 1, 2359, 1231}, 0, "Dec 31", "11:59 PM", 50},
        RecordCase{"Feb29IsNoDay", {1, 0, 100, 229}, 0, "Feb 1", "1:00 AM", 1},
        RecordCase{"Apr31IsNoDay", {1, 0, 100, 431}, 0, "Apr 1", "1:00 AM", 1},
        RecordCase{"MonthAndDayClamped", {1, 0, 100, 1399}, 0, "Dec 31", "1:00 AM", 1},
        RecordCase{"MonthZeroDayZero", {1, 0, 100, 0}, 0, "Jan 1", "1:00 AM", 1},
        RecordCase{"HighDigitsIgnored", {1, 0, 11230, 20704}, 0, "Jul 4", "12:30 PM", 1},
        RecordCase{"Hour24KeepsMidnight", {1, 0, 2430, 101}, 0, "Jan 1", "12:00 AM", 1},
        RecordCase{"MinuteClamped", {1, 0, 975, 101}, 0, "Jan 1", "9:59 AM", 1},
        RecordCase{"CodeAboveRange", {65535, 0, 0, 101}, 0, "Jan 1", "12:00 AM", 0},
        RecordCase{"NoDateWord", {25, 0, 1845}, 0, "Dec 30", "6:45 PM", 25},
        RecordCase{"NoTimeWord", {25, 0}, 0, "Dec 30", "12:00 AM", 25},
        RecordCase{"NoWords", {}, 0, "Dec 30", "12:00 AM", 0},
        RecordCase{"FirstBeyondWords", {25, 0, 1845, 101}, 4, "Dec 30", "12:00 AM", 0}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

// Month 11 in the German short form plus the day, and the locale's own PM text after the time.
TEST(EventRecordLocale, MonthNamesAndDayHalvesFollowTheLocale) {
    const std::vector<quint16> record = {5, 0, 1515, 1112};
    const QLocale german(QLocale::German, QLocale::Germany);
    const TEventRecordText text = DecodeEventRecord(record, 0, german);
    EXPECT_EQ(text.DateText, german.monthName(11, QLocale::ShortFormat) + QStringLiteral(" 12"));
    EXPECT_EQ(text.TimeText, QStringLiteral("3:15 ") + german.pmText());
}

} // namespace
