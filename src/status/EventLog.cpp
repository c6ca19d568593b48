/*
 * Reads, writes, renames aside, names and prints event-log files. Reading checks the size before
 * and after a bounded read, rejects NUL bytes, then decodes and splits the text into lines.
 * Writing ends every line with CR LF and saves through QSaveFile, so a failed save leaves the old
 * file. PrintEventLog wraps and paginates the lines in a fixed-pitch font, followed by a blank
 * line and the report footer.
 */
#include "EventLog.h"

#include "DeviceState.h"
#include "FileDrive.h"
#include "ParameterReport.h"
#include "TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSaveFile>
#include <QTextLayout>
#include <algorithm>

// Both size checks in ReadEventLogFile use this variable, which starts at EventLogMaxBytes and can
// be changed at run time.
qint64 EventLogReadLimit = EventLogMaxBytes;

namespace {

constexpr int PrintPointSize = 10;

// Characters no file name may hold on the systems the log travels between.
QString plainFileName(QString name) {
    // Control characters below 0x20 are replaced as well; "a/b:c" becomes "a_b_c", and a name of
    // only spaces trims to empty.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (unsafe.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name.trimmed();
}

// Lines end at CR LF, LF or CR; a last line without a line end is still a
// line.
QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    // For example "a\r\nb\rc" gives a, b, c, while "a\n\n" gives "a" and "" with no empty line
    // after the last line end; empty text gives no lines.
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF is one line end; skipping the LF stops it from making an empty line.
        if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// What the file holds, read to its end but never more than one byte past the
// limit; the byte past shows a file that grew since its size was looked at.
// The buffer grows with what is read, not with the limit.
QByteArray readAtMost(QFile& file, qint64 limit) {
    constexpr qint64 Chunk = 64 * 1024;
    // With limit 100 and a 40-byte file, this asks for 41 bytes and gets 40; the loop then asks
    // for 61, gets nothing and stops.
    QByteArray bytes = file.read(std::min(file.size(), limit) + 1);
    while (bytes.size() <= limit) {
        // Each request is at most Chunk bytes and never takes the total past limit + 1.
        const QByteArray more = file.read(std::min(Chunk - 1, limit - bytes.size()) + 1);
        if (more.isEmpty())
            break;
        bytes += more;
    }
    return bytes;
}

QFont printFont() {
    // A fixed pitch keeps the columns of the log lines aligned; the TypeWriter hint picks a
    // monospace font if Courier is missing.
    QFont font(QStringLiteral("Courier"), PrintPointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

QStringList NewEventLog() {
    return {EventLogTitle, QStringLiteral("File Date: ") + FileDateText()};
}

bool ReadEventLogFile(const QString& FileName, QStringList& Lines, QString* Error) {
    const auto fail = [Error](const QString& why) {
        if (Error)
            *Error = why;
        return false;
    };
    const QFileInfo info(FileName);
    if (!info.exists())
        return fail(QStringLiteral("The file does not exist."));
    if (!info.isFile())
        return fail(QStringLiteral("A folder has the file's name."));
    // An oversized file is refused before it is opened; the check after reading catches a file
    // that grew meanwhile.
    if (info.size() > EventLogReadLimit)
        return fail(QStringLiteral("The file is too large for an event log."));
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("The file cannot be read."));
    const QByteArray bytes = readAtMost(file, EventLogReadLimit);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("The file cannot be read."));
    if (bytes.size() > EventLogReadLimit)
        return fail(QStringLiteral("The file is too large for an event log."));
    // A NUL byte marks binary content.
    if (bytes.contains('\0'))
        return fail(QStringLiteral("The file is no text file."));
    Lines = splitLines(DecodeWindows1252OrUtf8(bytes));
    if (Error)
        Error->clear();
    return true;
}

bool WriteEventLogFile(const QString& FileName, const QStringList& Lines, QString* Error) {
    QString text;
    // The last line ends with CR LF too; splitLines adds no empty line for that end, so reading
    // the file back gives the same lines.
    for (const QString& line : Lines)
        text += line + QStringLiteral("\r\n");
    const QByteArray bytes = EncodeWindows1252OrUtf8(text);
    QSaveFile file(FileName);
    QString why;
    if (!file.open(QIODevice::WriteOnly)) {
        why = file.errorString();
    } else if (file.write(bytes) != bytes.size() || !file.flush() ||
               file.error() != QFileDevice::NoError || file.size() != bytes.size()) {
        // A short write (a file-size limit, a full disk) may show only after
        // the flush, as a file smaller than its content.
        why = file.error() != QFileDevice::NoError ? file.errorString()
                                                   : QStringLiteral("The disk is full.");
    } else if (!file.commit()) {
        why = file.errorString();
    } else {
        if (Error)
            Error->clear();
        return true;
    }
    // An uncommitted save file removes its temporary file: the old file stays.
    if (Error)
        *Error = why.isEmpty() ? QStringLiteral("The file cannot be written.") : why;
    return false;
}

bool KeepEventLogAside(const QString& FileName, QString& Kept, QString* Error,
                       const QDateTime& Now) {
    const QFileInfo info(FileName);
    // For "events.txt" the names tried are "events unread <time stamp>.txt", then "events unread
    // <time stamp> 2.txt", and so on.
    const QString stem = info.completeBaseName() + QStringLiteral(" unread ") +
                         Now.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    // A file without a suffix gets none, so the name has no trailing dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QFile file(FileName);
    // At most 100 names are tried. A failed rename onto a name that is still free stops the loop,
    // since another name would fail the same way.
    for (int n = 1; n <= 100; ++n) {
        const QString name = info.dir().filePath(
            stem + (n == 1 ? QString() : QLatin1Char(' ') + QString::number(n)) + suffix);
        if (QFileInfo::exists(name))
            continue;
        // QFile::rename never replaces an existing file.
        if (file.rename(name)) {
            Kept = name;
            if (Error)
                Error->clear();
            return true;
        }
        if (QFileInfo::exists(name))
            continue; // taken meanwhile
        break;
    }
    if (Error)
        *Error = file.errorString().isEmpty() ? QStringLiteral("The file cannot be renamed.")
                                              : file.errorString();
    return false;
}

QString EventLogSaveName(const QString& Chosen, bool& WrongExtension) {
    const QString wanted = QLatin1Char('.') + EventLogExtension;
    const int slash = static_cast<int>(
        qMax(Chosen.lastIndexOf(QLatin1Char('/')), Chosen.lastIndexOf(QLatin1Char('\\'))));
    const int dot = static_cast<int>(Chosen.lastIndexOf(QLatin1Char('.')));
    // A dot counts only after the last slash of either kind, so "C:\logs.v2\run" gets the
    // extension appended, while "run.txt" with another extension sets WrongExtension and has its
    // extension replaced.
    const bool hasExtension = dot > slash;
    WrongExtension = hasExtension && Chosen.mid(dot) != wanted;
    return (hasExtension ? Chosen.left(dot) : Chosen) + wanted;
}

QString EventLogProposedName() {
    const QString extension = QLatin1Char('.') + EventLogExtension;
    if (!ProjectFileName.isEmpty()) {
        bool otherExtension = false;
        // The project file's name is reused with its extension replaced; the wrong-extension flag
        // is not used here.
        return EventLogSaveName(ProjectFileName, otherExtension);
    }
    // Without a project file, the cleaned project name is used; if it is empty after cleaning, the
    // default name is used.
    const QString project = plainFileName(ProjectName);
    if (!project.isEmpty())
        return project + extension;
    return EventLogDefaultName;
}

bool PrintEventLog(QPagedPaintDevice& Device, const QStringList& Lines) {
    QPainter painter;
    if (!painter.begin(&Device))
        return false;
    const QFont font = printFont();
    painter.setFont(font);
    const qreal width = Device.width();
    const qreal height = Device.height();
    qreal y = 0;
    QStringList printed = Lines;
    printed << QString() << ReportFooterText();
    for (const QString& text : printed) {
        // A line wider than the page goes on below, never off its edge.
        QTextLayout layout(text, font, &Device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // A new page starts only when the line does not fit and something is already on the
            // page, so a line taller than the page is drawn rather than causing endless empty
            // pages.
            if (y + line.height() > height && y > 0) {
                if (!Device.newPage()) {
                    painter.end();
                    return false;
                }
                y = 0;
            }
            // Subtracting line.y() removes the line's offset within its own layout, placing it at
            // the page's running position.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
    }
    // The result of end reports whether painting finished.
    return painter.end();
}
