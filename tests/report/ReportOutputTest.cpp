// What is done with a report: the PDF and its failure, the preview and print
// windows (answered by their hooks), and the e-mail of the PDF from a
// private folder through xdg-email.

#include "ReportFixture.h"

#include "ReportDocument.h"
#include "ReportOutput.h"
#include "StubPath.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

// Each test starts from the program report. The hooks are cleared in TearDown because they capture
// a test's locals by reference, and a later test would otherwise call into a finished one.
class ReportOutput : public ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        content = CurrentParameterReport(prmProgram, {});
    }
    void TearDown() override {
        SetReportPreviewHook({});
        SetReportPrintHook({});
        ReportFixture::TearDown();
    }
    // Only the five-byte PDF signature at the start is checked.
    static bool isPdf(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) && f.read(5) == "%PDF-";
    }

    TReportContent content;
    // Records the message boxes shown during the test, read back through shown(), lastText() and
    // texts().
    MessageAnswers answers;
};

// Points the temporary folder (TMPDIR) at a folder of the test's own.
class TmpDirOverride {
public:
    // m_dir is created under the old TMPDIR before the body runs, and only then is TMPDIR pointed
    // at it. The destructor body restores TMPDIR before m_dir is removed.
    TmpDirOverride() : m_old(qgetenv("TMPDIR")) { qputenv("TMPDIR", m_dir.path().toLocal8Bit()); }
    ~TmpDirOverride() { qputenv("TMPDIR", m_old); }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_old;
};

} // namespace

// A successful export shows no message. A failed one shows exactly one error.
TEST_F(ReportOutput, PdfIsWrittenOrItsFailureReported) {
    const QString file = folder.filePath(QStringLiteral("KX-ZEN60 PROJECT Parameters.pdf"));
    EXPECT_TRUE(ExportReportPdf(content, file));
    EXPECT_TRUE(isPdf(file));
    EXPECT_TRUE(answers.shown().isEmpty());

    // A folder that does not exist: the error, never a silent success.
    EXPECT_FALSE(ExportReportPdf(content, folder.filePath(QStringLiteral("none/report.pdf"))));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("An error occurred during export of the report !"));
    EXPECT_EQ(answers.shown().last().kind, TMsgDlgType::mtError);
}

