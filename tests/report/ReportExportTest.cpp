// The report's export formats: each writes a file with its signature that
// decodes to the report (PDF text, the workbook's cells, the RTF's table, the
// HTML, the page pictures at the page size); each reports a failed write with
// the export error box and leaves no file behind; the spreadsheet keeps
// numbers as numbers; RTF and HTML keep user text as text.

#include "ReportFixture.h"

#include "FileDialogAnswers.h"
#include "GifWriter.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "ReportExportPage.h"
#include "ReportOutput.h"
#include "ReportRichText.h"
#include "ReportRtf.h"
#include "ReportXlsx.h"
#include "RtfReader.h"
#include "XlsxReader.h"

#include "FileSizeLimit.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace {

// One export format per case, with the name of its button and its first file extension.
struct FormatCase {
    TReportFormat format;
    const char* name;
    const char* extension;
};

// Lets gtest print the format's name instead of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.name;
}

const FormatCase formatCases[] = {
    {TReportFormat::Pdf, "PDF", ".pdf"},  {TReportFormat::Xlsx, "XLS", ".xlsx"},
    {TReportFormat::Rtf, "RTF", ".rtf"},  {TReportFormat::Html, "HTM", ".html"},
    {TReportFormat::Jpeg, "JPG", ".jpg"}, {TReportFormat::Gif, "GIF", ".gif"},
    {TReportFormat::Bmp, "BMP", ".bmp"},  {TReportFormat::Tiff, "TIFF", ".tiff"},
};

// An unreadable or missing file gives an empty array, which the callers treat as a failure.
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Checks only the first bytes each format starts with; the content is checked separately by
// decoding the file.
bool hasSignature(TReportFormat format, const QByteArray& bytes) {
    switch (format) {
    case TReportFormat::Pdf:
        return bytes.startsWith("%PDF-");
    case TReportFormat::Xlsx:
        // The length is given explicitly so the literal is taken as exactly four bytes.
        return bytes.startsWith(QByteArray("PK\x03\x04", 4));
    case TReportFormat::Rtf:
        return bytes.startsWith("{\\rtf");
    case TReportFormat::Html:
        return bytes.startsWith("<!DOCTYPE") || bytes.startsWith("<html");
    case TReportFormat::Jpeg:
        // JPEG needs both the start-of-image marker and the JFIF tag at offset 6.
        return bytes.startsWith("\xFF\xD8") && bytes.mid(6, 4) == "JFIF";
    case TReportFormat::Gif:
        return bytes.startsWith("GIF89a");
    case TReportFormat::Bmp:
        return bytes.startsWith("BM");
    case TReportFormat::Tiff:
        // TIFF may be written in either byte order, so both little- and big-endian headers count.
        return bytes.startsWith(QByteArray("II*\0", 4)) || bytes.startsWith(QByteArray("MM\0*", 4));
    }
    // Not reached for any listed format; it keeps the function returning a value for other values
    // of the enum.
    return false;
}

