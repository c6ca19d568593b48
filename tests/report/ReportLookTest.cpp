// The program overview as a PDF: what each page prints, read back through
// pdftotext. ZOLAN_SCREENSHOTS names a folder that receives the PDF to look
// at (render it with pdftoppm).

#include "ReportFixture.h"

#include "CtrlSel.h"
#include "ReportDocument.h"
#include "ReportOutput.h"

#include <algorithm>

// F001 and F052 are modified and the project fields are filled. Every page of the PDF must then
// repeat the column header, the page number and the product footer.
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
    // Only when the variable is set is the PDF copied out. The assertions do not depend on it.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/overview.pdf"));
    const int pages = pdfPageCount(file);
    // With fewer than two pages, the repeat of the header on later pages would not be tested.
    ASSERT_GE(pages, 2);
    // The footer's page total comes from the document's own pagination, so the written file must
    // have the same number of pages.
    EXPECT_EQ(pages, TReportDocument(content).PageCount());
    for (int page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const QString text = pdfPageText(file, page);
        EXPECT_TRUE(text.contains(QStringLiteral("Information")));
        EXPECT_TRUE(text.contains(QStringLiteral("Parameter")));
        EXPECT_TRUE(text.contains(QStringLiteral("Default")));
        // For example, page 2 of 3 must show "2/3".
        EXPECT_TRUE(text.contains(QStringLiteral("%1/%2").arg(page).arg(pages)));
        EXPECT_TRUE(text.contains(QStringLiteral("KX-ZEN60 Series Zolan for Windows")));
    }
}

TEST_F(ReportFixture, ComparisonPdfPrintsTheCompareBlockAndTheDeviceColumn) {
    const int row = rowOf(QStringLiteral("F052"));
    // The program values of every row 1..ParameterCount are copied into the transfer column, so
    // program and device agree except where changed below.
    for (int r = 1; r <= ParameterCount; ++r)
        CopyParameterValue(ParameterRows::table(), r, ControlMode, TransferColumn, false);
    // Only F052 differs: its device value is raised by 4 * Fixed4One.
    ParameterRows::rec(row).Value_Index[TransferColumn] += 4 * Fixed4One;
    // The number 136 must print as "1.36" on the first page, as the check below shows.
    DeviceFirmwareNumber = 136;
    const QString file = folder.filePath(QStringLiteral("comparison.pdf"));
    ASSERT_TRUE(WriteReportPdf(CurrentParameterReport(prmComparison, {}), file));
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/comparison.pdf"));
    const QString first = pdfPageText(file, 1);
    EXPECT_TRUE(first.contains(QStringLiteral("Parameters Comparison")));
    EXPECT_TRUE(first.contains(QStringLiteral("Compare to:")));
    EXPECT_TRUE(first.contains(QStringLiteral("Setting Info")));
    EXPECT_TRUE(first.contains(QStringLiteral("1.36")));
    // The device's value of the changed parameter, on its line.
    QString all;
    // The changed row may fall on any page, so the text of all pages is joined before the search.
    for (int page = 1; page <= pdfPageCount(file); ++page)
        all += pdfPageText(file, page);
    const QStringList lines = all.split(QLatin1Char('\n'));
    const auto changed = std::find_if(lines.begin(), lines.end(), [](const QString& line) {
        // The trailing space keeps a longer code that starts with F052 from matching.
        return line.contains(QStringLiteral("F052 "));
    });
    ASSERT_NE(changed, lines.end());
    EXPECT_TRUE(changed->contains(QStringLiteral("5 sec"))) << changed->toStdString();
}

TEST_F(ReportFixture, APdfPageCarriesNoTextOfTheNextPage) {
    // A table under a caption starts a page of its own: the caption's block
    // begins exactly where the first page ends.
    TReportContent content;
    content.title = QStringLiteral("Data Sheet");
    content.fields = {{QStringLiteral("Serial:"), QStringLiteral("SN4711")}};
    content.tableCaption = QStringLiteral("Settings Listed Apart");
    content.columnWidths = {1, 1};
    content.header = {{QStringLiteral("Parameter"), 1}, {QStringLiteral("Value"), 1}};
    content.lines = {{{QStringLiteral("Trip Delay"), QStringLiteral("7 sec")}, false}};
    const QString file = folder.filePath(QStringLiteral("apart.pdf"));
    ASSERT_TRUE(WriteReportPdf(content, file));
    // The fields fill page one. The caption and the table move together to page two.
    ASSERT_EQ(pdfPageCount(file), 2);
    // simplified() folds line breaks and runs of spaces, so the searches ignore layout.
    const QString first = pdfPageText(file, 1).simplified();
    EXPECT_TRUE(first.contains(QStringLiteral("SN4711")));
    EXPECT_FALSE(first.contains(QStringLiteral("Settings Listed Apart"))) << first.toStdString();
    EXPECT_TRUE(pdfPageText(file, 2).trimmed().startsWith(QStringLiteral("Settings Listed Apart")));
}
