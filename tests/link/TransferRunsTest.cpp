// Which rows a transfer lists and how it cuts them into requests, on the
// built-in device description; and the checks of a value read, without a link.

#include "TransferRuns.h"
#include "DeviceBuilder.h"
#include "MessageAnswers.h"
#include "ParameterTransfer.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "TempSettings.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

#include <gtest/gtest.h>

namespace {

using RequestList = std::vector<std::pair<int, int>>;

// Each test starts from the built-in device description loaded in SetUp; the helpers find a
// firmware or a row by number and reduce runs to (first register, row count) pairs for comparison.
class TransferRuns : public ::testing::Test {
protected:
    void SetUp() override { InitializeDeviceDescription(); }

    // A linear search over the FlashCount entries that skips null ones; -1 means no firmware has
    // that number, which selectFirmware reports as an assertion failure.
    static int firmwareIndex(int number) {
        for (int i = 0; i < FlashCount; ++i)
            if (FlashList[static_cast<std::size_t>(i)] &&
                FlashList[static_cast<std::size_t>(i)]->FlashNum == number)
                return i;
        return -1;
    }
    // Sets both the selected index and the firmware number, then rebuilds the tables so that
    // ParameterTable holds that firmware's rows before anything is listed.
    static void selectFirmware(int number) {
        const int index = firmwareIndex(number);
        ASSERT_GE(index, 0) << number;
        SelectedFlashIndex = index;
        FlashNumber = static_cast<quint16>(number);
        RebuildDeviceTables(1);
    }
    // Rows are numbered from 1 to ParameterCount; the result is -1 when no row has that register
    // address.
    static int rowAt(int reg) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (ParameterTable[static_cast<std::size_t>(row)]->PRMADDR == reg)
                return row;
        return -1;
    }
    // A run covering registers 1001 to 1018 becomes {1001, 18}, so tests can compare runs with
    // plain lists.
    static RequestList requests(const std::vector<TTransferRun>& runs) {
        RequestList list;
        for (const TTransferRun& run : runs)
            list.emplace_back(run.FirstRegister, static_cast<int>(run.Rows.size()));
        return list;
    }
    // Lists rows 1 to ParameterCount of every group in the given direction on the ControlMode
    // column, with the three flags off, then cuts the list into runs.
    static RequestList fullRuns(TTransferDirection direction) {
        const std::vector<int> rows =
            ListTransferRows(ParameterTable, TParameterGroupFilter::All(), 1, ParameterCount,
                             {direction, ControlMode, false, false, false});
        return requests(BuildTransferRuns(ParameterTable, rows));
    }

    TempSettings settings;
};

