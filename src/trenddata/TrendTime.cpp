/*
 * Converts between QDateTime and TDateTime, which counts days from DayZero and holds the time of
 * day as the fraction. The same file formats and parses the hours-minutes-seconds-milliseconds
 * text of trend times, finds the locale's time separator, and formats a clock in 24-hour or am/pm
 * form.
 */
#include "TrendTime.h"

#include "DeviceState.h"

#include <cmath>

namespace {

const QDate DayZero(1899, 12, 30);

// The value of the two (or three) digits at the position, -1 when one of them
// is no digit.
int digitsAt(QStringView text, qsizetype at, int count) {
    // The caller must keep at + count within the text; ParseTrendTimeText ensures this by checking
    // the length first.
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const QChar c = text.at(at + i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

} // namespace

TDateTime ToTrendDateTime(const QDateTime& value) {
    return TrendDateTimeOf(value.date(), value.time().msecsSinceStartOfDay());
}

TDateTime TrendDateTimeOf(const QDate& date, qint64 millisecondOfDay) {
    // A date before DayZero gives a negative day count with a positive fraction added, e.g. the
    // day before at 06:00 gives -0.75.
    return static_cast<double>(DayZero.daysTo(date)) +
           static_cast<double>(millisecondOfDay) / MillisecondsPerDay;
}

QDateTime FromTrendDateTime(TDateTime value) {
    // Floor, not truncation, keeps the fraction non-negative: -0.75 splits into day -1 plus a
    // quarter day.
    const double day = std::floor(value);
    qint64 ms = std::llround((value - day) * MillisecondsPerDay);
    qint64 days = static_cast<qint64>(day);
    // A fraction within half a millisecond of a whole day rounds to a full day, which QTime cannot
    // hold, so it becomes 00:00:00.000 of the next day.
    if (ms >= MillisecondsPerDay) {
        ms -= MillisecondsPerDay;
        ++days;
    }
    return QDateTime(DayZero.addDays(days), QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

QChar TrendTimeSeparator() {
    const QString format = LocaleFormat.timeFormat(QLocale::ShortFormat);
    // The first character after the hours that is no letter and no blank.
    const qsizetype hours = format.indexOf(QLatin1Char('h'), 0, Qt::CaseInsensitive);
    for (qsizetype i = hours < 0 ? 0 : hours; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // The apostrophe is skipped because it opens quoted literal text in the format.
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    }
    // This is the fallback when the format offers no separator after the hours.
    return QLatin1Char(':');
}

QString TrendTimeText(TDateTime value, QChar separator) {
    // The separator goes in quotes so that no character of it is read as a
    // part of the pattern.
    const QString sep = separator == QLatin1Char('"') ? QStringLiteral("'\"'")
                                                      : QStringLiteral("\"%1\"").arg(separator);
    return FormatTimePattern(QStringLiteral("hh") + sep + QStringLiteral("nn") + sep +
                                 QStringLiteral("ss") + sep + QStringLiteral("zzz"),
                             value);
}

bool ParseTrendTimeText(QStringView text, qint64& millisecondOfDay, bool& hasMilliseconds) {
    // Only 8 characters (no milliseconds) or 12 are accepted; the characters at 2, 5 and 8 are not
    // checked, so any separator passes.
    if (text.size() != 12 && text.size() != 8)
        return false;
    const int hour = digitsAt(text, 0, 2);
    const int minute = digitsAt(text, 3, 2);
    const int second = digitsAt(text, 6, 2);
    const int millisecond = text.size() == 12 ? digitsAt(text, 9, 3) : 0;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0)
        return false;
    // Example: 01:02:03.004 gives ((1 × 60 + 2) × 60 + 3) × 1000 + 4 = 3,723,004.
    millisecondOfDay = ((hour * 60 + minute) * 60 + second) * 1000LL + millisecond;
    hasMilliseconds = text.size() == 12;
    return true;
}

QString ClockText(const QTime& time, bool amPm) {
    if (!amPm)
        return time.toString(QStringLiteral("hh:mm:ss"));
    // Hour 0 shows as 12 am, hour 12 as 12 pm, and hour 13 as 01 pm.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return QStringLiteral("%1:%2:%3 %4")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.second(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}
