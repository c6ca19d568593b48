#pragma once
// The trend file writer: the head of a recording file, one data line a record,
// the 50,000-record limit of a file and the roll-over to the next file of a
// long-term series. The file goes through the shared ProjectTextFile as a
// plain file under its own name from the moment it is created: every record
// goes to the operating system as it is written, so a crash or a kill keeps
// every record written before it. Only the temporary recording file counts as
// an unsaved recording; the files of a long-term series are in place as they
// are written.

#include "LongTerm.h"
#include "TrendState.h"

#include <QDateTime>
#include <QStringList>
#include <functional>

inline constexpr int TrendFileRecordLimit = 50000;

// The file filter of the trend files in the open and save dialogs.
inline const QString TrendFileFilter =
    QStringLiteral("KX-ZEN60 Trend Recorder Files (*.KX-ZEN60O)|*.KX-ZEN60O|");

// The temporary recording file: a recording goes there until the user saves
// it under a name of their own, and "&Playback" offers it as the last
// recording.
QString TrendRecordingFileName();

// What the file says of the six channels, by channel number.
struct TrendChannelSetup {
    NumberedArray<QString, TrendChannelCount> SignalText; // text shown in each signal list
    NumberedArray<int, TrendChannelCount> Signal{};       // row of SignalTable, 0 for none
    TrendValues Minimum{};                                // the chart range of each channel
    TrendValues Maximum{};
    NumberedArray<QString, TrendChannelCount> Units; // the unit edits
};

// The long-term settings in force while recording.
struct LongTermSetup {
    bool Enabled = false;                        // "Enable long-term trending"
    int IntervalIndex = LongTermBufferFullIndex; // "Create next trend file when:"
    QString BaseFileName;                        // base of the series' file names
};

// What the recorder window does when the writer changes the run.
struct TrendWriterHooks {
    std::function<void(int)> showRecordCount; // the record counter display
    // A file error turned recording off: the recording buttons and long-term
    // controls go back to "recording off".
    std::function<void()> recordingStopped;
    // The present time; the real clock when empty.
    std::function<QDateTime()> now;
};

// Shows "TREND RECORDER DATA FILE ERROR!" for a nonzero I/O result; true then.
bool CheckTrendFileIo(int ioResult);

// Lines 1 to 25 of a trend file and lines 26 to 38 (scaling, units, data head).
QStringList TrendHeaderLines(const TrendChannelSetup& channels);
QStringList TrendScalingLines(const TrendChannelSetup& channels);
// "S1=" value ";" ... "S6=" value ";TM=" time ";": 88 characters while every
// value fits its 8-character field; a wider value widens its field.
QString TrendDataLine(const TrendValues& values, const QString& timeText);

class TrendFileWriter {
public:
    TrendChannelSetup channels;
    LongTermSetup longTerm;
    TrendWriterHooks hooks;

    // Interval after which the next long-term file starts; 0 for none.
    void setFileInterval(TDateTime interval) { m_datOscTempFileFrequency = interval; }
    TDateTime fileInterval() const { return m_datOscTempFileFrequency; }

    // Closes an open file, then creates (or empties) the file and writes lines
    // 1 to 25. On success the file stays open for the records; false after
    // the error message otherwise (a file created without its head is removed
    // again).
    bool WriteTrendFileHeader(const QString& fileName);
    // Appends one record (see the steps in the source).
    void WriteTrendRecord(const TrendValues& sample, bool triggerMark);
    // Closes the recording file; a failed close shows the file error.
    void CloseRecordingFile();
    // Takes back the record just counted, shows "Trend Recorder is full!" and
    // stops the run.
    void StopTrendFileFull();

    bool TrendFileOpen() const { return m_fileOpen; }
    int TrendFileRecordCount() const { return m_recordCount; }
    QString fileName() const { return m_strOscTempFile; }
    QDateTime fileTime() const { return m_datOscTempFileTime; }

private:
    QDateTime now() const;
    bool startNextFile();

    QString m_strOscTempFile;
    QDateTime m_datOscTempFileTime;
    TDateTime m_datOscTempFileFrequency = 0;
    int m_recordCount = 0;
    bool m_fileOpen = false;
};