TEST_F(TransferRuns, WholeTableRunsPerFirmwareAndDirection) {
    struct Case {
        int firmware;
        TTransferDirection direction;
        RequestList runs;
    };
    // A new run starts at each gap: 1073 + 2 ends before 1076 because 1075 is not listed, and 1094
    // + 6 ends at 1099, before 1103. Firmware 144 lists only one row at 1073. Writing stops the
    // 1076 run at 1084, after 9 rows, and drops the run at 1103.
    const Case cases[] = {
        {136,
         TTransferDirection::Read,
         {{1001, 18},
          {1019, 18},
          {1037, 18},
          {1055, 18},
          {1073, 2},
          {1076, 18},
          {1094, 6},
          {1103, 2}}},
        {144,
         TTransferDirection::Read,
         {{1001, 18},
          {1019, 18},
          {1037, 18},
          {1055, 18},
          {1073, 1},
          {1076, 18},
          {1094, 6},
          {1103, 2}}},
        // Read-only rows (1085..1093, 1103, 1104) are never written.
        {136,
         TTransferDirection::Write,
         {{1001, 18}, {1019, 18}, {1037, 18}, {1055, 18}, {1073, 2}, {1076, 9}, {1094, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        selectFirmware(c.firmware);
        EXPECT_EQ(fullRuns(c.direction), c.runs);
    }
}

// The cases cover the cut after 18 rows (40 = 18 + 18 + 4), a cut at a gap (1002 to 1005), a
// single row and an empty list, which gives no runs.
TEST_F(TransferRuns, RowListsAreCutAtGapsAndAfterEighteenRows) {
    std::vector<int> first40;
    for (int reg = 1001; reg <= 1040; ++reg)
        first40.push_back(rowAt(reg));
    struct Case {
        const char* name;
        std::vector<int> rows;
        RequestList runs;
    };
    const Case cases[] = {
        {"1001..1040", first40, {{1001, 18}, {1019, 18}, {1037, 4}}},
        {"a last row after a gap", {rowAt(1001), rowAt(1002), rowAt(1005)}, {{1001, 2}, {1005, 1}}},
        {"a single row", {rowAt(1095)}, {{1095, 1}}},
        {"exactly eighteen", std::vector<int>(first40.begin(), first40.begin() + 18), {{1001, 18}}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = BuildTransferRuns(ParameterTable, c.rows);
        EXPECT_EQ(requests(runs), c.runs);
        // Each row once, in order.
        std::vector<int> flat;
        // Joining the runs back together must give the input rows, so cutting neither drops,
        // repeats nor reorders a row.
        for (const auto& run : runs)
            flat.insert(flat.end(), run.Rows.begin(), run.Rows.end());
        EXPECT_EQ(flat, c.rows);
    }
}

// Row 1001 carries KVA_TOTAL and row 1002 carries KVA_VOLTAGE. Each listing flag below should drop
// exactly the row that carries the matching mark.
TEST_F(TransferRuns, WriteListingHonoursGroupsAndKvaFlags) {
    PRM_REC& a = *ParameterTable[static_cast<std::size_t>(rowAt(1001))];
    PRM_REC& b = *ParameterTable[static_cast<std::size_t>(rowAt(1002))];
    a.KVA_TOTAL = true;
    b.KVA_VOLTAGE = true;
    const int first = rowAt(1001), last = rowAt(1003);
    const auto listed = [&](TTransferListing how, TParameterGroupFilter groups) {
        return ListTransferRows(ParameterTable, groups, first, last, how);
    };
    const auto all = TParameterGroupFilter::All();
    const TTransferListing write{TTransferDirection::Write, 0, false, false, false};
    EXPECT_EQ(listed(write, all), (std::vector<int>{first, first + 1, last}));
    // The fourth listing field removes the KVA_TOTAL row (1001).
    EXPECT_EQ(listed({TTransferDirection::Write, 0, false, true, false}, all),
              (std::vector<int>{first + 1, last}));
    // The fifth listing field removes the KVA_VOLTAGE row (1002).
    EXPECT_EQ(listed({TTransferDirection::Write, 0, false, false, true}, all),
              (std::vector<int>{first, last}));
    // The motor running: only rows marked changeable while running.
    b.RUNNING = true;
    EXPECT_EQ(listed({TTransferDirection::Write, 0, true, false, false}, all),
              (std::vector<int>{first + 1}));
    // The list is expected to be empty, so rows 1001 to 1003 all share the menu letter of row
    // 1001, and clearing that letter removes all three.
    TParameterGroupFilter none = all;
    none.Letters.reset(static_cast<unsigned char>(a.Menu.toLatin1()));
    EXPECT_TRUE(listed(write, none).empty());
}

// ---------------------------------------------------------------- value checks

class ReceivedValues : public TransferRuns {};

// The numeric row is the first one that is numeric, has no disabled value and is not monitor-only,
// so range checks apply to it.
TEST_F(ReceivedValues, ChecksGiveTheExactReasonAndKeepThePresentValue) {
    const TRowTable table(ParameterTable);
    const int list = rowAt(1001); // RTD type: a value list
    int numeric = -1;
    for (int row = 1; row <= ParameterCount && numeric < 0; ++row)
        if (IsNumericParameter(table, row) && !HasDisabledValue(table, row) &&
            !table.Row(row)->MONITOR_ONLY)
            numeric = row;
    ASSERT_TRUE(IsValueListParameter(table, list));
    ASSERT_GT(numeric, 0);
    PRM_REC& listRec = *table.Row(list);
    ASSERT_GE(listRec.ValueSTR.TOTAL(), 2);
    const quint16 firstItem = listRec.ValueSTR.Items[0].TrValue;
    const quint16 secondItem = listRec.ValueSTR.Items[1].TrValue;
    // Stores the first list item as the present value, so each rejected case can expect exactly
    // that value to be kept.
    StoreParameterValue(table, list, ControlMode, false, IntToFixed4(firstItem));
    const Fixed4 numericNow = ParameterRawValue(table, numeric, ControlMode, false);
    // Fixed4One converts to whole units. The maximum plus one is just out of range, and the
    // minimum itself is in range.
    const auto above = static_cast<quint16>(ParameterMaximum(table, numeric, 0) / Fixed4One + 1);
    const auto inside = static_cast<quint16>(ParameterMinimum(table, numeric, 0) / Fixed4One);

    struct Case {
        const char* name;
        int row;
        quint16 reg;
        quint8 checkLimits;
        bool disableItem;
        QString reason;
        Fixed4 kept;
    };
    const Case cases[] = {
        {"list value in the list", list, secondItem, 0, false, "", IntToFixed4(secondItem)},
        {"list value not in the list", list, 99, 0, false, "Unknown parameter setting (99)",
         IntToFixed4(firstItem)},
        {"list value disabled", list, secondItem, 0, true, "Parameter setting disabled",
         IntToFixed4(firstItem)},
        {"out of range, limits not checked", numeric, above, 0, false, "", IntToFixed4(above)},
        {"out of range, limits checked", numeric, above, 1, false, "Parameter setting out of range",
         numericNow},
        {"in range, limits checked", numeric, inside, 1, false, "", IntToFixed4(inside)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 0 the out-of-range value is accepted as read; with 1 it is rejected and the present
        // value is kept.
        OptionCheckLimitsOnRead = c.checkLimits;
        // Enables item 1 again in every case that does not disable it, so a disabled item does not
        // carry over into the next case.
        listRec.ValueSTR.Items[1].Enable[0] = !c.disableItem;
        const Fixed4 column7 = table.Row(c.row)->Value_Index[TransferColumn];
        // Starting from -1 shows that the check always writes something: either the received value
        // or the kept present value.
        Fixed4 value = -1;
        EXPECT_EQ(CheckReceivedValue(ParameterTable, c.row, 0, c.reg, value), c.reason);
        EXPECT_EQ(value, c.kept);
        // The check itself stores nothing.
        EXPECT_EQ(table.Row(c.row)->Value_Index[TransferColumn], column7);
    }
}

TEST_F(ReceivedValues, SkippedTextFormat) {
    EXPECT_EQ(SkippedParameterText("Parameter setting disabled", "RTD 9 Type"),
              "Parameter setting disabled for RTD 9 Type\rParameter skipped.");
}

// Copying ControlMode into TransferColumn for every row makes the received values equal to the
// present ones, so only deliberate changes count.
TEST_F(ReceivedValues, ApplyMarksModifiedOnlyForChangedValuesAndSkipsTheServiceRow) {
    const TRowTable table(ParameterTable);
    for (int row = 1; row <= ParameterCount; ++row)
        CopyParameterRawValue(table, row, ControlMode, TransferColumn, false);
    const int service = rowAt(1103);
    ASSERT_TRUE(IsServiceAccessRow(service));
    // Row 1103 gets a received value different from its present one, but applying must leave its
    // ControlMode untouched and must not count it as modified.
    table.Row(service)->Value_Index[TransferColumn] = IntToFixed4(1234);
    const Fixed4 serviceBefore = table.Row(service)->Value_Index[ControlMode];
    ParametersModified = 0;
    ApplyReceivedParameters();
    EXPECT_EQ(ParametersModified, 0) << "nothing changed";
    EXPECT_EQ(table.Row(service)->Value_Index[ControlMode], serviceBefore);

    const int row = rowAt(1002);
    // Raising the value by one unit makes row 1002 the only changed row that is not skipped, so
    // exactly one modification is counted and its received value is copied into ControlMode.
    table.Row(row)->Value_Index[TransferColumn] += Fixed4One;
    ApplyReceivedParameters();
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(table.Row(row)->Value_Index[ControlMode],
              table.Row(row)->Value_Index[TransferColumn]);
}

} // namespace
