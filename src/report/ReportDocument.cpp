/*
 * Lays out a TReportContent as a QTextDocument paged for Letter paper and paints its pages to a
 * paged device or to an image. The constructor copies the content, computes the page geometry and
 * builds the document once in a single edit block. The order is title band, data-sheet sections,
 * optional picture, then the main table with a repeating header row. Layout happens in LayoutDpi
 * units on a fixed device. PaintPage scales to the target, shows one body-height slice of the
 * document per page and draws the footer with "n/N" outside the document. The device must be set
 * up with PrepareReportDevice or PrepareReportPrinter, whose zero margins let the geometry's own
 * margins line up.
 */
#include "ReportDocument.h"

#include "DeviceState.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <numeric>

namespace {

constexpr double MarginMm = 10.0;
constexpr double FooterHeight = 24.0; // layout units, below the body
constexpr double BodyFontPoints = 8.0;
constexpr double TitleFontPoints = 14.0;
const QColor EvenLineBackground(0xC0, 0xC0, 0xC0); // silver
const QColor HeaderBackground(0xE4, 0xE4, 0xE4);
const QColor RuleColour(0x80, 0x80, 0x80);

// 10 mm is 0.3937 in, which at 96 units per inch is about 37.8 units.
double mmToLayout(double mm) {
    return mm / 25.4 * TReportPageGeometry::LayoutDpi;
}

// The paint device the document is laid out for: 96 dots per inch whatever
// the screen, so every output gets the same pages.
QPaintDevice* layoutDevice() {
    // A function-local static is built once on first use. Only its resolution matters, so one
    // pixel is enough; 96 / 0.0254 rounds to 3780 dots per metre.
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(TReportPageGeometry::LayoutDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

// The style hint lets Qt substitute a sans-serif face when the named family is missing.
QFont reportFont(double points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// "\r" and "\n" break a plain text into lines within one paragraph.
QString withLineBreaks(QString text) {
    // "\r\n" is replaced first, so a Windows line end gives one break, not two. LineSeparator
    // breaks the line inside the paragraph, so the block format still applies to the whole text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

void insertPlain(QTextCursor& cursor, const QString& text, const QTextCharFormat& format) {
    cursor.insertText(withLineBreaks(text), format);
}

QTextCharFormat charFormat(double points, bool bold = false) {
    QTextCharFormat format;
    format.setFont(reportFont(points, bold));
    return format;
}

// This borderless, full-width table with no spacing is the base for every table here; callers add
// borders, padding and widths on top.
QTextTableFormat plainTableFormat() {
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(2);
    format.setMargin(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

} // namespace

// At 96 units per inch, Letter gives 816×1056. Removing about 37.8 units of margin on each side
// leaves about 740.4×980.4. The body loses the footer's 24 units at the bottom, and the footer
// sits directly under the body.
TReportPageGeometry ReportPageGeometry() {
    TReportPageGeometry g;
    const QSizeF inches = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
    g.paper = inches * TReportPageGeometry::LayoutDpi;
    const double margin = mmToLayout(MarginMm);
    const QRectF inner(margin, margin, g.paper.width() - 2 * margin, g.paper.height() - 2 * margin);
    g.body = QRectF(inner.left(), inner.top(), inner.width(), inner.height() - FooterHeight);
    g.footer = QRectF(inner.left(), g.body.bottom(), inner.width(), FooterHeight);
    return g;
}

// Zero margins put the painter's origin at the paper corner, so only ReportPageGeometry's margins
// apply.
void PrepareReportDevice(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

void PrepareReportPrinter(QPrinter& printer) {
    // Full-page mode makes the printer's origin the paper corner rather than the printable area,
    // matching the zero-margin layout.
    printer.setFullPage(true);
    PrepareReportDevice(printer);
}

// A picture is never enlarged; a wider one is scaled uniformly. 1200×600 into a width of 740 gives
// 740×370. An empty picture or a non-positive width gives an empty size.
QSizeF ReportPictureSize(const QImage& picture, double width) {
    const QSizeF own = picture.deviceIndependentSize();
    if (own.isEmpty() || width <= 0)
        return {};
    return own.width() > width ? own * (width / own.width()) : own;
}

// The date uses LocaleFormat's short format; the time is always 24-hour with seconds.
QString ReportDateTimeText(const QDateTime& moment) {
    return LocaleFormat.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           moment.time().toString(QStringLiteral("HH:mm:ss"));
}

// build() runs here, so the document is complete before PageCount or any painting.
TReportDocument::TReportDocument(const TReportContent& content)
    : m_Content(content), m_Geometry(ReportPageGeometry()),
      m_Document(std::make_unique<QTextDocument>()) {
    build();
}

TReportDocument::~TReportDocument() = default;

void TReportDocument::build() {
    QTextDocument& doc = *m_Document;
    // Font metrics come from the fixed layout device rather than the screen, so page breaks do not
    // depend on the display.
    doc.documentLayout()->setPaintDevice(layoutDevice());
    doc.setUseDesignMetrics(true);
    doc.setDefaultFont(reportFont(BodyFontPoints));
    doc.setDocumentMargin(0);
    // Each document page is one body-sized slice, which PaintPage shows one at a time; the footer
    // stays outside the document.
    doc.setPageSize(m_Geometry.body.size());
    doc.setUndoRedoEnabled(false);
    doc.setMetaInformation(QTextDocument::DocumentTitle, m_Content.title);

    // One edit block: the document is laid out once, at its end, rather than
    // after every cell.
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    buildContent(cursor);
    cursor.endEditBlock();
}

void TReportDocument::buildContent(QTextCursor& cursor) {
    const QTextCharFormat body = charFormat(BodyFontPoints);
    const QTextCharFormat bold = charFormat(BodyFontPoints, true);

    // ---- title band: the title over the information box and the fields
    QTextTableFormat band = plainTableFormat();
    // The band is 2×2: row 0 is merged for the title and date, and row 1 holds the information box
    // (48%) and the fields (52%).
    band.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 48),
                                    QTextLength(QTextLength::PercentageLength, 52)});
    band.setCellPadding(4);
    QTextTable* bandTable = cursor.insertTable(2, 2, band);
    bandTable->mergeCells(0, 0, 1, 2);
    {
        QTextCursor c = bandTable->cellAt(0, 0).firstCursorPosition();
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        c.setBlockFormat(centred);
        insertPlain(c, m_Content.title, charFormat(TitleFontPoints, true));
        c.insertBlock(centred);
        insertPlain(c, m_Content.dateTime, body);
    }
    {
        // The "Information" box.
        QTextCursor c = bandTable->cellAt(1, 0).firstCursorPosition();
        QTextTableFormat box = plainTableFormat();
        box.setBorder(1);
        box.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        box.setBorderBrush(RuleColour);
        box.setCellPadding(4);
        QTextTable* boxTable = c.insertTable(1, 1, box);
        QTextCursor in = boxTable->cellAt(0, 0).firstCursorPosition();
        insertPlain(in, QStringLiteral("Information"), bold);
        for (const QString& line : m_Content.information) {
            in.insertBlock();
            insertPlain(in, line, body);
        }
    }
    {
        // One table of labelled fields: the caption, the fields, then the
        // comparison block's caption and fields.
        struct Row {
            QString label;
            QString value;
            bool caption;
        };
        std::vector<Row> rows;
        // Each block adds a caption row when its caption is non-empty, then one row per field.
        const auto add = [&rows](const QString& caption, const std::vector<TReportField>& fields) {
            if (!caption.isEmpty())
                rows.push_back({caption, QString(), true});
            for (const TReportField& field : fields)
                rows.push_back({field.label, field.value, false});
        };
        add(m_Content.fieldsCaption, m_Content.fields);
        if (!m_Content.compareCaption.isEmpty())
            add(m_Content.compareCaption, m_Content.compareFields);
        if (!rows.empty()) {
            QTextCursor c = bandTable->cellAt(1, 1).firstCursorPosition();
            QTextTableFormat format = plainTableFormat();
            format.setCellPadding(1);
            format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 38),
                                              QTextLength(QTextLength::PercentageLength, 62)});
            QTextTable* t = c.insertTable(static_cast<int>(rows.size()), 2, format);
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                const Row& row = rows[static_cast<std::size_t>(r)];
                if (row.caption) {
                    t->mergeCells(r, 0, 1, 2);
                    // Captions after the first row get a top margin to separate the comparison
                    // block from the fields.
                    if (r > 0) {
                        QTextBlockFormat spaced;
                        spaced.setTopMargin(4);
                        t->cellAt(r, 0).firstCursorPosition().setBlockFormat(spaced);
                    }
                }
                QTextCursor label = t->cellAt(r, 0).firstCursorPosition();
                insertPlain(label, row.label, bold);
                if (!row.caption) {
                    QTextCursor value = t->cellAt(r, 1).firstCursorPosition();
                    insertPlain(value, row.value, body);
                }
            }
        }
    }
    // Just after the title band.
    cursor.setPosition(bandTable->lastPosition() + 1);
    QTextBlockFormat gap;
    gap.setTopMargin(6);
    cursor.setBlockFormat(gap);

