/*
 * Finds the help folder from a help file name and opens topic pages from it with the desktop.
 * HelpTopic does nothing until a SetChmFile call has found a folder. Both methods strip extensions
 * with WithoutExtension, so "contents" and "contents.chm" both open "contents.htm".
 */
#include "Help.h"

#include "AppPaths.h"
#include "DesktopOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

QString WithoutExtension(const QString& fileName) {
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that starts with its only dot, such as ".htm", whole rather than
    // emptying it; "a.b.c" gives "a.b".
    return dot > 0 ? fileName.left(dot) : fileName;
}

} // namespace

void TCustomHelp::SetChmFile(const QString& name) {
    // Backslashes become slashes first, so "C:\x\ZEN60_32.hlp" gives "ZEN60_32" on any platform.
    const QString base = WithoutExtension(QFileInfo(QString(name).replace('\\', '/')).fileName());
    if (base.isEmpty())
        return;
    QString folder = ProgramFolder() + QLatin1Char('/') + base;
    if (!QFileInfo(folder).isDir())
        folder = QStandardPaths::locate(QStandardPaths::AppDataLocation, base,
                                        QStandardPaths::LocateDirectory);
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        m_Folder = QDir::cleanPath(folder);
}

QString TCustomHelp::TopicFile(const QString& folder, const QString& topic) {
    return folder + QLatin1Char('/') + WithoutExtension(topic) + QStringLiteral(".htm");
}

int TCustomHelp::HelpTopic(const QString& topic) const {
    if (m_Folder.isEmpty() || topic.isEmpty())
        return 0;
    const QString page = TopicFile(m_Folder, topic);
    if (!QFileInfo(page).isFile())
        return 0;
    return OpenWithDesktop(QUrl::fromLocalFile(page)) ? 1 : 0;
}
