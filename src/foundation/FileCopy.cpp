// File copy that never loses an existing target to a failed copy.

#include "WuvoShared.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

bool CopyFileTo(const QString& source, const QString& target, bool failIfExists) {
    if (source.isEmpty() || target.isEmpty())
        return false;
    const QFileInfo from(source);
    const QFileInfo to(target);
    if (!from.isFile())
        return false;
    if (!to.exists())
        return QFile::copy(source, target);
    if (failIfExists || !to.isFile())
        return false;
    // Copying a file onto itself would remove it first.
    if (from.canonicalFilePath() == to.canonicalFilePath())
        return false;

    // Copy beside the target, then swap it in with one rename.
    QString temporary;
    do {
        temporary =
            to.absoluteDir().filePath(QLatin1Char('.') + to.fileName() + QStringLiteral(".copy-") +
                                      QString::number(QRandomGenerator::global()->generate(), 16));
    } while (QFileInfo::exists(temporary));
    if (!QFile::copy(source, temporary)) {
        QFile::remove(temporary);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(temporary).toStdString(),
                            QFile::encodeName(to.absoluteFilePath()).toStdString(), error);
    if (error) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}
