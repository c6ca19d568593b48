#pragma once
// The records and enumerations that describe the device: one PRM_REC per
// parameter row and per signal row, its value list, its ranges, the firmware
// and model records, the network-node and information records and the row of
// the parameter grid. The builder (DeviceBuilder.h) fills them; the shared
// tables that hold them are in DeviceState.h.

#include "Fixed4.h"
#include "WuvoShared.h"

#include <QChar>
#include <QString>
#include <array>
#include <bitset>
#include <vector>

class QComboBox;
class QLineEdit;
class QLabel;

// A set of firmware-list indices or application numbers (0..255).
using FLASHSET = std::bitset<256>;

// The set holding first..last.
FLASHSET FlashSetRange(int first, int last);

// ---------------------------------------------------------------- data items

// A device value named independently of its register. The ordinals are stored
// as indices (DependencyMap, signal scaling), so every member keeps its number.
enum TDependencyIndex : int {
    deiNone = 0,
    deiAmbientTemperature = 1,
    deiAnalogInput1 = 2,
    deiAnalogInput2 = 3,
    deiBearingBoxTemperature = 4,
    deiDemoMode1 = 5,
    deiDemoMode2 = 6,
    deiDemoMode3 = 7,
    deiDemoMode4 = 8,
    deiDifferentialCurrentPhaseA = 9,
    deiDifferentialCurrentPhaseB = 10,
    deiDifferentialCurrentPhaseC = 11,
    deiFrontBearingTemperature = 12,
    deiHighestTemperatureOfRtd1 = 13,
    deiHighestTemperatureOfRtd10 = 14,
    deiHighestTemperatureOfRtd11 = 15,
    deiHighestTemperatureOfRtd12 = 16,
    deiHighestTemperatureOfRtd2 = 17,
    deiHighestTemperatureOfRtd3 = 18,
    deiHighestTemperatureOfRtd4 = 19,
    deiHighestTemperatureOfRtd5 = 20,
    deiHighestTemperatureOfRtd6 = 21,
    deiHighestTemperatureOfRtd7 = 22,
    deiHighestTemperatureOfRtd8 = 23,
    deiHighestTemperatureOfRtd9 = 24,
    deiHottestNonStatorId = 25,
    deiHottestNonStatorTemperature = 26,
    deiHottestStatorId = 27,
    deiHottestStatorTemperature = 28,
    deiRearBearingTemperature = 29,
    deiRelay1Status = 30,
    deiRelay2Status = 31,
    deiRelay3Status = 32,
    deiRtd11Temperature = 33,
    deiRtd12Temperature = 34,
    deiStator1Temperature = 35,
    deiStator2Temperature = 36,
    deiStator3Temperature = 37,
    deiStator4Temperature = 38,
    deiStator5Temperature = 39,
    deiStator6Temperature = 40,
    deiUnitTemperature = 41,
    PidFb_Addr = 42,
    PidIn_Addr = 43,
    PidOut_Addr = 44,
    deiRTD01 = 45,
    deiRTD01DS = 46,
    deiRTD01ALM = 47,
    deiRTD01FLT = 48,
    deiRTD02 = 49,
    deiRTD02DS = 50,
    deiRTD02ALM = 51,
    deiRTD02FLT = 52,
    deiRTD03 = 53,
    deiRTD03DS = 54,
    deiRTD03ALM = 55,
    deiRTD03FLT = 56,
    deiRTD04 = 57,
    deiRTD04DS = 58,
    deiRTD04ALM = 59,
    deiRTD04FLT = 60,
    deiRTD05 = 61,
    deiRTD05DS = 62,
    deiRTD05ALM = 63,
    deiRTD05FLT = 64,
    deiRTD06 = 65,
    deiRTD06DS = 66,
    deiRTD06ALM = 67,
    deiRTD06FLT = 68,
    deiINP01 = 69,
    deiINP01DLY = 70,
    deiINP02 = 71,
    deiINP02DLY = 72,
    deiINP03 = 73,
    deiINP03DLY = 74,
    deiTMPUNITS = 75,
    deiAINP01NM = 76,
    deiAINP01_4mA = 77,
    deiAINP01_20mA = 78,
    deiAINP01_ALMLEV = 79,
    deiAINP01_ALMDELAY = 80,
    deiAINP01_TRIPLEV = 81,
    deiAINP01_TRIPDELAY = 82,
    deiAINP02NM = 83,
    deiAINP02_4mA = 84,
    deiAINP02_20mA = 85,
    deiAINP02_ALMLEV = 86,
    deiAINP02_ALMDELAY = 87,
    deiAINP02_TRIPLEV = 88,
    deiAINP02_TRIPDELAY = 89,
    deiAOP01 = 90,
    deiAOP01_4mA = 91,
    deiAOP01_20mA = 92,
    deiCT01_ALMLEV = 93,
    deiCT01_ALMDELAY = 94,
    deiCT01_TRIPLEV = 95,
    deiCT01_TRIPDELAY = 96,
    deiCT01_PRIMARY = 97,
    deiCT01_SECONDARY = 98,
    deiRelay01 = 99,
    deiRelay02 = 100,
    deiRelay03 = 101,
    deiAnalogInput1_20Ma = 102,
    deiAnalogInput1_4Ma = 103,
    deiAnalogInput2_20Ma = 104,
    deiAnalogInput2_4Ma = 105,
    deiCtValue = 106,
    deiDifferentialCtPrimary = 107,
    deiFrameRating = 108,
    deiLevel3Password = 109,
    deiMotorFla = 110,
    deiMotorFla2 = 111,
    deiNumberOfTurnsThroughCt = 112,
    deiZen60Revision = 113,
    deiServiceFactor = 114,
    deiTemperatureRange = 115,
    deiTemperatureUnits = 116,
    Max_AIn1 = 117,
    Max_AIn2 = 118,
    Max_Ct = 119,
    Max_Curr = 120,
    Max_Freq = 121,
    Max_Powr = 122,
    Max_Temp = 123,
    Max_Volt = 124,
    Scaling_Hz = 125,
};
inline constexpr int DependencyIndexCount = 126;
static_assert(Scaling_Hz + 1 == DependencyIndexCount, "TDependencyIndex has 126 members");
static_assert(deiAmbientTemperature == 1 && PidOut_Addr == 44, "signal items are 1..44");
static_assert(deiRTD01 == 45 && deiTemperatureUnits == 116, "parameter items are 45..116");
static_assert(Max_AIn1 == 117, "scaling items are 117..125");

