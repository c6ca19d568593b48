/*
 * Routes every file-name request through one replaceable hook. When no hook is set, it uses Qt's
 * open or save dialog, converting the commands' pipe-separated filters into Qt's form on the way.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

FileDialogHook& hookInForce() {
    // Function-local, so the hook exists from its first use whatever order statics are set up in.
    static FileDialogHook hook;
    return hook;
}

QString platformDialog(const TFileDialogRequest& request, QWidget* parent) {
    QString start = request.fileName;
    if (!request.initialFolder.isEmpty())
        start = QDir(request.initialFolder).filePath(QFileInfo(request.fileName).fileName());
    const QString filter = QtFileFilter(request.filter);
    if (request.kind == TFileDialogRequest::Kind::Open)
        return QFileDialog::getOpenFileName(parent, request.title, start, filter);
    // The save command asks its own replace question.
    return QFileDialog::getSaveFileName(parent, request.title, start, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

} // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = std::move(hookInForce());
    hookInForce() = std::move(hook);
    return previous;
}

QString ChooseFileName(const TFileDialogRequest& request, QWidget* parent) {
    // An empty hook is false here, so the platform dialog opens instead.
    if (const FileDialogHook& hook = hookInForce())
        return hook(request);
    return platformDialog(request, parent);
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Pieces are read in pairs. "CSV Files (*.csv)|*.csv|" splits into three pieces; the empty one
    // after the final "|" has no partner and is dropped, and the pair yields "CSV Files (*.csv)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        QString text = parts.at(i).trimmed();
        // The descriptions name their patterns already; Qt reads the patterns
        // from the last parentheses, so they are given once, blank-separated.
        static const QRegularExpression named(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        // Only a final parenthesised group without nested parentheses is removed, together with
        // the blanks around it.
        text.remove(named);
        // A pair with neither a description nor patterns adds no entry.
        if (!text.isEmpty() || !patterns.isEmpty())
            filters << text + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
