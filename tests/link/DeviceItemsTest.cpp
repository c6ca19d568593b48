// Item reads and writes, scattered and block reads, dependency and scaling
// reads against the simulator: the requests they send (from its log) and what
// the tables and the scaling slots hold afterwards.

#include "DeviceItems.h"
#include "ConversationFixture.h"
#include "RowChecks.h"
#include "ValueAccess.h"

namespace {

using zen60sim::Answer;
using zen60sim::LogEntry;
using RequestList = std::vector<std::pair<int, int>>;

// Rows are looked up by dependency item and dereferenced without a check, so these helpers need
// items that map to a row. Reads and writes go to device 1 with automatic ignore unless a test
// passes other options.
class DeviceItems : public ConversationFixture {
protected:
    static PRM_REC& parameterRow(TDependencyIndex item) {
        return *TRowTable(ParameterTable).Row(DependencyRow(item));
    }
    static PRM_REC& signalRow(TDependencyIndex item) {
        return *TRowTable(SignalTable).Row(DependencyRow(item));
    }
    // Values are indexed by item minus FirstScalingItem, then by slot.
    static Fixed4 scaling(int item, int slot) {
        return SignalScaling.Values[static_cast<std::size_t>(item - FirstScalingItem)][slot];
    }
    bool read(TDependencyIndex item, Fixed4& value,
              TWuvoModbus_Options options = wmoAutoIgnoreError) {
        return ReadDeviceItem(1, SignalTable, ParameterTable, item, value, options, nullptr);
    }
    bool write(TDependencyIndex item, Fixed4 value,
               TWuvoModbus_Options options = wmoAutoIgnoreError) {
        return WriteDeviceItem(1, SignalTable, ParameterTable, item, value, options, nullptr);
    }
};

// Whole numbers as Fixed4, so V(1) is the fixed-point one and not the raw value 1.
constexpr Fixed4 V(qint64 whole) {
    return IntToFixed4(whole);
}

// ---------------------------------------------------------------- items

TEST_F(DeviceItems, ItemsWithoutARowAreRefusedWithoutARequest) {
    // Searches for the first parameter item that has no row.
    int unmapped = -1;
    for (int item = FirstParameterItem; item <= LastParameterItem && unmapped < 0; ++item) {
        if (DependencyRow(item) < 0)
            unmapped = item;
    }
    ASSERT_GT(unmapped, 0) << "the built-in description maps every parameter item";
    // Three listed items plus the unmapped one. Each read fails and sets its output to 0 even
    // though it held 123, and each write fails.
    for (const int item : {int(deiNone), int(Max_AIn1), int(Scaling_Hz), unmapped}) {
        SCOPED_TRACE(item);
        Fixed4 value = 123;
        EXPECT_FALSE(read(static_cast<TDependencyIndex>(item), value));
        EXPECT_EQ(value, 0);
        EXPECT_FALSE(write(static_cast<TDependencyIndex>(item), V(1)));
    }
    // None of them sent a request.
    EXPECT_EQ(sim->logSize(), 0u);
}

TEST_F(DeviceItems, ParameterReadFillsTheTransferColumnOnly) {
    bank().setValue(1095, 1);
    PRM_REC& row = parameterRow(deiTemperatureUnits);
    // Set so the test can show that a read writes only the transfer column.
    row.Value_Index[0] = V(0);
    Fixed4 value = 0;
    EXPECT_TRUE(read(deiTemperatureUnits, value));
    EXPECT_EQ(value, V(1));
    EXPECT_EQ(row.Value_Index[TransferColumn], V(1));
    EXPECT_EQ(row.Value_Index[0], V(0)); // the control-mode column is not touched
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{1095, 1}}));
}

TEST_F(DeviceItems, FailedReadLeavesTheTableAsItWas) {
    PRM_REC& row = parameterRow(deiTemperatureUnits);
    row.Value_Index[TransferColumn] = V(1);
    bank().setValue(1095, 0);
    // A fault with no range refuses every request. The output goes to 0 even though it held 5, and
    // the row keeps V(1).
    fault("exception:2");
    Fixed4 value = 5;
    EXPECT_FALSE(read(deiTemperatureUnits, value));
    EXPECT_EQ(value, 0);
    EXPECT_EQ(row.Value_Index[TransferColumn], V(1));
}

