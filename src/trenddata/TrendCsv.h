#pragma once
// The CSV export of the trend sample buffer: a head line naming the six
// signals, an empty line, then one line a record, oldest first.

#include "TrendBuffer.h"

#include <QString>

// "Time,S1 : <signal 1>,...,S6 : <signal 6>".
QString TrendCsvHeadLine(const NumberedArray<QString, TrendChannelCount>& signalTexts);
// "hh:mm:ss:zzz" and six ",%8.2f" values.
QString TrendCsvLine(const TrendRecord& record, QChar timeSeparator);

// Writes the file. It appears only when it was written complete: any failure
// shows "TREND RECORDER DATA FILE ERROR!", leaves no partial file (an earlier
// file of that name stays as it was) and gives false.
bool ExportTrendCsv(const QString& fileName, const TrendSampleBuffer& buffer,
                    const NumberedArray<QString, TrendChannelCount>& signalTexts);