class ReportExportTest : public ReportFixture {
protected:
    // Every export starts from one fixed report: a modified parameter, and a project name and
    // information lines with characters that HTML and RTF treat specially.
    void SetUp() override {
        ReportFixture::SetUp();
        // A modified parameter (red marks) and information text with the
        // characters every format must escape.
        modify(rowOf(QStringLiteral("F052")));
        ProjectName = QStringLiteral("Pump <4> & {drive}");
        // The information lines are set after the report is built, so they replace whatever
        // CurrentParameterReport put there.
        content = CurrentParameterReport(prmProgram, {});
        content.information = {QStringLiteral("Line 1: \\ { } <b>not bold</b>"),
                               QStringLiteral("Line 2: 40 \u00B0C, 5 \u03A9")};
    }
    void TearDown() override {
        // The project name is cleared before the base fixture's own teardown.
        ProjectName.clear();
        ReportFixture::TearDown();
    }
    // Only the names of files, not folders, in the temporary folder, used to prove that an export
    // leaves nothing extra behind.
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // The table's lines as plain text, cell by cell.
    QString plainCell(std::size_t line, std::size_t cell) const {
        // Markup is stripped and whitespace trimmed so cells can be compared with what each format
        // decodes to.
        return ReportPlainText(content.lines[line].cells[cell]).trimmed();
    }
    // The index of the modified parameter's line.
    std::size_t modifiedLine() const {
        // The modified line is found by the star in its first cell; heading lines are skipped
        // because they have only one cell.
        for (std::size_t i = 0; i < content.lines.size(); ++i)
            if (!content.lines[i].heading && content.lines[i].cells[0].contains(QLatin1Char('*')))
                return i;
        // Returning 0 after recording the failure keeps callers indexing a line that exists, since
        // the report is never empty here.
        ADD_FAILURE() << "no modified line";
        return 0;
    }
    static void keepExport(const QString& file) {
        // Exports are copied out only when ZOLAN_SCREENSHOTS names a folder; otherwise they stay
        // in the temporary folder.
        const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
        if (!shots.isEmpty())
            QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/export-") +
                                  QFileInfo(file).fileName());
    }

    TReportContent content;
    // Records the message boxes shown during a test, so a test can check that no box or exactly
    // one error box appeared.
    MessageAnswers answers;
};

class EachFormat : public ReportExportTest, public ::testing::WithParamInterface<FormatCase> {};

} // namespace

