/*
 * Works out the program's folders and the paths of its files. Most results go through
 * QDir::cleanPath, which drops "." and ".." parts and doubled slashes; a file found in the data
 * folders is returned as QStandardPaths gives it.
 */
#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString ProgramFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString FindReadOnlyFile(const QString& name) {
    if (name.isEmpty())
        return QString();
    // An absolute name is not searched for; it is only tested for existence, and a folder passes
    // this test.
    if (QFileInfo(name).isAbsolute())
        return QFileInfo::exists(name) ? QDir::cleanPath(name) : QString();
    const QString beside = ProgramFolder() + QChar('/') + name;
    if (QFileInfo(beside).isFile())
        return QDir::cleanPath(beside);
    // Gives an empty text when no data folder holds the name.
    return QStandardPaths::locate(QStandardPaths::AppDataLocation, name);
}

QString WritableDataFolder() {
    const QString folder =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // A failed mkpath is not reported; the folder path is returned anyway.
    QDir().mkpath(folder);
    return folder;
}

QString UpdateDownloadFolder() {
    const QString folder = WritableDataFolder() + QStringLiteral("/Updates");
    QDir().mkpath(folder);
    return folder;
}

QString TempFolder() {
    return QDir::cleanPath(QDir::tempPath());
}
