/*
 * Reads, writes, names and prints event logs held as lists of text lines. A new log starts with
 * its title and a date line. Reading checks existence, file kind, size and NUL characters before
 * replacing the caller's lines; writing stops at the first failed line and cancels the file. Save
 * names get the log extension in place of any other. Printing wraps each line at the page width,
 * breaks pages, and ends with a blank line and the report footer.
 */
#include "EventLog.h"

#include "DeviceState.h"
#include "FileDrive.h"
#include "ParameterReport.h"
#include "TextFile.h"

#include <QFileInfo>
#include <QFont>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int PrintPointSize = 10;

// Characters no file name may hold on the systems the log travels between.
QString plainFileName(QString name) {
    // Each listed character, and any control character below 0x20, becomes '_'; for example,
    // "A/B:C" gives "A_B_C". Trimming afterwards turns a name of only spaces into an empty one.
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (unsafe.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name.trimmed();
}

QFont printFont() {
    QFont font(QStringLiteral("Courier"), PrintPointSize);
    // The type-writer hint and fixed pitch keep the print monospaced even if another font stands
    // in for Courier.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

} // namespace

QStringList NewEventLog() {
    return {EventLogTitle, QStringLiteral("File Date: ") + FileDateText()};
}

bool ReadEventLogFile(const QString& FileName, QStringList& Lines, QString* Error) {
    // Stores the reason when the caller asked for one and returns false, so each check is a single
    // return.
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
    // The size is checked before opening, so an oversized file is never read.
    if (info.size() > EventLogMaxBytes)
        return fail(QStringLiteral("The file is too large for an event log."));
    TTextFile file;
    if (!OpenTextFileForRead(FileName, file))
        return fail(QStringLiteral("The file cannot be read."));
    // Lines are gathered in a local list, so a failure part way leaves the caller's list
    // unchanged.
    QStringList lines;
    QString line;
    while (file.readLine(line)) {
        // A NUL character marks content that is not text, and the read stops at once.
        if (line.contains(QChar(0)))
            return fail(QStringLiteral("The file is no text file."));
        lines << line;
    }
    CloseTextFile(file);
    Lines = lines;
    if (Error)
        Error->clear();
    return true;
}

bool WriteEventLogFile(const QString& FileName, const QStringList& Lines, QString* Error) {
    TTextFile file;
    bool ok = CreateTextFile(FileName, file);
    // The loop stops at the first line that fails to write.
    for (int i = 0; ok && i < Lines.size(); ++i)
        ok = file.writeLine(Lines[i]);
    if (!ok) {
        // The reason is taken before cancel(). An empty reason is replaced by a generic text.
        const QString why = file.errorString();
        file.cancel();
        if (Error)
            *Error = why.isEmpty() ? QStringLiteral("The file cannot be written.") : why;
        return false;
    }
    ok = CloseTextFile(file);
    if (Error)
        *Error = ok ? QString() : file.errorString();
    return ok;
}

QString EventLogSaveName(const QString& Chosen, bool& WrongExtension) {
    const QString wanted = QLatin1Char('.') + EventLogExtension;
    // The larger index of either slash kind is the last separator; a dot counts as an extension
    // only after it. For example, a folder named "logs.v2" holding "events" gets the extension
    // appended.
    const int slash = static_cast<int>(
        qMax(Chosen.lastIndexOf(QLatin1Char('/')), Chosen.lastIndexOf(QLatin1Char('\\'))));
    const int dot = static_cast<int>(Chosen.lastIndexOf(QLatin1Char('.')));
    const bool hasExtension = dot > slash;
    // The comparison is case-sensitive, so an upper-case spelling of the extension counts as wrong
    // and is replaced. A name with no dot, where both indexes are -1, just gets the extension
    // added.
    WrongExtension = hasExtension && Chosen.mid(dot) != wanted;
    return (hasExtension ? Chosen.left(dot) : Chosen) + wanted;
}

QString EventLogProposedName() {
    const QString extension = QLatin1Char('.') + EventLogExtension;
    // The project file's name comes first, with its extension replaced; the wrong-extension flag
    // is not used here.
    if (!ProjectFileName.isEmpty()) {
        bool otherExtension = false;
        return EventLogSaveName(ProjectFileName, otherExtension);
    }
    // Otherwise the project name, made fit for a file name, is used; an empty result falls back to
    // the default name.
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
    // A blank line separates the log from the report footer.
    printed << QString() << ReportFooterText();
    for (const QString& text : printed) {
        // A line wider than the page goes on below, never off its edge.
        QTextLayout layout(text, font, &Device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line gets the full page width. The wrap mode breaks words longer than the page
        // anywhere.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            // Example: with a page height of 1000, y at 990 and a 20-high line, a new page starts
            // at y = 0. The y > 0 test draws a line taller than a page on an empty page instead of
            // opening pages without end.
            if (y + line.height() > height && y > 0) {
                if (!Device.newPage()) {
                    painter.end();
                    return false;
                }
                y = 0;
            }
            // line.y() is the line's place inside its own layout; subtracting it puts the line at
            // the running y on the page.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
    }
    return painter.end();
}
