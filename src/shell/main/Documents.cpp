/*
 * Opens a PDF document shipped with the program. OpenPdfDocument first checks for a PDF viewer,
 * then resolves the file through FindReadOnlyFile, then hands the path to the desktop, showing a
 * message box at whichever step fails.
 */
#include "Documents.h"

#include "AppPaths.h"
#include "DesktopOpen.h"
#include "Messages.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString NoViewerText =
    QStringLiteral("This option requires a PDF viewer to be installed on your PC.");

} // namespace

bool PdfViewerInstalled() {
    // A missing xdg-mime, a query still running after 5000 ms or one that crashes all give true,
    // leaving the decision to the open attempt; only a finished query with empty output counts as
    // no viewer.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return true;
    QProcess process;
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"),
                         QStringLiteral("application/pdf")});
    if (!process.waitForFinished(5000) || process.exitStatus() != QProcess::NormalExit)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
}

QString DocumentPath(const QString& fileName) {
    if (fileName.isEmpty())
        return QString();
    const QString path = FindReadOnlyFile(fileName);
    // A path that exists but is not a regular file, such as a directory, also gives an empty
    // result.
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

void OpenPdfDocument(const QString& fileName) {
    if (!PdfViewerInstalled()) {
        ShowMessage(TMsgDlgType::mtInformation, NoViewerText, mbOK);
        return;
    }
    const QString path = DocumentPath(fileName);
    if (path.isEmpty()) {
        ShowMessage(TMsgDlgType::mtError, QStringLiteral("PDF File not found!"), mbOK);
        return;
    }
    if (!OpenWithDesktop(QUrl::fromLocalFile(path)))
        ShowMessage(TMsgDlgType::mtInformation, NoViewerText, mbOK);
}