    buildSections(cursor);

    // ---- the picture under its caption
    if (!m_Content.picture.isNull()) {
        insertPlain(cursor, m_Content.pictureCaption, bold);
        cursor.insertBlock();
        cursor.document()->addResource(QTextDocument::ImageResource, QUrl(ReportPictureName),
                                       m_Content.picture);
        const QSizeF size = ReportPictureSize(m_Content.picture, m_Geometry.body.width());
        QTextImageFormat image;
        image.setName(ReportPictureName);
        image.setWidth(size.width());
        image.setHeight(size.height());
        cursor.insertImage(image);
        cursor.insertBlock(gap);
    }

    // ---- the table: header row repeated on every page, then the lines
    const int columns = static_cast<int>(m_Content.columnWidths.size());
    // Without column widths no table is made, whatever lines and header exist.
    if (columns == 0)
        return;
    if (!m_Content.tableCaption.isEmpty()) {
        // A page of its own, under its caption and the date and time.
        QTextBlockFormat caption;
        caption.setAlignment(Qt::AlignHCenter);
        // The page break comes before the caption, so the caption starts the table's page.
        caption.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(caption);
        insertPlain(cursor, m_Content.tableCaption, charFormat(TitleFontPoints, true));
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        cursor.insertBlock(centred);
        insertPlain(cursor, m_Content.dateTime, body);
        cursor.insertBlock(gap);
    }
    // Each width becomes a percentage of the sum. A sum of zero gives every column 0%.
    const double total =
        std::accumulate(m_Content.columnWidths.begin(), m_Content.columnWidths.end(), 0.0);
    QTextTableFormat format = plainTableFormat();
    QList<QTextLength> widths;
    for (double w : m_Content.columnWidths)
        widths << QTextLength(QTextLength::PercentageLength, total > 0 ? 100.0 * w / total : 0);
    format.setColumnWidthConstraints(widths);
    // A header row count of 1 makes Qt repeat row 0 at the top of every page the table spans.
    format.setHeaderRowCount(1);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(RuleColour);
    format.setBorderCollapse(true);
    // One row is the header; each line gets its own row.
    const int rows = 1 + static_cast<int>(m_Content.lines.size());
    QTextTable* table = cursor.insertTable(rows, columns, format);

