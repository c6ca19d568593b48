// The time-of-day text of the data lines and the CSV export, and the date of
// a file's DATE line.

#include "TrendFixture.h"

#include <random>

namespace {

// One locale and the separator expected between the time-of-day fields under it; the name is used
// only for printing.
struct SeparatorCase {
    const char* name;
    QLocale locale;
    QChar separator;
};

// GoogleTest finds this overload by argument lookup, so a failing case is shown by its short name
// rather than by the bytes of its QLocale.
void PrintTo(const SeparatorCase& c, std::ostream* os) {
    *os << c.name;
}

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {
protected:
    // Each case assigns a locale to the shared LocaleFormat, so it is put back to the C locale;
    // otherwise later tests in the same process would run under the last case's locale.
    void TearDown() override { LocaleFormat = QLocale::c(); }
};

// The expected millisecond and withMilliseconds are checked only when valid is true; refused texts
// carry zeros there.
struct TimeTextCase {
    const char* text;
    bool valid;
    qint64 millisecond;
    bool withMilliseconds;
};

void PrintTo(const TimeTextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class TimeTextTest : public ::testing::TestWithParam<TimeTextCase> {};

// The name only labels the case; the locale is installed before the text is parsed, and an invalid
// QDate means the text must be refused.
struct DateCase {
    const char* name;
    QLocale locale;
    const char* text;
    QDate date;
};

void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.name;
}

class FileDateTest : public ::testing::TestWithParam<DateCase> {
protected:
    void TearDown() override { LocaleFormat = QLocale::c(); }
};

} // namespace

// The separator comes from the locale, and the time text is built from it with two-digit fields
// and three-digit milliseconds: 13 h 4 min 5 s 6 ms is ((13*60+4)*60+5)*1000+6 = 47045006 ms after
// midnight, written 13, 04, 05, 006.
TEST_P(SeparatorTest, ComesFromTheLocalesTimeFormat) {
    LocaleFormat = GetParam().locale;
    EXPECT_EQ(TrendTimeSeparator(), GetParam().separator);
    const TDateTime t = TrendDateTimeOf(QDate(2024, 1, 2), ((13 * 60 + 4) * 60 + 5) * 1000LL + 6);
    const QChar s = GetParam().separator;
    EXPECT_EQ(TrendTimeText(t, s), QStringList({"13", "04", "05", "006"}).join(s));
}

// Finnish is the only locale here whose time separator is a point.
INSTANTIATE_TEST_SUITE_P(
    Locales, SeparatorTest,
    ::testing::Values(SeparatorCase{"us", QLocale(QLocale::English, QLocale::UnitedStates), ':'},
                      SeparatorCase{"german", QLocale(QLocale::German, QLocale::Germany), ':'},
                      SeparatorCase{"finnish", QLocale(QLocale::Finnish, QLocale::Finland), '.'},
                      SeparatorCase{"c", QLocale::c(), ':'}));

TEST_P(TimeTextTest, ReadsBothFormsAndRefusesOthers) {
    const TimeTextCase& c = GetParam();
    // Both outputs start at values the expected results cannot have, -1 and the opposite flag, so
    // a parse that reports success without writing them fails the checks.
    qint64 ms = -1;
    bool withMs = !c.withMilliseconds;
    EXPECT_EQ(ParseTrendTimeText(QString::fromLatin1(c.text), ms, withMs), c.valid);
    if (c.valid) {
        EXPECT_EQ(ms, c.millisecond);
        EXPECT_EQ(withMs, c.withMilliseconds);
    }
}

// Point separators are read as well as colons, and the three-field form reports no milliseconds.
// For example 23:59:59:999 is 23*3600000 + 59*60000 + 59*1000 + 999 = 86399999 and 09:30:15 is
// 34215000. Hour 24, minute 60, a one-digit field, a letter and empty text are each refused.
INSTANTIATE_TEST_SUITE_P(Texts, TimeTextTest,
                         ::testing::Values(TimeTextCase{"00:00:00:000", true, 0, true},
                                           TimeTextCase{"23:59:59:999", true, 86399999, true},
                                           TimeTextCase{"12.30.15.250", true, 45015250, true},
                                           TimeTextCase{"09:30:15", true, 34215000, false},
                                           TimeTextCase{"24:00:00:000", false, 0, false},
                                           TimeTextCase{"12:60:00", false, 0, false},
                                           TimeTextCase{"1:02:03:004", false, 0, false},
                                           TimeTextCase{"12:0a:00:000", false, 0, false},
                                           TimeTextCase{"", false, 0, false}));

