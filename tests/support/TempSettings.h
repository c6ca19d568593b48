#pragma once
// Points the program's settings (and its data folders) at a fresh temporary
// folder for the life of the fixture, so tests never touch the user's files
// and parallel tests never share settings.

#include <QString>
#include <QTemporaryDir>

class TempSettings {
public:
    TempSettings();
    ~TempSettings();
    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    QString path() const { return m_dir.path(); }
    // The file QSettings writes for organisation VINTARO, application KX-ZEN60.
    QString settingsFile() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfigHome;
    QByteArray m_oldDataHome;
};
