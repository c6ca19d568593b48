#pragma once
// The monitor setup file ("KX-ZEN60M"): the four meters' signals, nodes and
// meter types, in 34 lines of 8-bit text with CR LF line ends behind the head
// that project and trend files share. It goes through the shared
// ProjectTextFile: a save replaces an earlier file only once it is complete.
//
// The reader takes the signals (by their save identifiers, or an old-style
// signal number) into MonitorFileSignals and the meter types into
// MonitorFileMeterTypes (MonitorState.h); the nodes, the model and the
// firmware it reads are not for the panel to apply.

#include "MonitorMeters.h"

#include <QString>
#include <QStringList>

inline const QString MonitorFileExtension = QStringLiteral(".KX-ZEN60M");
inline const QString MonitorFileFilter =
    QStringLiteral("KX-ZEN60 Monitor Files (*.KX-ZEN60M)|*.KX-ZEN60M|");
inline const QString MonitorFileDefaultName = QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60M");
inline const QString MonitorSaveTitle = QStringLiteral("Save KX-ZEN60 Monitor Files");
inline const QString MonitorOpenTitle = QStringLiteral("Open File");
inline const QString MonitorExtensionText =
    QStringLiteral("The Extension specified does not match the monitor panel's file extension, "
                   "the program will automatically update the specified extension to the "
                   "correct extension.");

// What the panel shows, as the file keeps it (meters 1..4).
struct TMonitorFileContent {
    NumberedArray<QString, MonitorMeterCount> SignalText; // the text of each signal list
    NumberedArray<QString, MonitorMeterCount> NodeText;   // the text of each node list
    NumberedArray<int, MonitorMeterCount> Signal{}; // the tag (signal row) of each selected signal
    NumberedArray<int, MonitorMeterCount> NodeIndex{}; // each node list's index, -1 for none
    NumberedArray<int, MonitorMeterCount> MeterType{};
};

// The save identifier of a signal row; "NotUsd" (row 1's) for a row that is
// not a signal.
QString MonitorSignalSaveId(int row);
// The 34 lines of the file.
QStringList MonitorFileLines(const TMonitorFileContent& content);
// Writes the file whole or not at all; "FILE ERROR!" when it could not be
// written (an earlier file of the name is then left as it was). True when
// written.
bool WriteMonitorFile(const QString& fileName, const TMonitorFileContent& content);

enum class TMonitorLineCode {
    Ignored, // an empty line, or one of a section whose lines are ignored
    Head,    // a section head
    Taken,   // a type, firmware, signal or meter-type line taken
    Faulty,  // a signal or meter-type line that does not read ("Error in line")
    Aborted, // an error that ends the read (its message was shown)
};

class TMonitorFileReader {
public:
    // Reads the whole file (both passes read alike). True when it ended
    // without an abort and held the type, the firmware number and the signal
    // line; the messages of the failure were shown otherwise.
    bool ReadMonitorFile(const QString& fileName, quint16 pass);
    // Takes one line into the reading state and the results.
    TMonitorLineCode ClassifyMonitorLine(const QString& line);

    bool SignalsSeen() const { return m_signalsSeen; }
    bool MeterTypesSeen() const { return m_meterTypesSeen; }

private:
    enum class Section { None, Ignored, Type, Flash, Signals, MeterTypes };

    void reset();
    void abort(const QString& text);
    bool head(const QString& key, TMonitorLineCode& code);
    TMonitorLineCode typeLine(const QString& key);
    TMonitorLineCode flashLine(const QString& key);
    bool signalLine(const QString& key);
    bool meterTypeLine(const QString& key);

    Section m_section = Section::None;
    bool m_typeSeen = false;
    bool m_flashSeen = false;
    bool m_signalsSeen = false;
    bool m_meterTypesSeen = false;
    int m_lineNumber = 0;
};
