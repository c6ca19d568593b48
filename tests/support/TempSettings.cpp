/*
 * Points the XDG config and data homes and QSettings' user paths into the temporary folder, and
 * puts both variables back on destruction.
 */
#include "TempSettings.h"

#include <QSettings>
#include <QStandardPaths>

TempSettings::TempSettings() {
    m_oldConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_CONFIG_HOME", (m_dir.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_dir.path() + QStringLiteral("/data")).toLocal8Bit());
    // Native and INI settings both go under config.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/config"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       m_dir.path() + QStringLiteral("/config"));
}

TempSettings::~TempSettings() {
    auto restore = [](const char* name, const QByteArray& old) {
        // An empty old value is treated as unset, so a variable that was set but empty ends up
        // removed.
        if (old.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, old);
    };
    restore("XDG_CONFIG_HOME", m_oldConfigHome);
    restore("XDG_DATA_HOME", m_oldDataHome);
}

QString TempSettings::settingsFile() const {
    return m_dir.path() + QStringLiteral("/config/VINTARO/KX-ZEN60.conf");
}
