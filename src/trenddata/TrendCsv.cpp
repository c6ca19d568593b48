/*
 * Writes the sample buffer as CSV: the head line, an empty line, then one line per record from
 * oldest to newest. The record lines are gathered into a chunk that is written each time it
 * reaches WriteChunk characters. A failed create, write or close cancels the file and reports the
 * error through CheckTrendFileIo.
 */
#include "TrendCsv.h"

#include "TrendFileWriter.h"
#include "TrendTime.h"

namespace {

// Lines are handed to the file in pieces of about this many characters.
constexpr qsizetype WriteChunk = 64 * 1024;

} // namespace

QString TrendCsvHeadLine(const NumberedArray<QString, TrendChannelCount>& signalTexts) {
    QString line = QStringLiteral("Time");
    for (int n = 1; n <= TrendChannelCount; ++n)
        line += QStringLiteral(",S%1 : ").arg(n) + signalTexts[n];
    return line;
}

QString TrendCsvLine(const TrendRecord& record, QChar timeSeparator) {
    QString line;
    line.reserve(72);
    line += TrendTimeText(record.Time, timeSeparator);
    for (Fixed4 value : record.Values) {
        line += QLatin1Char(',');
        // Each value gets width 8 and 2 decimals in the invariant number format.
        line += FormatFixed4(8, 2, nfInvariant, value);
    }
    return line;
}

bool ExportTrendCsv(const QString& fileName, const TrendSampleBuffer& buffer,
                    const NumberedArray<QString, TrendChannelCount>& signalTexts) {
    TTextFile file;
    bool ok = file.create(fileName);
    if (ok) {
        // writeLine with no argument writes the empty line between the head and the records.
        ok = file.writeLine(TrendCsvHeadLine(signalTexts)) && file.writeLine();
        const QChar separator = TrendTimeSeparator();
        QString chunk;
        chunk.reserve(WriteChunk + 256);
        // Testing ok stops the loop at the first failed chunk write.
        for (int k = 1; ok && k <= buffer.count(); ++k) {
            chunk += TrendCsvLine(buffer.oldest(k), separator);
            chunk += QLatin1String("\r\n");
            if (chunk.size() >= WriteChunk) {
                ok = file.write(chunk);
                chunk.clear();
            }
        }
        // The last, partial chunk goes out here; the ok && chain keeps an earlier failure from
        // being overwritten.
        ok = ok && file.write(chunk);
        ok = ok && file.close();
    }
    if (!ok) {
        file.cancel();
        CheckTrendFileIo(1);
    }
    return ok;
}
