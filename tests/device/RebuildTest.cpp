// Rebuilding the tables for another firmware: records stay in place, value
// columns return to the defaults, and nothing of an earlier build survives.

#include "DeviceFixture.h"
#include "ExpectedDevice.h"
#include "RowTable.h"

using RebuildTest = DeviceFixture;

// Each step is applied to the table left by the step before, so rows added by one firmware must
// disappear again in the next. The last two rows keep addresses 1103 and 1104 whether the count is
// 99 or 100, so the row that goes missing sits earlier in the table and leaves no gap at the end.
TEST_F(RebuildTest, SwitchingFirmwareBackAndForthLeavesNoStaleRows) {
    // 0 -> 7 -> 8 -> 7 -> 0: the count and the map follow every switch.
    const struct {
        int firmware;
        int count;
        quint8 type1074; // 255 = no row
    } steps[] = {{7, 99, 255}, {8, 100, 1}, {7, 99, 255}, {0, 100, 30}, {14, 100, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.firmware);
        selectFirmware(step.firmware);
        ASSERT_EQ(ParameterCount, step.count);
        EXPECT_EQ(parameter(ParameterCount).PRMADDR, 1104);
        EXPECT_EQ(parameter(ParameterCount - 1).PRMADDR, 1103);
        const PRM_REC* rec = parameterAt(1074);
        if (step.type1074 == 255) {
            EXPECT_EQ(rec, nullptr);
            // "ZEN60 Revision #" is not left behind as a second copy.
            int revisions = 0;
            // All MaxParameters slots are scanned, not only the first ParameterCount. A record
            // past the count that still carries this title from an earlier build would count as a
            // second copy.
            for (int row = 1; row <= MaxParameters; ++row)
                if (ParameterTable[row] &&
                    ParameterTable[row]->Title == QStringLiteral("ZEN60 Revision #"))
                    ++revisions;
            EXPECT_EQ(revisions, 1);
        } else {
            ASSERT_NE(rec, nullptr);
            EXPECT_EQ(rec->EDIT_TYPE, step.type1074);
            // A list row gets its items; a temperature row keeps none of them.
            EXPECT_EQ(rec->ValueSTR.TOTAL(), step.type1074 == 1 ? 2 : 0);
            EXPECT_EQ(rec->Range_Step.Ranges.size(), step.type1074 == 1 ? 1u : 2u);
        }
    }
}

// The ordinal counts only groups present under the current firmware. Firmware 7 lacks a group that
// comes before 1076, so 1076 moves from 5 to 4. Address 1104 is 11 under firmware 7 and 12 under
// firmware 8.
TEST_F(RebuildTest, GroupOrdinalsCountOnlyGroupsPresent) {
    EXPECT_EQ(parameterAt(1076)->intTreeMainIndex, 5);
    selectFirmware(7);
    EXPECT_EQ(parameterAt(1076)->intTreeMainIndex, 4);
    EXPECT_EQ(parameterAt(1104)->intTreeMainIndex, 11);
    selectFirmware(8);
    EXPECT_EQ(parameterAt(1074)->intTreeMainIndex, 4);
    EXPECT_EQ(parameterAt(1104)->intTreeMainIndex, 12);
}

TEST_F(RebuildTest, RecordsKeepTheirAddressesAndColumnsReturnToDefaults) {
    // Slot 0 is never read, because the tables are used from index 1. The array is sized
    // MaxParameters + 1 so row numbers index it directly.
    std::array<const PRM_REC*, MaxParameters + 1> before{};
    for (int row = 1; row <= MaxParameters; ++row)
        before[row] = ParameterTable[row].get();
    std::array<const PRM_REC*, MaxSignals + 1> signalsBefore{};
    for (int row = 1; row <= MaxSignals; ++row)
        signalsBefore[row] = SignalTable[row].get();

    // The three columns get distinct values, so the checks below can tell a reset column apart
    // from one that was left alone.
    PRM_REC& delay = *parameterAt(1052);
    delay.Value_Index[0] = F(30);
    delay.Value_Index[TransferColumn] = F(45);
    delay.Value_Index[DefaultColumn] = F(2);

    // The round trip through firmware 7 rebuilds twice and ends on the same firmware, so any
    // record that was replaced would show up as a changed pointer.
    selectFirmware(7);
    selectFirmware(0);
    for (int row = 1; row <= MaxParameters; ++row)
        EXPECT_EQ(ParameterTable[row].get(), before[row]) << row;
    for (int row = 1; row <= MaxSignals; ++row)
        EXPECT_EQ(SignalTable[row].get(), signalsBefore[row]) << row;

    // A rebuild resets the transfer column as well as the default.
    for (int row = 1; row <= ParameterCount; ++row) {
        const PRM_REC& rec = parameter(row);
        EXPECT_EQ(rec.Value_Index[TransferColumn], rec.Value_Index[DefaultColumn]) << row;
        EXPECT_EQ(rec.Value_Index[0], rec.Value_Index[DefaultColumn]) << row;
    }
    // The default of 1052 had been overwritten with 2. Reading 1 here shows the default column was
    // rebuilt as well, not just copied into the other columns.
    EXPECT_EQ(parameterAt(1052)->Value_Index[0], F(1));
}

