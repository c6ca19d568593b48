// Reading and writing row values: neutral answers for invalid rows, the
// modified mark, multi-register items, clock rows, clamping and step rounding,
// and which rows are offered.

#include "DisplayRows.h"
#include "MessageAnswers.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "ValueRanges.h"
#include "ValuesFixture.h"

using ValueAccessTest = ValuesFixture;

// Rows 0, negative, past ParameterCount and past MaxParameters all give neutral results. Tests
// answer false, reads give 0 with a divisor of one and no decimals, defaults passed in come back
// unchanged, and the address text is "N/A". Stores and sets do nothing and show no message.
TEST_F(ValueAccessTest, InvalidRowsGiveNeutralResults) {
    MessageAnswers answers;
    const TRowTable p(ParameterTable);
    const TRowTable s(SignalTable);
    for (int row : {0, -3, ParameterCount + 1, MaxParameters + 5}) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(ValidParameterIndex(p, row));
        EXPECT_FALSE(IsNumericParameter(p, row));
        EXPECT_FALSE(HasDisabledValue(p, row));
        EXPECT_FALSE(IsParameterActive(p, row, 0, 0));
        EXPECT_FALSE(HoldsDisabledValue(p, row, 0));
        EXPECT_FALSE(ValueInRange(p, row, 0, 0));
        EXPECT_EQ(ParameterValue(p, row, 0, true), 0);
        EXPECT_EQ(ParameterMinimum(p, row, 0), 0);
        EXPECT_EQ(ParameterMaximum(p, row, 0), 0);
        EXPECT_EQ(ParameterDivisor(p, row), Fixed4One);
        EXPECT_EQ(ParameterDecimals(p, row), 0);
        EXPECT_EQ(ParameterRangeValue(p, row, 2, F(42)), F(42));
        EXPECT_EQ(ValueListIndexOf(p, row, 0), -1);
        EXPECT_EQ(ClampToParameterRange(p, row, 0, F(7)), F(7));
        EXPECT_EQ(RoundToStepSize(p, row, F(7)), F(7));
        EXPECT_TRUE(ParameterDisplayText(p, row, 0, false).isEmpty());
        EXPECT_TRUE(ParameterUnitText(p, row, 0).isEmpty());
        EXPECT_EQ(ValueListText(p, row, 0, QStringLiteral("dflt"), 0), QStringLiteral("dflt"));
        EXPECT_EQ(ParameterAddressText(p, row), QStringLiteral("N/A"));
        StoreParameterValue(p, row, 0, true, F(1));
        SetParameterValue(p, row, 0, true, F(1));
    }
    // The same holds for signal rows 0 and one past SignalCount.
    for (int row : {0, SignalCount + 1}) {
        EXPECT_FALSE(ValidSignalIndex(s, row));
        EXPECT_FALSE(IsSignalActive(s, row));
        EXPECT_EQ(SignalValue(s, row, true), 0);
        EXPECT_EQ(SignalScale(s, row), Fixed4One);
        EXPECT_EQ(SignalMaximum(s, row), 0);
        EXPECT_TRUE(SignalDisplayText(s, row, true).isEmpty());
        EXPECT_TRUE(SignalUnitText(s, row, false).isEmpty());
        SetSignalValue(s, row, F(1));
    }
    // A column outside Value_Index reads 0 and writes nothing.
    EXPECT_EQ(ParameterValue(p, 1, 10, false), 0);
    StoreParameterValue(p, 1, -1, true, F(1));
    EXPECT_EQ(ParametersModified, 0);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// ParametersModified is set only when marking is on, the column is ControlMode's and the stored
