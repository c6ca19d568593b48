#pragma once
// TReportDocument: a report laid out on Letter paper with 10 mm margins. The
// title band opens the first page and the data-sheet sections (if any) follow
// it; the table (on a page of its own when it has a caption) repeats its
// header row at the top of every page; every even line has a silver
// background; each page ends with "n/N" and the footer text. The layout is done once, at a fixed 96
// dots per inch, and scaled to whatever it is painted on (preview, printer, PDF, page images), so
// every output shows the same pages.

#include "ReportContent.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <memory>

class QDateTime;
class QPagedPaintDevice;
class QPainter;
class QPrinter;
class QTextCursor;
class QTextDocument;

// The page in layout units (1/96 inch): the paper, the part the document
// flows in, and the footer strip below it.
struct TReportPageGeometry {
    static constexpr double LayoutDpi = 96.0;
    QSizeF paper;
    QRectF body;
    QRectF footer;
};
TReportPageGeometry ReportPageGeometry();

// Paper, orientation and margins every report device is given: Letter,
// portrait, no margins of the device's own (the report keeps its own 10 mm),
// so the painter's origin is the paper's corner.
void PrepareReportDevice(QPagedPaintDevice& device);
void PrepareReportPrinter(QPrinter& printer);

class TReportDocument {
public:
    explicit TReportDocument(const TReportContent& content);
    ~TReportDocument();
    TReportDocument(const TReportDocument&) = delete;
    TReportDocument& operator=(const TReportDocument&) = delete;

    int PageCount() const;
    const QTextDocument& Document() const { return *m_Document; }

    // Paints the pages first..last (1-based; 0 for last: to the end) on a
    // prepared device, a new page for each; false when the device cannot be
    // painted on (a file that cannot be written).
    bool Paint(QPagedPaintDevice& device, int first = 1, int last = 0) const;
    // Paints one page (0-based) with the painter's origin at the paper's
    // corner; scale is device dots per layout unit.
    void PaintPage(QPainter& painter, int page, double scale) const;
    // One page as a picture of the given resolution, on white.
    QImage PageImage(int page, int dotsPerInch) const;

private:
    void build();
    void buildContent(QTextCursor& cursor);
    void buildSections(QTextCursor& cursor);

    TReportContent m_Content;
    TReportPageGeometry m_Geometry;
    std::unique_ptr<QTextDocument> m_Document;
};

// The name the report's picture has inside the laid-out document.
inline const QString ReportPictureName = QStringLiteral("zolan-report-picture.png");

// The size the picture is laid out at, in layout units: its own size in
// pixels at 96 per inch, scaled down to fit the width.
QSizeF ReportPictureSize(const QImage& picture, double width);

// "[Date] [Time]" of a report printed at that moment.
QString ReportDateTimeText(const QDateTime& moment);
