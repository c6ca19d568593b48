#pragma once
// Reading and writing the device's data by meaning rather than by register.
// A data item (TDependencyIndex) names one signal row (items 1..44) or one
// parameter row (45..116) through DependencyMap; the row gives the register
// and the value conversions turn registers into stored values and back.
// Values are fixed point (x 10000). On top of single items: the signal blocks
// the live windows poll, a read of scattered registers in one request, the
// parameters the signals depend on, and the full-scale values of a monitored
// node (its signal-scaling slot).
//
// Every request goes through the program's register link (ProgramLink);
// without it every operation fails without a request.
// Nothing here shows a message: the options decide whether the link's error
// window appears, and every failure comes back as False.

#include "DeviceState.h"
#include "WuvoModbusSettings.h"

#include <QList>

// One value of a scattered read: where it goes in the caller's array and the
// holding register it comes from.
struct TWuvoArrayToRegister {
    quint16 ArrayIndex = 0;
    quint16 RegisterIndex = 0;
};
using TWuvoArrayToRegisterArray = QList<TWuvoArrayToRegister>;

// An item spans its own row and at most 17 continuation rows.
inline constexpr int MaxItemRows = 18;

// ---------------------------------------------------------------- items

// Reads the item's registers in one request and stores them: a signal into its
// row's current value, a parameter into the transfer column (7) of its rows;
// the control-mode column is not touched. Value is the stored value (0 when the
// read failed, or for an item without a row: deiNone, the scaling items, an
// unmapped item). A failed read leaves the table as it was.
//
// The service access row never takes a value into the table: its read is
// refused without a request.
bool ReadDeviceItem(quint8 Address, const TSignalTable& Signals, const TParameterTable& Parameters,
                    TDependencyIndex Item, Fixed4& Value, TWuvoModbus_Options Options,
                    const volatile bool* Cancel);
// Unlocks the device, then writes the value in one request. The table takes the
// value (signal value, or the parameter's transfer column) only once the device
// accepted it: a failed unlock or write leaves the table as it was. An item of
// more than 18 rows is refused without a request.
//
// The service access row is written but never stored in the table.
bool WriteDeviceItem(quint8 Address, const TSignalTable& Signals, const TParameterTable& Parameters,
                     TDependencyIndex Item, Fixed4 Value, TWuvoModbus_Options Options,
                     const volatile bool* Cancel);

// The two halves of ReadDeviceItem and WriteDeviceItem.
bool ReadSignalItem(quint8 Address, const TSignalTable& Signals, TDependencyIndex Item,
                    const volatile bool* Cancel, TWuvoModbus_Options Options, Fixed4& Value);
bool ReadParameterItem(quint8 Address, const TParameterTable& Parameters, TDependencyIndex Item,
                       const volatile bool* Cancel, TWuvoModbus_Options Options, Fixed4& Value);
bool WriteSignalItem(quint8 Address, const TSignalTable& Signals, TDependencyIndex Item,
                     Fixed4 Value, TWuvoModbus_Options Options, const volatile bool* Cancel);
bool WriteParameterItem(quint8 Address, const TParameterTable& Parameters, TDependencyIndex Item,
                        Fixed4 Value, TWuvoModbus_Options Options, const volatile bool* Cancel);

// ---------------------------------------------------------------- scattered registers

// Puts (ArrayIndex, RegisterIndex) at Pairs[Count] and counts it, when Count
// lies inside Pairs and ArrayIndex inside Values; otherwise nothing happens.
void AddArrayToRegister(TWuvoArrayToRegisterArray& Pairs, int& Count, const QList<quint16>& Values,
                        quint16 ArrayIndex, quint16 RegisterIndex);
// Reads every pair's register with one request covering the lowest to the
// highest register (at most 125; automatic ignore, no error window) and puts
// each into Values[ArrayIndex]. False for an empty Pairs or Values, a failed
// read, or a pair whose ArrayIndex lies outside Values (values stored before
// that pair stay).
bool ReadScatteredRegisters(quint8 Address, const TWuvoArrayToRegisterArray& Pairs,
                            QList<quint16>& Values, const volatile bool* Cancel);

// ---------------------------------------------------------------- signal blocks

// Reads the rows FirstRow..LastRow of SignalTable with one scattered read and
// stores them. A block holding a row of edit type 0 (the "NOT USED" kind) is
// refused without a request.
bool ReadSignalBlock(quint8 Address, const TSignalBlock& Block, const volatile bool* Cancel);
// SignalBlocks 1, 2, 3 in this order, each when bit 1, 2, 3 of Mask is set;
// stops at the first failure. True when no block is selected.
bool ReadMonitorBlocks(quint8 Address, quint8 Mask, const volatile bool* Cancel);
// Reads, once each, every parameter item a signal row names as its disabler or
// its units (automatic ignore); the first failed read fails the whole.
bool ReadSignalDependencies(quint8 Address, const TSignalTable& Signals,
                            const TParameterTable& Parameters, const volatile bool* Cancel);

// ---------------------------------------------------------------- signal scaling

// The full-scale values of a node before its scaling is read (slot 1..6; any
// other slot is left alone). Max_Powr keeps its value.
void ResetScalingSlot(quint8 Slot);
// ResetScalingSlot of the slot in use (an unselected slot counts as 1).
void ResetSignalScaling();
// Resets the slot, then reads the analog-input scalings, the CT primary and the
// unit of temperature (automatic ignore) while each read succeeds and, when all
// succeeded, sets the slot's analog-input, current and temperature maxima from
// them. With CopyToLaterSlots the slot's values (read or reset) then go to every
// later slot. KeypadFlag plays no part.
bool ReadSignalScaling(quint8 Address, quint8 Slot, bool CopyToLaterSlots, bool KeypadFlag,
                       const volatile bool* Cancel);

// ---------------------------------------------------------------- keypad

// The device offers no keypad exchange: the state is always 0, so the live
// windows never enter it; the other two report success without a request.
int GetKeypadState();
bool SendKeypadValues(quint8 Address, int& Display1, int& Display2, int& Display3, Fixed4 Value1,
                      Fixed4 Value2, Fixed4 Value3);
bool ReadKeypadDisplay(quint8 Address, Fixed4& Value1, Fixed4& Value2, const volatile bool* Cancel,
                       Fixed4& Value3);