inline constexpr int FirstSignalItem = deiAmbientTemperature;
inline constexpr int LastSignalItem = PidOut_Addr;
inline constexpr int FirstParameterItem = deiRTD01;
inline constexpr int LastParameterItem = deiTemperatureUnits;
inline constexpr int FirstScalingItem = Max_AIn1;
inline constexpr int ScalingItemCount = 9;

enum TDependencyTypeIndex : int { dtiDisabler = 0, dtiUnits = 1 };
using TDependencies = std::array<TDependencyIndex, 2>;

// ---------------------------------------------------------------- value-list ids

enum TOscListId : int { oliNone = 0, oliRelayStatus = 1 };

enum TPrmListId : int {
    pliNone = 0,
    pliAnalogInput1Name = 1,
    pliAnalogInput2Name = 2,
    pliAnalogOutput = 3,
    pliBaudRate = 4,
    pliCommunications = 5,
    pliDefaultDisplay = 6,
    pliDifferentialCtSecondary = 7,
    pliDigitalInputSelect = 8,
    pliEnabledDisabled = 9,
    pliRelaySetting = 10,
    pliRelayTest = 11,
    pliRtd1Description = 12,
    pliRtd2Description = 13,
    pliRtd3Description = 14,
    pliRtd4Description = 15,
    pliRtd5Description = 16,
    pliRtd6Description = 17,
    pliRtd7Description = 18,
    pliRtd8Description = 19,
    pliRtd9Description = 20,
    pliRtd10Description = 21,
    pliRtd11Description = 22,
    pliRtd12Description = 23,
    pliRtdType = 24,
    pliUnitOfTemperature = 25,
    pliUnitOfInternalAlarmTemperature = 26,
};
inline constexpr int PrmListIdCount = 27;
static_assert(pliUnitOfInternalAlarmTemperature + 1 == PrmListIdCount);

