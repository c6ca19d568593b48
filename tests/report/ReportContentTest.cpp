// The parameter report's title band and columns per mode, the project's own
// texts printed literally, and the information box.

#include "ReportFixture.h"

#include "CtrlSel.h"
#include "ReportDocument.h"
#include "ReportOutput.h"

#include <QTextDocument>
#include <ostream>

namespace {

struct ContentCase {
    const char* name;
    int mode;
    const char* title;
    std::vector<const char*> header;
    bool compareBlock;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << c.name;
}

const ContentCase ContentCases[] = {
    {"program",
     prmProgram,
     "Parameter Settings Report (Program)",
     {"Parameter", "Value", "Default\nSetting", "Information"},
     false},
    {"comparison",
     prmComparison,
     "Parameters Comparison",
     {"Parameter", "Value", "Default\nSetting", "Information", "KX-ZEN60\rSetting Info"},
     true},
    {"modified",
     prmModified,
     "Modified Parameters",
     {"Parameter", "Value", "Default\nSetting", "Information"},
     false},
    {"search",
     prmSearch,
     "Parameter Settings - Search (Program)",
     {"Parameter", "Value", "Information"},
     false},
};

class ReportModes : public ReportFixture, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(ReportModes, TitleHeaderAndColumnsFollowTheMode) {
    const ContentCase& c = GetParam();
    // Gives F052 a value other than its default so every mode, the modified one included, has at
    // least one parameter line to check.
    modify(rowOf(QStringLiteral("F052")));
    // Stored as a plain number; the compare block shows it as the version "1.36" (136 becomes
    // major 1, minor 36), as checked below.
    DeviceFirmwareNumber = 136;
    // The empty second argument is used the same way in every report test here.
    const TReportContent content = CurrentParameterReport(c.mode, {});
    EXPECT_EQ(content.title, QString::fromUtf8(c.title));
    QStringList captions;
    int spanned = 0;
    // Captions are collected in order, and their spans are summed so the total can be compared
    // with the number of columns.
    for (const TReportHeaderCell& cell : content.header) {
        captions << cell.caption;
        spanned += cell.span;
    }
    QStringList expected;
    // The header literals use \n and \r as they stand; QString::fromUtf8 keeps those characters in
    // the expected captions.
    for (const char* s : c.header)
        expected << QString::fromUtf8(s);
    EXPECT_EQ(captions, expected);
    // "Parameter" spans the mark and the title; every line fills every column.
    EXPECT_EQ(spanned, static_cast<int>(content.columnWidths.size()));
    // An empty report would let the per-line check below pass without testing anything.
    ASSERT_FALSE(content.lines.empty());
    for (const TReportLine& line : content.lines)
        EXPECT_EQ(line.cells.size(), line.heading ? 1u : content.columnWidths.size());

