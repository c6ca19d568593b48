// Durations as time-of-day values, their text, version numbers and the wait
// that keeps the windows alive.

#include "WaitSteps.h"
#include "WuvoShared.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <time.h>
#endif

namespace {

constexpr qint64 MillisecondsPerDay = 86400000;

// Sleeps and event passes of the wait: pending events are handled every
// this many turns.
constexpr int TurnsPerEventPass = 50;

// The end of a wait is reached by sleeping to this much before it and
// spinning on the clock for the rest: a sleep on a busy machine wakes some
// tens of microseconds late, which adds up over the many short waits of a
// transfer. Well under a turn, so the spin costs little.
constexpr qint64 FinalSpinNanoseconds = 150000;

qint64 monotonicNanoseconds() {
#ifdef Q_OS_LINUX
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

// Sleeps until a time of monotonicNanoseconds (at once when it has passed).
void sleepUntil(qint64 until) {
#ifdef Q_OS_LINUX
    timespec t{};
    t.tv_sec = static_cast<time_t>(until / 1000000000);
    t.tv_nsec = static_cast<long>(until % 1000000000);
    // Against an absolute time, so a signal that interrupts the sleep does
    // not lengthen it.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
#else
    const qint64 rest = until - monotonicNanoseconds();
    if (rest > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(rest));
#endif
}

void systemSleepUntil(qint64 until, bool final) {
    if (!final) {
        sleepUntil(until);
        return;
    }
    sleepUntil(until - FinalSpinNanoseconds);
    while (monotonicNanoseconds() < until) {
    }
}

// While it lives, the thread's sleeps wake as close to their time as the
// system can (Linux lets them run late by 50 us by default, to bundle
// wake-ups); the thread's own setting comes back afterwards.
class TTightSleeps {
public:
    TTightSleeps() {
#ifdef Q_OS_LINUX
        const int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        if (slack > 1 && prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0) == 0)
            m_saved = slack;
#endif
    }
    ~TTightSleeps() {
#ifdef Q_OS_LINUX
        if (m_saved > 0)
            prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(m_saved), 0, 0, 0);
#endif
    }
    TTightSleeps(const TTightSleeps&) = delete;
    TTightSleeps& operator=(const TTightSleeps&) = delete;

private:
    int m_saved = 0;
};

struct TTimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The time of day of a date-time value, rounded to whole milliseconds.
TTimeParts decodeTime(TDateTime value) {
    const double fraction = value - std::floor(value);
    qint64 ms = std::llround(fraction * MillisecondsPerDay);
    if (ms >= MillisecondsPerDay)
        ms = 0;
    TTimeParts parts;
    parts.millisecond = static_cast<int>(ms % 1000);
    parts.second = static_cast<int>(ms / 1000 % 60);
    parts.minute = static_cast<int>(ms / 60000 % 60);
    parts.hour = static_cast<int>(ms / 3600000);
    return parts;
}

TDateTime encodeTime(int hour, int minute, int second, int millisecond) {
    const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + millisecond;
    return static_cast<double>(ms) / MillisecondsPerDay;
}

QString padded(int value, int digits) {
    return QString::number(value).rightJustified(digits, QLatin1Char('0'));
}

} // namespace

void WaitMillisecondsWith(const TWaitSteps& steps, quint16 milliseconds,
                          const volatile bool* cancel) {
    const qint64 start = steps.Now();
    // Even a zero duration sleeps one whole turn.
    const qint64 end =
        start + std::max<qint64>(qint64(milliseconds) * 1000000, WaitTurnNanoseconds);
    // Events already waiting when a wait of several turns begins (typically
    // the repaint a caller asked for just before it: a progress step, a new
    // reading) are handled inside the wait's time rather than after its end,
    // so they do not lengthen it. A one-turn wait keeps its single pass.
    if (end - start > WaitTurnNanoseconds)
        steps.HandleEvents();
    int turns = 0;
    for (;;) {
        // A turn sleeps at most one turn's length, and the last one only
        // what remains, so the wait ends at its time rather than after it.
        const qint64 until = std::min(steps.Now() + WaitTurnNanoseconds, end);
        steps.SleepUntil(until, until == end);
        if (++turns >= TurnsPerEventPass) {
            turns = 0;
            steps.HandleEvents();
        }
        if (steps.Now() >= end)
            break;
        if (cancel && *cancel)
            break;
    }
    steps.HandleEvents();
}

namespace {
TWaitObserver& waitObserver() {
    static TWaitObserver observer;
    return observer;
}
} // namespace

TWaitObserver SetWaitObserver(TWaitObserver observer) {
    return std::exchange(waitObserver(), std::move(observer));
}