TEST_F(DeviceItems, SignalReadAppliesTheRowsBitMask) {
    // Bit 0 is relay 1 and bit 2 is relay 3, so the reads give 1, 0, 1. Each relay is its own read
    // of 2037.
    bank().pin(2037, 0b101); // relays 1 and 3 energised
    const TDependencyIndex relays[] = {deiRelay1Status, deiRelay2Status, deiRelay3Status};
    const Fixed4 expected[] = {V(1), V(0), V(1)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Fixed4 value = -1;
        EXPECT_TRUE(read(relays[i], value));
        EXPECT_EQ(value, expected[i]);
        EXPECT_EQ(signalRow(relays[i]).Value_Index[TransferColumn], expected[i]);
    }
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{2037, 1}, {2037, 1}, {2037, 1}}));
}

// An item and its continuation row travel in one request; an item that
// would need more than 18 registers is refused unsent.
TEST_F(DeviceItems, ItemRowsAreCountedUpTo18) {
    const int first = DependencyRow(deiAINP01_4mA);
    ASSERT_GT(first, 0);
    const TRowTable table(ParameterTable);
    PRM_REC& head = *table.Row(first);
    // The head row and the next one are marked as one item, so both registers travel in a single
    // read.
    head.EDIT_TYPE = etMultiRegister;
    table.Row(first + 1)->IsContinuation = true;
    bank().setValue(head.PRMADDR, 0x0002);
    bank().setValue(head.PRMADDR + 1, 0x0001);
    Fixed4 value = 0;
    EXPECT_TRUE(read(deiAINP01_4mA, value));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{head.PRMADDR, 2}}));
    // 0x0002 + (0x0001 << 16) = 0x10002.
    EXPECT_EQ(value, V(0x10002)); // the packed words, lowest first

    // 18 rows in all still go; a 19th does not.
    for (int k = 2; k < MaxItemRows; ++k)
        table.Row(first + k)->IsContinuation = true;
    sim->clearLog();
    EXPECT_TRUE(read(deiAINP01_4mA, value));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{head.PRMADDR, MaxItemRows}}));
    // A row past MaxItemRows makes 19 rows, so the item is refused for both read and write with no
    // request sent.
    table.Row(first + MaxItemRows)->IsContinuation = true;
    sim->clearLog();
    EXPECT_FALSE(read(deiAINP01_4mA, value));
    EXPECT_FALSE(write(deiAINP01_4mA, V(1)));
    EXPECT_EQ(sim->logSize(), 0u);
}

// The unlock to 1103 comes first. The table takes V(1) only after the device accepted the write to
// 1095.
TEST_F(DeviceItems, WriteUnlocksThenStoresTheValueOnceTheDeviceTookIt) {
    PRM_REC& row = parameterRow(deiTemperatureUnits);
    row.Value_Index[TransferColumn] = V(0);
    EXPECT_TRUE(write(deiTemperatureUnits, V(1)));
    EXPECT_EQ(row.Value_Index[TransferColumn], V(1));
    EXPECT_EQ(bank().value(1095), 1);
    EXPECT_EQ(Requests(sim->log(), 16), (RequestList{{1103, 1}, {1095, 1}}));
}

// A write the device refused must not leave the new value in the table.
TEST_F(DeviceItems, FailedWriteLeavesTheOldValue) {
    PRM_REC& row = parameterRow(deiTemperatureUnits);
    row.Value_Index[TransferColumn] = V(0);
    // Refresh_Prm must also be left as it was.
    const bool refreshBefore = row.Refresh_Prm;
    fault("exception:4#1095-1095");
    EXPECT_FALSE(write(deiTemperatureUnits, V(1)));
    EXPECT_EQ(row.Value_Index[TransferColumn], V(0));
    EXPECT_EQ(row.Refresh_Prm, refreshBefore);
    EXPECT_EQ(bank().value(1095), 0);
    EXPECT_TRUE(errorWindows.empty()); // the caller's options: automatic ignore

    // The signal half: the device refuses writes to its live values.
    PRM_REC& relay = signalRow(deiRelay1Status);
    // The relay write is sent to 2037 and refused; the row keeps V(0).
    relay.Value_Index[TransferColumn] = V(0);
    EXPECT_FALSE(write(deiRelay1Status, V(1)));
    EXPECT_EQ(relay.Value_Index[TransferColumn], V(0));
    EXPECT_EQ(Requests(sim->log(), 16).back(), std::make_pair(2037, 1));
}