TEST_P(EachFormat, WritesADecodableFileUnderTheProposedName) {
    const FormatCase c = GetParam();
    // The proposed name joins the series, the project and the given subject, then adds the
    // format's first extension.
    const QString proposal = ReportExportProposal(c.format, QStringLiteral("Parameters"));
    EXPECT_EQ(proposal, QStringLiteral("KX-ZEN60 PROJECT Parameters") + QLatin1String(c.extension));
    const QString file = folder.filePath(proposal);
    ASSERT_TRUE(ExportReport(content, c.format, file));
    // A successful export shows no message box; if one appears, its texts are printed.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.texts().join('|').toStdString();

    const int pages = TReportDocument(content).PageCount();
    // The report must span at least two pages so that the picture formats are tested with more
    // than one file.
    ASSERT_GE(pages, 2);
    // Picture formats write one file per page, named by ReportPageFileNames; the other formats
    // write the single chosen file.
    const QStringList expected =
        IsReportPictureFormat(c.format) ? ReportPageFileNames(file, pages) : QStringList{file};
    QStringList names;
    for (const QString& f : expected)
        names << QFileInfo(f).fileName();
    // Exactly the files of the export: no temporary file is left over.
    EXPECT_EQ(files(), names);

    for (const QString& f : expected) {
        const QByteArray bytes = readAll(f);
        ASSERT_FALSE(bytes.isEmpty()) << f.toStdString();
        EXPECT_TRUE(hasSignature(c.format, bytes)) << f.toStdString();
    }

    if (!IsReportPictureFormat(c.format))
        keepExport(file);
    // The modified line is the line whose marks every format must carry.
    const std::size_t modified = modifiedLine();
    const QString title = plainCell(modified, 1);
    switch (c.format) {
    case TReportFormat::Pdf:
        EXPECT_EQ(pdfPageCount(file), pages);
        EXPECT_TRUE(pdfPageText(file, 1).contains(content.title));
        break;
    case TReportFormat::Xlsx: {
        const XlsxSheet sheet = ReadXlsx(file);
        ASSERT_TRUE(sheet.valid);
        EXPECT_EQ(sheet.sheetNames, QStringList{"Report"});
        EXPECT_EQ(sheet.cells.value(QStringLiteral("A1")).text, content.title);
        // The header row, then every line in the report's columns.
        int header = 0;
        // The header row's number comes from the key of the cell in column A that reads
        // "Parameter", e.g. key "A5" gives 5.
        for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
            if (it.key().startsWith('A') && it.value().text == QStringLiteral("Parameter"))
                header = it.key().mid(1).toInt();
        // Row 1 holds the title, so the header must come later.
        ASSERT_GT(header, 1);
        const auto headerRow = sheet.row(header);
        EXPECT_EQ(headerRow.value("C").text, QStringLiteral("Value"));
        EXPECT_EQ(headerRow.value("D").text, QStringLiteral("Default\nSetting"));
        EXPECT_EQ(headerRow.value("E").text, QStringLiteral("Information"));
        // High enough for "Default" over "Setting".
        EXPECT_GE(sheet.rowHeights.value(header), 22.0);
        for (std::size_t i = 0; i < content.lines.size(); ++i) {
            // Line i of the report is row header+1+i of the sheet: no gaps and no extra rows.
            const auto row = sheet.row(header + 1 + static_cast<int>(i));
            SCOPED_TRACE(i);
            if (content.lines[i].heading) {
                // A heading keeps its single cell in column A.
                EXPECT_EQ(row.value("A").text, plainCell(i, 0));
            } else {
                EXPECT_EQ(row.value("B").text, plainCell(i, 1));
                EXPECT_EQ(row.value("C").text, plainCell(i, 2));
                EXPECT_EQ(row.value("D").text, plainCell(i, 3));
            }
        }
        // Column A carries the modified mark as plain "*" text.
        EXPECT_EQ(sheet.row(header + 1 + static_cast<int>(modified)).value("A").text,
                  QStringLiteral("*"));
        break;
    }
    case TReportFormat::Rtf: {
        const RtfDocument rtf = ReadRtf(readAll(file));
        ASSERT_TRUE(rtf.valid);
        // RTF paper size is in twips, 1440 to the inch: 12240 by 15840 is 8.5 by 11 inches, US
        // Letter.
        EXPECT_EQ(rtf.paperWidth, 12240);
        EXPECT_EQ(rtf.paperHeight, 15840);
        EXPECT_EQ(rtf.paragraphs.value(0), content.title);
        // The title band, the header row, then one row per line.
        ASSERT_EQ(rtf.rows.size(), 2 + content.lines.size());
        // The header row must be flagged as a header row so it repeats on each page.
        EXPECT_EQ(rtf.headerRows[1], true);
        EXPECT_EQ(rtf.rows[1][0].text, QStringLiteral("Parameter"));
        EXPECT_EQ(rtf.rows[1][2].text, QStringLiteral("Default\nSetting"));
        // The decoded cells keep the red and bold runs apart: the star is red and bold, and the
        // title cell ends in a red " [M]".
        const auto& row = rtf.rows[2 + modified];
        EXPECT_EQ(row[0].red, QStringLiteral("*"));
        EXPECT_EQ(row[0].bold, QStringLiteral("*"));
        EXPECT_EQ(row[1].text.trimmed(), title);
        EXPECT_EQ(row[1].red, QStringLiteral(" [M]"));
        EXPECT_TRUE(rtf.footer.contains(content.footer));
        break;
    }
    case TReportFormat::Html: {
        const QString html = QString::fromUtf8(readAll(file));
        EXPECT_TRUE(html.contains(QStringLiteral("<title>") + content.title + "</title>"));
        // Only the first 20 escaped characters of the title are looked for, so the check does not
        // depend on how the rest of the line is split.
        EXPECT_TRUE(html.contains(title.toHtmlEscaped().left(20)));
        EXPECT_TRUE(html.contains(content.footer.toHtmlEscaped()));
        break;
    }
    case TReportFormat::Jpeg:
    case TReportFormat::Gif:
    case TReportFormat::Bmp:
    case TReportFormat::Tiff:
        for (const QString& f : expected) {
            QImageReader reader(f);
            // An empty format string would mean QImageReader could not recognise the file at all.
            EXPECT_TRUE(reader.format().size() > 0) << f.toStdString();
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << f.toStdString();
            // Every page picture has the same fixed size, whatever its content.
            EXPECT_EQ(image.size(), ReportImageSize()) << f.toStdString();
            // Letter at its resolution, where the format keeps one.
            if (c.format != TReportFormat::Gif) {
                // Dots per metre times 0.0254 gives dots per inch; GIF is skipped because the
                // check is only made where the format keeps a resolution.
                EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, ReportImageDpi, 1.0);
            }
            keepExport(f);
        }
        break;
    }
}

// The export's save dialog shows the files of every extension of the format
// and no others.
TEST_P(EachFormat, TheSaveDialogListsTheFormatsFiles) {
    // One file is created per extension the format accepts, plus an r.txt that the listing must
    // leave out.
    const TReportFormatInfo& info = ReportFormatInfo(GetParam().format);
    QStringList expected;
    for (const QString& extension : info.extensions) {
        expected << QStringLiteral("r") + extension;
        QFile file(folder.filePath(expected.last()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFile other(folder.filePath(QStringLiteral("r.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    FileDialogAnswers dialogs;
    // An empty answer cancels the dialog, so the chooser returns an empty name and writes nothing.
    dialogs.push(QString());
    EXPECT_TRUE(ChooseReportExportFile(info, QStringLiteral("Monitor"), nullptr).isEmpty());
    ASSERT_EQ(dialogs.requests().size(), 1);
    TFileDialogRequest request = dialogs.requests()[0];
    EXPECT_EQ(request.title, info.dialogTitle);
    // The dialog proposes the same name as ReportExportProposal, with the format's first
    // extension.
    EXPECT_EQ(request.fileName, QStringLiteral("KX-ZEN60 PROJECT Monitor") + info.extensions[0]);
    // The listing is worked out against the temporary folder, whatever folder the dialog first
    // proposed.
    request.initialFolder = folder.path();
    expected.sort();
    EXPECT_EQ(FileDialogListing(request), expected);
}

TEST_P(EachFormat, AFailedWriteShowsTheErrorAndLeavesNoFile) {
    const FormatCase c = GetParam();
    EXPECT_FALSE(
        ExportReport(content, c.format, folder.filePath(QStringLiteral("none/r")) + c.extension));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("An error occurred during export of the report !"));
    // The failure is shown as an error box with the fixed export-error text, once per failed
    // export.
    EXPECT_EQ(answers.shown().last().kind, TMsgDlgType::mtError);
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("none"))));

    // A full disk: the file of an earlier export stays as it was.
    const QString file = folder.filePath(QStringLiteral("report")) + c.extension;
    {
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
    }
    {
        // The size limit holds only inside this block; an export needs more than 2048 bytes, so it
        // cannot finish, yet the earlier file must survive unchanged.
        FileSizeLimit full(2048);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(ExportReport(content, c.format, file));
    }
    EXPECT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("An error occurred during export of the report !"));
    EXPECT_EQ(readAll(file), QByteArray("earlier export"));
    // No temporary or partial file may be left beside the earlier one.
    EXPECT_EQ(files(), QStringList{QFileInfo(file).fileName()});
}

INSTANTIATE_TEST_SUITE_P(ReportExport, EachFormat, ::testing::ValuesIn(formatCases),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             return std::string(info.param.name);
                         });

// The list of available formats is in button order, and each button name leads back to its format
// and first extension.
TEST_F(ReportExportTest, EveryFormatCanBeWrittenHere) {
    EXPECT_EQ(AvailableReportFormats(),
              (QStringList{"PDF", "XLS", "RTF", "HTM", "JPG", "GIF", "BMP", "TIFF"}));
    for (const FormatCase& c : formatCases) {
        const TReportFormatInfo* info = ReportFormatOfButton(QString::fromLatin1(c.name));
        ASSERT_TRUE(info) << c.name;
        EXPECT_EQ(info->format, c.format);
        EXPECT_EQ(info->extensions.front(), QLatin1String(c.extension));
    }
    // An unknown button name gives no format, as a null pointer.
    EXPECT_EQ(ReportFormatOfButton(QStringLiteral("DOC")), nullptr);
}

TEST_F(ReportExportTest, TheChosenNameGetsTheFormatsExtensionWhenItHasNone) {
    struct Case {
        TReportFormat format;
        const char* chosen;
        const char* expected;
    };
    // An extension is added unless the name already ends in one the format accepts, in any case
    // (".PDF", ".htm", ".jpeg", ".tif"); ".xls" is not accepted for the workbook, a dot in the
    // folder or inside the base name does not count, and a bare ".rtf" name counts as having no
    // extension.
    const Case cases[] = {
        {TReportFormat::Pdf, "/d/pump 4", "/d/pump 4.pdf"},
        {TReportFormat::Pdf, "/d/pump.PDF", "/d/pump.PDF"},
        {TReportFormat::Xlsx, "/d/v1.2 report", "/d/v1.2 report.xlsx"},
        {TReportFormat::Xlsx, "/d/old.xls", "/d/old.xls.xlsx"},
        {TReportFormat::Html, "/d/page.htm", "/d/page.htm"},
        {TReportFormat::Jpeg, "/d/shot.jpeg", "/d/shot.jpeg"},
        {TReportFormat::Tiff, "/d/scan.tif", "/d/scan.tif"},
        {TReportFormat::Gif, "/d.gif/page", "/d.gif/page.gif"},
        {TReportFormat::Rtf, "/d/.rtf", "/d/.rtf.rtf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportExportFileName(c.format, QString::fromLatin1(c.chosen)),
                  QString::fromLatin1(c.expected))
            << c.chosen;
}

TEST_F(ReportExportTest, PagePicturesAreNamedAfterTheChosenFile) {
    // A single page keeps the chosen name; later pages get _N before the extension, padded to the
    // width of the page count, so page 2 of 12 is _02 and page 2 of 3 is _2.
    EXPECT_EQ(ReportPageFileNames(QStringLiteral("/d/r.jpg"), 1), QStringList{"/d/r.jpg"});
    EXPECT_EQ(ReportPageFileNames(QStringLiteral("/d/r.jpg"), 3),
              (QStringList{"/d/r.jpg", "/d/r_2.jpg", "/d/r_3.jpg"}));
    const QStringList twelve = ReportPageFileNames(QStringLiteral("/d/r.gif"), 12);
    ASSERT_EQ(twelve.size(), 12);
    EXPECT_EQ(twelve[1], QStringLiteral("/d/r_02.gif"));
    EXPECT_EQ(twelve[11], QStringLiteral("/d/r_12.gif"));
    // A dot in a folder's name is no extension.
    EXPECT_EQ(ReportPageFileNames(QStringLiteral("/d.v2/report"), 2),
              (QStringList{"/d.v2/report", "/d.v2/report_2"}));
}

TEST_F(ReportExportTest, TheWorkbookKeepsNumbersAsNumbers) {
    // A minimal content built by hand, to check cell types without the parameter tables.
    TReportContent numbers;
    numbers.title = QStringLiteral("Monitor");
    numbers.columnWidths = {1, 1, 1, 1, 1, 1};
    numbers.header = {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 1}};
    // The last cell's markup is stripped to "* 1", which is text; "<b>12</b>" becomes the number
    // 12.
    numbers.lines.push_back({{QStringLiteral("42"), QStringLiteral("-3.5"), QStringLiteral("007"),
                              QStringLiteral("50 Hz"), QStringLiteral("<b>12</b>"),
                              QStringLiteral("<font color=\"#FF0000\"><b>*</b></font> 1")},
                             false});
    // A text longer than a cell can hold is cut, not the export lost.
    numbers.information = {QString(40000, QLatin1Char('x'))};
    const QString file = folder.filePath(QStringLiteral("numbers.xlsx"));
    // WriteReport is called directly, so this check does not depend on a file dialog or message
    // box.
    ASSERT_TRUE(WriteReport(numbers, TReportFormat::Xlsx, file));
    const XlsxSheet sheet = ReadXlsx(file);
    ASSERT_TRUE(sheet.valid);
    int header = 0;
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
        if (it.value().text == QStringLiteral("A") && it.key().startsWith('A'))
            header = it.key().mid(1).toInt();
    ASSERT_GT(header, 0);
    // The 40000-character line is cut to 32767 characters, the most a spreadsheet cell holds, in
    // cell A4.
    EXPECT_EQ(sheet.cells.value(QStringLiteral("A4")).text.size(), 32767);
    const auto row = sheet.row(header + 1);
    struct Expect {
        const char* column;
        const char* kind;
        const char* text;
    };
    // Kind "n" is a numeric cell and "s" a string; "007" keeps its leading zeros as text.
    const Expect expected[] = {{"A", "n", "42"},    {"B", "n", "-3.5"}, {"C", "s", "007"},
                               {"D", "s", "50 Hz"}, {"E", "n", "12"},   {"F", "s", "* 1"}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.column);
        EXPECT_EQ(row.value(e.column).kind, QLatin1String(e.kind));
        EXPECT_EQ(row.value(e.column).text, QLatin1String(e.text));
    }

    struct Number {
        const char* text;
        bool number;
        double value;
    };
    // Only plain decimals count as numbers, with an optional sign and surrounding spaces;
    // exponents, thousands separators, hex, an empty text, a leading dot, a parameter number and
    // leading zeros ("00") all stay text.
    const Number cases[] = {{"0", true, 0},    {"12.75", true, 12.75}, {" -1 ", true, -1},
                            {"1e5", false, 0}, {"1,000.5", false, 0},  {"0x10", false, 0},
                            {"", false, 0},    {".5", false, 0},       {"F052", false, 0},
                            {"00", false, 0}};
    for (const Number& n : cases) {
        // Starting from -99 shows that the value was really written when the text counts as a
        // number.
        double value = -99;
        EXPECT_EQ(ReportCellNumber(QString::fromLatin1(n.text), &value), n.number) << n.text;
        if (n.number) {
            EXPECT_DOUBLE_EQ(value, n.value) << n.text;
        }
    }
}

TEST_F(ReportExportTest, RtfAndHtmlKeepUserTextAsText) {
    // The RTF is built in memory and parsed back without a file, so only the text handling is
    // tested.
    const RtfDocument rtf = ReadRtf(ReportRtf(content));
    ASSERT_TRUE(rtf.valid);
    ASSERT_FALSE(rtf.rows.empty());
    // The title band's information box, every character as typed.
    EXPECT_EQ(rtf.rows[0][0].text,
              QStringLiteral("Information\n") + content.information.join('\n'));
    // Only the caption of the information box is bold; the user's lines are plain text.
    EXPECT_EQ(rtf.rows[0][0].bold, QStringLiteral("Information"));
    EXPECT_TRUE(rtf.rows[0][1].text.contains(QStringLiteral("Project: Pump <4> & {drive}")));
    // Even lines on silver, odd ones on white.
    EXPECT_EQ(rtf.rows[2][0].shading, QColor());
    EXPECT_EQ(rtf.rows[3][0].shading, QColor(0xC0, 0xC0, 0xC0));

    const QString html = QString::fromUtf8(ReportHtml(content));
    // HTML escapes the project name's < > and &, while the braces, special only in RTF, stay as
    // typed.
    EXPECT_TRUE(html.contains(QStringLiteral("Pump &lt;4&gt; &amp; {drive}")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>not bold</b>")));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;not bold&lt;/b&gt;")));
    // Non-ASCII characters must arrive as the characters themselves.
    EXPECT_TRUE(html.contains(QStringLiteral("40 \u00B0C, 5 \u03A9")));
}

