// The main window's report commands: "&Preview", "&Print", "Parameter
// Report", the backstage "Print", "&Export" with its PDF, and "E-&mail", each
// reporting the view the grid shows.

#include "ParameterPageFixture.h"

#include "BackstageView.h"
#include "FileDialogAnswers.h"
#include "ParameterReport.h"
#include "ReportCommands.h"
#include "ReportExport.h"
#include "ReportOutput.h"
#include "ReportPanel.h"
#include "StubPath.h"
#include "ValueAccess.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

// Replaces the report dialogs for each test. The preview hook records the dialog's window title,
// and the print hook sends the printer to a PDF in folder, accepts the dialog and counts the
// print. TearDown clears both hooks before the base fixture ends. answers.shown() staying empty
// shows that no message box appeared.
class ReportCommandsTest : public ParameterPageFixture {
protected:
    void SetUp() override {
        ParameterPageFixture::SetUp();
        SetReportPreviewHook(
            [this](QPrintPreviewDialog& dialog) { previewed << dialog.windowTitle(); });
        SetReportPrintHook([this](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(folder.filePath(QStringLiteral("printed.pdf")));
            dialog.setResult(QDialog::Accepted);
            ++printed;
        });
    }
    void TearDown() override {
        SetReportPreviewHook({});
        SetReportPrintHook({});
        ParameterPageFixture::TearDown();
    }
    QAction* command(const char* name) { return form->Command(QString::fromLatin1(name)); }

    QStringList previewed;
    int printed = 0;
    QTemporaryDir folder;
    MessageAnswers answers;
};

} // namespace

TEST_F(ReportCommandsTest, PreviewReportsTheViewTheGridShows) {
    ASSERT_TRUE(page().PreviewButton->isEnabled());
    page().PreviewButton->click();
    // A value is stored for F052 before the Modified Parameters view is previewed.
    StoreParameterValue(ParameterTable, tableRow(QStringLiteral("F052")), ControlMode, true, F(5));
    page().ModifiedParametersClick();
    page().PreviewButton->click();
    page().SearchEdit->setText(QStringLiteral("relay"));
    page().PreviewButton->click();
    // The three previews cover the program view, the modified view and the search for "relay", in
    // that order.
    EXPECT_EQ(previewed, (QStringList{"Parameter Settings Report (Program)", "Modified Parameters",
                                      "Parameter Settings - Search (Program)"}));
    // The search report lists what the search box holds.
    const TReportContent search = form->ReportCommands->PrepareReport();
    ASSERT_FALSE(search.lines.empty());
    for (const TReportLine& line : search.lines) {
        if (!line.heading) {
            // Each non-heading line must match the search in its second cell, ignoring case.
            EXPECT_TRUE(line.cells[1].contains(QStringLiteral("Relay"), Qt::CaseInsensitive));
        }
    }

    // "Parameter Report" on the ribbon turns to the Parameters page first.
    form->ShowWelcomeScreen();
    // Starting from the welcome screen, the ribbon command switches to page 1 and previews a
    // fourth time.
    command("btnPreview")->trigger();
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(previewed.size(), 4);
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ReportCommandsTest, PrintFromThePageTheRibbonAndTheBackstageView) {
    ASSERT_TRUE(command("print_report")->isEnabled());
    ASSERT_TRUE(page().PrintButton->isEnabled());
    page().PrintButton->click();
    EXPECT_EQ(printed, 1);
    const QString file = folder.filePath(QStringLiteral("printed.pdf"));
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The printed file must start with the PDF signature.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    pdf.close();
    // The file is removed so that its return proves the backstage Print wrote it anew.
    QFile::remove(file);

    form->ShowBackstage(true);
    ASSERT_TRUE(form->BackstageView->dxbtnPrint->isEnabled());
    form->BackstageView->dxbtnPrint->click();
    EXPECT_FALSE(form->BackstageShown());
    EXPECT_EQ(printed, 2);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ReportCommandsTest, ExportShowsTheExportPageAndWritesThePdfChosen) {
    form->ShowWelcomeScreen();
    command("btnExport")->trigger();
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    TReportPanel* panel = page().ReportSelection;
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->currentIndex(), TReportPanel::ExportPage);
    // The export page shows in a panel 80 pixels high.
    EXPECT_EQ(panel->height(), 80);
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty()) {
        form->RibbonMenu->setCurrentIndex(1); // EDIT: the report commands
        form->grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/export-panel.png"));
    }

    FileDialogAnswers dialogs;
    // The first dialog is cancelled and the second names "pump 4" without an extension. A single
    // file afterwards, with .pdf added, shows that the cancelled export wrote nothing.
    dialogs.push(QString()); // cancelled: nothing written
    panel->ExportButton(QStringLiteral("PDF"))->click();
    const QString chosen = folder.filePath(QStringLiteral("pump 4"));
    dialogs.push(chosen);
    panel->ExportButton(QStringLiteral("PDF"))->click();
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[0].fileName, QStringLiteral("KX-ZEN60 PROJECT Parameters.pdf"));
    EXPECT_EQ(dialogs.requests()[0].kind, TFileDialogRequest::Kind::Save);
    // The export asks nothing itself: an existing file is replaced only after
    // the dialog's own question.
    EXPECT_TRUE(DialogAsksToReplace(dialogs.requests()[0]));
    EXPECT_TRUE(QFileInfo::exists(chosen + QStringLiteral(".pdf")));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Each format in ReportFormats gets its own save dialog title, filter and default name, and its
