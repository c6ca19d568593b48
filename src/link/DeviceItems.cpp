/*
 * Reads and writes single device items, which are signals or parameters that may span continuation
 * rows. Also reads blocks of monitor signals, the parameters that signal rows depend on, and the
 * per-channel signal scaling. An item's rows are found through DependencyRow and counted with the
 * table's advance function. Reads fetch that many consecutive holding registers from the first
 * row's PRMADDR and store them row by row. Writes first work out the registers on a scratch copy,
 * then unlock and write, and update the real table only after the device accepts. Scattered rows
 * are fetched in one span from the lowest to the highest register.
 */
#include "DeviceItems.h"

#include "CtrlSel.h"
#include "DeviceConversations.h"
#include "RegisterConversion.h"
#include "RegisterLink.h"
#include "RowChecks.h"
#include "ServiceAccess.h"
#include "SignalScaling.h"
#include "ValueAccess.h"
#include "ValueRanges.h"

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The number of rows of the item that starts at row (its own and its
// continuation rows); 0 when 18 rows pass without the item ending.
template <typename Advance> int CountItemRows(const TRowTable& table, int row, Advance advance) {
    // Each call of advance steps one row; a true result at the nth call gives n as the row count.
    int next = row;
    for (int n = 1; n <= MaxItemRows; ++n) {
        if (advance(table, next, true))
            return n;
    }
    return 0;
}

int CountParameterRows(const TRowTable& table, int row) {
    return CountItemRows(table, row, AdvanceParameterRow);
}

int CountSignalRows(const TRowTable& table, int row) {
    return CountItemRows(table, row, AdvanceSignalRow);
}

// The row an item of the given kind maps to, or -1.
int SignalItemRow(TDependencyIndex item) {
    // An item of the other kind gives -1, so a parameter item never resolves to a signal row and
    // the reverse.
    return IsSignalSlot(item) ? DependencyRow(item) : -1;
}

int ParameterItemRow(TDependencyIndex item) {
    return IsParameterSlot(item) ? DependencyRow(item) : -1;
}

// A copy of the item's rows (and only those) in a table of the same shape, so
// that the conversions can work out a value's registers without the real
// table taking the value before the device has accepted it.
template <typename Table>
std::unique_ptr<Table> ScratchRows(const Table& table, int row, int count) {
    // Rows outside row..row+count-1, and null rows inside it, stay empty in the scratch table.
    // Each copied row is a new PRM_REC, so values set there leave the real table as it was.
    auto scratch = std::make_unique<Table>();
    const TRowTable view(table);
    for (int k = 0; k < count; ++k) {
        if (const PRM_REC* rec = view.Row(row + k))
            (*scratch)[static_cast<std::size_t>(row + k)] = std::make_unique<PRM_REC>(*rec);
    }
    return scratch;
}

QList<quint16> ParameterRegisters(const TParameterTable& table, int row, int count, Fixed4 value) {
    const auto scratch = ScratchRows(table, row, count);
    // The value is set on the first scratch row. Each of the count rows then yields one device
    // register in row order, the order the write lays them out from the first row's PRMADDR.
    SetParameterValue(*scratch, row, TransferColumn, false, value);
    QList<quint16> registers;
    for (int k = 0; k < count; ++k)
        registers.append(ParameterValueForDevice(*scratch, row + k, TransferColumn));
    return registers;
}

QList<quint16> SignalRegisters(const TSignalTable& table, int row, int count, Fixed4 value) {
    const auto scratch = ScratchRows(table, row, count);
    // Same as ParameterRegisters, for signal rows.
    SetSignalValue(*scratch, row, value);
    QList<quint16> registers;
    for (int k = 0; k < count; ++k)
        registers.append(SignalValueForDevice(*scratch, row + k));
    return registers;
}

// Reads count registers from the row's register; False without the link.
bool ReadItemRegisters(quint8 address, const PRM_REC& first, int count, TWuvoModbus_Options options,
                       const volatile bool* cancel, QList<quint16>& registers) {
    if (!ProgramLink)
        return false;
    // The link takes no separate count, so the list is sized to count zeros and its length sets
    // how many registers are read.
    registers = QList<quint16>(count, 0);
    return ProgramLink->ReadHoldingRegisters(address, first.PRMADDR, registers, options, cancel);
}

// Unlocks the device, then writes the registers from the row's register on.
bool UnlockAndWrite(quint8 address, const PRM_REC& first, const QList<quint16>& registers,
                    TWuvoModbus_Options options, const volatile bool* cancel) {
    // Short-circuits: without the link nothing is unlocked, and a failed unlock sends no write.
    return ProgramLink && UnlockDevice() &&
           ProgramLink->WriteMultipleRegisters(address, first.PRMADDR, registers, options, cancel);
}

} // namespace

// ---------------------------------------------------------------- items

