#pragma once
// The export formats of every report (parameter, monitor, trend, status):
// PDF, Excel workbook, RTF, HTML and the page pictures JPEG, GIF, BMP and
// TIFF. Each writes its file whole or not at all (a temporary file beside the
// chosen name takes that name only once complete); ExportReport reports a
// failure of any format with the one export error box.
//
// Page pictures: one file per page, at ReportImageDpi. The chosen name holds
// the first page; the next pages go beside it with "_2", "_3", ... before the
// extension (padded to the digits of the page count, so that they sort).

#include "ReportContent.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

enum class TReportFormat { Pdf, Xlsx, Rtf, Html, Jpeg, Gif, Bmp, Tiff };

struct TReportFormatInfo {
    TReportFormat format;
    QString button;         // as on the report panel: "PDF", "XLS", ...
    QString dialogTitle;    // "Export to PDF"
    QString filter;         // "Adobe PDF Files (*.pdf)|*.pdf|"
    QStringList extensions; // the ones taken as this format's; the first is added
};

// The formats in the order of the panel's buttons.
const std::vector<TReportFormatInfo>& ReportFormats();
const TReportFormatInfo& ReportFormatInfo(TReportFormat format);
// The format of a panel button, or nullptr.
const TReportFormatInfo* ReportFormatOfButton(const QString& button);
// The buttons whose format this program can write here (the TIFF pictures
// need Qt's image-format plugin).
QStringList AvailableReportFormats();

// "KX-ZEN60 PROJECT <kind>" with the format's extension: the name proposed.
QString ReportExportProposal(TReportFormat format, const QString& kind);
// The chosen name, with the format's extension added when it has none of
// the format's own.
QString ReportExportFileName(TReportFormat format, const QString& chosen);

// The resolution and size of the page pictures.
inline constexpr int ReportImageDpi = 150;
QSize ReportImageSize();
bool IsReportPictureFormat(TReportFormat format);
// The files of a picture export of so many pages.
QStringList ReportPageFileNames(const QString& fileName, int pages);

// The HTML of the report's document (UTF-8), with the footer text below it.
QByteArray ReportHtml(const TReportContent& content);

// Writes the report in the format; written gets the files made. False when
// anything could not be written; then no file was made or changed.
bool WriteReport(const TReportContent& content, TReportFormat format, const QString& fileName,
                 QStringList* written = nullptr);

// WriteReport under a wait cursor; a failure shows the export error box.
bool ExportReport(const TReportContent& content, TReportFormat format, const QString& fileName);
