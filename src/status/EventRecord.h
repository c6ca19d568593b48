#pragma once
// Decoding of one four-word record of the device's fault and event history:
// fault code, alarm/trip level, time stamp (hour x 100 + minute) and date
// stamp (month x 100 + day). The record carries no year: dates are shown as
// month and day, checked against the calendar of a common year.

#include "DeviceState.h"

#include <QLocale>
#include <QString>
#include <span>

struct TEventRecordText {
    QString TimeText;  // "h:nn ampm": "3:15 PM"
    QString DateText;  // "mmm d": "Nov 12"
    QString FaultText; // GetFaultText of the code
    QString CodeText;  // always empty
};

// Decodes the record whose fault code is Words[First] (time First + 2, date
// First + 3). A part whose word lies outside Words keeps its start value
// (December 30, 12:00 AM, "<none>"). Month and day are clamped to 1..12 and
// 1..31, hour and minute to 0..24 and 0..59; a day the month does not have
// leaves the day at 1, an hour of 24 leaves the time at midnight.
TEventRecordText DecodeEventRecord(std::span<const quint16> Words, int First,
                                   const QLocale& Locale = LocaleFormat);