// first extension is appended to a bare name. No message appears while they run.
TEST_F(ReportCommandsTest, EveryExportButtonWritesItsFormatOrSaysItFailed) {
    command("btnExport")->trigger();
    TReportPanel* panel = page().ReportSelection;
    FileDialogAnswers dialogs;
    QStringList expected;
    for (const TReportFormatInfo& format : ReportFormats()) {
        SCOPED_TRACE(format.button.toStdString());
        QPushButton* button = panel->ExportButton(format.button);
        ASSERT_TRUE(button);
        ASSERT_TRUE(button->isEnabled());
        const QString chosen = folder.filePath(QStringLiteral("pump 4 ") + format.button);
        dialogs.push(chosen);
        button->click();
        const TFileDialogRequest& request = dialogs.requests().last();
        EXPECT_EQ(request.kind, TFileDialogRequest::Kind::Save);
        EXPECT_EQ(request.title, format.dialogTitle);
        EXPECT_EQ(request.filter, format.filter);
        EXPECT_EQ(request.fileName,
                  QStringLiteral("KX-ZEN60 PROJECT Parameters") + format.extensions.front());
        // The extension is added to a name chosen without one.
        EXPECT_TRUE(QFileInfo::exists(chosen + format.extensions.front()));
        expected << QFileInfo(chosen + format.extensions.front()).fileName();
    }
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join('|').toStdString();
    // Besides the page pictures, nothing else was written.
    for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
        EXPECT_TRUE(expected.contains(name) || name.contains(QStringLiteral("_2.")))
            << name.toStdString();

    // A folder that is gone by the time the file is written.
    dialogs.push(folder.filePath(QStringLiteral("gone/report")));
    panel->ExportButton(QStringLiteral("RTF"))->click();
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("An error occurred during export of the report !")});
}

// StubPath supplies an xdg-email script that writes each of its arguments on its own line into
// argsFile. Exactly two arguments, --attach and a PDF of the view that exists on disk, mean the
// PDF is the only attachment.
TEST_F(ReportCommandsTest, MailSendsThePdfOfTheViewAsTheOnlyAttachment) {
    const QString argsFile = folder.filePath(QStringLiteral("args"));
    StubPath path;
    path.add(QStringLiteral("xdg-email"),
             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + argsFile.toLocal8Bit() + "'");
    ASSERT_TRUE(command("btnEmail")->isEnabled());
    command("btnEmail")->trigger();
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QStringList given = QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(given.size(), 2);
    EXPECT_EQ(given[0], QStringLiteral("--attach"));
    EXPECT_EQ(QFileInfo(given[1]).fileName(), QStringLiteral("KX-ZEN60 PROJECT Parameters.pdf"));
    EXPECT_TRUE(QFileInfo::exists(given[1]));
    EXPECT_TRUE(answers.shown().isEmpty());
}
