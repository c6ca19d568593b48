#pragma once
// The trend file reader. A file is read in two passes: ScanTrendFile checks
// every line and counts the records, then ReadTrendRecords reads it again and
// hands out each record with its date and time. Both read through the shared
// ProjectTextFile and FileReadAborted (the loading window's Abort sets it
// from inside processMessages), and let the windows handle their messages
// between lines. While a recording is being written through ProjectTextFile
// no file is read: the shared file refuses, and the reader shows why.
// A last data record that a crash or a full disk cut short is left out with
// its line message (OK loads the records before it).
//
// Data lines are taken in their fixed layout (values in 8-character fields);
// a line whose values widened their fields (values of 100000.00 and above, or
// -10000.00 and below, which the writer can produce) is taken by its
// "Sn=value;" items instead, so every file the writer writes reads back.
// The date of each record is the date of the file's DATE line, moved on by a
// day whenever the time of day runs back past midnight.

#include "TrendBuffer.h"

#include <QDate>
#include <QElapsedTimer>
#include <functional>

enum TTrendLineCode {
    tlcIgnored,    // no content, or a section whose lines are ignored
    tlcHead,       // a section head
    tlcTaken,      // a type, firmware, signal, item or information line taken
    tlcDataRecord, // one data record
    tlcDataError,
    tlcSignalError,
    tlcMinimumError,
    tlcMaximumError,
    tlcUnitsError,
    tlcScaleActiveError,
    tlcFirmwareError,
    tlcTypeError,
    tlcOrderError,
};

struct TrendReaderHooks {
    // Handles pending window messages; called between lines, at most every
    // few milliseconds.
    std::function<void()> processMessages;
    // Closes the loading window before an error is shown.
    std::function<void()> closeLoadingWindow;
};

class TrendFileReader {
public:
    TrendReaderHooks hooks;

    // Reads the whole file once. True when the type, the firmware number and
    // the signals were found and no error ended the read; recordCount is the
    // number of data records.
    bool ScanTrendFile(const QString& fileName, int& recordCount);
    // The second pass: every data record, in file order, goes to take. False
    // when the read was aborted or the file fails as in the first pass.
    bool ReadTrendRecords(const QString& fileName,
                          const std::function<void(const TrendRecord&)>& take);
    // Takes one line into the reader state.
    TTrendLineCode ClassifyTrendLine(const QString& line);

    // ---- what the last read took, by channel number
    NumberedArray<int, TrendChannelCount> TrendChannelSignal{}; // row of SignalTable, 0 none
    TrendValues TrendFileMinimum{};
    TrendValues TrendFileMaximum{};
    NumberedArray<QString, TrendChannelCount> TrendFileUnits;
    NumberedArray<quint8, TrendChannelCount> TrendFileScaleActive{};
    bool TrendTimeHasMilliseconds = false;
    // The units section was read: the unit edits show TrendFileUnits.
    bool UnitsRead = false;
    // The scale-active section was read: the channels' special scaling is
    // switched as SpecialScaling says (all off unless the user accepted it).
    bool ScaleActiveRead = false;
    NumberedArray<bool, TrendChannelCount> SpecialScaling{};
    // The date of the DATE line; invalid when the file has none that reads.
    QDate FileDate;
    // The last data line: its values, its time text and its time of day.
    TrendValues LineValues{};
    QString LineTimeText;
    qint64 LineMillisecond = 0;

private:
    enum class Section {
        None,
        FileInfo,
        ControlMode,
        Type,
        Flash,
        Signals,
        Minimum,
        Maximum,
        ScaleActive,
        Units,
        Data,
        Info,
    };

    bool readFile(const QString& fileName, int& recordCount,
                  const std::function<void(const TrendRecord&)>* take);
    void reset();
    bool head(const QString& key, TTrendLineCode& code);
    TTrendLineCode firmwareLine(const QString& key);
    TTrendLineCode signalLine(const QString& trimmed);
    TTrendLineCode itemLine(const QString& line, Section section);
    bool dataLine(const QString& key);
    bool takeTime(QStringView text);
    void fileInfoLine(const QString& trimmed);
    bool finish();
    void reportMissing();
    void pump();

    Section m_section = Section::None;
    bool m_flashSeen = false;
    bool m_typeSeen = false;
    bool m_signalsSeen = false;
    bool m_minimumSeen = false;
    bool m_maximumSeen = false;
    bool m_unitsSeen = false;
    bool m_scaleActiveSeen = false;
    bool m_minimumValues = false;
    bool m_maximumValues = false;
    bool m_scanPass = true;
    // The last order error came from the data head (not the signals head).
    bool m_orderAtData = false;
    // Time of day of the previous data line (-1: none yet) and the days the
    // times ran past midnight.
    qint64 m_previousMillisecond = -1;
    int m_dayOffset = 0;
    int m_scanDayWraps = 0;
    // The date of the DATE line the first pass ended with; invalid when none.
    QDate m_scanFileDate;
    QElapsedTimer m_pumpClock;
};

// A number of the file in the invariant form, scaled by 10000 and rounded as
// TextToFixed4 does; fallback when it does not read. The values of data lines
// take a direct way that the load of a full file needs.
Fixed4 TrendNumber(QStringView text, Fixed4 fallback);

// The date of a DATE line's text: the user's short or long date format, then
// the common numeric forms; two-digit years are taken as 1970..2069.
QDate ParseTrendFileDate(const QString& text);
