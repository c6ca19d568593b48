#pragma once
// Date-time values of the trend samples (days since 30 December 1899, the
// fraction being the time of day, local time) and the time-of-day text of the
// trend file's data lines and the CSV export: "hh:mm:ss:zzz" with the user's
// time separator.

#include "WuvoShared.h"

#include <QDateTime>
#include <QStringView>

inline constexpr qint64 MillisecondsPerDay = 86400000;

TDateTime ToTrendDateTime(const QDateTime& value);
QDateTime FromTrendDateTime(TDateTime value);
// A day (its date) plus a time of day in milliseconds.
TDateTime TrendDateTimeOf(const QDate& date, qint64 millisecondOfDay);

// The time separator of the user's locale (LocaleFormat); ":" when its time
// format shows none.
QChar TrendTimeSeparator();
// The time of day of the value as "hh:mm:ss:zzz" with the given separator.
QString TrendTimeText(TDateTime value, QChar separator);

// Reads "hh?mm?ss?zzz" (12 characters) or "hh?mm?ss" (8 characters), any
// single character as separator; false for any other text or a time out of
// range.
bool ParseTrendTimeText(QStringView text, qint64& millisecondOfDay, bool& hasMilliseconds);

// The window clock's time of day: "hh:mm:ss", or with amPm the 12-hour
// "hh:mm:ss am" / "hh:mm:ss pm" (midnight and noon shown as 12).
QString ClockText(const QTime& time, bool amPm);
