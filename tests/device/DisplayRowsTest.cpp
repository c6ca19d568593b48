// Grid and report rows, group titles, address texts and column padding.

#include "DisplayRows.h"
#include "ServiceAccess.h"
#include "ValuesFixture.h"

using DisplayRowsTest = ValuesFixture;

namespace {
// Builds the display row for one ParameterTable row in one mode. The row index is cast to size_t
// and used directly, so it must be a valid index into ParameterTable. The entry found there is
// dereferenced, so it must not be null. The value argument is handed straight to
// FillParameterInfo; the tests supply it for pimGiven and for the service access row.
parameter_info infoOf(int row, int mode, Fixed4 value = 0) {
    parameter_info info;
    FillParameterInfo(*ParameterTable[static_cast<std::size_t>(row)], mode, info, value);
    return info;
}
} // namespace

// Each case runs after freshDevice, so values stored by one case cannot change the next.
// SCOPED_TRACE puts the case name on every failure.
TEST_F(DisplayRowsTest, EdgeCases) {
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"PadRight of ABC to width 2 gives ABC; to width 5 ABC and two blanks",
         [] {
             // PadRight never cuts text: a width smaller than the text returns it unchanged, as
             // width 2 on ABC shows. PadRightText takes the same two inputs in the opposite order.
             EXPECT_EQ(PadRight(2, QStringLiteral("ABC")), QStringLiteral("ABC"));
             EXPECT_EQ(PadRight(5, QStringLiteral("ABC")), QStringLiteral("ABC  "));
             EXPECT_EQ(PadRightText(QStringLiteral("ABC"), 5), QStringLiteral("ABC  "));
         }},
        {"GetGroupName of A1 gives RTD Settings; of x1 gives <->",
         [] {
             EXPECT_EQ(GetGroupName(QStringLiteral("A1")), QStringLiteral("RTD Settings"));
             // The lowercase x is not a group letter, so the "<->" fallback comes back.
             EXPECT_EQ(GetGroupName(QStringLiteral("x1")), QStringLiteral("<->"));
         }},
        {"ParameterAddressText of row 1 gives A1-001",
         [] { EXPECT_EQ(ParameterAddressText(ParameterTable, 1), QStringLiteral("A1-001")); }},
        {"a disabled-value row whose device value is the disabled value shows Off and no unit "
         "in the device column, whatever the program column holds",
         [] {
             // Column 0 gets an ordinary 120. Column 7 gets 465, which ExpectedParameters lists as
             // this row's disabled value. The device mode is therefore expected to show Off while
             // the program mode still shows 120 with its unit.
             const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
             StoreParameterValue(ParameterTable, row, 0, false, F(120));
             StoreParameterValue(ParameterTable, row, 7, false, F(465));
             const parameter_info device = infoOf(row, pimDevice);
             EXPECT_EQ(device.Prm_Value, QStringLiteral("Off"));
             EXPECT_TRUE(device.Prm_Unit.isEmpty());
             // Prm_Unit_wSp is the unit with one leading blank. It is expected to be empty
             // whenever the unit itself is empty.
             EXPECT_TRUE(device.Prm_Unit_wSp.isEmpty());
             const parameter_info program = infoOf(row, pimProgram);
             EXPECT_EQ(program.Prm_Value, QStringLiteral("120"));
             EXPECT_EQ(program.Prm_Unit, QStringLiteral("°C"));
             EXPECT_EQ(program.Prm_Unit_wSp, QStringLiteral(" °C"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDevice();
        c.check();
    }
}

// Letters a to n give fourteen entries, and the last one, n1, maps to an empty title. That empty
// title is not the same as the "<->" returned for codes outside the table.
TEST_F(DisplayRowsTest, GroupTitles) {
    const char* const titles[] = {"RTD Settings",
                                  "Digital Inputs",
                                  "Analog Inputs and Output",
                                  "Device Setting",
                                  "Differential CTs",
                                  "Relay Settings",
                                  "Communication",
                                  "Real Time Clock",
                                  "Display",
                                  "Relay Configuration",
                                  "System Settings",
                                  "Revision",
                                  "Fault History",
                                  ""};
    for (int i = 0; i < 14; ++i) {
        // The code is one letter followed by '1'. For example, i = 2 gives "c1", which should give
        // "Analog Inputs and Output". Each code is also checked in upper case, so the match must
        // ignore case.
        const QString code = QString(QChar('a' + i)) + QLatin1Char('1');
        EXPECT_EQ(GetGroupName(code), QLatin1String(titles[i])) << str(code);
        EXPECT_EQ(GetGroupName(code.toUpper()), QLatin1String(titles[i])) << str(code);
    }
    // Only an exact letter-plus-1 code matches. o1 lies past n, a2 has the wrong digit, "a" and ""
    // are too short, and "a1 " has a trailing blank; all of these give "<->".
    for (const char* other : {"o1", "a2", "a", "", "a1 "})
        EXPECT_EQ(GetGroupName(QLatin1String(other)), QStringLiteral("<->")) << other;
}

TEST_F(DisplayRowsTest, FillParameterInfoByMode) {
    // Per ExpectedParameters, this row ranges over 1..9999 and uses 0 as its disabled value.
    // Column 0 holds 1500, and the transfer, default and ninth columns hold 0.
    const int row = parameterRow(QStringLiteral("Analog Input 1 Alarm Level")); // 1..9999, Off 0
    PRM_REC& rec = parameter(row);
    rec.Value_Index[0] = F(1500);
    rec.Value_Index[TransferColumn] = F(0);
    rec.Value_Index[DefaultColumn] = F(0);
    rec.Value_Index[9] = F(0);
    struct Case {
        int mode;
        Fixed4 given;
        const char* text;
        double real;
    };
    // Program shows 1,500 with a group separator, and empty mode shows nothing. Device and default
    // read a stored 0, the disabled value, so they show Off with a real value of 0. Working mode
    // and the unknown mode 17 show a plain 0 instead of Off.
    const Case cases[] = {
        {pimProgram, 0, "1,500", 1500},
        {pimEmpty, 0, "", 0},
        {pimGiven, F(12345), "12,345", 12345},
        {pimDevice, 0, "Off", 0},
        {pimDefault, 0, "Off", 0},
        {pimWorking, 0, "0", 0},
        {17, 0, "0", 0},
    };
    for (const Case& c : cases) {
        const parameter_info info = infoOf(row, c.mode, c.given);
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(info.Prm_Value, QLatin1String(c.text));
        EXPECT_EQ(info.Prm_Actual_Value, QLatin1String(c.text));
        EXPECT_EQ(info.PrmRealActualValue, c.real);
        EXPECT_EQ(info.Prm_Number, rec.PARAMETER_ID);
        EXPECT_EQ(info.Prm_Title, rec.Title);
        // The address is the decimal register followed by the upper-case hex in parentheses, with
        // a leading 0 and a trailing h. For register 1001 that gives "1001 (03E9h)", which the
        // check below confirms.
        EXPECT_EQ(info.Prm_Addr, QStringLiteral("%1 (0%2h)")
                                     .arg(rec.PRMADDR)
                                     .arg(QString::number(rec.PRMADDR, 16).toUpper()));
        EXPECT_EQ(info.Prm_Display, 1);
        EXPECT_EQ(info.strMinValue, QStringLiteral("1"));
        EXPECT_EQ(info.strMaxValue, QStringLiteral("9,999"));
        EXPECT_EQ(info.Prm_Select_Index, 0); // no list items
        // The search string joins the ID, the title and the value text with single blanks. For
        // this row it ends in two more blanks.
        EXPECT_EQ(info.Prm_Search_Str, rec.PARAMETER_ID + QLatin1Char(' ') + rec.Title +
                                           QLatin1Char(' ') + QLatin1String(c.text) +
                                           QStringLiteral("  "));
    }
    // The Modbus Address row is expected to report display kind 2, while the alarm level row above
    // reports 1.
    EXPECT_EQ(infoOf(parameterRow(QStringLiteral("Modbus Address")), pimProgram).Prm_Display, 2);
    EXPECT_EQ(infoOf(1, pimProgram).Prm_Addr, QStringLiteral("1001 (03E9h)"));
}

TEST_F(DisplayRowsTest, ListRowsFindTheirItemWithinRangeZero) {
    // Relay 2 Setting: items 1..19; value 9 is the ninth item.
    const int relay = parameterRow(QStringLiteral("Relay 2 Setting"));
    StoreParameterValue(ParameterTable, relay, 0, false, F(9));
    parameter_info info = infoOf(relay, pimProgram);
    EXPECT_EQ(info.Prm_Info, QStringLiteral("Any Alarm"));
    EXPECT_EQ(info.Prm_Select_Index, 8);
    // A given value rounds half away from zero before the match.
    info = infoOf(relay, pimGiven, Fixed4One * 85 / 10);
    EXPECT_EQ(info.Prm_Info, QStringLiteral("Any Alarm"));
    // Items outside range 0 are not counted.
    parameter(relay).Range_Step.Ranges[0].Minimum = F(5);
    info = infoOf(relay, pimProgram);
    EXPECT_EQ(info.Prm_Select_Index, 4);
    // No item matches: -1 and no text.
    StoreParameterValue(ParameterTable, relay, 0, false, F(99));
    info = infoOf(relay, pimProgram);
    EXPECT_EQ(info.Prm_Select_Index, -1);
    EXPECT_TRUE(info.Prm_Info.isEmpty());
    // No item within range 0 at all: 0.
    parameter(relay).Range_Step.Ranges[0] = TPrmRange{F(100), F(200), QString()};
    EXPECT_EQ(infoOf(relay, pimProgram).Prm_Select_Index, 0);
}

TEST_F(DisplayRowsTest, TemperatureRowsShowTheUnitOfTheProgramColumn) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    // Column 0 holds 300, and column 8 holds 465, the disabled value.
    StoreParameterValue(ParameterTable, row, 0, false, F(300));
    StoreParameterValue(ParameterTable, row, 8, false, F(465));
    // After setUnit(1, 0), the program column is expected in °F. The 300 is shown as stored, and
    // the maximum still reads 240 from range 0.
    setUnit(1, 0);
    parameter_info info = infoOf(row, pimProgram);
    EXPECT_EQ(info.Prm_Value, QStringLiteral("300"));
    EXPECT_EQ(info.Prm_Unit, QStringLiteral("°F"));
    EXPECT_EQ(info.strMaxValue, QStringLiteral("240")); // range 0
    // The default column holds the disabled value here, so it shows Off and has no unit.
    info = infoOf(row, pimDefault);
    EXPECT_EQ(info.Prm_Value, QStringLiteral("Off"));
    EXPECT_TRUE(info.Prm_Unit.isEmpty());
}

TEST_F(DisplayRowsTest, TheServiceAccessRowShowsItsMask) {
    // The row is found through DependencyMap rather than by title. In every mode but empty, the
    // value, the actual value and the search text must never reveal the code's digits, and the
    // real value must read 0.
    OptionFactoryMode = 1;
    const int row = DependencyMap[deiLevel3Password];
    const QString code = QString::number(ServiceAccessCode());
    for (int mode : {pimProgram, pimGiven, pimDevice, pimDefault, pimWorking}) {
        const parameter_info info = infoOf(row, mode, F(ServiceAccessCode()));
        EXPECT_EQ(info.Prm_Value, MaskedServiceAccessText()) << mode;
        EXPECT_EQ(info.Prm_Actual_Value, MaskedServiceAccessText()) << mode;
        EXPECT_FALSE(info.Prm_Search_Str.contains(code)) << mode;
        EXPECT_EQ(info.PrmRealActualValue, 0.0) << mode;
    }
    EXPECT_TRUE(infoOf(row, pimEmpty).Prm_Value.isEmpty());
}

TEST_F(DisplayRowsTest, ProjectFileColumns) {
    struct Case {
        int decimals, width;
        Fixed4 value;
        const char* text;
    };
    // After ApplyLocaleSeparators(',', '.'), the decimal point in the cases below is '.'.
    ApplyLocaleSeparators(',', '.');
    // FormatValueColumn adds ';' after the rounded text and then pads with blanks up to the width,
    // never cutting. For example, "1.50;" is 5 wide, already past width 4, so it stays as is.
    // "-0.3;" gets three blanks to reach 8.
    const Case cases[] = {
        {0, 10, F(12345), "12345;    "},
        {2, 4, Fixed4One * 15 / 10, "1.50;"},
        {1, 8, -Fixed4One * 25 / 100, "-0.3;   "}, // -0.25 rounds away from zero
        {0, 0, F(465), "465;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValueColumn(c.decimals, c.width, c.value), QLatin1String(c.text));

    // ResetStringList creates a list when the pointer is null. Given a list that already exists,
    // it empties that same object in place instead of replacing it.
    std::unique_ptr<QStringList> list;
    ResetStringList(list);
    ASSERT_TRUE(list);
    list->append(QStringLiteral("x"));
    QStringList* same = list.get();
    ResetStringList(list);
    EXPECT_EQ(list.get(), same);
    EXPECT_TRUE(list->isEmpty());
}