    int column = 0;
    for (const TReportHeaderCell& cell : m_Content.header) {
        if (column >= columns)
            break;
        // A span is clamped to the columns left, and header cells past the last column are
        // dropped. Columns no caption covers stay blank and unshaded.
        const int span = std::clamp(cell.span, 1, columns - column);
        if (span > 1)
            table->mergeCells(0, column, 1, span);
        QTextTableCell headerCell = table->cellAt(0, column);
        QTextTableCellFormat cellFormat = headerCell.format().toTableCellFormat();
        cellFormat.setBackground(HeaderBackground);
        headerCell.setFormat(cellFormat);
        QTextCursor c = headerCell.firstCursorPosition();
        insertPlain(c, cell.caption, bold);
        column += span;
    }

    QTextTableCellFormat even;
    even.setBackground(EvenLineBackground);
    for (int i = 0; i < static_cast<int>(m_Content.lines.size()); ++i) {
        const TReportLine& line = m_Content.lines[static_cast<std::size_t>(i)];
        const int row = i + 1;
        // A heading merges its row across all columns, and only its first cell is filled.
        if (line.heading)
            table->mergeCells(row, 0, 1, columns);
        // Lines are counted from 1: every even one on silver.
        const bool evenLine = (i + 1) % 2 == 0;
        const int cells = line.heading ? 1 : columns;
        // Cells beyond the column count are ignored; missing cells stay empty.
        for (int c = 0; c < cells && c < static_cast<int>(line.cells.size()); ++c) {
            QTextTableCell cell = table->cellAt(row, c);
            if (evenLine)
                cell.setFormat(even);
            const QString& html = line.cells[static_cast<std::size_t>(c)];
            if (!html.isEmpty()) {
                QTextCursor in = cell.firstCursorPosition();
                // Only table cells are inserted as HTML; every other text goes through
                // insertPlain.
                in.insertHtml(html);
            }
        }
        // The remaining cells are shaded too, so the whole row is silver even when a line has
        // fewer cells or is merged.
        if (evenLine)
            for (int c = cells; c < columns; ++c)
                table->cellAt(row, c).setFormat(even);
    }
}