TEST_F(DeviceItems, FailedUnlockSendsNoWriteAndChangesNothing) {
    PRM_REC& row = parameterRow(deiTemperatureUnits);
    row.Value_Index[TransferColumn] = V(0);
    // The unlock is refused and answered Abort, so 1095 is never written.
    fault("exception:4#1103-1103");
    errorAnswers = {ErrorAnswer::Abort};
    EXPECT_FALSE(write(deiTemperatureUnits, V(1)));
    EXPECT_EQ(row.Value_Index[TransferColumn], V(0));
    EXPECT_EQ(Requests(sim->log(), 16), (RequestList{{1103, 1}}));
}

// The password item is never read; its write sends 2345 to the device while the row keeps its
// earlier value.
TEST_F(DeviceItems, ServiceCodeNeverReachesTheTable) {
    PRM_REC& row = parameterRow(deiLevel3Password);
    const Fixed4 before = row.Value_Index[TransferColumn];
    Fixed4 value = 0;
    EXPECT_FALSE(read(deiLevel3Password, value));
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_TRUE(write(deiLevel3Password, V(2345)));
    EXPECT_EQ(row.Value_Index[TransferColumn], before);
    EXPECT_EQ(log().back().values, std::vector<std::uint16_t>{2345});
}

// ---------------------------------------------------------------- scattered registers

TEST_F(DeviceItems, AddArrayToRegisterFillsOnlyInsideBothArrays) {
    // Two pairs over three values. A pair is added only when its array index lies inside the
    // values and count is below the pairs' length. Index 3 is skipped, and so is the fourth call
    // once count is 2; a negative count is left as it is.
    TWuvoArrayToRegisterArray pairs(2);
    const QList<quint16> values(3, 0);
    int count = 0;
    AddArrayToRegister(pairs, count, values, 2, 2005);
    AddArrayToRegister(pairs, count, values, 3, 2006); // beyond Values
    EXPECT_EQ(count, 1);
    AddArrayToRegister(pairs, count, values, 0, 2001);
    AddArrayToRegister(pairs, count, values, 1, 2002); // Count = Length(Pairs)
    EXPECT_EQ(count, 2);
    EXPECT_EQ(pairs[0].ArrayIndex, 2);
    EXPECT_EQ(pairs[0].RegisterIndex, 2005);
    EXPECT_EQ(pairs[1].ArrayIndex, 0);
    EXPECT_EQ(pairs[1].RegisterIndex, 2001);
    count = -1;
    AddArrayToRegister(pairs, count, values, 0, 2009);
    EXPECT_EQ(count, -1);
}

TEST_F(DeviceItems, ScatteredReadIsOneRequestOverTheSpan) {
    bank().pin(2001, 11);
    bank().pin(2002, 22);
    bank().pin(2003, 33);
    // The pairs are given out of order; the single request runs from the lowest register to the
    // highest, 2001 to 2003, which is three registers.
    const TWuvoArrayToRegisterArray pairs{{1, 2003}, {0, 2001}};
    QList<quint16> values(3, 0xBEEF);
    EXPECT_TRUE(ReadScatteredRegisters(1, pairs, values, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{2001, 3}}));
    EXPECT_EQ(values, (QList<quint16>{11, 33, 0xBEEF})); // 2002 read but not stored
}

TEST_F(DeviceItems, ScatteredReadRefusals) {
    QList<quint16> values(2, 7);
    // Empty arrays: no request.
    EXPECT_FALSE(ReadScatteredRegisters(1, {}, values, nullptr));
    QList<quint16> none;
    EXPECT_FALSE(ReadScatteredRegisters(1, {{0, 2001}}, none, nullptr));
    // 200 registers apart: beyond what one read may ask; the link sends nothing.
    EXPECT_FALSE(ReadScatteredRegisters(1, {{0, 1001}, {1, 1201}}, values, nullptr));
    EXPECT_EQ(sim->logSize(), 0u);
    // A pair outside Values fails after the read; the pairs before it are stored.
    bank().pin(2001, 5);
    // The pair with index 2 lies outside the two values. The read fails after 2001's value 5 is
    // stored, and values[1] keeps 7.
    EXPECT_FALSE(ReadScatteredRegisters(1, {{0, 2001}, {2, 2002}}, values, nullptr));
    EXPECT_EQ(values, (QList<quint16>{5, 7}));
    // A silent device fails quietly.
    fault("silence");
    EXPECT_FALSE(ReadScatteredRegisters(1, {{0, 2001}}, values, nullptr));
    EXPECT_TRUE(errorWindows.empty());
}