bool ReadDeviceItem(quint8 Address, const TSignalTable& Signals, const TParameterTable& Parameters,
                    TDependencyIndex Item, Fixed4& Value, TWuvoModbus_Options Options,
                    const volatile bool* Cancel) {
    // Value is zeroed before the kind test, so every failure, including an item of neither kind,
    // leaves 0.
    Value = 0;
    if (IsSignalSlot(Item))
        return ReadSignalItem(Address, Signals, Item, Cancel, Options, Value);
    if (IsParameterSlot(Item))
        return ReadParameterItem(Address, Parameters, Item, Cancel, Options, Value);
    return false;
}

bool WriteDeviceItem(quint8 Address, const TSignalTable& Signals, const TParameterTable& Parameters,
                     TDependencyIndex Item, Fixed4 Value, TWuvoModbus_Options Options,
                     const volatile bool* Cancel) {
    // Signal slots are tested first; an item of neither kind writes nothing and gives false.
    if (IsSignalSlot(Item))
        return WriteSignalItem(Address, Signals, Item, Value, Options, Cancel);
    if (IsParameterSlot(Item))
        return WriteParameterItem(Address, Parameters, Item, Value, Options, Cancel);
    return false;
}

bool ReadSignalItem(quint8 Address, const TSignalTable& Signals, TDependencyIndex Item,
                    const volatile bool* Cancel, TWuvoModbus_Options Options, Fixed4& Value) {
    Value = 0;
    const TRowTable table(Signals);
    const int row = SignalItemRow(Item);
    // A row outside the signal table, or a row count of 0, ends the read before any request.
    if (!ValidSignalIndex(table, row))
        return false;
    const int count = CountSignalRows(table, row);
    QList<quint16> registers;
    if (count == 0 ||
        !ReadItemRegisters(Address, *table.Row(row), count, Options, Cancel, registers))
        return false;
    // Every row receives its register before SignalValue reads the first row, so the value
    // reflects all the rows just read.
    for (int k = 0; k < count; ++k)
        SetSignalFromDevice(table, row + k, registers[k]);
    Value = SignalValue(table, row, false);
    return true;
}

bool ReadParameterItem(quint8 Address, const TParameterTable& Parameters, TDependencyIndex Item,
                       const volatile bool* Cancel, TWuvoModbus_Options Options, Fixed4& Value) {
    Value = 0;
    const TRowTable table(Parameters);
    const int row = ParameterItemRow(Item);
    // The service access code is never to sit in a column that a grid, report
    // or file could show.
    if (!table.Row(row) || IsServiceAccessRow(row))
        return false;
    // Registers land in TransferColumn row by row, and the value is then taken from that column of
    // the first row.
    const int count = CountParameterRows(table, row);
    QList<quint16> registers;
    if (count == 0 ||
        !ReadItemRegisters(Address, *table.Row(row), count, Options, Cancel, registers))
        return false;
    for (int k = 0; k < count; ++k)
        SetParameterFromDevice(table, row + k, TransferColumn, registers[k]);
    Value = ParameterValue(table, row, TransferColumn, false);
    return true;
}

bool WriteSignalItem(quint8 Address, const TSignalTable& Signals, TDependencyIndex Item,
                     Fixed4 Value, TWuvoModbus_Options Options, const volatile bool* Cancel) {
    const TRowTable table(Signals);
    const int row = SignalItemRow(Item);
    // A missing row gives count 0, which returns before table.Row(row) is dereferenced.
    const int count = table.Row(row) ? CountSignalRows(table, row) : 0;
    if (count == 0 || !UnlockAndWrite(Address, *table.Row(row),
                                      SignalRegisters(Signals, row, count, Value), Options, Cancel))
        return false;
    // The real table takes the value only after the device accepted the write; a failed write
    // keeps the previous value.
    SetSignalValue(table, row, Value);
    return true;
}

bool WriteParameterItem(quint8 Address, const TParameterTable& Parameters, TDependencyIndex Item,
                        Fixed4 Value, TWuvoModbus_Options Options, const volatile bool* Cancel) {
    const TRowTable table(Parameters);
    const int row = ParameterItemRow(Item);
    const int count = table.Row(row) ? CountParameterRows(table, row) : 0;
    if (count == 0 ||
        !UnlockAndWrite(Address, *table.Row(row), ParameterRegisters(Parameters, row, count, Value),
                        Options, Cancel))
        return false;
    // The service access row reaches the device but is never stored, matching the read side's
    // refusal.
    if (!IsServiceAccessRow(row))
        SetParameterValue(table, row, TransferColumn, false, Value);
    return true;
}

// ---------------------------------------------------------------- scattered registers

