/*
 * Runs a live window's export and mail commands around one flag: Mail sets it, and Export reads it
 * to open a written PDF afterwards.
 */
#include "ReportPageCommands.h"

#include "DesktopOpen.h"
#include "Logging.h"
#include "ReportExport.h"

#include <QUrl>

bool ReportPageCommands::Export(const QString& format, const QString& kind,
                                const std::function<TReportContent()>& content, QWidget* parent) {
    QString file;
    if (!ExportReportAs(format, kind, content, parent, &file))
        return false;
    // Only the PDF format is opened, matched by its button text. A failed open is just logged, and
    // the export still returns true because the file was written.
    if (m_openPdfAfterExport && format == ReportFormatInfo(TReportFormat::Pdf).button &&
        !OpenWithDesktop(QUrl::fromLocalFile(file)))
        qCWarning(lcMonitoring) << "the exported PDF could not be opened:" << file;
    return true;
}

bool ReportPageCommands::Mail(const TReportMailBox& mail, const TReportContent& content,
                              const QString& kind) {
    const bool written = MailReportFromPage(mail, content, kind);
    m_openPdfAfterExport = true;
    return written;
}
