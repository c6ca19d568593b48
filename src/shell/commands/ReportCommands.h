#pragma once
// The main window's parameter-report commands: "&Preview" and "&Print" on
// the Parameters page, "Parameter Report", "&Export", "E-&mail" on the
// ribbon, "Print" in the backstage view, and the report panel's pages with
// the eight export formats. Each makes the report anew from the tables for
// the view the grid shows.

#include "ReportContent.h"
#include "ReportExport.h"

#include <QObject>

class TMainForm;

// The name proposed for an export and carried by the e-mail's PDF.
inline const QString ParameterReportKind = QStringLiteral("Parameters");

class TReportCommands : public QObject {
    Q_OBJECT
public:
    explicit TReportCommands(TMainForm& form);

    // The report's mode for the grid's view: MainViewMode, and the
    // comparison while the device's values are shown beside the program's.
    int ReportMode() const;
    // The report of that view, made now.
    TReportContent PrepareReport() const;

    void Preview_reportClick();
    void btnPreviewClick();
    void print_reportClick();
    void btnExportClick();
    // The export buttons: the file dialog with the proposed name, then the
    // export; a failure shows the export error box.
    void ExportClick(TReportFormat format);
    void PDFClick() { ExportClick(TReportFormat::Pdf); }
    void XLSClick() { ExportClick(TReportFormat::Xlsx); }
    void RTFClick() { ExportClick(TReportFormat::Rtf); }
    void HTMLClick() { ExportClick(TReportFormat::Html); }
    void JPGClick() { ExportClick(TReportFormat::Jpeg); }
    void GIFClick() { ExportClick(TReportFormat::Gif); }
    void BMPClick() { ExportClick(TReportFormat::Bmp); }
    void TIFFClick() { ExportClick(TReportFormat::Tiff); }
    void CreateMailClick();
    void btnEmailClick() { CreateMailClick(); }

private:
    void connectCommands();

    TMainForm& m_Form;
};
