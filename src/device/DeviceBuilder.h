#pragma once
// Builds the device description in code: the parameter rows, the signal rows,
// their value lists, the firmware list and the model list. Every definition is
// validated; a broken one is a defect of the program and ends it through
// FatalError with a fixed text.

#include "DeviceState.h"

#include <initializer_list>

inline constexpr quint16 FirstParameterRegister = 1001;
inline constexpr quint16 FirstSignalRegister = 2001;

// The unit initialization: InitializeDeviceData, the builder's order marks
// reset, the first build (mode 0), then the firmware and model lists. main()
// calls it once the application object exists; calling it again starts over
// on the same records.
void InitializeDeviceDescription();

// The whole build. Mode 0 only for the first build, 1 for every later one
// (after a change of model or firmware selection): mode 1 refills the existing
// records and resets their transfer and default columns.
void RebuildDeviceTables(quint8 mode);

void DefineParameters(quint8 mode);
void DefineSignals(quint8 mode);

// The builder's order marks (last parameter and signal number) and its row
// counter.
void ResetBuilderOrderMarks();
void ResetDefinitionRow();

// ---------------------------------------------------------------- parameter rows

// The opening and closing steps of DefineParameters, so that a definition list
// (or a test) can run between them.
void StartParameterDefinitions();
void FinishParameterDefinitions();

// Flags of AddParameter.
enum : quint8 {
    pfAdvanced = 0x01,
    pfKvaVoltage = 0x02,
    pfMonitorOnly = 0x04,
    pfKvaTotal = 0x08,
    pfRunning = 0x10,
};

void AddParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                  Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, Fixed4 divisor,
                  quint8 editType, const FLASHSET& flashSet, quint8 flags, const FLASHSET& appSet,
                  Fixed4 stepSize, Fixed4 disabledValue, const QString& disabledText,
                  bool isContinuation, TPrmListId prmListId);
// Shorthands: every one has divisor 1, exists in every firmware and in
// applications 1..9.
void AddListParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                      Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                      TPrmListId prmListId);
void AddNumberParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                        Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags);
void AddOffNumberParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                           Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                           Fixed4 disabledValue, const QString& disabledText);
void AddStepParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                      Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                      Fixed4 stepSize, Fixed4 disabledValue, const QString& disabledText);
void AddRangeListParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                           Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                           Fixed4 disabledValue, const QString& disabledText);

void AddParameterRange(const QString& ext, Fixed4 minimum, Fixed4 maximum);
// The first key given to a row wins.
void SetParameterSaveId(const QString& text);
void SetParameterSlots(std::initializer_list<TDependencyIndex> items);
void SkipParameterAddress();
// Stores the register just assigned into each SpecialRegisters entry whose bit
// is set in mask.
void MarkSpecialRegisters(quint16 mask);

// ---------------------------------------------------------------- signal rows

void StartSignalDefinitions();
void FinishSignalDefinitions();

void AddSignal(quint8 mode, const QString& title, const QString& units, Fixed4 minimum,
               Fixed4 maximum, Fixed4 divisor, quint8 editType, Fixed4 demoModeBase,
               quint8 demoModeRange, std::initializer_list<TDependencyIndex> items,
               bool monitorOnly, quint16 mask, quint8 shift, bool isContinuation,
               bool advanceAddress, TOscListId oscListId);
void AddSignalRange(const QString& ext, Fixed4 minimum, Fixed4 maximum);
void SetSignalSaveId(const QString& text, int legacyIndex);
void SetSignalDependency(TDependencyIndex item, TDependencyTypeIndex kind);
void SkipSignalAddress();
void StartSignalBlock();
void EndSignalBlock();

// ---------------------------------------------------------------- value lists

void BuildParameterValueLists(quint8 mode);
void BuildParameterValueList(DESC_REC& list, TPrmListId listId, int row);
void BuildSignalValueLists(quint8 mode);
void BuildSignalValueList(DESC_REC& list, TOscListId listId, int row);
void AddValueListItem(DESC_REC& list, const QString& text, const std::array<bool, 5>& enable,
                      quint16 value, const QString& ext, TTemperatureUnit units);

// ---------------------------------------------------------------- firmware and model

void BuildFirmwareVersionList();
void BuildDeviceModelList();
void AddFirmwareVersion(quint16 index, quint16 flashNum, const QString& flashStr,
                        const QString& displayText, bool unit1500V);
void AddDeviceModel(quint16 index, int minimum, const QString& name, int maximum = -1,
                    const QString& displayName = QString());

// ---------------------------------------------------------------- control-mode column

void SaveControlModeValues();
void RestoreControlModeValues();
void SetModelLimits();
void UpdateModelLimits();