// value differs. Storing the value already held (0) does not mark, and neither do columns 7 and 9.
// In every case the value is stored and Refresh_Prm is set.
TEST_F(ValueAccessTest, StoringMarksModifiedOnlyForAChangeInTheControlModeColumn) {
    struct Case {
        int controlMode, column;
        bool markModified;
        Fixed4 value;
        quint8 modified;
    };
    const int row = parameterRow(QStringLiteral("Analog Input 1 Alarm Level"));
    const Case cases[] = {
        {0, 0, true, F(5), 1},  {0, 0, true, F(0), 0}, // the value it holds already
        {0, 0, false, F(5), 0}, {0, 9, true, F(5), 0}, {0, 7, true, F(5), 0},
        {2, 2, true, F(5), 1},  {2, 0, true, F(5), 0},
    };
    for (const Case& c : cases) {
        freshDevice();
        ControlMode = static_cast<quint8>(c.controlMode);
        StoreParameterValue(ParameterTable, row, c.column, c.markModified, c.value);
        EXPECT_EQ(ParametersModified, c.modified) << c.column << " " << c.value;
        EXPECT_TRUE(parameter(row).Refresh_Prm);
        EXPECT_EQ(parameter(row).Value_Index[static_cast<std::size_t>(c.column)], c.value);
    }
}

// makeItem(4, 2, …) joins rows 4 and 5 into one item. AdvanceParameterRow returns false while the
// next row still belongs to it. The low word goes first: 0x12345 splits into 0x2345 on row 4 and
// 0x1 on row 5, and reads pack them back. Two words give a maximum of 0xFFFFFFFF.
TEST_F(ValueAccessTest, MultiRegisterItemsSpreadOverTheirRows) {
    makeItem(4, 2, etMultiRegister);
    EXPECT_TRUE(IsMultiRegisterParameter(ParameterTable, 4));
    EXPECT_EQ(ItemRows(ParameterTable, 4), (std::vector<int>{4, 5}));
    int row = 4;
    EXPECT_FALSE(AdvanceParameterRow(ParameterTable, row, true)); // 5 continues the item
    EXPECT_TRUE(AdvanceParameterRow(ParameterTable, row, true));  // 6 starts another

    SetParameterValue(ParameterTable, 4, 0, true, F(0x12345));
    EXPECT_EQ(parameter(4).Value_Index[0], F(0x2345));
    EXPECT_EQ(parameter(5).Value_Index[0], F(0x1));
    EXPECT_EQ(ParameterValue(ParameterTable, 4, 0, false), F(0x12345));
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(ParameterRangeValue(ParameterTable, 4, 2, 0), F(0xFFFFFFFFLL));

    CopyParameterValue(ParameterTable, 4, 0, 9, false);
    EXPECT_EQ(ParameterValue(ParameterTable, 4, 9, false), F(0x12345));

    // Words past 32 bits wrap away; fractions are cut.
    EXPECT_EQ(PackWords({F(1), F(2), F(3)}), F(0x20001));
    EXPECT_EQ(PackWords({F(0xFFFF), F(0xFFFF)}), F(0xFFFFFFFFLL));
    EXPECT_EQ(PackWords({Fixed4One * 3 + 9999}), F(3));
}

// With the clock source fixed, reading column 0 with the flag on returns the clock's part and
// writes it into the row without marking it modified; with the flag off it returns the stored
// value. Column 9 keeps its value even when asked, and rows other than clock rows ignore the flag.
TEST_F(ValueAccessTest, ClockRowsTakeTheComputersTimeWhenAsked) {
    SetClockSource([] { return QDateTime(QDate(2031, 7, 14), QTime(9, 41, 27)); });
    struct Case {
        const char* title;
        int value;
    };
    const Case cases[] = {{"Year", 2031}, {"Month", 7},   {"Day", 14},
                          {"Hour", 9},    {"Minute", 41}, {"Seconds", 27}};
    for (const Case& c : cases) {
        const int row = parameterRow(QLatin1String(c.title));
        EXPECT_EQ(ParameterRawValue(ParameterTable, row, 9, true), parameter(row).Value_Index[9])
            << c.title << ": column 9 keeps its value";
        const Fixed4 before = parameter(row).Value_Index[0];
        EXPECT_EQ(ParameterValue(ParameterTable, row, 0, false), before) << c.title;
        EXPECT_EQ(ParameterValue(ParameterTable, row, 0, true), F(c.value)) << c.title;
        EXPECT_EQ(parameter(row).Value_Index[0], F(c.value)) << c.title;
    }
    const int other = parameterRow(QStringLiteral("Modbus Address"));
    EXPECT_EQ(ParameterValue(ParameterTable, other, 0, true), F(1));
    EXPECT_EQ(ParametersModified, 0);
}