void AddArrayToRegister(TWuvoArrayToRegisterArray& Pairs, int& Count, const QList<quint16>& Values,
                        quint16 ArrayIndex, quint16 RegisterIndex) {
    // Out-of-range input is dropped silently with Count unchanged: a negative Count, a full Pairs,
    // or an ArrayIndex past Values. Count is both the number of filled pairs and the next index to
    // fill.
    if (Count < 0 || Count >= Pairs.size() || ArrayIndex >= Values.size())
        return;
    Pairs[Count] = {ArrayIndex, RegisterIndex};
    ++Count;
}

bool ReadScatteredRegisters(quint8 Address, const TWuvoArrayToRegisterArray& Pairs,
                            QList<quint16>& Values, const volatile bool* Cancel) {
    if (Pairs.isEmpty() || Values.isEmpty() || !ProgramLink)
        return false;
    // One read covers every pair, from the lowest RegisterIndex to the highest. Pairs at 100, 103
    // and 101 give a span of 4, and registers 100..103 come in one request. The pair at 103 then
    // takes registers[3].
    const auto [low, high] =
        std::minmax_element(Pairs.cbegin(), Pairs.cend(),
                            [](const TWuvoArrayToRegister& a, const TWuvoArrayToRegister& b) {
                                return a.RegisterIndex < b.RegisterIndex;
                            });
    const quint16 lowest = low->RegisterIndex;
    // A span beyond 125 registers is refused by the link without a request.
    const int span = high->RegisterIndex - lowest + 1;
    QList<quint16> registers(span, 0);
    if (!ProgramLink->ReadHoldingRegisters(Address, lowest, registers, wmoAutoIgnoreError, Cancel))
        return false;
    for (const TWuvoArrayToRegister& pair : Pairs) {
        const int offset = pair.RegisterIndex - lowest;
        // An ArrayIndex outside Values ends with false, with earlier entries of Values already
        // written.
        if (offset >= span || pair.ArrayIndex >= Values.size())
            return false;
        Values[pair.ArrayIndex] = registers[offset];
    }
    return true;
}

// ---------------------------------------------------------------- signal blocks

bool ReadSignalBlock(quint8 Address, const TSignalBlock& Block, const volatile bool* Cancel) {
    const TRowTable table(SignalTable);
    // FirstRow 10 and LastRow 14 give 5 rows. A LastRow below FirstRow gives a count below 1 and
    // no request.
    const int count = Block.LastRow - Block.FirstRow + 1;
    if (count < 1)
        return false;
    TWuvoArrayToRegisterArray pairs(count);
    QList<quint16> values(count, 0);
    int filled = 0;
    for (int row = Block.FirstRow; row <= Block.LastRow; ++row) {
        // One invalid or plain signal row refuses the whole block before any request. Each passing
        // row fills one pair, so all count pairs are filled when the read starts.
        if (!ValidSignalIndex(table, row) || IsPlainSignal(table, row))
            return false;
        AddArrayToRegister(pairs, filled, values, static_cast<quint16>(row - Block.FirstRow),
                           table.Row(row)->PRMADDR);
    }
    if (!ReadScatteredRegisters(Address, pairs, values, Cancel))
        return false;
    // Values are indexed by the offset from FirstRow, the ArrayIndex each pair was given.
    for (int row = Block.FirstRow; row <= Block.LastRow; ++row)
        SetSignalFromDevice(table, row, values[row - Block.FirstRow]);
    return true;
}

bool ReadMonitorBlocks(quint8 Address, quint8 Mask, const volatile bool* Cancel) {
    // Bit n of Mask selects block n, starting at 1, so bit 0 is never read: Mask 0x06 reads blocks
    // 1 and 2. An 8-bit Mask can select blocks up to 7. The first failing block ends the run.
    for (int block = 1; block <= SignalBlockCount; ++block) {
        if ((Mask & (1u << block)) == 0)
            continue;
        if (!ReadSignalBlock(Address, SignalBlocks[block], Cancel))
            return false;
    }
    return true;
}

bool ReadSignalDependencies(quint8 Address, const TSignalTable& Signals,
                            const TParameterTable& Parameters, const volatile bool* Cancel) {
    const TRowTable table(Signals);
    std::set<int> read;
    // For each signal row, reads its disabler and units parameters into the parameter table
    // through ReadParameterItem. Each distinct item is read once, however many rows share it, and
    // signal-kind dependencies are skipped.
    for (int row = 1; row <= SignalCount; ++row) {
        const PRM_REC* rec = table.Row(row);
        if (!rec)
            continue;
        for (const TDependencyTypeIndex kind : {dtiDisabler, dtiUnits}) {
            const TDependencyIndex item = rec->Dependencies[static_cast<std::size_t>(kind)];
            if (!IsParameterSlot(item) || read.count(item))
                continue;
            Fixed4 value = 0;
            if (!ReadDeviceItem(Address, Signals, Parameters, item, value, wmoAutoIgnoreError,
                                Cancel))
                return false;
            // An item is marked only after a successful read; a failure returns at once.
            read.insert(item);
        }
    }
    return true;
}

