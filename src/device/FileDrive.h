#pragma once
// Project and backup files: one set of parameter values with the device model,
// the firmware number and the project information, as 8-bit Windows-1252 text
// with CR LF line ends. Projects ("KX-ZEN60S") and backups ("KX-ZEN60B") share
// the format; the callers choose the extension. The file head is shared with
// the monitor-setup and trend files.

#include "RowTable.h"
#include "TextFile.h"

#include <QDate>
#include <QStringList>
#include <functional>

// The one text file of the project, backup, monitor-setup and trend files;
// only one of them is open at a time.
extern TTextFile ProjectTextFile;
// Set when a read was aborted (an error, or Cancel on a question).
extern bool FileReadAborted;

// ---------------------------------------------------------------- file head

// Today's date for the head; tests fix it. An empty source restores the real
// date.
using TFileDateSource = std::function<QDate()>;
void SetFileDateSource(TFileDateSource source);
// The date in the user's short date format (LocaleFormat).
QString FileDateText();
// The 13 lines of the head; extraLines go before its fifth line (the monitor
// and trend writers' signal and node lines).
QStringList FileHeadLines(const QStringList& extraLines = {});
bool WriteFileHead(TTextFile& file, const QStringList& extraLines = {});

// ---------------------------------------------------------------- writer

// The line a row gives in the parameter section, or an empty text when the row
// is not written (no save key, monitor-only, outside the selected firmware, the
// service access code). A value-list value that is no enabled item warns and is
// written as "Unknown setting".
QString ProjectParameterLine(const TRowTable& table, int row);

// Asks whether to change or view the project information, then writes the
// file. The previous file is replaced only when the new one is complete; any
// failure is reported and leaves it as it was. True when the file was written.
bool WriteProjectFile(const TRowTable& table, const QString& fileName);

// ---------------------------------------------------------------- reader

// Reads the whole file: the model into FileModelNumber, the firmware into
// FileFlashNumber, the project information into ProjectName, UserName and
// ProjectInfo. With apply set the values go into the transfer column (7) and
// are checked against their ranges at the end. True when the file was read to
// its end without an abort and named both the model and the firmware.
bool ReadProjectFile(const QString& fileName, const TRowTable& table, quint16 apply);