// The time-of-day row uses hhmm numbers, 630..2215. A value is first normalised: 875 is 8:75, that
// is 9:15, giving 915, and 2490 is 24:90, that is 01:30, giving 130, which lies below the minimum.
// The RTD row tops out at 240 in Celsius, while its Fahrenheit range allows 300 and starts at 32.
TEST_F(ValueAccessTest, ClampToParameterRange) {
    const int analog = parameterRow(QStringLiteral("Analog Input 1 Alarm Level")); // 1..9999
    const int rtd = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    // A time-of-day row 06:30..22:15 made from a number row.
    const int time = parameterRow(QStringLiteral("Analog Output 4 mA"));
    parameter(time).EDIT_TYPE = etTimeOfDay;
    parameter(time).Range_Step.Ranges[0] = TPrmRange{F(630), F(2215), QString()};
    struct Case {
        int row;
        int unit;
        Fixed4 value, clamped;
    };
    const Case cases[] = {
        {analog, 0, F(99999), F(9999)}, {analog, 0, F(0), F(1)},   {analog, 0, F(17), F(17)},
        {rtd, 0, F(300), F(240)},       {rtd, 1, F(300), F(300)},  {rtd, 1, F(10), F(32)},
        {time, 0, F(930), F(930)},      {time, 0, F(500), F(630)}, {time, 0, F(2300), F(2215)},
        {time, 0, F(875), F(915)},  // 8:75 is 9:15
        {time, 0, F(2490), F(630)}, // 24:90 is 01:30
        {time, 0, F(-5), F(630)},   // no time: the minimum
    };
    for (const Case& c : cases) {
        setUnit(c.unit, 0);
        EXPECT_EQ(ClampToParameterRange(ParameterTable, c.row, 0, c.value), c.clamped)
            << str(parameter(c.row).Title) << " " << c.value;
    }
}

// Values are rounded to the nearest multiple of 5, and a tie goes to the even step count: 12.5 is
// 2.5 steps and rounds to 2 (10), 17.5 is 3.5 steps and rounds to 4 (20). -7 is -1.4 steps and
// becomes -5. The warning appears only when the value changed.
TEST_F(ValueAccessTest, RoundToStepSizeWarnsWhenTheValueChanges) {
    const int row = parameterRow(QStringLiteral("Differential CT Primary")); // step 5
    const QString warning = QStringLiteral(
        "Parameter has to be set in increments of 5, the value entered will be automatically "
        "adjusted.");
    struct Case {
        Fixed4 value, rounded;
        bool warns;
    };
    const Case cases[] = {
        {F(12), F(10), true},
        {F(13), F(15), true},
        {F(15), F(15), false},
        {F(0), F(0), false},
        {Fixed4One * 125 / 10, F(10), true}, // 2.5 steps: even 2
        {Fixed4One * 175 / 10, F(20), true}, // 3.5 steps: even 4
        {F(-7), F(-5), true},
    };
    for (const Case& c : cases) {
        MessageAnswers answers;
        EXPECT_EQ(RoundToStepSize(ParameterTable, row, c.value), c.rounded) << c.value;
        if (c.warns) {
            ASSERT_EQ(answers.shown().size(), 1) << c.value;
            EXPECT_EQ(answers.shown()[0].text, warning);
            EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
        } else {
            EXPECT_TRUE(answers.shown().isEmpty()) << c.value;
        }
    }
}

