#include "WaitSteps.h"
#include "WuvoShared.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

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
    EXPECT_LT(waited, 10000); // a hang guard
    // The timer ran during the call (when within it: the turns' event passes
    // are counted exactly on the test's own clock below).
    ASSERT_GE(firedAt, 0);
    EXPECT_LE(firedAt, waited);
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
    EXPECT_LT(clock.elapsed(), 10000); // not the minute: after the first turn

    // A flag set by an event handler during the wait ends it at the next turn.
    cancel = false;
    QTimer::singleShot(0, [&] { cancel = true; });
    clock.restart();
    WaitMilliseconds(60000, &cancel);
    EXPECT_TRUE(cancel);
    EXPECT_LT(clock.elapsed(), 10000); // not the minute

    bool idle = false;
    clock.restart();
    WaitMilliseconds(30, &idle); // a clear flag does not shorten the wait
    EXPECT_GE(clock.elapsed(), 30);
}

namespace {

// A clock of the test's own: each sleep moves it to the time asked for plus
// a lateness, and each step is recorded, so the turns of the wait can be
// counted exactly.
struct TFakeWaitRun {
    qint64 now = 7000000;       // any start
    qint64 lateness = 0;        // how late each sleep wakes (ns)
    std::vector<qint64> sleeps; // the length each sleep asked for (ns)
    std::vector<bool> finals;   // whether it was the wait's last
    std::vector<qint64> untils;
    std::vector<int> passesAfterSleep; // sleep count at each event pass
    // Called after the sleep of this number (1-based), or at an event pass.
    int cancelAfterSleep = 0;
    int cancelAtPass = 0;
    bool* cancel = nullptr;

    TWaitSteps steps() {
        return TWaitSteps{[this] { return now; },
                          [this](qint64 until, bool final) {
                              sleeps.push_back(until - now);
                              untils.push_back(until);
                              finals.push_back(final);
                              now = std::max(now, until) + lateness;
                              if (cancel && int(sleeps.size()) == cancelAfterSleep)
                                  *cancel = true;
                          },
                          [this] {
                              passesAfterSleep.push_back(int(sleeps.size()));
                              if (cancel && int(passesAfterSleep.size()) == cancelAtPass)
                                  *cancel = true;
                          }};
    }
};

struct WaitTurnCase {
    const char* name;
    quint16 milliseconds;
    qint64 lateness;
    int sleeps;
    std::vector<int> passesAfterSleep;
    qint64 lastSleep; // what the last turn asks for (ns)
};

void PrintTo(const WaitTurnCase& c, std::ostream* os) {
    *os << c.name << " (" << c.milliseconds << " ms, sleeps " << c.lateness << " ns late)";
}

class WaitTurns : public testing::TestWithParam<WaitTurnCase> {};

} // namespace

TEST_P(WaitTurns, SleepsInTurnsAndHandlesEventsEveryFiftiethTurnAndAtTheEnd) {
    const WaitTurnCase& c = GetParam();
    TFakeWaitRun run;
    run.lateness = c.lateness;
    const qint64 start = run.now;
    const qint64 end = start + std::max<qint64>(qint64(c.milliseconds) * 1000000, 1000000);
    WaitMillisecondsWith(run.steps(), c.milliseconds, nullptr);

    ASSERT_EQ(int(run.sleeps.size()), c.sleeps);
    EXPECT_EQ(run.passesAfterSleep, c.passesAfterSleep);
    EXPECT_EQ(run.sleeps.back(), c.lastSleep);
    EXPECT_GE(run.now, end); // never ends early
    for (std::size_t i = 0; i < run.sleeps.size(); ++i) {
        // A turn sleeps at most 1 ms and never past the end of the wait;
        // only the sleep that reaches the end is marked as the last.
        EXPECT_GT(run.sleeps[i], 0) << "sleep " << i;
        EXPECT_LE(run.sleeps[i], 1000000) << "sleep " << i;
        EXPECT_LE(run.untils[i], end) << "sleep " << i;
        EXPECT_EQ(run.finals[i], run.untils[i] == end) << "sleep " << i;
    }
    EXPECT_TRUE(run.finals.back());
}

