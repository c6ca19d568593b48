/*
 * Turns a report's content into files of each export format, and keeps the one table of formats
 * from which the panel buttons, save-dialog filters and proposed names are read. WriteReport picks
 * a writer by format: the PDF and the page pictures lay the report out through TReportDocument,
 * while the workbook, RTF and HTML writers build their output from the content. Every writer hands
 * its output to WriteWholeFile or WriteWholeFiles. Picture exports paint each page at
 * ReportImageDpi under names from ReportPageFileNames. ExportReport wraps WriteReport with a wait
 * cursor and shows the error box if it fails.
 */
#include "ReportExport.h"

#include "GifWriter.h"
#include "Messages.h"
#include "ReportDocument.h"
#include "ReportOutput.h"
#include "ReportRtf.h"
#include "ReportXlsx.h"
#include "WholeFile.h"

#include <QBuffer>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QImageWriter>
#include <QTextDocument>

namespace {

constexpr int JpegQuality = 90;
constexpr int TiffLzw = 1; // QImageWriter's compression value for LZW

// The wait cursor while a report is written, when there is a screen.
class WaitCursor {
public:
    // The cursor is set only when the application object is a QGuiApplication. qobject_cast gives
    // null for a plain QCoreApplication or when there is no application at all. m_set remembers
    // the choice so the destructor restores only what was set, since override cursors stack and
    // each set needs exactly one restore.
    WaitCursor() : m_set(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (m_set)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    // Copies are deleted so that no second object can restore the same cursor again.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_set;
};

// Only the formats written through QImageWriter get a name. The empty result for the others, GIF
// included since it has its own writer, is what AvailableReportFormats reads as needing no image
// plugin.
QByteArray imageFormatName(TReportFormat format) {
    switch (format) {
    case TReportFormat::Jpeg:
        return "jpeg";
    case TReportFormat::Bmp:
        return "bmp";
    case TReportFormat::Tiff:
        return "tiff";
    default:
        return {};
    }
}

// GIF bypasses QImageWriter entirely. Quality 90 applies only to JPEG and LZW only to TIFF, so BMP
// is written with the writer's defaults.
bool writePicture(const QImage& page, TReportFormat format, QIODevice& device) {
    if (format == TReportFormat::Gif)
        return WriteGif(page, device);
    QImageWriter writer(&device, imageFormatName(format));
    if (format == TReportFormat::Jpeg)
        writer.setQuality(JpegQuality);
    if (format == TReportFormat::Tiff)
        writer.setCompression(TiffLzw);
    return writer.write(page);
}

// Lays the report out once and paints every page into its own image from that one layout. The page
// count decides the names, so page 1 keeps the chosen name. written is filled only when every page
// was written.
bool writePictures(const TReportContent& content, TReportFormat format, const QString& fileName,
                   QStringList* written) {
    const TReportDocument report(content);
    const QStringList names = ReportPageFileNames(fileName, report.PageCount());
    const bool ok = WriteWholeFiles(names, [&](int page, QIODevice& device) {
        return writePicture(report.PageImage(page, ReportImageDpi), format, device);
    });
    if (ok && written)
        *written = names;
    return ok;
}

bool writeBytes(const QString& fileName, const QByteArray& bytes) {
    // A short write, where fewer bytes are accepted than given, counts as a failure.
    return WriteWholeFile(
        fileName, [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); });
}

} // namespace

