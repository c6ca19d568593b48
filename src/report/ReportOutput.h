#pragma once
// What is done with a report: preview, print, PDF and e-mail. The monitor,
// trend and status reports use the same routines with their own kind
// ("Monitor", "Trend", "Status"); the parameter report's kind is
// "Parameters".
//
// The preview and print windows go through hooks that tests answer in
// advance; with no hook but with the tests' message hook installed they are
// not shown at all, so no test waits on a modal window.

#include "ReportContent.h"

#include <QString>
#include <functional>

class QPrintDialog;
class QPrintPreviewDialog;
class QWidget;

// The text of a failed PDF export (and of any other export that fails).
inline const QString ReportExportErrorText =
    QStringLiteral("An error occurred during export of the report !");

// "KX-ZEN60 PROJECT" + " " + kind: the proposed name of an export and the
// name of the PDF an e-mail carries (with ".pdf").
QString ReportFileBaseName(const QString& kind);

// Writes the report as a PDF (Letter, the report's own margins), whole or
// not at all. False when the file could not be written.
bool WriteReportPdf(const TReportContent& content, const QString& fileName);

// WriteReportPdf, and on failure the error box above. True when written.
bool ExportReportPdf(const TReportContent& content, const QString& fileName);

// The preview window (zoom, page setup, print) over the report's pages.
using TReportPreviewHook = std::function<void(QPrintPreviewDialog& dialog)>;
void SetReportPreviewHook(TReportPreviewHook hook);
void PreviewReport(const TReportContent& content, QWidget* parent);

// The print window; the report is printed on the printer chosen there.
// Answered by the hook, the dialog is accepted by setting its result.
using TReportPrintHook = std::function<void(QPrintDialog& dialog)>;
void SetReportPrintHook(TReportPrintHook hook);
// True when the report was printed.
bool PrintReport(const TReportContent& content, QWidget* parent);

// A path for fileName in a new folder that only this user can enter, for a
// document handed to the e-mail program. The folder stays until the program
// ends, since the mail program may read the file after it was handed over.
// Empty when no such folder could be made.
QString MailAttachmentPath(const QString& fileName);

// Writes the report as "KX-ZEN60 PROJECT <kind>.pdf" into a folder of its
// own that only this user can enter, and hands the file to the e-mail
// program as the only attachment. The folder stays until the program ends,
// since the mail program may read the file after it was handed over. The
// attachment's path, or an empty text when the PDF could not be written
// (with the export error box).
QString MailReport(const TReportContent& content, const QString& kind);