// ---------------------------------------------------------------- signal scaling

void ResetScalingSlot(quint8 Slot) {
    // Slots run 1..ScalingChannelCount; any other slot leaves the scaling untouched.
    if (Slot < 1 || Slot > ScalingChannelCount)
        return;
    // The model index is clamped into 1..MaxModels, so the rating lookup stays inside the array
    // whatever FindModelIndex returns.
    const int model = std::clamp(FindModelIndex(ModelNumber, 1), 1, MaxModels);
    const TModelRating& rating = ModelRatings[static_cast<std::size_t>(model)];
    const auto set = [Slot](int item, Fixed4 value) {
        SetScalingValue(SignalScaling, item, Slot, value);
    };
    set(Max_AIn1, IntToFixed4(100));
    set(Max_AIn2, IntToFixed4(100));
    set(Max_Ct, 0);
    set(Max_Curr, ModelCurrentLimit);
    set(Max_Freq, rating.Frequency);
    set(Max_Temp, IntToFixed4(240));
    set(Max_Volt, rating.Voltage);
    set(Scaling_Hz, Fixed4One);
}

void ResetSignalScaling() {
    // The current channel is clamped first, so channel 0 resets slot 1 and a channel past the last
    // resets the last slot.
    ResetScalingSlot(static_cast<quint8>(
        std::clamp(static_cast<int>(SignalScaling.CurrentChannel), 1, ScalingChannelCount)));
}

bool ReadSignalScaling(quint8 Address, quint8 Slot, bool CopyToLaterSlots, bool KeypadFlag,
                       const volatile bool* Cancel) {
    Q_UNUSED(KeypadFlag);
    // Resetting first means a failed read leaves this slot at the model defaults rather than at
    // older values.
    ResetScalingSlot(Slot);
    const TDependencyIndex items[] = {deiAnalogInput1_4Ma,      deiAnalogInput1_20Ma,
                                      deiAnalogInput2_4Ma,      deiAnalogInput2_20Ma,
                                      deiDifferentialCtPrimary, deiTemperatureUnits};
    Fixed4 values[std::size(items)] = {};
    bool ok = true;
    // Reads stop at the first failure, and then none of the values read is applied.
    for (std::size_t i = 0; i < std::size(items) && ok; ++i)
        ok = ReadDeviceItem(Address, SignalTable, ParameterTable, items[i], values[i],
                            wmoAutoIgnoreError, Cancel);
    if (ok) {
        // The 4 mA end only when strictly larger: a falling scale has its
        // maximum at 4 mA.
        SetScalingValue(SignalScaling, Max_AIn1, Slot, std::max(values[1], values[0]));
        // Same rule for input 2: a 4 mA end of 80 and a 20 mA end of 20 give 80.
        SetScalingValue(SignalScaling, Max_AIn2, Slot, std::max(values[3], values[2]));
        // The differential CT primary gives the current maximum.
        SetScalingValue(SignalScaling, Max_Curr, Slot, values[4]);
        // The range follows the unit of temperature just read into column 7.
        SetScalingValue(
            SignalScaling, Max_Temp, Slot,
            ParameterMaximum(ParameterTable, DependencyRow(deiTemperatureRange), TransferColumn));
    }
    // Runs whether or not the reads succeeded, so after a failure later slots receive the
    // defaults. With Slot 2 of 4 channels, every item's slot 2 value is copied into slots 3 and 4.
    if (CopyToLaterSlots && Slot >= 1 && Slot <= ScalingChannelCount) {
        for (auto& item : SignalScaling.Values)
            for (int later = Slot + 1; later <= ScalingChannelCount; ++later)
                item[later] = item[Slot];
    }
    return ok;
}

// ---------------------------------------------------------------- keypad

int GetKeypadState() {
    // Always 0, without device access.
    return 0;
}

// Leaves the displays and the device untouched and reports success.
bool SendKeypadValues(quint8 Address, int& Display1, int& Display2, int& Display3, Fixed4 Value1,
                      Fixed4 Value2, Fixed4 Value3) {
    Q_UNUSED(Address);
    Q_UNUSED(Display1);
    Q_UNUSED(Display2);
    Q_UNUSED(Display3);
    Q_UNUSED(Value1);
    Q_UNUSED(Value2);
    Q_UNUSED(Value3);
    return true;
}

bool ReadKeypadDisplay(quint8 Address, Fixed4& Value1, Fixed4& Value2, const volatile bool* Cancel,
                       Fixed4& Value3) {
    Q_UNUSED(Address);
    Q_UNUSED(Cancel);
    // All three values come back 0 with success, without device access.
    Value1 = 0;
    Value2 = 0;
    Value3 = 0;
    return true;
}
