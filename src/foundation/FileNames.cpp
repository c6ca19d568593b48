/*
 * Finds and replaces the extension of the last path component, treating both '/' and '\' as folder
 * separators, so that a dot in a folder name is never taken for an extension.
 */
#include "FileNames.h"

namespace {

// The position after the last folder separator of the name.
qsizetype fileNameStart(const QString& fileName) {
    // With no separator both searches give -1, so the name starts at 0.
    const qsizetype slash =
        qMax(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    return slash + 1;
}

} // namespace

QString FileNameExtension(const QString& fileName) {
    const qsizetype start = fileNameStart(fileName);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // For "dir.v1/readme" start is 7 and the dot is at 3, so the result is empty.
    return dot >= start ? fileName.mid(dot) : QString();
}

QString ReplaceFileNameExtension(const QString& fileName, const QString& extension) {
    const QString current = FileNameExtension(fileName);
    // With no extension nothing is cut, so "p" and ".csv" give "p.csv".
    return fileName.left(fileName.size() - current.size()) + extension;
}