enum TPowerFormat : int { pofNone, pofWatts, pofKilowatts };

enum TTimeFormat : int {
    tifNone,
    tifAutomatic,
    tifAutomatic_AlwaysShowHours,
    tifAutomatic_AlwaysShowMinutes,
    tifHoursAndMinutes,
    tifMinutesAndSeconds,
};

enum TAdvancedOscIndexType : int { aitDivisor, aitMaximum, aitMinimum, aitValue };
enum TAdvancedOscOrder : int {
    aooDivideThenMultiply,
    aooMaskThenShift,
    aooMultiplyThenDivide,
    aooShiftThenMask,
};
enum TInitializeEditMode : int { iemPrmToEdit, iemEditToPrm };

// ---------------------------------------------------------------- advanced signals

struct TAdvancedOscIndex {
    TDependencyIndex Index = deiNone;
    TAdvancedOscIndexType IndexType = aitDivisor;
};
struct TAdvancedOscValue {
    TAdvancedOscIndex Index;
    Fixed4 Value = 0;
    // The value the index names (a scaling item, or a signal's or parameter's
    // divisor, limit or value), else Value; demoMode simulates a signal value.
    // Defined with the signal scaling (SignalScaling.cpp).
    Fixed4 GetValue(bool demoMode) const;
    // GetValue truncated toward zero to a whole number.
    qint64 GetValue_Integer(bool demoMode) const;
};
struct TAdvancedOscUnits {
    TAdvancedOscIndex Index;
    QString Text;
};
struct TAdvancedOscOperations {
    TAdvancedOscOrder Order = aooDivideThenMultiply;
    TAdvancedOscValue Value1;
    TAdvancedOscValue Value2;
};
struct TAdvancedOscRange {
    TAdvancedOscValue Maximum;
    TAdvancedOscValue Minimum;
};

// ---------------------------------------------------------------- value lists

// The unit of measure a value-list item stands for (only the two temperature
// units are used).
enum class TTemperatureUnit { None, Celsius, Fahrenheit };

struct TDescItem {
    QString Text;                 // the item text
    std::array<bool, 5> Enable{}; // offered in control mode 0..4
    quint16 TrValue = 0;          // the 16-bit device value
    QString Ext;                  // extra text (unit of a value-list signal)
    TTemperatureUnit Units = TTemperatureUnit::None;
};

// A value list of at most 35 items, addressed by position 0..TOTAL()-1.
struct DESC_REC {
    static constexpr int MaxItems = 35;
    std::vector<TDescItem> Items;
    int TOTAL() const { return static_cast<int>(Items.size()); }
};

// ---------------------------------------------------------------- ranges

struct TPrmRange {
    Fixed4 Minimum = 0;
    Fixed4 Maximum = 0;
    QString Ext; // unit text of the range
};
using TPrmRanges = std::vector<TPrmRange>;

// Register value = stored value x Divisor. Range 0 is the row's own; further
// ranges are the alternatives chosen by the unit of temperature.
struct TPrmRangeStep {
    Fixed4 Divisor = Fixed4One;
    TPrmRanges Ranges;
};

// ---------------------------------------------------------------- rows

// EDIT_TYPE codes of parameter rows.
enum : quint8 {
    etNumber = 0,
    etList = 1,
    etTimeOfDay = 10,
    etNumberWithOff = 11,
    etStep = 12,
    etStepWithOff = 13,
    etMultiRegisterWithOff = 23,
    etText = 24,
    etMultiRegister = 25,
    etTemperatureRange = 30,
};
// EDIT_TYPE codes of signal rows.
enum : quint8 {
    setNumber = 0,
    setCurrent = 3,
    setFrequency = 4,
    setVoltage = 6,
    setValueList = 20,
    setIdentifier = 21,
    setMultiRegister = 22,
    setTemperature = 30,
    setAnalogInput1 = 31,
    setAnalogInput2 = 32,
    setTime = 33,
    setTimeMultiRegister = 34,
    setPowerMultiRegister = 35,
    setAdvanced = 50,
};

// Predicates over parameter EDIT_TYPE codes.
bool IsListEditType(quint8 editType);
bool IsEditBoxEditType(quint8 editType);
bool HasDisabledValueEditType(quint8 editType);
bool HasStepSizeEditType(quint8 editType);