    // Only the first two of the four fields have fixed labels; for the firmware value the test
    // only requires that it is not empty.
    ASSERT_EQ(content.fields.size(), 4u);
    EXPECT_EQ(content.fields[0].label, QStringLiteral("Series:"));
    EXPECT_EQ(content.fields[0].value, QStringLiteral("KX-ZEN60"));
    EXPECT_EQ(content.fields[1].label, QStringLiteral("Firmware Version:"));
    EXPECT_FALSE(content.fields[1].value.isEmpty());
    EXPECT_EQ(content.fieldsCaption, QStringLiteral("Program (KX-ZEN60 Selected / Connected):"));
    // The compare caption is set only in the comparison mode, and its presence must match the
    // case's flag.
    EXPECT_EQ(!content.compareCaption.isEmpty(), c.compareBlock);
    if (c.compareBlock) {
        EXPECT_EQ(content.compareCaption, QStringLiteral("Compare to:"));
        ASSERT_EQ(content.compareFields.size(), 2u);
        EXPECT_EQ(content.compareFields[0].label, QStringLiteral("Series:"));
        EXPECT_EQ(content.compareFields[1].label, QStringLiteral("Firmware Version:"));
        EXPECT_EQ(content.compareFields[1].value, QStringLiteral("1.36"));
    }
    EXPECT_TRUE(content.footer.startsWith(QStringLiteral("KX-ZEN60 Series Zolan for Windows")));
}

INSTANTIATE_TEST_SUITE_P(Report, ReportModes, ::testing::ValuesIn(ContentCases),
                         [](const ::testing::TestParamInfo<ContentCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

TEST_F(ReportFixture, ProjectTextsPrintLiterally) {
    // Markup characters in the project texts; each must come out as typed, not be read as markup,
    // in both the laid-out document and the PDF.
    ProjectName = QStringLiteral("<b>&");
    UserName = QStringLiteral("<i>O'Neil & Sons</i>");
    ProjectInfo[0].LINE = QStringLiteral("<table><tr><td>x");
    const TReportContent content = CurrentParameterReport(prmProgram, {});
    const TReportDocument report(content);
    // Plain text of the laid-out document; if these characters were taken as HTML, the tags would
    // vanish here.
    const QString text = report.Document().toPlainText();
    // The first 400 characters are printed on failure to show what came out instead.
    EXPECT_TRUE(text.contains(QStringLiteral("<b>&"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<i>O'Neil & Sons</i>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<table><tr><td>x")));

    const QString file = folder.filePath(QStringLiteral("escaped.pdf"));
    ASSERT_TRUE(WriteReportPdf(content, file));
    const QString page = pdfPageText(file, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("<b>&"))) << page.left(600).toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("<i>O'Neil & Sons</i>")));
}

// An inner blank line is kept between filled ones; only blank lines at the end are dropped.
TEST_F(ReportFixture, InformationBoxHoldsTheProjectLinesWithoutTrailingBlankOnes) {
    ProjectInfo[0].LINE = QStringLiteral("Motor 7");
    ProjectInfo[1].LINE = QString();
    ProjectInfo[2].LINE = QStringLiteral("Commissioned 2026");
    EXPECT_EQ(ProjectInformationLines(), (QStringList{"Motor 7", QString(), "Commissioned 2026"}));
    // Once every line is cleared, nothing is left and the list is empty rather than a list of
    // blanks.
    for (INFO_REC& info : ProjectInfo)
        info.LINE.clear();
    EXPECT_TRUE(ProjectInformationLines().isEmpty());
}

TEST_F(ReportFixture, ALongReportRunsOverPagesThatEachRepeatTheHeader) {
    // Lines enough for three pages; the header row is the table's repeated
    // header on every page.
    TReportContent content = CurrentParameterReport(prmProgram, {});
    // The lines are copied first because inserting a range taken from the same vector into it is
    // undefined once the vector reallocates.
    const std::vector<TReportLine> once = content.lines;
    content.lines.insert(content.lines.end(), once.begin(), once.end());
    const TReportDocument report(content);
    // The doubled line list is expected to run to at least three pages.
    EXPECT_GE(report.PageCount(), 3);
    const QString file = folder.filePath(QStringLiteral("long.pdf"));
    ASSERT_TRUE(WriteReportPdf(content, file));
    // The PDF must have exactly as many pages as the document's own layout counts.
    EXPECT_EQ(pdfPageCount(file), report.PageCount());
    const QString last = pdfPageText(file, report.PageCount());
    EXPECT_TRUE(last.contains(QStringLiteral("Information")));
    EXPECT_TRUE(last.contains(QStringLiteral("Value")));
    // The page number reads "page/total", so on the last page both numbers equal the page count,
    // e.g. "3/3".
    EXPECT_TRUE(last.contains(QStringLiteral("%1/%1").arg(report.PageCount())));
}

TEST_F(ReportFixture, AReportWithoutLinesPrintsItsTitleBandAndHeaderOnOnePage) {
    // The fixture starts with fresh device tables and changes nothing, so the modified-parameters
    // report has no lines.
    const TReportContent content = CurrentParameterReport(prmModified, {});
    ASSERT_TRUE(content.lines.empty());
    const QString file = folder.filePath(QStringLiteral("none.pdf"));
    ASSERT_TRUE(WriteReportPdf(content, file));
    // Even with no lines, the title band and the header row still produce one page.
    ASSERT_EQ(pdfPageCount(file), 1);
    const QString page = pdfPageText(file, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("Modified Parameters")));
    EXPECT_TRUE(page.contains(QStringLiteral("Information")));
    EXPECT_TRUE(page.contains(QStringLiteral("1/1")));
}