const std::vector<TReportFormatInfo>& ReportFormats() {
    // Built once on first call and returned by reference, so the pointers that
    // ReportFormatOfButton hands out stay valid. The order of the entries is the order of the
    // panel's buttons.
    static const std::vector<TReportFormatInfo> formats = {
        {TReportFormat::Pdf,
         QStringLiteral("PDF"),
         QStringLiteral("Export to PDF"),
         QStringLiteral("Adobe PDF Files (*.pdf)|*.pdf|"),
         {QStringLiteral(".pdf")}},
        {TReportFormat::Xlsx,
         QStringLiteral("XLS"),
         QStringLiteral("Export to Excel"),
         QStringLiteral("Excel Workbooks (*.xlsx)|*.xlsx|"),
         {QStringLiteral(".xlsx")}},
        {TReportFormat::Rtf,
         QStringLiteral("RTF"),
         QStringLiteral("Export to RTF"),
         QStringLiteral("Rich Text Files (*.rtf)|*.rtf|"),
         {QStringLiteral(".rtf")}},
        {TReportFormat::Html,
         QStringLiteral("HTM"),
         QStringLiteral("Export to HTML"),
         QStringLiteral("HTML Files (*.html;*.htm)|*.html;*.htm|"),
         {QStringLiteral(".html"), QStringLiteral(".htm")}},
        {TReportFormat::Jpeg,
         QStringLiteral("JPG"),
         QStringLiteral("Export to JPEG"),
         QStringLiteral("JPEG Pictures (*.jpg;*.jpeg)|*.jpg;*.jpeg|"),
         {QStringLiteral(".jpg"), QStringLiteral(".jpeg")}},
        {TReportFormat::Gif,
         QStringLiteral("GIF"),
         QStringLiteral("Export to GIF"),
         QStringLiteral("GIF Pictures (*.gif)|*.gif|"),
         {QStringLiteral(".gif")}},
        {TReportFormat::Bmp,
         QStringLiteral("BMP"),
         QStringLiteral("Export to BMP"),
         QStringLiteral("Bitmap Pictures (*.bmp)|*.bmp|"),
         {QStringLiteral(".bmp")}},
        {TReportFormat::Tiff,
         QStringLiteral("TIFF"),
         QStringLiteral("Export to TIFF"),
         QStringLiteral("TIFF Pictures (*.tiff;*.tif)|*.tiff;*.tif|"),
         {QStringLiteral(".tiff"), QStringLiteral(".tif")}},
    };
    return formats;
}

const TReportFormatInfo& ReportFormatInfo(TReportFormat format) {
    // Falls back to the first entry (PDF) for a format not in the table; every enumerator has an
    // entry, so only an out-of-range value reaches the fallback.
    for (const TReportFormatInfo& info : ReportFormats())
        if (info.format == format)
            return info;
    return ReportFormats().front();
}

const TReportFormatInfo* ReportFormatOfButton(const QString& button) {
    // Exact, case-sensitive match on the button text: "pdf" gives nullptr.
    for (const TReportFormatInfo& info : ReportFormats())
        if (info.button == button)
            return &info;
    return nullptr;
}

// A format is offered when it needs no image plugin (empty name) or when QImageWriter lists its
// name. For example, TIFF drops out where no "tiff" writer is installed.
QStringList AvailableReportFormats() {
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    QStringList buttons;
    for (const TReportFormatInfo& info : ReportFormats()) {
        const QByteArray image = imageFormatName(info.format);
        if (image.isEmpty() || writable.contains(image))
            buttons << info.button;
    }
    return buttons;
}

QString ReportExportProposal(TReportFormat format, const QString& kind) {
    return ReportFileBaseName(kind) + ReportFormatInfo(format).extensions.front();
}

// Only the file-name part is tested, case-insensitively, and it must be longer than the extension.
// So "Report.PDF" is kept, a name that is just ".pdf" becomes ".pdf.pdf", and "report.txt" becomes
// "report.txt.pdf".
QString ReportExportFileName(TReportFormat format, const QString& chosen) {
    const QString name = QFileInfo(chosen).fileName();
    for (const QString& extension : ReportFormatInfo(format).extensions)
        if (name.size() > extension.size() && name.endsWith(extension, Qt::CaseInsensitive))
            return chosen;
    return chosen + ReportFormatInfo(format).extensions.front();
}

QSize ReportImageSize() {
    // Paper of 816 x 1056 layout units (Letter at 96 per inch) scales by 150/96 to 1275 x 1650
    // pixels.
    return (ReportPageGeometry().paper * (ReportImageDpi / TReportPageGeometry::LayoutDpi))
        .toSize();
}

bool IsReportPictureFormat(TReportFormat format) {
    return format == TReportFormat::Jpeg || format == TReportFormat::Gif ||
           format == TReportFormat::Bmp || format == TReportFormat::Tiff;
}