// Sections share one four-column table. Rows are the caption rows plus half the fields rounded up:
// a caption with 5 fields takes 1+3=4 rows.
void TReportDocument::buildSections(QTextCursor& cursor) {
    if (m_Content.sections.empty())
        return;
    const QTextCharFormat body = charFormat(BodyFontPoints);
    const QTextCharFormat bold = charFormat(BodyFontPoints, true);
    // Label, value, label, value: two fields to a line.
    constexpr int Columns = 4;
    int rows = 0;
    for (const TReportSection& section : m_Content.sections)
        rows +=
            (section.caption.isEmpty() ? 0 : 1) + static_cast<int>((section.fields.size() + 1) / 2);
    if (rows == 0)
        return;
    QTextTableFormat format = plainTableFormat();
    format.setCellPadding(2);
    format.setBorder(0.5);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setBorderBrush(RuleColour);
    format.setBorderCollapse(true);
    format.setColumnWidthConstraints({QTextLength(QTextLength::PercentageLength, 21),
                                      QTextLength(QTextLength::PercentageLength, 29),
                                      QTextLength(QTextLength::PercentageLength, 21),
                                      QTextLength(QTextLength::PercentageLength, 29)});
    QTextTable* table = cursor.insertTable(rows, Columns, format);
    QTextTableCellFormat captionCell;
    captionCell.setBackground(HeaderBackground);
    int row = 0;
    for (const TReportSection& section : m_Content.sections) {
        if (!section.caption.isEmpty()) {
            table->mergeCells(row, 0, 1, Columns);
            QTextTableCell cell = table->cellAt(row, 0);
            cell.setFormat(captionCell);
            QTextCursor c = cell.firstCursorPosition();
            insertPlain(c, section.caption, bold);
            ++row;
        }
        for (std::size_t i = 0; i < section.fields.size(); ++i) {
            const TReportField& field = section.fields[i];
            // Field i goes to column 0 or 2. The row advances after an odd index or the last
            // field, so an odd count leaves the last right half empty and the next section starts
            // on a fresh row.
            const int column = static_cast<int>(i % 2) * 2;
            QTextCursor label = table->cellAt(row, column).firstCursorPosition();
            insertPlain(label, field.label, bold);
            QTextCursor value = table->cellAt(row, column + 1).firstCursorPosition();
            insertPlain(value, field.value, body);
            if (i % 2 == 1 || i + 1 == section.fields.size())
                ++row;
        }
    }
    // The cursor leaves the table here so that the picture or main table follows it rather than
    // landing in its last cell.
    cursor.setPosition(table->lastPosition() + 1);
    QTextBlockFormat gap;
    gap.setTopMargin(6);
    cursor.setBlockFormat(gap);
}

