#include "TrendFileWriter.h"

#include "DeviceState.h"
#include "FileDrive.h"
#include "Messages.h"
#include "RowChecks.h"
#include "TrendTime.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace {

const QString SignalsHead = QStringLiteral("[TREND RECORDER SIGNALS KX-ZEN60]");
const QString MinimumHead = QStringLiteral("[TREND RECORDER MIN SCALING]");
const QString MaximumHead = QStringLiteral("[TREND RECORDER MAX SCALING]");
const QString UnitsHead = QStringLiteral("[TREND RECORDER UNITS]");
const QString DataHead = QStringLiteral("[TREND RECORDER DATA]");
const QString RecordingFileTitle = QStringLiteral("KX-ZEN60OSC.TMP");

// The save identifier of a channel's signal, or of the "NOT USED" row when
// the channel has no valid signal.
QString channelSaveId(int row) {
    const int used = ValidSignalIndex(SignalTable, row) ? row : 1;
    const PRM_REC* rec = TRowTable(SignalTable).Row(used);
    return rec ? rec->SaveId : QString();
}

// "<letter>1=<value>;...<letter>6=<value>;", the value of channel n after
// "<letter>n=".
template <typename Text> QString itemLine(QChar letter, Text text) {
    QString line;
    for (int n = 1; n <= TrendChannelCount; ++n)
        line += letter + QString::number(n) + QLatin1Char('=') + text(n) + QLatin1Char(';');
    return line;
}

QString rangeText(Fixed4 value) {
    return FormatFixed4(0, 2, nfInvariant, value);
}

} // namespace

QString TrendRecordingFileName() {
    return QDir(TempFolder.isEmpty() ? QDir::tempPath() : TempFolder).filePath(RecordingFileTitle);
}

bool CheckTrendFileIo(int ioResult) {
    if (ioResult == 0)
        return false;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("TREND RECORDER DATA FILE ERROR!"), mbOK);
    return true;
}

QStringList TrendHeaderLines(const TrendChannelSetup& channels) {
    QStringList signalLines{QString()};
    for (int n = 1; n <= TrendChannelCount; ++n)
        signalLines << QStringLiteral("Signal %1 : ").arg(n) + channels.SignalText[n];
    QStringList lines = FileHeadLines(signalLines);
    lines << QString() << SignalsHead << QString()
          << itemLine(QLatin1Char('S'), [&](int n) { return channelSaveId(channels.Signal[n]); })
          << QString();
    return lines;
}

QStringList TrendScalingLines(const TrendChannelSetup& channels) {
    return {MinimumHead,
            QString(),
            itemLine(QLatin1Char('V'), [&](int n) { return rangeText(channels.Minimum[n]); }),
            QString(),
            MaximumHead,
            QString(),
            itemLine(QLatin1Char('Z'), [&](int n) { return rangeText(channels.Maximum[n]); }),
            QString(),
            UnitsHead,
            QString(),
            itemLine(QLatin1Char('U'), [&](int n) { return channels.Units[n]; }),
            QString(),
            DataHead};
}

QString TrendDataLine(const TrendValues& values, const QString& timeText) {
    QString line;
    line.reserve(88);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        line += QLatin1Char('S');
        line += QChar(u'0' + n);
        line += QLatin1Char('=');
        line += FormatFixed4(8, 2, nfInvariant, values[n]);
        line += QLatin1Char(';');
    }
    line += QLatin1String("TM=");
    line += timeText;
    line += QLatin1Char(';');
    return line;
}

QDateTime TrendFileWriter::now() const {
    return hooks.now ? hooks.now() : QDateTime::currentDateTime();
}

