/*
 * Takes a laid-out report to a preview window, a printer, a PDF file and a mail attachment. Each
 * entry point builds a TReportDocument from the content and paints it with Paint, either on a
 * QPrinter prepared by PrepareReportPrinter or on a QPdfWriter prepared by PrepareReportDevice.
 * The preview and print dialogs run through ExecAnswerable with a hook that the Set functions
 * store in function-local statics. Mail PDFs go into temporary folders held in a static list until
 * the program exits.
 */
#include "ReportOutput.h"

#include "Mail.h"
#include "Messages.h"
#include "ReportDocument.h"
#include "WholeFile.h"
#include "WuvoUiHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QTemporaryDir>
#include <memory>
#include <vector>

namespace {

TReportPreviewHook& previewHook() {
    // Empty until SetReportPreviewHook stores one; a function-local static exists from the first
    // call on.
    static TReportPreviewHook hook;
    return hook;
}

TReportPrintHook& printHook() {
    static TReportPrintHook hook;
    return hook;
}

// The private folders of the PDFs handed to the mail program; removed with
// their files when the program ends.
std::vector<std::unique_ptr<QTemporaryDir>>& mailFolders() {
    // Each QTemporaryDir stays alive here, and its destructor removes the folder and its contents
    // when statics are destroyed at exit.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    return folders;
}

// Prints the pages the printer's range asks for (all when none was chosen).
bool paintOnPrinter(const TReportDocument& report, QPrinter& printer) {
    // fromPage() is 0 when no range was picked. Choosing pages 2 to 3 paints only those two;
    // otherwise every page is painted.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        return report.Paint(printer, printer.fromPage(), printer.toPage());
    return report.Paint(printer);
}

} // namespace

QString ReportFileBaseName(const QString& kind) {
    return QStringLiteral("KX-ZEN60 PROJECT ") + kind;
}

bool WriteReportPdf(const TReportContent& content, const QString& fileName) {
    const TReportDocument report(content);
    return WriteWholeFile(fileName, [&](QIODevice& device) {
        // The writer draws into the device that WriteWholeFile supplies. The 600 dpi resolution is
        // set before PrepareReportDevice, and Paint's result decides whether the file is kept.
        QPdfWriter writer(&device);
        writer.setTitle(content.title);
        writer.setCreator(QStringLiteral("KX-ZEN60 Series Zolan"));
        writer.setResolution(600);
        PrepareReportDevice(writer);
        return report.Paint(writer);
    });
}

bool ExportReportPdf(const TReportContent& content, const QString& fileName) {
    // Same write as WriteReportPdf, with the error box added on failure.
    if (WriteReportPdf(content, fileName))
        return true;
    ShowMessage(TMsgDlgType::mtError, ReportExportErrorText, mbOK);
    return false;
}

void SetReportPreviewHook(TReportPreviewHook hook) {
    previewHook() = std::move(hook);
}

void PreviewReport(const TReportContent& content, QWidget* parent) {
    const TReportDocument report(content);
    QPrinter printer(QPrinter::HighResolution);
    PrepareReportPrinter(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    // The dialog's title is the report's own title.
    dialog.setWindowTitle(content.title);
    // A page at a readable size, within the screen.
    QSize size(900, 1000);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    dialog.resize(size);
    // The dialog asks for pages whenever it needs them, for example after a page-setup change. The
    // lambda refers to report, which outlives the dialog because the dialog runs and ends inside
    // this function.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) { paintOnPrinter(report, *target); });
    ExecAnswerable<QPrintPreviewDialog>(dialog, previewHook(), [] {});
}

void SetReportPrintHook(TReportPrintHook hook) {
    printHook() = std::move(hook);
}

bool PrintReport(const TReportContent& content, QWidget* parent) {
    const TReportDocument report(content);
    QPrinter printer(QPrinter::HighResolution);
    PrepareReportPrinter(printer);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // The page range the dialog accepts is limited to 1 through the report's page count.
    dialog.setMinMax(1, report.PageCount());
    if (ExecAnswerable<QPrintDialog>(dialog, printHook(), [] {}) != QDialog::Accepted)
        return false;
    // The report paints from the paper's corner whatever the dialog set.
    printer.setFullPage(true);
    return paintOnPrinter(report, printer);
}

// Each call makes a new folder named "zolan-mail-" plus a random suffix under the temporary path.
// Only a valid folder is kept in the list.
QString MailAttachmentPath(const QString& fileName) {
    // QDir::tempPath() is empty when the temporary folder named does not
    // exist: never fall back to the root folder.
    const QString temp = QDir::tempPath();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return {};
    auto folder = std::make_unique<QTemporaryDir>(temp + QStringLiteral("/zolan-mail-XXXXXX"));
    if (!folder->isValid())
        return {};
    const QString path = folder->filePath(fileName);
    mailFolders().push_back(std::move(folder));
    return path;
}

QString MailReport(const TReportContent& content, const QString& kind) {
    const QString file = MailAttachmentPath(ReportFileBaseName(kind) + QStringLiteral(".pdf"));
    // A missing folder and a failed PDF both give the same error box and an empty result.
    if (file.isEmpty() || !WriteReportPdf(content, file)) {
        ShowMessage(TMsgDlgType::mtError, ReportExportErrorText, mbOK);
        return {};
    }
    // The path is returned once the PDF exists and has been passed to SendMapiMail.
    SendMapiMail(QString(), QString(), file, QString());
    return file;
}