// Check 0 makes a factory row active but not transmittable, and factory mode does the same under
// check 2. A row hidden in the mode counts again under check 1 when it is mapped to the CT value.
// A row whose firmware bit is cleared is never offered, and neither is any row while the selected
// index 300 lies past the firmware bits.
TEST_F(ValueAccessTest, WhichRowsAreOffered) {
    const int ordinary = parameterRow(QStringLiteral("Analog Output"));
    const int factory = parameterRow(QStringLiteral("ZEN60 Revision #")); // advanced, read-only
    struct Case {
        const char* name;
        std::function<void()> setUp;
        int row, check;
        bool active, transmittable;
    };
    const Case cases[] = {
        {"an ordinary row", [] {}, ordinary, 2, true, true},
        {"a factory row outside factory mode", [] {}, factory, 2, false, false},
        {"a factory row under check 0", [] {}, factory, 0, true, false},
        {"a factory row in factory mode", [] { OptionFactoryMode = 1; }, factory, 2, true, false},
        {"a row hidden in the mode", [&] { parameter(ordinary).Visible_M1[0] = false; }, ordinary,
         2, false, false},
        {"a hidden row mapped to the CT value under check 1",
         [&] {
             parameter(ordinary).Visible_M1[0] = false;
             DependencyMap[deiCtValue] = ordinary;
         },
         ordinary, 1, true, true},
        {"a row of another firmware", [&] { parameter(ordinary).FLASHNO_INDEX.reset(0); }, ordinary,
         0, false, false},
        {"a row for firmware index above 255", [&] { SelectedFlashIndex = 300; }, ordinary, 0,
         false, false},
    };
    for (const Case& c : cases) {
        freshDevice();
        c.setUp();
        EXPECT_EQ(IsParameterActive(ParameterTable, c.row, 0, c.check), c.active) << c.name;
        EXPECT_EQ(IsParameterTransmittable(ParameterTable, c.row, 0, c.check), c.transmittable)
            << c.name;
    }
    // With ControlMode 2, column 9 takes Visible_M1[2] (true), while columns 0 and 2 use their own
    // entries.
    freshDevice();
    // Columns above 4 use the control mode's visibility.
    parameter(ordinary).Visible_M1 = {false, false, true, false, false};
    ControlMode = 2;
    EXPECT_TRUE(IsParameterActive(ParameterTable, ordinary, 9, 2));
    EXPECT_FALSE(IsParameterActive(ParameterTable, ordinary, 0, 2));
    EXPECT_TRUE(IsParameterActive(ParameterTable, ordinary, 2, 2));
    // After freshDevice, with no scan done, the scanned model does not match.
    EXPECT_FALSE(ScannedModelMatches());
}

// The RTD row's default 465 is its Off value. It counts as in range although it is above 240, and
// the "Off" text must match case exactly. Fahrenheit raises the limit, so 241 passes.
TEST_F(ValueAccessTest, DisabledValuesAndRanges) {
    const int rtd = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    EXPECT_TRUE(HoldsDisabledValue(ParameterTable, rtd, 0)); // default 465 Off
    EXPECT_TRUE(IsDisabledText(ParameterTable, rtd, QStringLiteral("Off")));
    EXPECT_FALSE(IsDisabledText(ParameterTable, rtd, QStringLiteral("off")));
    EXPECT_TRUE(ValueInRange(ParameterTable, rtd, 0, F(465)));
    EXPECT_TRUE(ValueInRange(ParameterTable, rtd, 0, F(240)));
    EXPECT_FALSE(ValueInRange(ParameterTable, rtd, 0, F(241)));
    setUnit(1, 0);
    EXPECT_TRUE(ValueInRange(ParameterTable, rtd, 0, F(241)));
    StoreParameterValue(ParameterTable, rtd, 0, false, F(100));
    EXPECT_FALSE(HoldsDisabledValue(ParameterTable, rtd, 0));
    EXPECT_TRUE(ColumnValueEquals(ParameterTable, rtd, 0, F(100)));
    // A row without a disabled value never holds one.
    const int number = parameterRow(QStringLiteral("Modbus Address"));
    parameter(number).Value_Index[0] = parameter(number).DisabledValue;
    EXPECT_FALSE(HoldsDisabledValue(ParameterTable, number, 0));
    EXPECT_FALSE(IsDisabledText(ParameterTable, number, QStringLiteral("Off")));

    // On a range-step with no ranges, GetRangeStep gives 0 for index 1 and one for index 3, and
    // the unit text is empty. Setting a value on it creates the single range that then holds it.
    TPrmRangeStep rs;
    rs.Ranges.clear();
    EXPECT_EQ(GetRangeStep(rs, 1), 0);
    EXPECT_EQ(GetRangeStep(rs, 3), Fixed4One);
    EXPECT_TRUE(GetRangeExt(rs).isEmpty());
    SetRangeStep(rs, 2, F(9));
    SetRangeText(rs, QStringLiteral("A"));
    ASSERT_EQ(rs.Ranges.size(), 1u);
    EXPECT_EQ(GetRangeStep(rs, 2), F(9));
    EXPECT_EQ(GetRangeExt(rs), QStringLiteral("A"));
}