// At least one page, so an empty document still paints and prints "1/1".
int TReportDocument::PageCount() const {
    return std::max(1, m_Document->pageCount());
}

void TReportDocument::PaintPage(QPainter& painter, int page, double scale) const {
    const double pageHeight = m_Geometry.body.height();
    painter.save();
    painter.scale(scale, scale);
    // The document's y of page × pageHeight lands at the body's top; page index 2 shifts the
    // document up by two body heights.
    painter.translate(m_Geometry.body.left(), m_Geometry.body.top() - page * pageHeight);
    const QRectF view(0, page * pageHeight, m_Geometry.body.width(), pageHeight);
    painter.setClipRect(view);
    QAbstractTextDocumentLayout::PaintContext context;
    // The layout also draws a block that only touches the page's edge (the
    // first block of the next page starts exactly where this page ends); the
    // painter's clip hides it, but a PDF would still carry its text on this
    // page. Half a unit inside the page leaves such blocks out.
    context.clip = view.adjusted(0, 0.5, 0, -0.5);
    // The text is black whatever the application palette is.
    context.palette.setColor(QPalette::Text, Qt::black);
    m_Document->documentLayout()->draw(&painter, context);
    painter.restore();

    // The footer in device units, its font sized for the device.
    painter.save();
    // The footer rectangle is scaled by hand because the scaled painter state was restored. The
    // rule is drawn 4 units and the text 6 units below the footer top, both scaled.
    const QRectF footer(m_Geometry.footer.topLeft() * scale, m_Geometry.footer.size() * scale);
    QPen rule(RuleColour);
    rule.setWidthF(0.5 * scale);
    painter.setPen(rule);
    painter.drawLine(QPointF(footer.left(), footer.top() + 4 * scale),
                     QPointF(footer.right(), footer.top() + 4 * scale));
    painter.setPen(Qt::black);
    painter.setFont(reportFont(BodyFontPoints));
    const QRectF text = footer.adjusted(0, 6 * scale, 0, 0);
    // The page number is aligned left and the footer text right in the same rectangle.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
                     m_Content.pageNumberPrefix + QString::number(page + 1) + QLatin1Char('/') +
                         QString::number(PageCount()));
    painter.drawText(text, Qt::AlignRight | Qt::AlignTop, m_Content.footer);
    painter.restore();
}

bool TReportDocument::Paint(QPagedPaintDevice& device, int first, int last) const {
    const int pages = PageCount();
    // Pages are numbered from 1 here. With 5 pages, first 0 and last 0 paint 1 to 5; first 4 and
    // last 2 clamp last to 4.
    first = std::clamp(first, 1, pages);
    last = last <= 0 ? pages : std::clamp(last, first, pages);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // A 600 dpi printer with 96 layout units per inch gives a scale of 6.25.
    const double scale = device.logicalDpiX() / TReportPageGeometry::LayoutDpi;
    for (int page = first; page <= last; ++page) {
        // newPage is called only between pages; a failed page break stops painting and returns
        // false.
        if (page > first && !device.newPage())
            return false;
        PaintPage(painter, page - 1, scale);
    }
    return painter.end();
}

// Here page is 0-based. At 150 dpi the 816×1056 paper becomes a 1275×1650 image.
QImage TReportDocument::PageImage(int page, int dotsPerInch) const {
    const double scale = dotsPerInch / TReportPageGeometry::LayoutDpi;
    QImage image((m_Geometry.paper * scale).toSize(), QImage::Format_RGB32);
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // Format_RGB32 starts uninitialised, so the image is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintPage(painter, page, scale);
    painter.end();
    return image;
}