// ---------------------------------------------------------------- signal blocks

TEST_F(DeviceItems, MonitorBlocksAreThreeRequestsOfTheirOwnSpans) {
    // Mask bits 1 to 3 select blocks 1 to 3, each read over its own span. The value 0b110 at 2037
    // turns on relays 2 and 3 but not relay 1.
    bank().pin(2037, 0b110);
    bank().pin(2019, 321); // the first register of block 2
    EXPECT_TRUE(ReadMonitorBlocks(1, 0b1110, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{2001, 18}, {2019, 16}, {2037, 1}}));
    EXPECT_EQ(signalRow(deiRelay1Status).Value_Index[TransferColumn], V(0));
    EXPECT_EQ(signalRow(deiRelay2Status).Value_Index[TransferColumn], V(1));
    EXPECT_EQ(signalRow(deiRelay3Status).Value_Index[TransferColumn], V(1));
    const PRM_REC& block2First = *TRowTable(SignalTable).Row(SignalBlocks[2].FirstRow);
    EXPECT_EQ(block2First.PRMADDR, 2019);
    EXPECT_EQ(block2First.Value_Index[TransferColumn], V(321));
}

TEST_F(DeviceItems, MonitorBlockMaskSelectsBits1To3Only) {
    // A mask with bits 1 to 3 clear succeeds without sending anything; 0b1000 selects block 3
    // alone.
    EXPECT_TRUE(ReadMonitorBlocks(1, 0, nullptr));
    EXPECT_TRUE(ReadMonitorBlocks(1, 0b11110001, nullptr));
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_TRUE(ReadMonitorBlocks(1, 0b1000, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{2037, 1}}));
}

TEST_F(DeviceItems, MonitorBlocksStopAtTheFirstFailure) {
    // The silence covers block 2's span: block 3 is never asked for, and no error window appears.
    fault("silence#2019-2034");
    EXPECT_FALSE(ReadMonitorBlocks(1, 0b1110, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{2001, 18}, {2019, 16}}));
    EXPECT_TRUE(errorWindows.empty());
}

TEST_F(DeviceItems, BlockWithThePlainNotUsedRowIsRefusedUnsent) {
    ASSERT_TRUE(IsPlainSignal(SignalTable, 1)); // "NOT USED"
    // Both pairs are refused and neither sends a request.
    EXPECT_FALSE(ReadSignalBlock(1, {1, 3}, nullptr));
    EXPECT_FALSE(ReadSignalBlock(1, {5, 4}, nullptr));
    EXPECT_EQ(sim->logSize(), 0u);
}

// ---------------------------------------------------------------- dependencies

TEST_F(DeviceItems, DependenciesAreReadOnceEach) {
    // The only dependency read is 1095, which fills the temperature-units row. When that read
    // fails, the call fails without an error window.
    bank().setValue(1095, 1);
    EXPECT_TRUE(ReadSignalDependencies(1, SignalTable, ParameterTable, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{1095, 1}}));
    EXPECT_EQ(parameterRow(deiTemperatureUnits).Value_Index[TransferColumn], V(1));

    sim->clearLog();
    fault("exception:2#1095-1095");
    EXPECT_FALSE(ReadSignalDependencies(1, SignalTable, ParameterTable, nullptr));
    EXPECT_TRUE(errorWindows.empty());
}

// ---------------------------------------------------------------- signal scaling

