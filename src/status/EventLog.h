#pragma once
// The event log: free text kept by the status window, into which the user
// copies the events read from the device. Its working copy
// "KX-ZEN60LOG.TXT" lives in the per-user data folder (the program's own
// folder is not writable for users); copies the user saves or opens carry
// the extension "KX-ZEN60Log". Files are text with CR LF line ends, written
// whole or not at all, so a failed save never spoils the file it was to
// replace. They are Windows-1252 while every character fits (as every log
// written before is), else UTF-8 with a byte-order mark, so the month names
// and AM/PM texts of any language survive (TextEncoding.h).

#include <QDateTime>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;

inline const QString EventLogWorkingName = QStringLiteral("KX-ZEN60LOG.TXT");
inline const QString EventLogExtension = QStringLiteral("KX-ZEN60Log");
inline const QString EventLogFilter = QStringLiteral("Event Log (*.KX-ZEN60Log)|*.KX-ZEN60Log|");
inline const QString EventLogPattern = QStringLiteral("*.KX-ZEN60Log");
inline const QString EventLogTitle = QStringLiteral("KX-ZEN60 Event Log");
inline const QString EventLogOpenTitle = QStringLiteral("Open Event Log");
inline const QString EventLogSaveTitle = QStringLiteral("Save Event Log");
inline const QString EventLogDefaultName = QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60Log");
inline const QString EventLogOpenErrorText = QStringLiteral("Error while opening event log!");
inline const QString EventLogSaveErrorText = QStringLiteral("Error while saving event log!");
inline const QString EventLogExtensionText = QStringLiteral(
    "The Extension specified does not match the event file extension, the program will "
    "automatically update the specified extension to the correct extension.");
inline const QString EventLogNotReadyText = QStringLiteral(
    "The printer you are trying to use is currently not available.\rSelect available printer "
    "in next the window and press \"Print\" button again.");
inline const QString EventLogNoPrinterText =
    QStringLiteral("NO DEFAULT PRINTER INSTALLED! UNABLE TO GENERATE A PREVIEW.");
inline const QString EventLogEmptyText = QStringLiteral("No Event Information Present!");
inline const QString EventLogPrintErrorText = QStringLiteral("An error occurred during printing!");
// The working copy could not be kept: its path and the system's reason follow.
inline const QString EventLogKeepErrorText =
    QStringLiteral("The event log could not be saved to \"%1\".\r%2");
// The working copy exists but could not be read: it is left untouched.
inline const QString EventLogLoadErrorText =
    QStringLiteral("The event log \"%1\" could not be read; it is left as it is.\r%2");
// The working copy could not be read, so before anything is written in its
// place it was kept under another name: its path and the new name follow.
inline const QString EventLogKeptAsideText =
    QStringLiteral("The event log \"%1\" could not be read. It was kept as \"%2\", so that the "
                   "new event log does not overwrite it.");
// Files larger than this are no event log (the program writes a few hundred
// bytes per event); they are refused instead of being loaded.
inline constexpr qint64 EventLogMaxBytes = 16 * 1024 * 1024;
// The limit reads apply: EventLogMaxBytes; tests may lower it.
extern qint64 EventLogReadLimit;

// The working copy's full path, in the per-user data folder (created on
// first use).
QString EventLogWorkingCopy();
// A new log: "KX-ZEN60 Event Log" and "File Date: " with today's date in the
// user's short date format.
QStringList NewEventLog();

// The file's lines (lines end at CR LF, LF or CR). False, with the reason,
// when it cannot be read, is larger than EventLogReadLimit or holds NUL bytes
// (no text file).
bool ReadEventLogFile(const QString& FileName, QStringList& Lines, QString* Error = nullptr);
// Writes the lines whole or not at all; false, with the reason, on failure.
bool WriteEventLogFile(const QString& FileName, const QStringList& Lines, QString* Error = nullptr);
// Renames a working copy that could not be read to a name of its own in its
// folder ("KX-ZEN60LOG unread 2024-03-05 14.30.07.TXT", with " 2", " 3", ...
// when that name is taken; the time is Now), never replacing a file. The new
// path in Kept; false, with the reason, when it could not be renamed.
bool KeepEventLogAside(const QString& FileName, QString& Kept, QString* Error = nullptr,
                       const QDateTime& Now = QDateTime::currentDateTime());

// The name a save writes: the chosen name's extension (if any) replaced by
// ".KX-ZEN60Log". WrongExtension is set when the chosen name had another
// extension (compared with regard to case).
QString EventLogSaveName(const QString& Chosen, bool& WrongExtension);
// The name the save dialog proposes: the project file's name, else the
// project's name, else "KX-ZEN60 PROJECT", with the log's extension.
QString EventLogProposedName();

// Prints the lines in Courier 10 pt, one line each (wrapped where longer
// than the page is wide), then an empty line and the product line with the
// maker's notice, as the reports end; pages
// follow as needed. False when the device cannot be painted on.
bool PrintEventLog(QPagedPaintDevice& Device, const QStringList& Lines);
