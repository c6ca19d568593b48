#include "WuvoShared.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
TDateTime duration(int h, int m, int s, int ms) {
    return MillisecondsToDateTime(((h * 60 + m) * 60 + s) * 1000 + ms);
}
} // namespace

TEST(WuvoTime, FormatDuration) {
    struct Case {
        quint8 flags;
        int h, m, s, ms;
        const char* expected;
    } cases[] = {
        {0, 0, 0, 0, 0, "0"},
        {0, 0, 0, 2, 500, "2.500"},
        {0, 0, 0, 2, 50, "2.050"}, // three digits: never read as 2.5 s
        {0, 0, 0, 2, 5, "2.005"},
        {0, 0, 1, 0, 0, "1:00"},
        {0, 0, 0, 7, 0, "7"},
        {0, 1, 2, 3, 4, "1:02:03.004"},
        {0, 10, 0, 0, 0, "10:00:00"},
        {1, 0, 0, 5, 0, "0:00:05"},
        {2, 0, 0, 5, 0, "0:05"},
        {0, 0, 0, 0, 50, ".050"},
        {4, 1, 2, 3, 4, "1 h 2 min 3 s 4 ms"},
        {4, 0, 0, 2, 50, "2 s 50 ms"},
        {4, 1, 0, 5, 0, "1 h 5 s"},
        {4, 0, 0, 0, 0, "0"},
        {5, 0, 0, 0, 7, "0 h 0 min 0 s 7 ms"},
        {6, 0, 3, 0, 0, "3 min 0 s"},
        {0, 23, 59, 59, 999, "23:59:59.999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDuration(c.flags, duration(c.h, c.m, c.s, c.ms)), c.expected)
            << int(c.flags) << " " << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
}

TEST(WuvoTime, TimePattern) {
    const TDateTime t = duration(7, 5, 9, 42);
    EXPECT_EQ(FormatTimePattern("h:nn:ss.zzz", t), "7:05:09.042");
    EXPECT_EQ(FormatTimePattern("hh'h' n 'min' s\"s\" z", t), "07h 5 min 9s 42");
    EXPECT_EQ(FormatTimePattern("HH:NN", t), "07:05");
    EXPECT_EQ(FormatTimePattern("'unterminated", t), "unterminated");
}

TEST(WuvoTime, DurationConversions) {
    EXPECT_DOUBLE_EQ(MillisecondsToDateTime(3723004), (3723004.0) / 86400000.0);
    EXPECT_EQ(MillisecondsToDateTime(86400000), 0.0); // 24 hours or more
    EXPECT_EQ(MillisecondsToDateTime(4294967295u), 0.0);
    EXPECT_EQ(FormatDuration(0, MillisecondsToDateTime(86399999)), "23:59:59.999");

    // A count between two milliseconds reads as the one already reached.
    EXPECT_EQ(FormatDuration(0, MicrosecondsToDateTime(2000999)), "2");
    EXPECT_EQ(FormatDuration(0, MicrosecondsToDateTime(2001000)), "2.001");
    EXPECT_EQ(FormatDuration(0, MicrosecondsToDateTime(2000499)), "2");
    EXPECT_EQ(FormatDuration(0, MicrosecondsToDateTime(2001999)), "2.001");
    EXPECT_EQ(FormatDuration(4, MicrosecondsToDateTime(3600000000LL)), "1 h");

    quint32 value = 125;
    int quotient = 3;
    DivideOut(value, quotient, 60, false);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(quotient, 5);
    DivideOut(value, quotient, 60, true);
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(quotient, 0);
    DivideOut(value, quotient, 0, false); // no divisor: nothing happens, and no endless loop
    EXPECT_EQ(value, 5u);
    EXPECT_EQ(quotient, 0);
}

TEST(WuvoTime, SplitVersionNumber) {
    struct Case {
        quint16 value;
        int low, middle, high;
    } cases[] = {
        {10203, 3, 2, 1}, {0, 0, 0, 0}, {65535, 35, 55, 6}, {99, 99, 0, 0}, {136, 36, 1, 0}};
    for (const Case& c : cases) {
        const TVersionParts p = SplitVersionNumber(c.value);
        EXPECT_EQ(p.low, c.low) << c.value;
        EXPECT_EQ(p.middle, c.middle) << c.value;
        EXPECT_EQ(p.high, c.high) << c.value;
    }
}

TEST(WaitMilliseconds, LastsTheDurationAndHandlesEventsWhileWaiting) {
    QElapsedTimer clock;
    qint64 firedAt = -1;
    QTimer::singleShot(0, [&] { firedAt = clock.elapsed(); });
    clock.start();
    WaitMilliseconds(200);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 200);
    EXPECT_LT(waited, 2000);
    // The wait cannot end before 200 ms; a timer that ran before that ran
    // inside the wait, not in the pass after it.
    ASSERT_GE(firedAt, 0);
    EXPECT_LT(firedAt, 200);
}

TEST(WaitMilliseconds, ZeroDurationStillHandlesEvents) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    QElapsedTimer clock;
    clock.start();
    WaitMilliseconds(0);
    EXPECT_TRUE(fired);
    EXPECT_GE(clock.nsecsElapsed(), 1000000); // one 1 ms sleep
}

TEST(WaitMilliseconds, CancelFlagEndsTheWait) {
    bool cancel = true;
    QElapsedTimer clock;
    clock.start();
    WaitMilliseconds(60000, &cancel);
    EXPECT_LT(clock.elapsed(), 100); // after the first turn

    // A flag set by an event handler during the wait ends it at the next turn.
    cancel = false;
    QTimer::singleShot(0, [&] { cancel = true; });
    clock.restart();
    WaitMilliseconds(60000, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_LT(clock.elapsed(), 2000);

    bool idle = false;
    clock.restart();
    WaitMilliseconds(30, &idle); // a clear flag does not shorten the wait
    EXPECT_GE(clock.elapsed(), 30);
}
