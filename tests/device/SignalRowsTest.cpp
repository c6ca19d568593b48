// The signal rows, their read blocks and data items against the device's
// signal map.

#include "DeviceFixture.h"
#include "ExpectedDevice.h"

#include <map>

using SignalRowsTest = DeviceFixture;

// Every signal row is checked against ExpectedSignals. Rows are numbered from 1 with Num and
// PRMNUM equal to the row, they sit in menu 'U' with no parameter id, and each starts all four
// value columns at its minimum.
TEST_F(SignalRowsTest, RowsMatchTheSignalMap) {
    const std::vector<ExpectedSignal> expected = ExpectedSignals();
    // The count must match exactly, so a row missing from the expected map also fails.
    ASSERT_EQ(SignalCount, static_cast<int>(expected.size()));
    for (const ExpectedSignal& e : expected) {
        SCOPED_TRACE(e.title.toStdString());
        const PRM_REC& rec = signal(e.row);
        EXPECT_EQ(rec.Num, e.row);
        EXPECT_EQ(rec.PRMNUM, e.row);
        EXPECT_EQ(rec.PRMADDR, e.reg);
        EXPECT_EQ(rec.Title, e.title);
        EXPECT_EQ(rec.SaveId, e.key);
        EXPECT_TRUE(rec.PARAMETER_ID.isEmpty());
        EXPECT_EQ(rec.Menu, QLatin1Char('U'));
        EXPECT_EQ(rec.EDIT_TYPE, e.editType);
        EXPECT_EQ(rec.Range_Step.Divisor, Fixed4One);
        // Limits are given as extended values and converted the same way the rows are, so the
        // comparison is exact.
        const Fixed4 min = ExtendedToFixed4(e.minimum);
        const Fixed4 max = ExtendedToFixed4(e.maximum);
        ASSERT_FALSE(rec.Range_Step.Ranges.empty());
        EXPECT_EQ(rec.Range_Step.Ranges[0].Minimum, min);
        EXPECT_EQ(rec.Range_Step.Ranges[0].Maximum, max);
        EXPECT_EQ(rec.Range_Step.Ranges[0].Ext, e.unit);
        // Rows of edit type 30 carry a second range in °F with the same numeric limits as the
        // first; the limits are not converted.
        if (e.editType == 30) {
            ASSERT_EQ(rec.Range_Step.Ranges.size(), 2u);
            EXPECT_EQ(rec.Range_Step.Ranges[1].Ext, QStringLiteral("°F"));
            EXPECT_EQ(rec.Range_Step.Ranges[1].Minimum, min);
            EXPECT_EQ(rec.Range_Step.Ranges[1].Maximum, max);
        } else {
            EXPECT_EQ(rec.Range_Step.Ranges.size(), 1u);
        }
        for (int column = 0; column <= 3; ++column)
            EXPECT_EQ(rec.Value_Index[static_cast<std::size_t>(column)], min);
        EXPECT_EQ(rec.DemoModeBase, F(e.demoBase));
        EXPECT_EQ(rec.DemoModeRange, e.demoRange);
        EXPECT_EQ(rec.Mask, e.mask);
        EXPECT_EQ(rec.Shift, e.shift);
        EXPECT_FALSE(rec.MONITOR_ONLY);
        EXPECT_EQ(rec.LegacyIndex, -1);
        // Only rows of edit type 20 have the relay-status list, and their value list is Open = 0,
        // Closed = 1; every other row has none.
        EXPECT_EQ(rec.OscListId, e.editType == 20 ? oliRelayStatus : oliNone);
        // Row 3 alone depends on the unit of temperature.
        const TDependencyIndex unitItem = e.row == 3 ? deiTemperatureUnits : deiNone;
        EXPECT_EQ(rec.Dependencies, (TDependencies{deiNone, unitItem}));
        if (e.editType == 20) {
            ASSERT_EQ(rec.ValueSTR.TOTAL(), 2);
            EXPECT_EQ(rec.ValueSTR.Items[0].Text, QStringLiteral("Open"));
            EXPECT_EQ(rec.ValueSTR.Items[0].TrValue, 0);
            EXPECT_EQ(rec.ValueSTR.Items[1].Text, QStringLiteral("Closed"));
            EXPECT_EQ(rec.ValueSTR.Items[1].TrValue, 1);
        } else {
            EXPECT_EQ(rec.ValueSTR.TOTAL(), 0);
        }
        // Block 0 means the row is read outside any block; otherwise the row must lie between its
        // block's first and last rows.
        const bool inBlock = e.block != 0;
        if (inBlock) {
            EXPECT_GE(e.row, SignalBlocks[e.block].FirstRow);
            EXPECT_LE(e.row, SignalBlocks[e.block].LastRow);
        }
    }
}

// NumberedArray is indexed from 1, like SignalBlocks. The first block reads 18 registers,
// 2001..2018 over rows 2..19, and the second reads 16, 2019..2034. The third spans rows 36..38 but
// starts and ends at register 2037, so one register feeds three rows.
TEST_F(SignalRowsTest, ReadBlocksCoverEighteenSixteenAndOneRegisters) {
    struct Block {
        int first, last, firstReg, lastReg;
    };
    const NumberedArray<Block, SignalBlockCount> blocks{
        Block{2, 19, 2001, 2018}, Block{20, 35, 2019, 2034}, Block{36, 38, 2037, 2037}};
    for (int b = 1; b <= SignalBlockCount; ++b) {
        EXPECT_EQ(SignalBlocks[b].FirstRow, blocks[b].first) << b;
        EXPECT_EQ(SignalBlocks[b].LastRow, blocks[b].last) << b;
        EXPECT_EQ(signal(SignalBlocks[b].FirstRow).PRMADDR, blocks[b].firstReg) << b;
        EXPECT_EQ(signal(SignalBlocks[b].LastRow).PRMADDR, blocks[b].lastReg) << b;
    }
}

// The expected map is built item by item, so an item listed by two signals points at the later
// one. Every item in the signal range without an expected row must map to -1, as must the three
// PID addresses.
TEST_F(SignalRowsTest, SignalItemsPointAtTheirRows) {
    std::map<int, int> expectedRow;
    for (const ExpectedSignal& e : ExpectedSignals())
        for (TDependencyIndex item : e.items)
            expectedRow[item] = e.row;
    for (int item = FirstSignalItem; item <= LastSignalItem; ++item) {
        const auto it = expectedRow.find(item);
        EXPECT_EQ(DependencyMap[item], it == expectedRow.end() ? -1 : it->second) << item;
    }
    EXPECT_EQ(DependencyMap[PidFb_Addr], -1);
    EXPECT_EQ(DependencyMap[PidIn_Addr], -1);
    EXPECT_EQ(DependencyMap[PidOut_Addr], -1);
}
