// The program overview as a PDF: what each page prints, read back through
// pdftotext. ZOLAN_SCREENSHOTS names a folder that receives the PDF to look
// at (render it with pdftoppm).

#include "ReportFixture.h"

#include "ReportDocument.h"
#include "ReportOutput.h"

TEST_F(ReportFixture, ProgramOverviewPdfPrintsTitleBandHeaderOnEveryPageAndFooters) {
    modify(rowOf(QStringLiteral("F001")));
    modify(rowOf(QStringLiteral("F052")));
    ProjectName = QStringLiteral("Pump station 4");
    UserName = QStringLiteral("J. Smith");
    ProjectInfo[0].LINE = QStringLiteral("Line one");
    ProjectInfo[1].LINE = QStringLiteral("Line two");
    const TReportContent content = CurrentParameterReport(prmProgram, {});
    const QString file = folder.filePath(QStringLiteral("overview.pdf"));
    ASSERT_TRUE(WriteReportPdf(content, file));
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/overview.pdf"));
    const int pages = pdfPageCount(file);
    ASSERT_GE(pages, 2);
    EXPECT_EQ(pages, TReportDocument(content).PageCount());
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfPageText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Information")));
        EXPECT_TRUE(text.contains(QStringLiteral("Parameter")));
        EXPECT_TRUE(text.contains(QStringLiteral("Default")));
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(page).arg(pages)));
        EXPECT_TRUE(text.contains(QStringLiteral("KX-ZEN60 Series Zolan for Windows")));
    }
}
