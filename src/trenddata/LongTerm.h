#pragma once
// Long-term recording: the intervals after which the next trend file starts
// and the names of the files of a long-term series.

#include "WuvoShared.h"

#include <QDateTime>
#include <array>

struct TLongTermFrequencyValue {
    quint16 NumberOfMinutes;
    quint16 NumberOfHours;
    const char* Description;
};

inline constexpr int LongTermIntervalCount = 15;
// Index 0: only a full file starts the next one; 14: a trigger does.
inline constexpr int LongTermBufferFullIndex = 0;
inline constexpr int LongTermTriggeredIndex = 14;
extern const std::array<TLongTermFrequencyValue, LongTermIntervalCount> LongTermFrequencyValues;

// The interval of an entry: 0 for the entries without minutes and hours (0 and
// 14, and any index outside the table), 23:59:59.999 for 24 hours, else
// hours:minutes:00.
TDateTime IntervalOf(int index);
// The same in milliseconds.
qint64 IntervalMilliseconds(int index);

inline const QString TrendFileExtension = QStringLiteral("KX-ZEN60O");

// The base name the user chose with every extension of its file name removed
// ("a.b.c" becomes "a") and ".KX-ZEN60O" added; the folder is kept as given.
QString LongTermBaseFileName(const QString& chosen);

// The next file of a series: the base without its extension, ".", the time
// as yyyy_mm_dd__hh_nn_ss, ".KX-ZEN60O". When a file of that name exists (two
// files started within one second) "_1", "_2", ... follow the time, so no
// earlier file is ever emptied. An empty base gives an empty name: there is no
// folder to write to.
QString LongTermFileName(const QString& base, const QDateTime& now);