TEST_F(ReportOutput, PreviewShowsEveryPageOfTheReport) {
    int previewPages = -1;
    QString title;
    // The hook gets the dialog in place of the user. updatePreview() lays the pages out so that
    // pageCount() is current.
    SetReportPreviewHook([&](QPrintPreviewDialog& dialog) {
        title = dialog.windowTitle();
        auto* view = dialog.findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(view);
        view->updatePreview();
        previewPages = view->pageCount();
        // The size only matters for the optional screenshot.
        dialog.resize(900, 1000);
        const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
        if (!shots.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/preview.png"));
    });
    PreviewReport(content, nullptr);
    EXPECT_EQ(title, QStringLiteral("Parameter Settings Report (Program)"));
    EXPECT_EQ(previewPages, TReportDocument(content).PageCount());
    EXPECT_GE(previewPages, 2);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ReportOutput, PrintGoesToThePrinterChosenOrNowhere) {
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    // A rejected dialog means PrintReport returns false and prints nothing.
    SetReportPrintHook([](QPrintDialog& dialog) { dialog.setResult(QDialog::Rejected); });
    EXPECT_FALSE(PrintReport(content, nullptr));

    SetReportPrintHook([&](QPrintDialog& dialog) {
        // The printer is sent to a PDF file so the printed pages can be read back.
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(file);
        dialog.setResult(QDialog::Accepted);
    });
    EXPECT_TRUE(PrintReport(content, nullptr));
    EXPECT_EQ(pdfPageCount(file), TReportDocument(content).PageCount());
    EXPECT_TRUE(pdfPageText(file, 1).contains(QStringLiteral("Parameter Settings Report")));

    // A range of pages chosen in the dialog: only those are printed.
    const int pages = TReportDocument(content).PageCount();
    const QString last = folder.filePath(QStringLiteral("last-page.pdf"));
    SetReportPrintHook([&](QPrintDialog& dialog) {
        // The dialog offers every page of the document, so its maximum equals PageCount().
        EXPECT_EQ(dialog.maxPage(), pages);
        dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
        dialog.printer()->setOutputFileName(last);
        dialog.printer()->setPrintRange(QPrinter::PageRange);
        // From and to are both the last page, so one page is printed and it shows "pages/pages",
        // for example "3/3".
        dialog.printer()->setFromTo(pages, pages);
        dialog.setResult(QDialog::Accepted);
    });
    EXPECT_TRUE(PrintReport(content, nullptr));
    EXPECT_EQ(pdfPageCount(last), 1);
    EXPECT_TRUE(pdfPageText(last, 1).contains(QStringLiteral("%1/%1").arg(pages)));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ReportOutput, MailAttachesThePdfFromAFolderOnlyTheUserCanEnter) {
    // MailReport writes below this test's own folder.
    TmpDirOverride temp;
    // A file planted where a fixed name in the shared folder would go stays
    // untouched.
    const QString planted = temp.path() + QStringLiteral("/KX-ZEN60 PROJECT Parameters.pdf");
    {
        QFile trap(planted);
        ASSERT_TRUE(trap.open(QIODevice::WriteOnly));
        trap.write("planted");
    }
    QTemporaryDir record;
    const QString argsFile = record.filePath(QStringLiteral("args"));
    // The stub xdg-email writes each argument it receives on a line of its own to argsFile.
    StubPath path;
    path.add(QStringLiteral("xdg-email"),
             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toLocal8Bit() + "'");

    const QString attachment = MailReport(content, QStringLiteral("Parameters"));
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join('|').toStdString();
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // Exactly two arguments: the option and the returned path.
    EXPECT_EQ(QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("--attach"), attachment}));

    const QFileInfo file(attachment);
    EXPECT_EQ(file.fileName(), QStringLiteral("KX-ZEN60 PROJECT Parameters.pdf"));
    EXPECT_TRUE(isPdf(attachment));
    const QFileInfo parent(file.absolutePath());
    // The PDF lies in a subfolder of the temporary folder, not in that folder itself.
    EXPECT_NE(parent.absoluteFilePath(), QFileInfo(temp.path()).absoluteFilePath());
    EXPECT_TRUE(parent.absoluteFilePath().startsWith(QFileInfo(temp.path()).absoluteFilePath()));
    // The subfolder grants no right to group or others.
    EXPECT_EQ(parent.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QFile trap(planted);
    ASSERT_TRUE(trap.open(QIODevice::ReadOnly));
    EXPECT_EQ(trap.readAll(), QByteArray("planted"));

    // A second mail gets a folder of its own: the first file stays for the
    // mail program that may still read it.
    const QString second = MailReport(content, QStringLiteral("Parameters"));
    EXPECT_NE(QFileInfo(second).absolutePath(), parent.absoluteFilePath());
    EXPECT_TRUE(QFileInfo::exists(attachment));
}

TEST_F(ReportOutput, MailWithoutAMailToolSaysSo) {
    TmpDirOverride temp;
    // With no xdg-email to be found, the PDF is still written, so the path is not empty, and the
    // only message is that mail is unavailable.
    StubPath empty;
    EXPECT_FALSE(MailReport(content, QStringLiteral("Parameters")).isEmpty());
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("E-Mail function [MAPI] is not available.")});
}

TEST_F(ReportOutput, MailWithoutAWritableTemporaryFolderReportsTheExportError) {
    const QByteArray old = qgetenv("TMPDIR");
    // TMPDIR names a folder that does not exist, so writing the PDF fails before any mail tool is
    // called.
    qputenv("TMPDIR", folder.filePath(QStringLiteral("missing")).toLocal8Bit());
    StubPath path;
    path.add(QStringLiteral("xdg-email"), "exit 0");
    const QString attachment = MailReport(content, QStringLiteral("Parameters"));
    // TMPDIR is restored right after the call, before the checks.
    qputenv("TMPDIR", old);
    EXPECT_TRUE(attachment.isEmpty()) << attachment.toStdString();
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("An error occurred during export of the report !")});
}
