// Durations as time-of-day values, their text, version numbers and the wait
// that keeps the windows alive.

#include "WuvoShared.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace {

constexpr qint64 MillisecondsPerDay = 86400000;

// Sleeps and event passes of the wait: pending events are handled every
// this many 1 ms turns.
constexpr int TurnsPerEventPass = 50;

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

void WaitMilliseconds(quint16 milliseconds, const volatile bool* cancel) {
    QElapsedTimer clock;
    clock.start();
    int turns = 0;
    for (;;) {
        QThread::msleep(1);
        if (++turns >= TurnsPerEventPass) {
            turns = 0;
            QCoreApplication::processEvents();
        }
        if (clock.elapsed() >= milliseconds)
            break;
        if (cancel && *cancel)
            break;
    }
    QCoreApplication::processEvents();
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