void WaitMilliseconds(quint16 milliseconds, const volatile bool* cancel) {
    if (const TWaitObserver& observer = waitObserver())
        observer(milliseconds);
    static const TWaitSteps system{monotonicNanoseconds, systemSleepUntil,
                                   [] { QCoreApplication::processEvents(); }};
    const TTightSleeps tight;
    WaitMillisecondsWith(system, milliseconds, cancel);
}

void DivideOut(quint32& value, int& quotient, quint16 divisor, bool reset) {
    if (reset)
        quotient = 0;
    if (divisor == 0)
        return; // nothing can be divided out; looping would never end
    quotient += static_cast<int>(value / divisor);
    value %= divisor;
}

TDateTime MillisecondsToDateTime(quint32 milliseconds) {
    quint32 value = milliseconds;
    int seconds = 0;
    int minutes = 0;
    int hours = 0;
    DivideOut(value, seconds, 1000, true);
    const int ms = static_cast<int>(value);
    value = static_cast<quint32>(seconds);
    DivideOut(value, minutes, 60, true);
    seconds = static_cast<int>(value);
    value = static_cast<quint32>(minutes);
    DivideOut(value, hours, 60, true);
    minutes = static_cast<int>(value);
    if (hours >= 24)
        return 0.0;
    return encodeTime(hours, minutes, seconds, ms);
}

TDateTime MicrosecondsToDateTime(qint64 microseconds) {
    TDateTime value = static_cast<double>(microseconds) / 1000.0 / 1000.0 / 86400.0;
    // The value is read back to whole milliseconds by rounding; keep it from
    // reading as a millisecond that has not yet been reached.
    const qint64 readBack = std::llround(value * MillisecondsPerDay);
    if (microseconds - 1000 * readBack < 0)
        value -= 1.0 / MillisecondsPerDay;
    return value;
}

QString FormatTimePattern(const QString& pattern, TDateTime value) {
    const TTimeParts t = decodeTime(value);
    QString text;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end;
            text += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < n && pattern.at(i + run).toLower() == lower)
            ++run;
        if (lower == QLatin1Char('h') || lower == QLatin1Char('n') || lower == QLatin1Char('s')) {
            const int part = lower == QLatin1Char('h')   ? t.hour
                             : lower == QLatin1Char('n') ? t.minute
                                                         : t.second;
            const qsizetype used = std::min<qsizetype>(run, 2);
            text += padded(part, static_cast<int>(used));
            i += used;
        } else if (lower == QLatin1Char('z')) {
            const qsizetype used = run >= 3 ? 3 : 1;
            text += padded(t.millisecond, static_cast<int>(used));
            i += used;
        } else {
            text += c;
            ++i;
        }
    }
    return text;
}

QString FormatDuration(quint8 flags, TDateTime value) {
    const bool alwaysHours = (flags & 0x01) != 0;
    const bool alwaysMinutesSeconds = (flags & 0x02) != 0;
    const bool longForm = (flags & 0x04) != 0;
    const TTimeParts t = decodeTime(value);

    QStringList parts;
    bool hours = false;
    bool minutes = false;
    if (t.hour != 0 || alwaysHours) {
        parts << (longForm ? QStringLiteral("h 'h'") : QStringLiteral("h"));
        hours = true;
    }
    if (t.minute != 0 || alwaysHours || alwaysMinutesSeconds || (!longForm && !parts.isEmpty())) {
        parts << (longForm ? QStringLiteral("n 'min'")
                  : hours  ? QStringLiteral("nn")
                           : QStringLiteral("n"));
        minutes = true;
    }
    if (t.second != 0 || alwaysHours || alwaysMinutesSeconds || (!longForm && !parts.isEmpty()))
        parts << (longForm  ? QStringLiteral("s 's'")
                  : minutes ? QStringLiteral("ss")
                            : QStringLiteral("s"));

    QString format = parts.join(longForm ? QStringLiteral(" ") : QStringLiteral(":"));
    if (t.millisecond != 0) {
        // Three digits in the short form: "2.050" is 2 s 50 ms, never 2.5 s.
        if (longForm)
            AppendWithSeparator(format, QStringLiteral("z 'ms'"), QStringLiteral(" "));
        else
            format += QStringLiteral(".zzz");
    }
    if (format.isEmpty())
        return QStringLiteral("0");
    return FormatTimePattern(format, value);
}

TVersionParts SplitVersionNumber(quint16 value) {
    return TVersionParts{static_cast<quint8>(value % 100), static_cast<quint8>(value % 10000 / 100),
                         static_cast<quint8>(value / 10000)};
}
