#pragma once
// Trend files of any length for the playback tests, written directly (the
// recorder's own writer stops at 50,000 records): the writer's head and
// scaling lines, then one data line per time of day given.

#include "TextFile.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"

#include <QFile>
#include <QString>
#include <vector>

// "hh:mm:ss:zzz", or "hh:mm:ss" for a file without milliseconds.
inline QString PlaybackTimeText(qint64 millisecondOfDay, bool withMilliseconds) {
    const QTime time = QTime::fromMSecsSinceStartOfDay(static_cast<int>(millisecondOfDay));
    return time.toString(withMilliseconds ? QStringLiteral("hh:mm:ss:zzz")
                                          : QStringLiteral("hh:mm:ss"));
}

// Record i carries 20 x channel + i mod 50 on each channel: six saw teeth
// that a chart of 0..200 shows apart.
inline TrendValues PlaybackValues(int i) {
    TrendValues v{};
    for (int n = 1; n <= TrendChannelCount; ++n)
        v[n] = IntToFixed4(20 * n + i % 50);
    return v;
}

// Sections the writer never makes (older files' "[TREND RECORDER SCALE
// ACTIVE]", say) go between the head and the scaling lines.
inline bool WritePlaybackFile(const QString& fileName, const TrendChannelSetup& channels,
                              const std::vector<qint64>& times, bool withMilliseconds,
                              const QStringList& moreSections = {}) {
    QStringList lines = TrendHeaderLines(channels);
    lines += moreSections;
    lines += TrendScalingLines(channels);
    for (std::size_t i = 0; i < times.size(); ++i)
        lines << TrendDataLine(PlaybackValues(static_cast<int>(i)),
                               PlaybackTimeText(times[i], withMilliseconds));
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(
               EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) > 0;
}

// count records from a time of day, stepMs apart (wrapping past midnight).
inline std::vector<qint64> PlaybackTimes(int count, qint64 firstMs, qint64 stepMs) {
    std::vector<qint64> times;
    times.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        times.push_back((firstMs + i * stepMs) % MillisecondsPerDay);
    return times;
}
