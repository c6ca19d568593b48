#include "LongTerm.h"

#include "TrendTime.h"

#include <QFileInfo>

const std::array<TLongTermFrequencyValue, LongTermIntervalCount> LongTermFrequencyValues = {{
    {0, 0, "The buffer is full"},
    {5, 0, "5 minutes has elapsed"},
    {10, 0, "10 minutes has elapsed"},
    {20, 0, "20 minutes has elapsed"},
    {30, 0, "30 minutes has elapsed"},
    {40, 0, "40 minutes has elapsed"},
    {50, 0, "50 minutes has elapsed"},
    {0, 1, "1 hour has elapsed"},
    {0, 2, "2 hours has elapsed"},
    {0, 3, "3 hours has elapsed"},
    {0, 4, "4 hours has elapsed"},
    {0, 5, "5 hours has elapsed"},
    {0, 10, "10 hours has elapsed"},
    {0, 24, "24 hours has elapsed"},
    {0, 0, "Signal is triggered"},
}};

qint64 IntervalMilliseconds(int index) {
    if (index < 0 || index >= LongTermIntervalCount)
        return 0;
    const TLongTermFrequencyValue& entry = LongTermFrequencyValues[static_cast<std::size_t>(index)];
    // A whole day is no time of day: the longest interval stops a millisecond
    // short of it.
    if (entry.NumberOfHours >= 24)
        return MillisecondsPerDay - 1;
    return (entry.NumberOfHours * 60LL + entry.NumberOfMinutes) * 60000;
}

TDateTime IntervalOf(int index) {
    return MillisecondsToDateTime(static_cast<quint32>(IntervalMilliseconds(index)));
}

namespace {

// The name without the last extension of its file name (the folder's points
// are no extensions); false when it has none.
bool stripExtension(QString& name) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype point = name.lastIndexOf(QLatin1Char('.'));
    if (point <= slash + 1) // none, or a leading point of a hidden name
        return false;
    name.truncate(point);
    return true;
}

} // namespace

QString LongTermBaseFileName(const QString& chosen) {
    QString name = chosen;
    while (stripExtension(name)) {
    }
    return name + QLatin1Char('.') + TrendFileExtension;
}

QString LongTermFileName(const QString& base, const QDateTime& now) {
    QString stem = base;
    stripExtension(stem);
    if (stem.isEmpty() || stem.endsWith(QLatin1Char('/')))
        return QString();
    stem += QLatin1Char('.') + now.toString(QStringLiteral("yyyy_MM_dd__HH_mm_ss"));
    const QString extension = QLatin1Char('.') + TrendFileExtension;
    QString name = stem + extension;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = stem + QLatin1Char('_') + QString::number(n) + extension;
    return name;
}
