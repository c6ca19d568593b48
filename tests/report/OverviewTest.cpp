// The overview lines of the parameter report: which rows each mode lists,
// their group headings, the marks of modified parameters, the device column
// of a comparison, and no limit on the number of lines.

#include "ReportFixture.h"

#include "RowChecks.h"

#include <ostream>

namespace {

using ParameterRows::rec;
using ParameterRows::table;

// One row of the mode table: the setup of a case and the overview lines it must yield.
struct OverviewCase {
    const char* name;
    // One of the prm mode constants, passed to Initialize_Print_Overview.
    int mode;
    bool factoryMode;
    // Passed as the search text; an empty string in search mode lists every row.
    const char* search;
    std::vector<const char*> modified; // given a value other than the default
    std::vector<const char*> advanced; // made factory-only for the case
    // Every writable row of the firmware (less the factory-only ones when
    // factory mode is off); else exactly the rows listed.
    bool everyWritable;
    // Parameter numbers compared in order. The cases with everyWritable leave this empty and get
    // the list computed in the test.
    std::vector<const char*> expected;
    // Compared verbatim, including the leading space that program and search headings carry and
    // modified headings do not.
    std::vector<const char*> headings; // when given, exactly these
};

// Prints only the name, so gtest's failure output stays short.
void PrintTo(const OverviewCase& c, std::ostream* os) {
    *os << c.name;
}

QStringList texts(const std::vector<const char*>& list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// The expected lists follow row order, because the comparison with numbers(lines) is
// order-sensitive.
const OverviewCase OverviewCases[] = {
    {"program", prmProgram, false, "", {"F001"}, {"F003"}, true, {}, {}},
    {"program_factory_mode", prmProgram, true, "", {}, {"F003"}, true, {}, {}},
    {"comparison", prmComparison, false, "", {}, {"F003"}, true, {}, {}},
    {"modified",
     prmModified,
     false,
     "",
     {"F001", "F052", "F083"},
     {},
     false,
     {"F001", "F052", "F083"},
     {"<b><u>RTD Settings</u></b>", "<b><u>Digital Inputs</u></b>",
      "<b><u>Relay Settings</u></b>"}},
    {"modified_none", prmModified, false, "", {}, {}, false, {}, {}},
    {"modified_factory_only_hidden",
     prmModified,
     false,
     "",
     {"F001", "F003"},
     {"F003"},
     false,
     {"F001"},
     {}},
    {"modified_factory_mode",
     prmModified,
     true,
     "",
     {"F001", "F003"},
     {"F003"},
     false,
     {"F001", "F003"},
     {}},
    {"search_number",
     prmSearch,
     false,
     "f052",
     {},
     {},
     false,
     {"F052"},
     {" <b><u>Digital Inputs</u></b>"}},
    {"search_title_any_case",
     prmSearch,
     false,
     "differential ct trip",
     {},
     {},
     false,
     {"F078", "F079"},
     {}},
    {"search_default_text", prmSearch, false, "50 \u00B0C", {"F074"}, {}, false, {"F074"}, {}},
    {"search_factory_only_hidden", prmSearch, false, "f003", {}, {"F003"}, false, {}, {}},
    {"search_empty_lists_every_row", prmSearch, false, "", {}, {}, true, {}, {}},
};

class OverviewModes : public ReportFixture, public ::testing::WithParamInterface<OverviewCase> {};

TEST_P(OverviewModes, ListExactlyTheRowsOfTheMode) {
    const OverviewCase& c = GetParam();
    // The factory-mode option is set for each case, since it decides whether ADVANCED rows appear.
    OptionFactoryMode = c.factoryMode ? 1 : 0;
    for (const char* number : c.advanced)
        rec(rowOf(QString::fromUtf8(number))).ADVANCED = 1;
    for (const char* number : c.modified)
        modify(rowOf(QString::fromUtf8(number)));

    QStringList expected = texts(c.expected);
    // Rebuilds the expected list from the table in row order. A row counts if it has application
    // bit 1, is in the firmware, and is neither a continuation nor monitor-only. Factory-only rows
    // count only in factory mode.
    if (c.everyWritable) {
        const QStringList hidden = c.factoryMode ? QStringList() : texts(c.advanced);
        for (int row = 1; row <= ParameterCount; ++row) {
            const PRM_REC& r = rec(row);
            if (r.APPLICATION_ID.test(1) && IsParameterInFirmware(table(), row) &&
                !r.IsContinuation && !r.MONITOR_ONLY && !hidden.contains(r.PARAMETER_ID))
                expected << r.PARAMETER_ID;
        }
        // Over 50 rows, so a filter that empties both lists cannot pass by matching nothing.
        ASSERT_GT(expected.size(), 50);
    }

    const std::vector<TOverviewLine> lines =
        Initialize_Print_Overview(c.mode, QString::fromUtf8(c.search));
    EXPECT_EQ(numbers(lines), expected);
    if (!c.headings.empty()) {
        EXPECT_EQ(headings(lines), texts(c.headings));
    }
    // A heading stands only before a row of its group: never last, never
    // before another heading.
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].heading) {
            // A heading in last place would fail here before lines[i + 1] is read.
            ASSERT_LT(i + 1, lines.size());
            EXPECT_FALSE(lines[i + 1].heading) << lines[i].prm.toStdString();
        }
    // Only the comparison fills the device column.
    for (const TOverviewLine& line : lines) {
        if (!line.heading) {
            // The device column is empty exactly when the mode is not the comparison.
            EXPECT_EQ(line.info2.isEmpty(), c.mode != prmComparison);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Report, OverviewModes, ::testing::ValuesIn(OverviewCases),
                         [](const ::testing::TestParamInfo<OverviewCase>& info) {
                             return std::string(info.param.name);
                         });

// The title must start with the number and then a space. Looking up "F00" does not find "F001
// ...", and "F001" finds that line. Returns a pointer into lines, or nullptr if no line matches.
const TOverviewLine* lineOf(const std::vector<TOverviewLine>& lines, const QString& number) {
    for (const TOverviewLine& line : lines)
        if (!line.heading && line.title.startsWith(number + QLatin1Char(' ')))
            return &line;
    return nullptr;
}
// The line found points into the vector: a temporary one would be gone
// before the pointer is read.
const TOverviewLine* lineOf(std::vector<TOverviewLine>&& lines, const QString& number) = delete;

} // namespace

TEST_F(ReportFixture, ModifiedParametersAreMarkedAndCutInTheOverviewOnly) {
    modify(rowOf(QStringLiteral("F002")));
    // In program mode a modified row gets the red star in prm, and its title is cut short to make
    // room for the red [M] mark.
    const std::vector<TOverviewLine> overview = Initialize_Print_Overview(prmProgram, {});
    const TOverviewLine* changed = lineOf(overview, QStringLiteral("F002"));
    const TOverviewLine* unchanged = lineOf(overview, QStringLiteral("F006"));
    ASSERT_TRUE(changed && unchanged);
    EXPECT_EQ(changed->prm, QStringLiteral("<font color=\"#FF0000\"><b>*</b></font>"));
    EXPECT_EQ(changed->title, QStringLiteral("F002 RTD 1 Description (Stator P...<font "
                                             "color=\"#FF0000\"><b> [M]</b></font>"));
    EXPECT_EQ(unchanged->prm, QStringLiteral(" "));
    EXPECT_EQ(unchanged->title, QStringLiteral("F006 RTD 2 Description (Stator Phase A2)"));
    EXPECT_EQ(headings(overview).first(), QStringLiteral(" <b><u>RTD Settings</u></b>"));

    const std::vector<TOverviewLine> modified = Initialize_Print_Overview(prmModified, {});
    // One heading and the one line for F002. That line has the full title, with no mark.
    ASSERT_EQ(modified.size(), 2u);
    EXPECT_TRUE(modified[1].prm.isEmpty());
    EXPECT_EQ(modified[1].title, QStringLiteral("F002 RTD 1 Description (Stator Phase A1)"));
    EXPECT_EQ(modified[1].value, changed->value);
    EXPECT_EQ(modified[1].value2, changed->value2);
    // modify gave F002 a value other than its default, so the value and default columns differ.
    EXPECT_NE(modified[1].value, modified[1].value2);
}

TEST_F(ReportFixture, ValuesCarryTheirUnitAndTheDefaultColumnTheDefault) {
    const int row = rowOf(QStringLiteral("F074"));
    // Stores 60 against a default of 50; both columns carry the °C unit.
    StoreParameterValue(table(), row, ControlMode, true, IntToFixed4(60));
    const std::vector<TOverviewLine> lines = Initialize_Print_Overview(prmProgram, {});
    const TOverviewLine* line = lineOf(lines, QStringLiteral("F074"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->value, QStringLiteral("60 \u00B0C"));
    EXPECT_EQ(line->value2, QStringLiteral("50 \u00B0C"));
}

TEST_F(ReportFixture, ComparisonPrintsTheDeviceValueOnYellowWhereItDiffers) {
    const int differs = rowOf(QStringLiteral("F052"));
    const int same = rowOf(QStringLiteral("F082"));
    // Both rows start with the device column equal to the program value. F052's device value is
    // then raised by one unit, so only it differs.
    CopyParameterValue(table(), differs, ControlMode, TransferColumn, false);
    CopyParameterValue(table(), same, ControlMode, TransferColumn, false);
    rec(differs).Value_Index[TransferColumn] += Fixed4One;

    const std::vector<TOverviewLine> lines = Initialize_Print_Overview(prmComparison, {});
    const TOverviewLine* a = lineOf(lines, QStringLiteral("F052"));
    const TOverviewLine* b = lineOf(lines, QStringLiteral("F082"));
    ASSERT_TRUE(a && b);
    // The differing device value, shown as "2 sec", is wrapped in the difference markers.
    EXPECT_EQ(a->info2, DeviceDifferenceStart + QStringLiteral("2 sec") + DeviceDifferenceEnd);
    // The device's item text follows its value.
    EXPECT_EQ(b->info2, b->value + QStringLiteral(" (") + b->info + QLatin1Char(')'));
    // The default column stays the default.
    EXPECT_EQ(a->value2, QStringLiteral("1 sec"));
}

TEST_F(ReportFixture, OverviewHasNoLineLimit) {
    // Every row writable and factory mode on: more lines than the hundred a
    // fixed table would hold.
    OptionFactoryMode = 1;
    // Counts writable rows with the table test's filter, after clearing MONITOR_ONLY on every row.
    // Factory mode is on, so nothing is hidden.
    int writable = 0;
    for (int row = 1; row <= ParameterCount; ++row) {
        rec(row).MONITOR_ONLY = false;
        if (rec(row).APPLICATION_ID.test(1) && IsParameterInFirmware(table(), row) &&
            !rec(row).IsContinuation)
            ++writable;
    }
    const std::vector<TOverviewLine> lines = Initialize_Print_Overview(prmProgram, {});
    // Over 100 lines, more than a fixed table of a hundred could hold.
    ASSERT_GT(lines.size(), 100u);
    EXPECT_EQ(numbers(lines).size(), writable);
    const TReportContent content = ParameterReportContent(prmProgram, lines, {}, QDateTime());
    // The report content must keep every overview line, with none dropped.
    EXPECT_EQ(content.lines.size(), lines.size());
}

TEST_F(ReportFixture, DataTextsAreEscapedBeforeTheirTagsAreAdded) {
    const int row = rowOf(QStringLiteral("F001"));
    // The title holds a tag and an entity. Each must be escaped once, so "<b>&amp;" becomes
    // "&lt;b&gt;&amp;amp;" and no data text turns into markup.
    rec(row).Title = QStringLiteral("<b>&amp; type");
    rec(row).Menu = QLatin1Char('z'); // a group code without a name: "<->"
    const std::vector<TOverviewLine> lines = Initialize_Print_Overview(prmProgram, {});
    ASSERT_GE(lines.size(), 2u);
    // The unnamed group's "<->" is escaped inside the heading tags added after it. lines[0] is the
    // heading of F001's group.
    EXPECT_EQ(lines[0].prm, QStringLiteral(" <b><u>&lt;-&gt;</u></b>"));
    EXPECT_EQ(lines[1].title, QStringLiteral("F001 &lt;b&gt;&amp;amp; type"));
}