// One parameter row or one signal row.
struct PRM_REC {
    int Index = 0;
    quint8 SHT = 0;
    quint16 Num = 0;
    QChar Menu;
    QChar Menu_Sub;
    quint16 PRMNUM = 0;
    quint16 PRMADDR = 0;
    DESC_REC ValueSTR;
    QString PARAMETER_ID;
    QString Title;
    // 0..4 control modes, 7 transfer / current value, 8 default, 9 working copy.
    std::array<Fixed4, 10> Value_Index{};
    TPrmRangeStep Range_Step;
    std::array<bool, 5> Visible_M1{};
    quint8 EDIT_TYPE = 0;
    quint8 HELP_TYPE = 0;
    FLASHSET FLASHNO_INDEX;
    bool RUNNING = false;
    bool KVA_TOTAL = false;
    bool KVA_VOLTAGE = false;
    bool MONITOR_ONLY = false;
    int ADVANCED = 0;
    FLASHSET APPLICATION_ID;
    int ENGINEERING = 0;
    Fixed4 StepSize = Fixed4One;
    Fixed4 DisabledValue = -Fixed4One;
    QString DisabledText;
    bool IsContinuation = false;
    quint16 Mask = 0;
    quint8 Shift = 0;
    QString SaveId;
    TOscListId OscListId = oliNone;
    TPrmListId PrmListId = pliNone;
    Fixed4 DemoModeBase = 0;
    quint8 DemoModeRange = 0;
    TDependencies Dependencies{deiNone, deiNone};
    int LegacyIndex = -1;
    TTimeFormat TimeFormat = tifNone;
    TWuvoTimeUnits AutomaticTimeUnits = wtuSec;
    TPowerFormat PowerFormat = pofNone;
    TAdvancedOscOperations AdvancedOscOperations;
    TAdvancedOscValue AdvancedOscPrecision;
    TAdvancedOscRange AdvancedOscRange;
    TAdvancedOscUnits AdvancedOscUnits;
    int intTreeMainIndex = 0;
    bool Refresh_Prm = false;
};

// Signal order of the legacy signal list.
struct TLegacyIndexToNum {
    int LegacyIndex = -1;
    int Num = 0;
};
using TLegacyIndexToNumArray = std::vector<TLegacyIndexToNum>;

// ---------------------------------------------------------------- firmware and model

struct FLASH_REC {
    quint8 Num = 0;
    int FlashNum = 0;
    QString FlashStr;
    QString FlashVersionDisplay;
    bool boolUnit1500V = false;
};

struct TInvNum {
    int Maximum = 0;
    int Minimum = 0;
    bool IsSameModel(int model) const { return Minimum <= model && model <= Maximum; }
};

struct INVERTER_REC {
    quint8 Num = 0;
    TInvNum InvNum;
    QString InvStr;
    QString InvStrDisp;
};

// ---------------------------------------------------------------- other records

struct STAT_REC {
    bool NODE_ID = false;
    int SREV = 0;
    QString STR1;
};

struct INFO_REC {
    QString LINE;
};

// A parameter bound to dialog controls; exactly one of the two is set.
struct TPrmEdit {
    QComboBox* ComboBox = nullptr;
    QLineEdit* EditBox = nullptr;
    int Index = 0;
    QString Name;
    QLabel* Units = nullptr;
};

struct TLinkTableValue {
    QString Identifier;
    QString Name;
    QString Description;
};

struct TExternalDocument {
    QString Title;
    QString FileName;
};

// One row of the parameter grid and of the parameter report.
struct parameter_info {
    QString Prm_Number;
    QString Prm_Title;
    QString Prm_Addr;
    int Prm_Display = 1;
    QString Prm_Value;
    QString Prm_Info;
    QString Prm_Unit;
    QString Prm_Unit_wSp;
    QString Prm_Actual_Value;
    int Prm_Select_Index = 0;
    QString Prm_Search_Str;
    QString strMinValue;
    QString strMaxValue;
    int Number_of_Digits = 0;
    double PrmRealActualValue = 0.0;
    double Prm_Multiplier = 1.0;
};