INSTANTIATE_TEST_SUITE_P(
    WaitMilliseconds, WaitTurns,
    testing::Values(
        // A zero duration still sleeps one whole turn and handles events once.
        WaitTurnCase{"zero", 0, 0, 1, {1}, 1000000},
        WaitTurnCase{"one turn", 1, 0, 1, {1}, 1000000},
        // Longer waits also handle what is pending before their first sleep.
        WaitTurnCase{"command delay", 2, 0, 2, {0, 2}, 1000000},
        WaitTurnCase{"just under a pass", 49, 0, 49, {0, 49}, 1000000},
        WaitTurnCase{"one pass", 50, 0, 50, {0, 50, 50}, 1000000},
        WaitTurnCase{"two passes", 120, 0, 120, {0, 50, 100, 120}, 1000000},
        WaitTurnCase{"end wait", 250, 0, 250, {0, 50, 100, 150, 200, 250, 250}, 1000000},
        // Sleeps that wake 0.3 ms late: a turn still asks for 1 ms, the
        // last only for the 0.9 ms that remain (8 turns of 1.3 ms reach 10).
        WaitTurnCase{"late sleeps", 10, 300000, 8, {0, 8}, 900000},
        // Late sleeps need fewer turns; passes still come every 50th (99 turns
        // reach 128.7 ms, the 100th sleeps the 0.3 ms that remain).
        WaitTurnCase{"late sleeps, passes", 129, 300000, 100, {0, 50, 100, 100}, 300000}),
    [](const testing::TestParamInfo<WaitTurnCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

struct WaitCancelCase {
    const char* name;
    quint16 milliseconds;
    bool setBefore;
    int cancelAfterSleep;
    int cancelAtPass;
    int sleeps;
    std::vector<int> passesAfterSleep;
};

void PrintTo(const WaitCancelCase& c, std::ostream* os) {
    *os << c.name;
}

class WaitCancel : public testing::TestWithParam<WaitCancelCase> {};

TEST_P(WaitCancel, EndsAtTheTurnAfterTheFlagIsSet) {
    const WaitCancelCase& c = GetParam();
    bool cancel = c.setBefore;
    TFakeWaitRun run;
    run.cancel = &cancel;
    run.cancelAfterSleep = c.cancelAfterSleep;
    run.cancelAtPass = c.cancelAtPass;
    WaitMillisecondsWith(run.steps(), c.milliseconds, &cancel);
    EXPECT_EQ(int(run.sleeps.size()), c.sleeps);
    EXPECT_EQ(run.passesAfterSleep, c.passesAfterSleep);
}

INSTANTIATE_TEST_SUITE_P(WaitMilliseconds, WaitCancel,
                         testing::Values(
                             // Already set: one turn, then the final event pass.
                             WaitCancelCase{"set before", 60000, true, 0, 0, 1, {0, 1}},
                             WaitCancelCase{"set during sleep 7", 60000, false, 7, 0, 7, {0, 7}},
                             // Set by an event handler at the pass before the first sleep: the
                             // first turn still sleeps.
                             WaitCancelCase{"set by waiting events", 60000, false, 0, 1, 1, {0, 1}},
                             // Set by an event handler at the pass of the 50th turn.
                             WaitCancelCase{"set by events", 60000, false, 0, 2, 50, {0, 50, 50}},
                             // The duration is looked at before the flag: a flag set in the last
                             // turn changes nothing.
                             WaitCancelCase{"set in the last turn", 3, false, 3, 0, 3, {0, 3}},
                             WaitCancelCase{"never set", 5, false, 0, 0, 5, {0, 5}}),
                         [](const testing::TestParamInfo<WaitCancelCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });
