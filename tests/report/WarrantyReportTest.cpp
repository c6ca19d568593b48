// The warranty document: the setting list taken from the transfer column
// with a group line before each group, and the document with the data sheet
// first and the settings on a page of their own, as PDF and as RTF.
// ZOLAN_SCREENSHOTS names a folder that receives the PDF to look at.

#include "ReportFixture.h"

#include "CtrlSel.h"
#include "DisplayRows.h"
#include "ReportDocument.h"
#include "ReportExport.h"
#include "ReportOutput.h"
#include "ReportRichText.h"
#include "RowChecks.h"
#include "RtfReader.h"
#include "ValueText.h"
#include "WarrantyReport.h"

#include <QFile>

namespace {

using WarrantyReport = ReportFixture;

QString groupOf(int row) {
    const PRM_REC& rec = ParameterRows::rec(row);
    return QString(rec.Menu) + QString(rec.Menu_Sub);
}

TWarrantySheet sampleSheet() {
    TWarrantySheet sheet;
    sheet.identification = {{QStringLiteral("Startup Date:"), QStringLiteral("12/13/26")},
                            {QStringLiteral("Model #:"), QStringLiteral("ZEN60-A")},
                            {QStringLiteral("Serial #:"), QStringLiteral("SN<4711>&")}};
    sheet.sections = {{QStringLiteral("Owner (End user)"),
                       {{QStringLiteral("Company Name:"), QStringLiteral("Acme Pumps")},
                        {QStringLiteral("Contact:"), QStringLiteral("J. Smith")},
                        {QStringLiteral("Phone:"), QStringLiteral("+1 (555) 0100")}}}};
    return sheet;
}

// Each group line is built as "<b><u>" plus the escaped group name plus "</u></b>", and every
// other entry is a parameter title; the four columns must stay the same length so that index i
// names one printed line.
TEST_F(WarrantyReport, SettingListHasOneGroupLineBeforeEachGroupAndEveryParameterOnce) {
    const TWarrantySettingList list = BuildWarrantySettingList();
    ASSERT_EQ(list.Info.size(), list.Names.size());
    ASSERT_EQ(list.Units.size(), list.Names.size());
    ASSERT_EQ(list.Values.size(), list.Names.size());

    // The expected run of names: a group line whenever the group changes.
    QStringList expected;
    QString last;
    const TRowTable& table = ParameterRows::table();
    // This loop yields the names the list should hold. For example, rows in groups A, A, B give
    // five names: group A, two titles, group B, one title. Invalid rows and continuation rows add
    // nothing.
    for (int row = 1; row <= ParameterCount; ++row) {
        if (!ValidParameterIndex(table, row) || ParameterRows::rec(row).IsContinuation)
            continue;
        // The isEmpty test puts a group line before the first parameter even if that parameter's
        // group key equals the empty starting value of last.
        if (expected.isEmpty() || groupOf(row) != last) {
            expected << QStringLiteral("<b><u>%1</u></b>")
                            .arg(GetGroupName(groupOf(row)).toHtmlEscaped());
            last = groupOf(row);
        }
        expected << ParameterRows::rec(row).Title.toHtmlEscaped();
    }
    // With more than two names there is at least one group line and some titles, so the equality
    // check below compares real content.
    ASSERT_GT(expected.size(), 2);
    EXPECT_EQ(list.Names, expected);
    // Group lines are recognised by their "<b><u>" prefix. Each one must leave Info, Units and
    // Values empty, so that only the heading prints on that line.
    for (int i = 0; i < list.Count(); ++i) {
        if (!list.Names[i].startsWith(QStringLiteral("<b><u>")))
            continue;
        SCOPED_TRACE(list.Names[i].toStdString());
        EXPECT_TRUE(list.Info[i].isEmpty());
        EXPECT_TRUE(list.Units[i].isEmpty());
        EXPECT_TRUE(list.Values[i].isEmpty());
    }
}

TEST_F(WarrantyReport, SettingListShowsTheTransferColumnNotTheProgramsValues) {
    const TRowTable& table = ParameterRows::table();
    int numeric = 0;
    int listRow = 0;
    // The scan stops once both rows are found. The numeric row must not be text and needs a
    // non-empty range extension, which becomes its unit. The list row's otherValue must differ
    // from its ControlMode value, or the transfer column could not be told apart.
    for (int row = 1; row <= ParameterCount && (!numeric || !listRow); ++row) {
        if (ParameterRows::rec(row).IsContinuation || !IsParameterInFirmware(table, row))
            continue;
        if (!numeric && IsNumericParameter(table, row) && !IsTextParameter(table, row) &&
            !GetRangeExt(ParameterRows::rec(row).Range_Step).isEmpty())
            numeric = row;
        if (!listRow && IsValueListParameter(table, row) &&
            ParameterRows::otherValue(row) != ParameterRows::rec(row).Value_Index[ControlMode])
            listRow = row;
    }
    ASSERT_GT(numeric, 0);
    ASSERT_GT(listRow, 0);
    // The device's values differ from the program's.
    for (int row : {numeric, listRow})
        ParameterRows::rec(row).Value_Index[TransferColumn] = ParameterRows::otherValue(row);

    const TWarrantySettingList list = BuildWarrantySettingList();
    // Titles are stored HTML-escaped, so the lookup escapes the title too. It gives -1 when the
    // parameter has no line.
    const auto lineOf = [&list](int row) {
        return static_cast<int>(list.Names.indexOf(ParameterRows::rec(row).Title.toHtmlEscaped()));
    };
    const int n = lineOf(numeric);
    ASSERT_GE(n, 0);
    // A numeric parameter prints "-" as its info, its range extension as its unit, and the
    // transfer column's display text as its value.
    EXPECT_EQ(list.Info[n], QStringLiteral("-"));
    EXPECT_EQ(list.Units[n], GetRangeExt(ParameterRows::rec(numeric).Range_Step));
    EXPECT_EQ(list.Values[n], ParameterDisplayText(table, numeric, TransferColumn, false));
    EXPECT_NE(list.Values[n], ParameterDisplayText(table, numeric, ControlMode, false));

    const int l = lineOf(listRow);
    ASSERT_GE(l, 0);
    const Fixed4 device = ParameterRows::rec(listRow).Value_Index[TransferColumn];
    // Value-list parameters swap these roles. Units is "-", Info holds the transfer column's
    // display text, and Values holds the list text, looked up with the device value passed in
    // explicitly.
    EXPECT_EQ(list.Units[l], QStringLiteral("-"));
    EXPECT_EQ(list.Info[l], ParameterDisplayText(table, listRow, TransferColumn, false));
    EXPECT_EQ(list.Values[l], ValueListText(table, listRow, ControlMode, QString(), device));
    EXPECT_FALSE(list.Values[l].isEmpty());
}

TEST_F(WarrantyReport, PdfPrintsTheDataSheetFirstAndTheSettingsOnAPageOfTheirOwn) {
    const TWarrantySettingList list = BuildWarrantySettingList();
    const TReportContent content =
        WarrantyReportContent(sampleSheet(), list, QDateTime::currentDateTime());
    // The report has one line per setting-list entry, so group lines count as lines too.
    EXPECT_EQ(content.lines.size(), static_cast<std::size_t>(list.Count()));
    const QString file = folder.filePath(WarrantyFileBaseName + QStringLiteral(".pdf"));
    ASSERT_TRUE(WriteReport(content, TReportFormat::Pdf, file));
    // The copy to ZOLAN_SCREENSHOTS is only for viewing; its result is not checked.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    if (!shots.isEmpty())
        QFile::copy(file, QString::fromLocal8Bit(shots) + QStringLiteral("/warranty.pdf"));

    const int pages = pdfPageCount(file);
    ASSERT_GE(pages, 2);
    const QString first = pdfPageText(file, 1);
    EXPECT_TRUE(first.contains(WarrantyReportTitle));
    // Data typed into the form is printed as typed, markup characters too.
    EXPECT_TRUE(first.contains(QStringLiteral("SN<4711>&")));
    EXPECT_TRUE(first.contains(QStringLiteral("Owner (End user)")));
    EXPECT_TRUE(first.contains(QStringLiteral("+1 (555) 0100")));
    EXPECT_FALSE(first.contains(WarrantySettingsCaption));
    const QString second = pdfPageText(file, 2);
    EXPECT_TRUE(second.trimmed().startsWith(WarrantySettingsCaption));
    EXPECT_TRUE(second.contains(WarrantyInfoCaption));
    EXPECT_TRUE(second.contains(QStringLiteral("Units")));
    // The first group's title, without its tags.
    EXPECT_TRUE(second.contains(ReportPlainText(list.Names.front())));
    // Page two carries a "2/N" counter, where N is the total page count read from the file.
    EXPECT_TRUE(second.contains(QStringLiteral("2/%1").arg(pages)));
}

TEST_F(WarrantyReport, RtfStartsTheSettingsOnANewPageAndKeepsTheSheetsText) {
    const TWarrantySettingList list = BuildWarrantySettingList();
    const TReportContent content =
        WarrantyReportContent(sampleSheet(), list, QDateTime::currentDateTime());
    const QString file = folder.filePath(WarrantyFileBaseName + QStringLiteral(".rtf"));
    ASSERT_TRUE(WriteReport(content, TReportFormat::Rtf, file));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    const RtfDocument doc = ReadRtf(bytes);
    ASSERT_TRUE(doc.valid);
    EXPECT_TRUE(doc.paragraphs.contains(WarrantyReportTitle));
    EXPECT_TRUE(doc.paragraphs.contains(WarrantySettingsCaption));
    // The page break comes with the caption, after the data sheet.
    const qsizetype pageBreak = bytes.indexOf("\\pagebb");
    ASSERT_GE(pageBreak, 0);
    EXPECT_GT(pageBreak, bytes.indexOf("Acme Pumps"));
    EXPECT_LT(pageBreak, bytes.indexOf(WarrantySettingsCaption.toLatin1()));
    bool serial = false;
    bool group = false;
    // The serial is looked for raw, with its <, > and & intact, in any table cell. The first
    // group's title must fill a cell on its own as plain text.
    for (const auto& row : doc.rows)
        for (const RtfCell& cell : row) {
            serial = serial || cell.text.contains(QStringLiteral("SN<4711>&"));
            group = group || cell.text == ReportPlainText(list.Names.front());
        }
    EXPECT_TRUE(serial);
    EXPECT_TRUE(group);
}

} // namespace
