#pragma once
// The device tables of the selected model and firmware and the selection
// they were built for. Rebuilt by the description builder (DeviceBuilder.h).
// The counts and the selection start as their record below says, the one
// place of their start values; InitializeDeviceData (DeviceState.h) resets
// them by assigning a fresh record.

#include "NumberedArray.h"
#include "VarDrive.h"

#include <QString>
#include <array>
#include <memory>

inline constexpr int MaxParameters = 100;
inline constexpr int MaxSignals = 38;
inline constexpr int MaxFlashVersions = 15;
inline constexpr int MaxModels = 1;

// ---------------------------------------------------------------- device tables

// Rows 1..ParameterCount are in use (index 0 stays empty). A record, once
// allocated, keeps its address until the program ends: rebuilds fill it again.
using TParameterTable = std::array<std::unique_ptr<PRM_REC>, MaxParameters + 1>;
using TSignalTable = std::array<std::unique_ptr<PRM_REC>, MaxSignals + 1>;
extern TParameterTable ParameterTable;
extern TSignalTable SignalTable;
extern std::array<std::unique_ptr<FLASH_REC>, MaxFlashVersions> FlashList; // 0..14
extern std::array<std::unique_ptr<INVERTER_REC>, MaxModels + 1> ModelList; // 1..1

// Row of each data item 0..116: items 1..44 in SignalTable, 45..116 in
// ParameterTable; -1 when the item has no row.
extern std::array<int, LastParameterItem + 1> DependencyMap;

// The signals are read in three blocks of consecutive registers.
inline constexpr int SignalBlockCount = 3;
struct TSignalBlock {
    int FirstRow = 0;
    int LastRow = 0;
};
extern NumberedArray<TSignalBlock, SignalBlockCount> SignalBlocks;

enum TSpecialRegisterIndex : int {
    sriFactoryReset = 0,
    sriLatestFault = 1,
    sriMonth = 2,
    sriDay = 3,
    sriYear = 4,
    sriHour = 5,
    sriMinute = 6,
    sriSecond = 7,
    sriPresentEventRecord = 8,
    sriSelectEventRecord = 9,
    sriEventFaultCode = 10,
};
inline constexpr int SpecialRegisterCount = 11;
extern std::array<quint16, SpecialRegisterCount> SpecialRegisters;

extern std::array<quint16, MaxParameters> TransferRows; // 0..99
extern Fixed4 ModelCurrentLimit;

// Rated values per model (index 1..): full-scale current, voltage, frequency.
struct TModelRating {
    Fixed4 Current;
    Fixed4 Voltage;
    Fixed4 Frequency;
};
extern const std::array<TModelRating, MaxModels + 1> ModelRatings;

// Full-scale values of the signal scaling: for each scaling item
// (Max_AIn1..Scaling_Hz) one value per channel (slot) 1..6.
inline constexpr int ScalingChannelCount = 6;
struct TSignalScaling {
    quint8 CurrentChannel = 0; // 1..6 once a live window selects a slot
    // [item - Max_AIn1][channel]
    std::array<NumberedArray<Fixed4, ScalingChannelCount>, ScalingItemCount> Values{};
};
extern TSignalScaling SignalScaling;

// ---------------------------------------------------------------- selection

// The used entries of the four device lists and the selection the tables
// were built for, with their start values.
struct TTableSelection {
    int ParameterCount = 0;
    int SignalCount = 0;
    int FlashCount = 0;
    int ModelCount = 0;
    quint8 ControlMode = 0;
    int SelectedFlashIndex = 0;
    int SelectedModelIndex = 0;
    quint16 FlashNumber = 0;
    int ModelNumber = 0;
    quint8 StandardFlashIndex = 0;
    int FileInfoLineCount = 0;
};
extern TTableSelection TableSelection;

inline int& ParameterCount = TableSelection.ParameterCount;
inline int& SignalCount = TableSelection.SignalCount;
inline int& FlashCount = TableSelection.FlashCount;
inline int& ModelCount = TableSelection.ModelCount;
inline quint8& ControlMode = TableSelection.ControlMode;
inline int& SelectedFlashIndex = TableSelection.SelectedFlashIndex;
inline int& SelectedModelIndex = TableSelection.SelectedModelIndex;
inline quint16& FlashNumber = TableSelection.FlashNumber;
inline int& ModelNumber = TableSelection.ModelNumber;
inline quint8& StandardFlashIndex = TableSelection.StandardFlashIndex;
inline int& FileInfoLineCount = TableSelection.FileInfoLineCount;
// Not reset: what the file being read named.
extern quint16 FileFlashNumber;
extern int FileModelNumber;