// A single page, or zero, keeps just the chosen name.
QStringList ReportPageFileNames(const QString& fileName, int pages) {
    QStringList names{fileName};
    if (pages <= 1)
        return names;
    // The extension is the part after the last dot of the file's own name.
    const QFileInfo info(fileName);
    // Working from the name part keeps a dot in a folder name, as in "a.b/rep", from being taken
    // for the extension.
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // cut is the length of the folder prefix plus the dot's position in the name. A dot at
    // position 0 (".jpg") or no dot means no extension, so the suffix goes at the very end.
    // Example: "C:/out/rep.jpg" gives stem "C:/out/rep" and extension ".jpg".
    const qsizetype cut = fileName.size() - name.size() + (dot > 0 ? dot : name.size());
    const QString stem = fileName.left(cut);
    const QString extension = fileName.mid(cut);
    // With 3 pages digits is 1: rep_2.jpg, rep_3.jpg. With 12 pages digits is 2: rep_02.jpg up to
    // rep_12.jpg.
    const int digits = static_cast<int>(QString::number(pages).size());
    for (int page = 2; page <= pages; ++page)
        names << stem + QLatin1Char('_') +
                     QStringLiteral("%1").arg(page, digits, 10, QLatin1Char('0')) + extension;
    return names;
}

// Starts from QTextDocument::toHtml of the laid-out report, so the HTML shows the same text and
// table as the other outputs.
QByteArray ReportHtml(const TReportContent& content) {
    const TReportDocument report(content);
    QString html = report.Document().toHtml();
    // An HTML file stands alone: the picture goes in as a data address.
    if (!content.picture.isNull()) {
        QByteArray png;
        QBuffer buffer(&png);
        // If encoding the PNG fails, the picture keeps its internal name as its source.
        if (buffer.open(QIODevice::WriteOnly) && content.picture.save(&buffer, "PNG"))
            html.replace(QStringLiteral("src=\"") + ReportPictureName + QLatin1Char('"'),
                         QStringLiteral("src=\"data:image/png;base64,") +
                             QString::fromLatin1(png.toBase64()) + QLatin1Char('"'));
    }
    // The footer once, below the table: an HTML page has no page foot.
    const QString footer = QStringLiteral("<p style=\"font-family:'Arial'; font-size:8pt;\">") +
                           content.footer.toHtmlEscaped() + QStringLiteral("</p>");
    // The footer goes before the last </body>; if there is no such tag, it is left out.
    const qsizetype end = html.lastIndexOf(QStringLiteral("</body>"));
    if (end >= 0)
        html.insert(end, footer);
    return html.toUtf8();
}

bool WriteReport(const TReportContent& content, TReportFormat format, const QString& fileName,
                 QStringList* written) {
    // Cleared first so that every failing path leaves written empty; an empty file name fails
    // before anything is built.
    if (written)
        written->clear();
    if (fileName.isEmpty())
        return false;
    bool ok = false;
    switch (format) {
    case TReportFormat::Pdf:
        ok = WriteReportPdf(content, fileName);
        break;
    case TReportFormat::Xlsx:
        ok = WriteWholeFile(
            fileName, [&content](QIODevice& device) { return WriteReportXlsx(content, device); });
        break;
    case TReportFormat::Rtf:
        ok = writeBytes(fileName, ReportRtf(content));
        break;
    case TReportFormat::Html:
        ok = writeBytes(fileName, ReportHtml(content));
        break;
    case TReportFormat::Jpeg:
    case TReportFormat::Gif:
    case TReportFormat::Bmp:
    case TReportFormat::Tiff:
        // Returns at once because writePictures fills written with every page's name; the other
        // formats make only the one file.
        return writePictures(content, format, fileName, written);
    }
    if (ok && written)
        *written = QStringList{fileName};
    return ok;
}

bool ExportReport(const TReportContent& content, TReportFormat format, const QString& fileName) {
    bool ok = false;
    {
        const WaitCursor wait;
        ok = WriteReport(content, format, fileName);
    }
    if (!ok)
        ShowMessage(TMsgDlgType::mtError, ReportExportErrorText, mbOK);
    return ok;
}
