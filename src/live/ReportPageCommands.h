#pragma once
// The export and e-mail commands of a live window's "Export / E-Mail" page
// (monitor panel, trend recorder, status window) and what the page keeps
// between them: once it made an e-mail, each later PDF export opens the file
// it wrote in the user's PDF viewer.

#include "ReportContent.h"
#include "ReportExportPage.h"

#include <QString>
#include <functional>

class QWidget;

class ReportPageCommands {
public:
    // One export button's click: the file chosen, the report written in the
    // format and, after an e-mail, a PDF opened. False when nothing was
    // written.
    bool Export(const QString& format, const QString& kind,
                const std::function<TReportContent()>& content, QWidget* parent);
    // "Create &E-Mail": the report mailed as a PDF; from now on PDF exports
    // are opened, whether or not this mail went out. False when the PDF could
    // not be written.
    bool Mail(const TReportMailBox& mail, const TReportContent& content, const QString& kind);

    bool OpensPdfAfterExport() const { return m_openPdfAfterExport; }

private:
    bool m_openPdfAfterExport = false;
};