TEST_F(RebuildTest, SignalsAreTheSameForEveryFirmware) {
    // The signal table must come out the same for every firmware: 38 rows, address 2037 for the
    // last, and two list items on row 36.
    for (int fw = 0; fw < MaxFlashVersions; ++fw) {
        selectFirmware(fw);
        ASSERT_EQ(SignalCount, 38);
        EXPECT_EQ(signal(38).PRMADDR, 2037);
        EXPECT_EQ(signal(36).ValueSTR.TOTAL(), 2);
    }
}

TEST_F(RebuildTest, ShellHooksAreCalledOnlyOnceTheFormsExist) {
    QStringList captions;
    int refreshes = 0;
    DeviceShellHooks().setMainWindowCaption = [&](const QString& c) { captions << c; };
    DeviceShellHooks().refreshParameterGrid = [&] { ++refreshes; };

    // The selection is set to 12 so the test can show it is left untouched while no forms exist.
    SelectedParameterRow = 12;
    // With FormsCreated still 0, only the caption hook may run. The grid refresh and the selection
    // reset wait for the forms.
    RebuildDeviceTables(1);
    EXPECT_EQ(captions, QStringList{QStringLiteral("KX-ZEN60 Series Zolan Software")});
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(SelectedParameterRow, 12);

    FormsCreated = 1;
    RebuildDeviceTables(1);
    // FormsCreated is a global, so it is cleared right after the rebuild to keep it from leaking
    // into later checks.
    FormsCreated = 0;
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(SelectedParameterRow, 0);
}

// No hooks are assigned here, so a rebuild with forms present must not call empty hooks. It still
// clears the selection and builds the 100 rows of firmware 1.
TEST_F(RebuildTest, RebuildWithoutHooksDoesNothingToWindows) {
    FormsCreated = 1;
    SelectedParameterRow = 5;
    RebuildDeviceTables(1);
    FormsCreated = 0;
    EXPECT_EQ(SelectedParameterRow, 0);
    EXPECT_EQ(ParameterCount, 100);
}

TEST_F(RebuildTest, ControlModeColumnIsSavedAndRestored) {
    PRM_REC& rec = *parameterAt(1049);
    rec.Value_Index[0] = F(3);
    // Save copies column 0 into the transfer column. Restore copies it back into column 0 without
    // setting ParametersModified.
    SaveControlModeValues();
    EXPECT_EQ(rec.Value_Index[TransferColumn], F(3));
    rec.Value_Index[TransferColumn] = F(5);
    rec.Value_Index[0] = F(4);
    RestoreControlModeValues();
    EXPECT_EQ(rec.Value_Index[0], F(5));
    EXPECT_EQ(ParametersModified, 0);
}

TEST_F(RebuildTest, ModelLimitIsTheFirstModelsCurrentEvenBeforeTheModelListExists) {
    EXPECT_EQ(ModelCurrentLimit, F(100));
    // ModelRatings is used from index 1. When ModelNumber matches no model, the limit comes from
    // the first model's current of 100.
    ModelNumber = 7; // no model holds it: the first model applies
    UpdateModelLimits();
    EXPECT_EQ(ModelCurrentLimit, F(100));
    EXPECT_EQ(ModelRatings[1].Voltage, F(460));
    EXPECT_EQ(ModelRatings[1].Frequency, F(60));
}