bool TrendFileWriter::WriteTrendFileHeader(const QString& fileName) {
    if (m_fileOpen)
        CloseRecordingFile();
    m_recordCount = 0;
    const bool created = CreateRecordingFile(fileName, ProjectTextFile);
    bool ok = created;
    if (ok) {
        for (const QString& line : TrendHeaderLines(channels))
            ok = ProjectTextFile.writeLine(line) && ok;
        ok = ProjectTextFile.flush() && ok;
    }
    if (CheckTrendFileIo(ok ? 0 : 1)) {
        // A head cut short holds nothing to keep.
        if (created) {
            ProjectTextFile.cancel();
            QFile::remove(fileName);
        }
        return false;
    }
    m_strOscTempFile = fileName;
    if (!longTerm.Enabled) {
        RecordingFileExists = 1;
        UnsavedRecording = 0;
    }
    m_fileOpen = true;
    m_datOscTempFileTime = now();
    return true;
}

// 1. A full file (50,000 records): without long-term trending the run stops
//    with "Trend Recorder is full!" and the record is not written; with
//    long-term trending the next file is started and takes the record, so
//    no file holds more records than a playback loads.
// 2. Before the first record of a file: lines 26 to 38.
// 3. The trigger mark counts only for the long-term interval "Signal is
//    triggered".
// 4. Count the record; an elapsed long-term interval starts the next file
//    after it.
// 5. Show the count, 6. write and flush the line, 7. a file error stops the
//    run and turns recording off (the steps below still run).
// 8. Roll-over to the next long-term file (trigger or interval); a file that
//    cannot be created stops the run.
// 9. The temporary recording file now holds unsaved data (a long-term file
//    is in place as it is written).
void TrendFileWriter::WriteTrendRecord(const TrendValues& sample, bool triggerMark) {
    if (m_recordCount >= TrendFileRecordLimit) {
        if (!longTerm.Enabled || !startNextFile()) {
            ++m_recordCount; // the record counted, then taken back
            StopTrendFileFull();
            return;
        }
        m_recordCount = 0;
    }
    bool ok = true;
    if (m_recordCount == 0) {
        for (const QString& line : TrendScalingLines(channels))
            ok = ProjectTextFile.writeLine(line) && ok;
    }
    const bool marked =
        triggerMark && longTerm.Enabled && longTerm.IntervalIndex == LongTermTriggeredIndex;

    ++m_recordCount;
    bool rollOver = false;
    if (m_datOscTempFileFrequency > 0) {
        const qint64 interval = std::llround(m_datOscTempFileFrequency * MillisecondsPerDay);
        rollOver = m_datOscTempFileTime.msecsTo(now()) >= interval;
    }
    if (hooks.showRecordCount)
        hooks.showRecordCount(m_recordCount);

    const QString timeText = TrendTimeText(ToTrendDateTime(now()), TrendTimeSeparator());
    ok = ProjectTextFile.writeLine(TrendDataLine(sample, timeText)) && ok;
    ok = ProjectTextFile.flush() && ok;
    if (CheckTrendFileIo(ok ? 0 : 1)) {
        TrendStopRequested = true;
        RecordingOn = 0;
        if (hooks.recordingStopped)
            hooks.recordingStopped();
    }

    bool next = rollOver;
    if (marked && TrendContinuous == 0) {
        next = true;
        TrendContinuous = 1;
    }
    if (next) {
        if (!startNextFile()) {
            StopTrendFileFull();
            return;
        }
        m_recordCount = 0;
    }
    if (!longTerm.Enabled)
        UnsavedRecording = 1;
}

bool TrendFileWriter::startNextFile() {
    // The current file is closed first: one file is open at a time, and the
    // next name must not be that one.
    if (m_fileOpen)
        CloseRecordingFile();
    const QString name = LongTermFileName(longTerm.BaseFileName, now());
    if (name.isEmpty()) {
        // No base name: there is no folder for the next file.
        CheckTrendFileIo(1);
        return false;
    }
    return WriteTrendFileHeader(name) && m_fileOpen;
}

void TrendFileWriter::CloseRecordingFile() {
    const bool closed = CloseTextFile(ProjectTextFile);
    CheckTrendFileIo(closed ? 0 : 1);
    // A failed close has dropped the file all the same: nothing is left open.
    m_fileOpen = ProjectTextFile.isWriting();
}

void TrendFileWriter::StopTrendFileFull() {
    if (m_recordCount > 0)
        --m_recordCount;
    ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Trend Recorder is full!"), mbOK);
    TrendStopRequested = true;
}