TEST(ReportRichText, CellsComeApartIntoRunsOfOneLook) {
    const QColor red(0xFF, 0, 0);
    const QColor yellow(0xFF, 0xFF, 0);
    struct Case {
        QString html;
        std::vector<TReportTextRun> runs;
    };
    // Each run holds its text, bold, underline and two colours; the modified mark and the title's
    // " [M]" come out red and bold, and a device difference gets only the yellow colour in the
    // run's last field.
    const Case cases[] = {
        {QStringLiteral("50 Hz"), {{QStringLiteral("50 Hz"), false, false, {}, {}}}},
        {QStringLiteral("a &amp; &lt;b&gt;"), {{QStringLiteral("a & <b>"), false, false, {}, {}}}},
        {QStringLiteral("<b><u>RTD Settings</u></b>"),
         {{QStringLiteral("RTD Settings"), true, true, {}, {}}}},
        {QStringLiteral("F052 Time...") + ModifiedTitleMark,
         {{QStringLiteral("F052 Time..."), false, false, {}, {}},
          {QStringLiteral(" [M]"), true, false, red, {}}}},
        {ModifiedMark, {{QStringLiteral("*"), true, false, red, {}}}},
        {DeviceDifferenceStart + QStringLiteral("2 sec") + DeviceDifferenceEnd,
         {{QStringLiteral("2 sec"), false, false, {}, yellow}}},
        {QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html.toStdString());
        const std::vector<TReportTextRun> runs = ReportTextRuns(c.html);
        ASSERT_EQ(runs.size(), c.runs.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            EXPECT_TRUE(SameLook(runs[i], c.runs[i])) << i;
        }
    }
    // ReportPlainText strips tags and decodes entities, so "&amp;" becomes "&".
    EXPECT_EQ(ReportPlainText(QStringLiteral("<b>12</b> &amp; 3")), QStringLiteral("12 & 3"));
}

TEST(GifWriter, FewColoursStayExactAndAPageKeepsItsLook) {
    // With only two colours the GIF must decode back to the same pixels.
    QImage few(40, 30, QImage::Format_RGB32);
    few.fill(Qt::white);
    QPainter(&few).fillRect(5, 5, 10, 10, QColor(0xFF, 0, 0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteGif(few, buffer));
    QImage back;
    ASSERT_TRUE(back.loadFromData(buffer.data(), "GIF"));
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), few);

    // A page-like picture of far more than 256 colours: white and a silver
    // band stay exact, the colour ramp stays near its colours.
    QImage page(256, 160, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).fillRect(0, 64, 256, 48, QColor(0xC0, 0xC0, 0xC0));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < page.width(); ++x)
            page.setPixel(x, y, qRgb(x, (y * 4) & 0xFF, 255 - x));
    EXPECT_EQ(GifPalette(page).size(), 256);
    QBuffer pageBuffer;
    pageBuffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteGif(page, pageBuffer));
    QImage pageBack;
    ASSERT_TRUE(pageBack.loadFromData(pageBuffer.data(), "GIF"));
    ASSERT_EQ(pageBack.size(), page.size());
    // The silver band and the white area must keep their exact colours in the reduced palette.
    EXPECT_EQ(pageBack.pixel(10, 80), qRgb(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(pageBack.pixel(10, 150), qRgb(0xFF, 0xFF, 0xFF));
    double error = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QRgb a = page.pixel(x, y);
            const QRgb b = pageBack.pixel(x, y);
            error += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                     std::abs(qBlue(a) - qBlue(b));
        }
    // The mean difference per channel over the ramp must stay under 8 out of 255.
    EXPECT_LT(error / (page.width() * 64 * 3), 8.0);

    // A device that refuses writes.
    QBuffer closed;
    // The buffer was never opened, so writing to it fails; a null image fails as well.
    EXPECT_FALSE(WriteGif(few, closed));
    EXPECT_FALSE(WriteGif(QImage(), buffer));
}