TEST_F(DeviceItems, ResetSlotTakesTheModelRatings) {
    // Preset so the test can show that the reset leaves Max_Powr alone.
    SignalScaling.Values[static_cast<std::size_t>(Max_Powr - FirstScalingItem)][4] = V(9);
    ResetScalingSlot(4);
    EXPECT_EQ(scaling(Max_AIn1, 4), V(100));
    EXPECT_EQ(scaling(Max_AIn2, 4), V(100));
    EXPECT_EQ(scaling(Max_Ct, 4), 0);
    EXPECT_EQ(scaling(Max_Curr, 4), V(100));
    EXPECT_EQ(scaling(Max_Freq, 4), V(60));
    EXPECT_EQ(scaling(Max_Temp, 4), V(240));
    EXPECT_EQ(scaling(Max_Volt, 4), V(460));
    EXPECT_EQ(scaling(Scaling_Hz, 4), V(1));
    EXPECT_EQ(scaling(Max_Powr, 4), V(9));
}

TEST_F(DeviceItems, ScalingIsReadAndCopiedToLaterSlots) {
    // The 4 mA value 50 is larger than the 20 mA value 0, so Max_AIn1 takes 50. For input 2, 200
    // beats 10.
    bank().setValue(1058, 50);  // analog input 1: 4 mA
    bank().setValue(1059, 0);   // 20 mA
    bank().setValue(1065, 10);  // analog input 2: 4 mA
    bank().setValue(1066, 200); // 20 mA
    bank().setValue(1080, 150); // CT primary
    bank().setValue(1095, 1);   // degrees Fahrenheit
    // Slot 1 is preset to 7 for every scaling item, to show that reading from slot 2 leaves it
    // alone.
    for (int item = FirstScalingItem; item < FirstScalingItem + ScalingItemCount; ++item)
        SignalScaling.Values[static_cast<std::size_t>(item - FirstScalingItem)][1] = V(7);

    EXPECT_TRUE(ReadSignalScaling(1, 2, true, false, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3),
              (RequestList{{1058, 1}, {1059, 1}, {1065, 1}, {1066, 1}, {1080, 1}, {1095, 1}}));
    for (int slot = 2; slot <= 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(scaling(Max_AIn1, slot), V(50)); // the 4 mA end is the larger
        EXPECT_EQ(scaling(Max_AIn2, slot), V(200));
        EXPECT_EQ(scaling(Max_Curr, slot), V(150));
        // With 1095 at 1 the temperature maximum becomes 464 instead of the reset 240.
        EXPECT_EQ(scaling(Max_Temp, slot), V(464)); // the range in Fahrenheit
        EXPECT_EQ(scaling(Max_Ct, slot), 0);
        EXPECT_EQ(scaling(Max_Freq, slot), V(60));
    }
    EXPECT_EQ(scaling(Max_AIn1, 1), V(7)); // an earlier slot keeps its own
}

TEST_F(DeviceItems, FailedScalingReadStopsAndCopiesTheResetValues) {
    // The refused read of 1065 stops the run after three requests.
    bank().setValue(1058, 50);
    fault("exception:2#1065-1065");
    for (int slot = 4; slot <= 6; ++slot)
        SignalScaling.Values[static_cast<std::size_t>(Max_AIn1 - FirstScalingItem)][slot] = V(7);
    EXPECT_FALSE(ReadSignalScaling(1, 3, true, false, nullptr));
    EXPECT_EQ(Requests(sim->log(), 3), (RequestList{{1058, 1}, {1059, 1}, {1065, 1}}));
    // Slots 3 to 6 hold the reset value 100: the 50 read from 1058 and the 7s preset in slots 4 to
    // 6 are both replaced.
    for (int slot = 3; slot <= 6; ++slot)
        EXPECT_EQ(scaling(Max_AIn1, slot), V(100)) << slot;
    EXPECT_TRUE(errorWindows.empty());
}

// ---------------------------------------------------------------- keypad

TEST_F(DeviceItems, KeypadExchangeIsInactive) {
    // The keypad state is 0. The display read succeeds and zeroes its three outputs, and sending
    // values succeeds without any request reaching the device.
    EXPECT_EQ(GetKeypadState(), 0);
    Fixed4 a = 1, b = 2, c = 3;
    EXPECT_TRUE(ReadKeypadDisplay(1, a, b, nullptr, c));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 0);
    int d1 = 0, d2 = 0, d3 = 0;
    EXPECT_TRUE(SendKeypadValues(1, d1, d2, d3, V(1), V(2), V(3)));
    EXPECT_EQ(sim->logSize(), 0u);
}

} // namespace
