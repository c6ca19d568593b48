/*
 * Sends every choice of a file name through one replaceable function and falls back to the
 * platform's QFileDialog when none is installed. ChooseFileToOpenOrSave fills a request for
 * ChooseFileName. ChooseFileName calls the hook or runs a modal dialog that SetUpFileDialog
 * prepares, with filters converted by QtFileFilter.
 */
#include "FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

namespace {

// It starts empty, and an empty hook means the platform's dialog.
FileDialogHook& hookInForce() {
    static FileDialogHook hook;
    return hook;
}

QString platformDialog(const TFileDialogRequest& request, QWidget* parent) {
    QFileDialog dialog(parent);
    SetUpFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

bool isPattern(const QString& name) {
    return name.contains(QLatin1Char('*')) || name.contains(QLatin1Char('?'));
}

} // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
    FileDialogHook previous = std::move(hookInForce());
    hookInForce() = std::move(hook);
    return previous;
}

QString ChooseFileName(const TFileDialogRequest& request, QWidget* parent) {
    // parent matters only to the platform's dialog.
    if (const FileDialogHook& hook = hookInForce())
        return hook(request);
    return platformDialog(request, parent);
}

QString ChooseFileToOpenOrSave(bool save, const QString& title, const QString& filter,
                               const QString& fileName, QWidget* parent) {
    TFileDialogRequest request;
    request.kind = save ? TFileDialogRequest::Kind::Save : TFileDialogRequest::Kind::Open;
    request.title = title;
    request.filter = filter;
    request.fileName = fileName;
    request.callerAsksToReplace = save;
    return ChooseFileName(request, parent);
}

void SetUpFileDialog(QFileDialog& dialog, const TFileDialogRequest& request) {
    const bool save = request.kind == TFileDialogRequest::Kind::Save;
    dialog.setWindowTitle(request.title);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The dialog asks its own replacement question unless the save's caller asks it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, save && request.callerAsksToReplace);
    const QString filter = QtFileFilter(request.filter);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    const QString name = isPattern(request.fileName) ? QString() : request.fileName;
    if (!request.initialFolder.isEmpty()) {
        dialog.setDirectory(request.initialFolder);
        // With an explicit folder, only the file part of the name is used: "/old/a.txt" in folder
        // "/data" selects "a.txt" there.
        if (!name.isEmpty())
            dialog.selectFile(QFileInfo(name).fileName());
    } else if (!name.isEmpty()) {
        const QFileInfo info(name);
        // A bare name has path ".", which leaves the start folder to the platform.
        if (!info.path().isEmpty() && info.path() != QStringLiteral("."))
            dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
}

QString QtFileFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // This takes pairs; the empty piece after the closing "|" has no partner and is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns =
            parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QLatin1Char(' '));
        QString text = parts.at(i).trimmed();
        // The descriptions name their patterns already; Qt reads the patterns
        // from the last parentheses, so they are given once, blank-separated.
        static const QRegularExpression named(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
        text.remove(named);
        if (!text.isEmpty() || !patterns.isEmpty())
            filters << text + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