// The cases show the user's short date read first, month before day under the US locale, then a
// day.month.year form read even on a US machine; surrounding spaces are ignored and a two-digit
// year 24 becomes 2024.
TEST_P(FileDateTest, ReadsTheUsersFormatThenCommonForms) {
    LocaleFormat = GetParam().locale;
    EXPECT_EQ(ParseTrendFileDate(QString::fromUtf8(GetParam().text)), GetParam().date);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, FileDateTest,
    ::testing::Values(DateCase{"us_short", QLocale(QLocale::English, QLocale::UnitedStates),
                               "3/5/24", QDate(2024, 3, 5)},
                      DateCase{"german_short", QLocale(QLocale::German, QLocale::Germany),
                               " 05.03.24 ", QDate(2024, 3, 5)},
                      DateCase{"german_file_on_us_machine",
                               QLocale(QLocale::English, QLocale::UnitedStates), "05.03.2024",
                               QDate(2024, 3, 5)},
                      DateCase{"iso", QLocale::c(), "2024-03-05", QDate(2024, 3, 5)},
                      DateCase{"nonsense", QLocale::c(), "someday", QDate()},
                      DateCase{"empty", QLocale::c(), "", QDate()}));

// Dates become a day count whose fraction is the time of day. 1899-12-31 06:00 gives 1.25, so day
// 0 is 1899-12-30 and 6 h is 6/24 = 0.25 day. The round trip must come back exact to the
// millisecond.
TEST(TrendDateTimeTest, ConvertsBothWaysToTheMillisecond) {
    const QDateTime values[] = {QDateTime(QDate(2024, 3, 5), QTime(0, 0)),
                                QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59, 999)),
                                QDateTime(QDate(1999, 12, 31), QTime(12, 0, 0, 1))};
    for (const QDateTime& v : values)
        EXPECT_EQ(FromTrendDateTime(ToTrendDateTime(v)), v) << v.toString().toStdString();
    EXPECT_EQ(ToTrendDateTime(QDateTime(QDate(1899, 12, 31), QTime(6, 0))), 1.25);
}

// TrendNumber must give the very result of TextToFixed4 with the invariant number format for every
// text, refused texts included.
TEST(TrendNumberTest, ReadsEveryTextAsTheNumberRoutineDoes) {
    QStringList texts = {
        "    1.00", "   -2.25", "-32768.00", "100000.00", "0", "-0.00", "1.", ".5", "1.23456",
        "  12  ", "+3.5", "1e3", "--1", "-", "", " ", "12345678901234567", "922337203685477.58",
        // Fifteen digits: scaled to four decimals they leave the 64-bit range.
        "999999999999241.00", "-999999999999999", "99999999999999.9999", "1.2.3", "0x10"};
    // The fixed seed makes the 20000 random texts the same on every run; each is 0 to 11
    // characters drawn from signs, digits, point, e and space.
    std::mt19937 rng(7);
    const QString alphabet = QStringLiteral(" -+.0123456789e");
    for (int k = 0; k < 20000; ++k) {
        QString text;
        for (int n = static_cast<int>(rng() % 12); n > 0; --n)
            text += alphabet.at(static_cast<qsizetype>(rng() % alphabet.size()));
        texts << text;
    }
    // Both routines get the same fallback, so a text that one refuses and the other reads gives
    // different results.
    constexpr Fixed4 Fallback = -777;
    for (const QString& text : texts)
        ASSERT_EQ(TrendNumber(text, Fallback), TextToFixed4(text, nfInvariant, Fallback))
            << '"' << text.toStdString() << '"';
}

// The window clock in its two forms; midnight and noon are where a 12-hour
// clock goes wrong.
struct ClockCase {
    const char* name;
    QTime time;
    bool amPm;
    const char* text;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name << " -> " << c.text;
}

class ClockTextTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, Shows) {
    // In the 12-hour form hour 0 reads 12 am, hour 12 reads 12 pm and hour 13 reads 01 pm; hours
    // are zero padded in both forms.
    EXPECT_EQ(ClockText(GetParam().time, GetParam().amPm), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Times, ClockTextTest,
    ::testing::Values(ClockCase{"Midnight", QTime(0, 0, 5), true, "12:00:05 am"},
                      ClockCase{"LastMinuteAfterMidnight", QTime(0, 59, 59), true, "12:59:59 am"},
                      ClockCase{"Morning", QTime(9, 4, 3), true, "09:04:03 am"},
                      ClockCase{"BeforeNoon", QTime(11, 59, 59), true, "11:59:59 am"},
                      ClockCase{"Noon", QTime(12, 0, 0), true, "12:00:00 pm"},
                      ClockCase{"Afternoon", QTime(13, 7, 9), true, "01:07:09 pm"},
                      ClockCase{"BeforeMidnight", QTime(23, 59, 59), true, "11:59:59 pm"},
                      ClockCase{"DayClock", QTime(13, 7, 9), false, "13:07:09"},
                      ClockCase{"DayClockMidnight", QTime(0, 0, 5), false, "00:00:05"}),
    [](const auto& info) { return std::string(info.param.name); });
