#include "EventRecord.h"

#include "FaultText.h"

#include <QDate>
#include <algorithm>

namespace {

// The date every record starts from; it lies in a common year, so a
// February 29 is refused like any other day the month does not have.
constexpr int StartYear = 1899;
constexpr int StartMonth = 12;
constexpr int StartDay = 30;

bool inside(std::span<const quint16> words, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < words.size();
}

} // namespace

TEventRecordText DecodeEventRecord(std::span<const quint16> Words, int First,
                                   const QLocale& Locale) {
    int month = StartMonth;
    int day = StartDay;
    if (inside(Words, First + 3)) {
        const int stamp = Words[static_cast<std::size_t>(First + 3)];
        const int wantedMonth = std::clamp((stamp % 10000) / 100, 1, 12);
        const int wantedDay = std::clamp(stamp % 100, 1, 31);
        // Day 1 first, then the month, then the day: each step only when the
        // date it gives exists.
        day = 1;
        month = wantedMonth;
        if (QDate(StartYear, month, wantedDay).isValid())
            day = wantedDay;
    }
    int hour = 0;
    int minute = 0;
    if (inside(Words, First + 2)) {
        const int stamp = Words[static_cast<std::size_t>(First + 2)];
        const int wantedHour = std::clamp((stamp % 10000) / 100, 0, 24);
        // An hour of 24 is no time of day: the time stays at midnight.
        if (wantedHour < 24) {
            hour = wantedHour;
            minute = std::clamp(stamp % 100, 0, 59);
        }
    }
    TEventRecordText text;
    text.DateText =
        Locale.monthName(month, QLocale::ShortFormat) + QLatin1Char(' ') + QString::number(day);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    text.TimeText = QStringLiteral("%1:%2 %3")
                        .arg(hour12)
                        .arg(minute, 2, 10, QLatin1Char('0'))
                        .arg(hour < 12 ? Locale.amText() : Locale.pmText());
    text.FaultText =
        GetFaultText(inside(Words, First) ? Words[static_cast<std::size_t>(First)] : 0);
    return text;
}
