#pragma once
// A PDF's text read back through poppler's pdftotext and pdfinfo, for the
// tests of what the program prints to PDF.

#include <QChar>
#include <QProcess>
#include <QString>
#include <QStringList>

// The text of one page (1-based) of a PDF; empty when it could not be read.
inline QString pdfPageText(const QString& file, int page) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), file, QStringLiteral("-")});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return {};
    // Ligatures of the font come back as single characters.
    return QString::fromUtf8(p.readAllStandardOutput())
        .replace(QChar(0xFB00), QStringLiteral("ff"))
        .replace(QChar(0xFB01), QStringLiteral("fi"))
        .replace(QChar(0xFB02), QStringLiteral("fl"));
}

// The number of pages of a PDF; -1 when it could not be read.
inline int pdfPageCount(const QString& file) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {file});
    if (!p.waitForFinished(20000) || p.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.section(QLatin1Char(':'), 1).trimmed().toInt();
    return -1;
}
