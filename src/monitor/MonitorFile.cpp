/*
 * Writes and reads the monitor setup file through the shared ProjectTextFile. The writer builds
 * the shared head plus three sections of numbered "S", "N" and "M" entries, writes every line, and
 * closes (commits) the file only when all writes succeeded. The reader resets its state, then
 * feeds each line to ClassifyMonitorLine, which switches the current section on a head line and
 * hands any other line to that section's handler. The type and flash sections must both come
 * before the signals head. A faulty line or an abort ends the read. Success needs the type, flash
 * and signal lines. FileCloser cancels and closes the file on every way out once it is open.
 */
#include "MonitorFile.h"

#include "CtrlSel.h"
#include "DeviceTables.h"
#include "FileDrive.h"
#include "Messages.h"
#include "MonitorState.h"
#include "RowTable.h"
#include "TrendFileReader.h"
#include "WindowHelpers.h"
#include "WuvoShared.h"

namespace {

// The heads are compared after keyOf, so a head in lower case still matches. NodesHeader is
// written, but the reader treats its section as ignored.
const QString TypeHeader = QStringLiteral("[KX-ZEN60 TYPE]");
const QString FlashHeader = QStringLiteral("[FLASH NO.]");
const QString SignalsHeader = QStringLiteral("[MONITOR SIGNALS KX-ZEN60]");
const QString NodesHeader = QStringLiteral("[MONITOR NETWORK NODES]");
const QString MeterTypesHeader = QStringLiteral("[METER TYPE SETUP]");

constexpr int FlashLineLimit = 6;     // characters of a firmware number
// Four entries of six characters each. meterTypeLine reads positions 0 to 23.
constexpr int MeterTypeLineSize = 24; // "M1= 0;M2= 0;M3= 0;M4= 0;"
constexpr int LegacyIdSize = 3;       // shorter identifiers are signal numbers

// Closes the shared file on every way out; a file being written is dropped.
// Made only once the file is open: a refused open must not close the file
// that holds the shared variable (a recording).
struct FileCloser {
    ~FileCloser() {
        ProjectTextFile.cancel();
        ProjectTextFile.close();
    }
};

// Why the shared file did not open: the reason it refused (a recording holds
// it), or the file error.
void reportOpenFailure() {
    // An empty refusal means the open failed at the file level, so the generic file error is
    // reported instead.
    if (ProjectTextFile.refusal().isEmpty())
        ReportFileError(true);
    else
        ShowMessage(TMsgDlgType::mtWarning, ProjectTextFile.refusal(), mbOK);
}

// The trimmed line with the letters a to z in upper case.
QString keyOf(const QString& line) {
    return AsciiUpperCase(TrimText(line));
}

// The first signal row whose save identifier is the text (case ignored); 0
// when none is.
int signalRowOf(const QString& saveId) {
    // Rows are 1-based. A null row is passed over and does not end the search.
    const TRowTable table(SignalTable);
    for (int row = 1; row <= table.Count(); ++row)
        if (const PRM_REC* rec = table.Row(row);
            rec && QString::compare(rec->SaveId, saveId, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

// An old-style signal number lends the save identifier of its signal; any
// other text stays as it is. Text that is no number names no old signal
// (rows without an old number carry -1, which must not match it).
QString legacySaveId(const QString& identifier) {
    // Example: "7" gives the SaveId of the row whose LegacyIndex is 7, while "-3" and "ab" come
    // back unchanged.
    bool ok = false;
    const int legacy = identifier.toInt(&ok);
    if (!ok || legacy < 0)
        return identifier;
    const TRowTable table(SignalTable);
    for (int row = 1; row <= table.Count(); ++row)
        if (const PRM_REC* rec = table.Row(row); rec && rec->LegacyIndex == legacy)
            return rec->SaveId;
    return identifier;
}

// Example: numbered("S", 2, "X") gives "S2=X;".
QString numbered(const char* prefix, int n, const QString& value) {
    return QLatin1String(prefix) + QString::number(n) + QLatin1Char('=') + value + QLatin1Char(';');
}

} // namespace

// ---------------------------------------------------------------- writer

QString MonitorSignalSaveId(int row) {
    // A row out of range, or a null row, falls back to row 1's identifier. The result is empty
    // only when the table has no row 1.
    const TRowTable table(SignalTable);
    if (row >= 1 && row <= table.Count())
        if (const PRM_REC* rec = table.Row(row))
            return rec->SaveId;
    const PRM_REC* first = table.Row(1);
    return first ? first->SaveId : QString();
}

QStringList MonitorFileLines(const TMonitorFileContent& content) {
    // The extra head lines: an empty line, one "Signal n : text" per meter, another empty line,
    // then one "Node n : text" per meter.
    QStringList extra{QString()};
    for (int n = 1; n <= MonitorMeterCount; ++n)
        extra << QStringLiteral("Signal %1 : ").arg(n) + content.SignalText[n];
    extra << QString();
    for (int n = 1; n <= MonitorMeterCount; ++n)
        extra << QStringLiteral("Node %1 : ").arg(n) + content.NodeText[n];
    QStringList lines = FileHeadLines(extra);

    QString signalIds;
    QString nodes;
    QString types;
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        signalIds += numbered("S", n, MonitorSignalSaveId(content.Signal[n]));
        // A field width of 2 right-aligns the number. Index 0 gives "N1= 0;" and -1 gives
        // "N1=-1;". The M line keeps the six characters per meter that the reader's fixed
        // positions expect only while each type fits in two characters.
        nodes += numbered("N", n, QStringLiteral("%1").arg(content.NodeIndex[n], 2));
        types += numbered("M", n, QStringLiteral("%1").arg(content.MeterType[n], 2));
    }
    // Each section is its head, an empty line, its single entry line and an empty line, except
    // that the meter-type line ends the file.
    lines << SignalsHeader << QString() << signalIds << QString() << NodesHeader << QString()
          << nodes << QString() << MeterTypesHeader << QString() << types;
    return lines;
}

bool WriteMonitorFile(const QString& fileName, const TMonitorFileContent& content) {
    // When the open fails, no FileCloser exists yet, so the file held by a recording is not
    // closed.
    if (!CreateTextFile(fileName, ProjectTextFile)) {
        reportOpenFailure();
        return false;
    }
    bool ok = true;
    {
        FileCloser closer;
        // writeLine is evaluated before ok, so the remaining lines are still written after a
        // failure, and ok stays false.
        for (const QString& line : MonitorFileLines(content))
            ok = ProjectTextFile.writeLine(line) && ok;
        // A failed write leaves the earlier file as it was.
        if (ok)
            ok = CloseTextFile(ProjectTextFile);
    }
    // The closer has already run at the end of the block. This gets true only when a write or the
    // close failed.
    ReportFileError(!ok);
    return ok;
}

// ---------------------------------------------------------------- reader

void TMonitorFileReader::reset() {
    // Clears the results and the section state, so each call starts from the beginning.
    FileFlashNumber = 0;
    FileInfoLineCount = 0;
    FileReadAborted = false;
    m_section = Section::None;
    m_typeSeen = m_flashSeen = m_signalsSeen = m_meterTypesSeen = false;
    m_lineNumber = 0;
}

void TMonitorFileReader::abort(const QString& text) {
    ShowMessage(TMsgDlgType::mtError, text, mbOK);
    FileReadAborted = true;
}

// The pass argument is not used.
bool TMonitorFileReader::ReadMonitorFile(const QString& fileName, quint16 /*pass*/) {
    reset();
    if (!OpenTextFileForRead(fileName, ProjectTextFile)) {
        reportOpenFailure();
        return false;
    }
    FileCloser closer;
    QString line;
    while (!FileReadAborted && ReadTextLine(ProjectTextFile, line)) {
        // Counts every line read, including heads and empty lines, so the error message names the
        // file's 1-based line.
        ++m_lineNumber;
        if (ClassifyMonitorLine(line) == TMonitorLineCode::Faulty) {
            // Either answer ends the read: a faulty line applies nothing.
            Beep();
            ShowMessage(TMsgDlgType::mtConfirmation,
                        QStringLiteral("Error in line : %1 !").arg(m_lineNumber), mbOKCancel);
            FileReadAborted = true;
        }
    }
    if (FileReadAborted)
        return false;
    // The meter types are optional. A file without that section still succeeds and leaves
    // MonitorFileMeterTypes as it was.
    if (m_typeSeen && m_flashSeen && m_signalsSeen)
        return true;
    // Only the first missing item is named, checked in the order type, flash, signals.
    const QString missing = !m_typeSeen    ? QStringLiteral("KX-ZEN60 TYPE INFORMATION MISSING !")
                            : !m_flashSeen ? QStringLiteral(" FLASH NUMBER MISSING !")
                                           : QStringLiteral(" SIGNAL INFORMATION MISSING !");
    ShowMessage(TMsgDlgType::mtError, missing, mbOK);
    return false;
}

// Returns false for a line that is not a known head, leaving the section and code untouched. Such
// a line, even an unknown bracketed one, is then read as content of the current section.
bool TMonitorFileReader::head(const QString& key, TMonitorLineCode& code) {
    code = TMonitorLineCode::Head;
    if (key == QLatin1String("[CONTROL MODE]") || key == QLatin1String("[FILE INFO]") ||
        key == QLatin1String("[INFO]") || key == NodesHeader)
        m_section = Section::Ignored;
    else if (key == TypeHeader)
        m_section = Section::Type;
    else if (key == FlashHeader)
        m_section = Section::Flash;
    else if (key == MeterTypesHeader)
        m_section = Section::MeterTypes;
    else if (key == SignalsHeader) {
        if (m_typeSeen && m_flashSeen) {
            m_section = Section::Signals;
        } else {
            // When neither section was seen, both messages are shown, flash first.
            if (!m_flashSeen)
                ShowMessage(TMsgDlgType::mtError,
                            QStringLiteral("Flash number Information must be set before "
                                           "parameter section !, file transfer aborted !"),
                            mbOK);
            if (!m_typeSeen)
                ShowMessage(TMsgDlgType::mtError,
                            QStringLiteral("KX-ZEN60 TYPE Information must be set before "
                                           "parameter section !, file transfer aborted !"),
                            mbOK);
            FileReadAborted = true;
            code = TMonitorLineCode::Aborted;
        }
    } else
        return false;
    return true;
}

TMonitorLineCode TMonitorFileReader::ClassifyMonitorLine(const QString& line) {
    const QString key = keyOf(line);
    TMonitorLineCode code = TMonitorLineCode::Ignored;
    if (head(key, code))
        return code;
    switch (m_section) {
    case Section::Type:
        // Every non-empty line here is looked up as a model name. A later type line replaces
        // FileModelNumber.
        return key.isEmpty() ? TMonitorLineCode::Ignored : typeLine(key);
    case Section::Flash:
        return flashLine(key);
    case Section::Signals:
        if (key.isEmpty())
            return TMonitorLineCode::Ignored;
        return signalLine(key) ? TMonitorLineCode::Taken : TMonitorLineCode::Faulty;
    case Section::MeterTypes:
        // Lines shorter than 24 characters, empty ones included, are passed over rather than
        // called faulty. This also keeps meterTypeLine's key.at calls in range.
        if (key.size() < MeterTypeLineSize)
            return TMonitorLineCode::Ignored;
        return meterTypeLine(key) ? TMonitorLineCode::Taken : TMonitorLineCode::Faulty;
    case Section::None:
    case Section::Ignored:
        break;
    }
    return TMonitorLineCode::Ignored;
}

TMonitorLineCode TMonitorFileReader::typeLine(const QString& key) {
    const int model = FindModelByName(key);
    if (model < 0) {
        abort(QStringLiteral("KX-ZEN60 TYPE line Error, file transfer aborted !"));
        return TMonitorLineCode::Aborted;
    }
    FileModelNumber = model;
    m_typeSeen = true;
    return TMonitorLineCode::Taken;
}

TMonitorLineCode TMonitorFileReader::flashLine(const QString& key) {
    QString digits = key;
    // Spaces are removed anywhere, so "1 234" reads as 1234.
    digits.remove(QLatin1Char(' '));
    if (digits.isEmpty())
        return TMonitorLineCode::Ignored;
    qint64 number = 0;
    // Digits are read up to the first non-digit, so "12A" gives 12 and "A1" gives 0. Six digits
    // allow values up to 999999, which is why the 16-bit check follows.
    if (digits.size() <= FlashLineLimit)
        for (QChar c : digits) {
            if (!IsAsciiDigit(c))
                break;
            number = number * 10 + (c.unicode() - '0');
        }
    // A number beyond 16 bits would wrap to another firmware number.
    if (digits.size() > FlashLineLimit || number > 65535) {
        abort(QStringLiteral("FLASH NO. line Error, file transfer aborted !"));
        return TMonitorLineCode::Aborted;
    }
    FileFlashNumber = static_cast<quint16>(number);
    m_flashSeen = true;
    return TMonitorLineCode::Taken;
}

bool TMonitorFileReader::signalLine(const QString& key) {
    QStringList parts;
    // Example: "S1=ABCDEF; S2=12;" gives the parts "S1=ABCDEF" and "S2=12".
    for (const QString& part : key.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (const QString trimmed = TrimText(part); !trimmed.isEmpty())
            parts << trimmed;
    if (parts.isEmpty())
        return false;
    // The whole line is checked before any meter takes its signal, so a
    // faulty line changes nothing.
    NumberedArray<int, MonitorMeterCount> signalIds = MonitorFileSignals;
    for (const QString& part : parts) {
        const QStringList pieces = part.split(QLatin1Char('='));
        if (pieces.size() != 2 || pieces.at(0).isEmpty() || pieces.at(1).isEmpty() ||
            !pieces.at(0).startsWith(QLatin1Char('S'), Qt::CaseInsensitive))
            return false;
        QString digits = pieces.at(0);
        // Every S is removed, whatever its case, so "S1" gives "1". Text that is no number gives
        // 0, which the range check rejects.
        digits.remove(QLatin1Char('S'), Qt::CaseInsensitive);
        const int number = digits.toInt();
        if (number < 1 || number > MonitorMeterCount)
            return false;
        QString identifier = pieces.at(1);
        // Identifiers of one or two characters are tried as old signal numbers.
        if (identifier.size() < LegacyIdSize)
            identifier = legacySaveId(identifier);
        // An identifier that names no row leaves that meter's signal as it was, and the line still
        // counts as taken.
        if (const int row = signalRowOf(identifier); row > 0)
            signalIds[number] = row;
    }
    MonitorFileSignals = signalIds;
    m_signalsSeen = true;
    return true;
}

bool TMonitorFileReader::meterTypeLine(const QString& key) {
    for (int n = 1; n <= 4; ++n) {
        // Example: for meter 3, at is 12, and the code checks for 'M' at 12, '3' at 13 and ';' at
        // 17. The key is already in upper case.
        const int at = 6 * (n - 1); // 0-based position of "M"
        if (key.at(at) != QLatin1Char('M') || key.at(at + 1) != QChar(u'0' + n) ||
            key.at(at + 5) != QLatin1Char(';'))
            return false;
    }
    for (int n = 1; n <= MonitorMeterCount; ++n)
        MonitorFileMeterTypes[n] = TrendNumber(QStringView(key).mid(6 * n - 3, 2).trimmed(), 0);
    m_meterTypesSeen = true;
    return true;
}
