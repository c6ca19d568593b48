/*
 * Fills the parameter and signal tables row by row from definition calls, and builds the firmware
 * and model lists. A shared builder state holds the row counter, the next register address, group
 * tracking, order marks and the signal block number. The Start functions reset that state and each
 * Add call advances it. The Set, Skip and Mark helpers act on the row most recently added, so they
 * belong between its Add call and the next one. RebuildDeviceTables drives a whole pass, and each
 * row is validated as soon as it is filled, with any broken definition reported through
 * FatalError.
 */
#include "DeviceBuilder.h"

#include "BuilderState.h"
#include "DeviceHooks.h"
#include "Messages.h"
#include "RowTable.h"

namespace {

const QString MainCaption = QStringLiteral("KX-ZEN60 Series Zolan Software");

QString rowText(int row) {
    return QString::number(row);
}

// Shared by both validators; the title is quoted inside the message.
QString belowBaseText(const QString& title) {
    return QStringLiteral("Memory address for \"") + title +
           QStringLiteral("\" is below base address.");
}

// The record of a row, allocated on first use and kept for good, so that
// references to it stay valid across rebuilds.
template <typename Table> PRM_REC& rowRecord(Table& table, int row) {
    // The row number is the index itself, and rows start at 1 because DefinitionRow is incremented
    // before use, so slot 0 is never touched here. The index is not checked; AddParameter and
    // AddSignal test the row against their maximum before calling this.
    auto& slot = table[static_cast<std::size_t>(row)];
    if (!slot)
        slot = std::make_unique<PRM_REC>();
    return *slot;
}

// Empties the records past the rows in use; they stay allocated for a later
// build that needs them.
template <typename Table> void clearRowsPast(Table& table, int count) {
    // Starts at count + 1 because rows are numbered from 1: with count 3, rows 4 to the end are
    // emptied while rows 1 to 3 keep their data. With count 0 every row from 1 is emptied, and
    // slots never allocated are skipped.
    for (std::size_t row = static_cast<std::size_t>(count) + 1; row < table.size(); ++row) {
        if (table[row])
            *table[row] = PRM_REC{};
    }
}

// Gives null for row 0, which is the state before the first Add of a pass or after
// ResetDefinitionRow, for a row past the limit, and for a slot never allocated. Every caller then
// ignores its call.
PRM_REC* existingRow(auto& table, int row, int limit) {
    if (row < 1 || row > limit)
        return nullptr;
    return table[static_cast<std::size_t>(row)].get();
}

// Only the first range is checked, the one AddParameter sets; ranges added later by
// AddParameterRange are not validated.
void validateParameter(const PRM_REC& rec, int row) {
    if (rec.PRMADDR < FirstParameterRegister)
        FatalError(belowBaseText(rec.Title));
    const TPrmRange& range = rec.Range_Step.Ranges.front();
    if (range.Minimum > range.Maximum)
        FatalError(QStringLiteral("Paramater List Error Min>Max List No. : ") + rowText(row));
    if (rec.Range_Step.Divisor == 0)
        FatalError(QStringLiteral("Range Step List Error List No. : ") + rowText(row));
    if (rec.Range_Step.Divisor < 0)
        FatalError(QStringLiteral("Range Step List Error List < 0 NO. : ") + rowText(row));
    const bool hasDisabled = HasDisabledValueEditType(rec.EDIT_TYPE);
    // Columns 0 to 3 are reported as modes 1 to 4. A value equal to DisabledValue is exempt from
    // the range check only when the edit type has a disabled value.
    for (int column = 0; column <= 3; ++column) {
        const Fixed4 value = rec.Value_Index[static_cast<std::size_t>(column)];
        if (hasDisabled && value == rec.DisabledValue)
            continue;
        if (value < range.Minimum || value > range.Maximum)
            FatalError(QStringLiteral("Default Value Control Mode %1 not in Range List Parameter "
                                      "No: ")
                           .arg(column + 1) +
                       rowText(row));
    }
    if (!IsListEditType(rec.EDIT_TYPE) && !IsEditBoxEditType(rec.EDIT_TYPE))
        FatalError(QStringLiteral("Parameter Type is not Valid List Parameter No: ") +
                   rowText(row));
    // Fixed4One is the step size the shorthands pass by default, so a step-size edit type that
    // keeps it is taken as not set.
    if (HasStepSizeEditType(rec.EDIT_TYPE) && rec.StepSize == Fixed4One)
        FatalError(QStringLiteral("Resolution not set for List Type Parameter No: ") +
                   rowText(row));
    // -Fixed4One is the disabled value the shorthands other than the Off and step ones pass, so it
    // counts as not set here.
    if (hasDisabled && rec.DisabledValue == -Fixed4One)
        FatalError(QStringLiteral("Disabled Value not set for List Parameter No: ") + rowText(row));
    if (hasDisabled && rec.DisabledText.isEmpty())
        FatalError(QStringLiteral("Disabled Text not set for List Parameter No: ") + rowText(row));
}

// Like validateParameter, but without the negative-divisor check, the disabled-value exemption and
// the edit-type checks. Each column's message names its mode through modeNames.
void validateSignal(const PRM_REC& rec, int row) {
    if (rec.PRMADDR < FirstSignalRegister)
        FatalError(belowBaseText(rec.Title));
    const TPrmRange& range = rec.Range_Step.Ranges.front();
    if (range.Minimum > range.Maximum)
        FatalError(QStringLiteral("OSCILLOSCOPE LIST ERROR MIN>MAX LIST NO. :") + rowText(row));
    if (rec.Range_Step.Divisor == 0)
        FatalError(QStringLiteral("OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :") + rowText(row));
    static const char* const modeNames[4] = {"VF", "PG", "FL", "FLPG"};
    for (int column = 0; column <= 3; ++column) {
        const Fixed4 value = rec.Value_Index[static_cast<std::size_t>(column)];
        if (value < range.Minimum || value > range.Maximum)
            FatalError(QStringLiteral("OSCILLOSCOPE DEFAULT VALUE %1 not in Range LIST NO :")
                           .arg(QLatin1String(modeNames[column])) +
                       rowText(row));
    }
}

} // namespace

// Function-local static, created on first use and shared by every builder function in this file.
TBuilderState& Builder() {
    static TBuilderState state;
    return state;
}

// The std::function members start empty, so each caller tests a hook before calling it, as
// RebuildDeviceTables does.
DeviceHooks& DeviceShellHooks() {
    static DeviceHooks hooks;
    return hooks;
}

// These marks drive the mode 0 order check in AddParameter and AddSignal. Without resetting them,
// a second mode 0 pass would compare row 1 against the last row of the previous pass and fail.
void ResetBuilderOrderMarks() {
    Builder().LastParameterNumber = 0;
    Builder().LastSignalNumber = 0;
}

void ResetDefinitionRow() {
    Builder().DefinitionRow = 0;
}

void InitializeDeviceDescription() {
    InitializeDeviceData();
    // Must come before the mode 0 build below so its order checks start from zero.
    ResetBuilderOrderMarks();
    RebuildDeviceTables(0);
    BuildFirmwareVersionList();
    BuildDeviceModelList();
}

// ModelCurrentLimit is refreshed before any row is defined. Each table's value lists are built
// after that table's rows exist, and the grid is refreshed last, when both tables are complete.
void RebuildDeviceTables(quint8 mode) {
    if (const auto& setCaption = DeviceShellHooks().setMainWindowCaption)
        setCaption(MainCaption);
    SetModelLimits();
    DefineParameters(mode);
    // In the first build each new row's value list is emptied before BuildParameterValueLists
    // runs. Rows 1 to ParameterCount are allocated by AddParameter, so the dereference holds.
    if (mode == 0) {
        for (int row = 1; row <= ParameterCount; ++row)
            ParameterTable[static_cast<std::size_t>(row)]->ValueSTR.Items.clear();
    }
    BuildParameterValueLists(mode);
    DefineSignals(mode);
    BuildSignalValueLists(mode);
    // Before the forms exist there is no grid and the selection is left alone. Afterwards the
    // selection goes back to 0 because the rows may have changed.
    if (FormsCreated) {
        if (const auto& refresh = DeviceShellHooks().refreshParameterGrid)
            refresh();
        SelectedParameterRow = 0;
    }
}

// ---------------------------------------------------------------- parameter rows

void StartParameterDefinitions() {
    TBuilderState& b = Builder();
    // A two-character text can never equal the one-character group made from a menu letter, so the
    // first row always opens group 1.
    b.PreviousGroup = QStringLiteral("XX");
    b.GroupCount = 0;
    b.DefinitionRow = 0;
    b.NextRegisterAddress = FirstParameterRegister;
    // Entries not set by MarkSpecialRegisters during this pass keep 65535.
    SpecialRegisters.fill(65535);
    // -1 marks an item no row holds yet; SetParameterSlots stores a row number over it.
    for (int item = FirstParameterItem; item <= LastParameterItem; ++item)
        DependencyMap[static_cast<std::size_t>(item)] = -1;
}

void FinishParameterDefinitions() {
    // The count follows every build, not only the first: a firmware with fewer
    // rows must not leave the last row of a longer list behind as a stale
    // duplicate. Records past the end stay allocated but hold nothing.
    ParameterCount = Builder().DefinitionRow;
    clearRowsPast(ParameterTable, ParameterCount);
}

void AddParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                  Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, Fixed4 divisor,
                  quint8 editType, const FLASHSET& flashSet, quint8 flags, const FLASHSET& appSet,
                  Fixed4 stepSize, Fixed4 disabledValue, const QString& disabledText,
                  bool isContinuation, TPrmListId prmListId) {
    TBuilderState& b = Builder();
    // The three digits are the register address modulo 1000, zero-padded: register 1001 gives F001
    // and 1045 gives F045.
    const QString parameterId =
        QStringLiteral("F%1").arg(b.NextRegisterAddress % 1000, 3, 10, QLatin1Char('0'));
    ++b.DefinitionRow;
    const int row = b.DefinitionRow;
    // In the first build, row must be one above the mark, so a mark of 4 accepts only row 5. Later
    // builds skip this check and leave the mark alone.
    if (mode == 0) {
        if (row != b.LastParameterNumber + 1)
            FatalError(
                QStringLiteral("Parameter list should be an ascending order with stepsize of 1! ") +
                rowText(row));
        b.LastParameterNumber = static_cast<quint16>(row);
    }
    // Checked on every build: a longer list on a rebuild would run off the table.
    if (row > MaxParameters)
        FatalError(QStringLiteral("Maximum number of parameters exceeded!"));
    // Kept current while rows are added; FinishParameterDefinitions sets the final count.
    ParameterCount = row;

    PRM_REC& rec = rowRecord(ParameterTable, row);
    // The first build starts every record afresh; later builds refill it.
    if (mode == 0)
        rec = PRM_REC{};
    rec.Index = row;
    rec.Num = static_cast<quint16>(row);
    rec.PRMNUM = static_cast<quint16>(row);
    rec.SHT = 0;
    rec.Menu = menu;
    rec.Menu_Sub = QLatin1Char('1');
    rec.PRMADDR = b.NextRegisterAddress;
    rec.Title = title;
    rec.PARAMETER_ID = parameterId;
    rec.SaveId = parameterId;
    for (int column = 0; column <= 3; ++column)
        rec.Value_Index[static_cast<std::size_t>(column)] = defaultValue;
    rec.Visible_M1 = {true, true, true, true, false};
    rec.EDIT_TYPE = editType;
    rec.HELP_TYPE = 1;
    rec.FLASHNO_INDEX = flashSet;
    rec.APPLICATION_ID = appSet;
    // ADVANCED is stored as a number 0 or 1, while the other flags are bools.
    rec.ADVANCED = (flags & pfAdvanced) ? 1 : 0;
    rec.KVA_VOLTAGE = (flags & pfKvaVoltage) != 0;
    rec.MONITOR_ONLY = (flags & pfMonitorOnly) != 0;
    rec.KVA_TOTAL = (flags & pfKvaTotal) != 0;
    rec.RUNNING = (flags & pfRunning) != 0;
    rec.ENGINEERING = 0;
    rec.StepSize = stepSize;
    rec.DisabledValue = disabledValue;
    rec.DisabledText = disabledText;
    rec.IsContinuation = isContinuation;
    rec.PrmListId = prmListId;
    rec.Range_Step.Divisor = divisor;
    // assign drops any extra ranges from an earlier build's AddParameterRange calls, which matters
    // in mode 1 because that record is not cleared first.
    rec.Range_Step.Ranges.assign(1, TPrmRange{minimum, maximum, units});
    rec.AutomaticTimeUnits = wtuSec;
    rec.DemoModeBase = 0;
    rec.DemoModeRange = 0;
    rec.LegacyIndex = -1;
    rec.Mask = 0;
    rec.Shift = 0;
    rec.OscListId = oliNone;
    rec.TimeFormat = tifNone;
    rec.PowerFormat = pofNone;
    rec.Dependencies = {deiNone, deiNone};
    rec.Refresh_Prm = false;

    // Groups count runs of the menu letter, not distinct letters. Menus A, A, B, A give groups 1,
    // 1, 2, 3.
    const QString group(menu);
    if (group != b.PreviousGroup) {
        b.PreviousGroup = group;
        ++b.GroupCount;
    }
    rec.intTreeMainIndex = b.GroupCount;

    // In mode 0 the transfer column keeps the value the cleared record gave it.
    const Fixed4 current = rec.Value_Index[ControlMode];
    rec.Value_Index[DefaultColumn] = current;
    // A rebuild also resets the transfer column to the defaults.
    if (mode == 1)
        rec.Value_Index[TransferColumn] = current;

    // The address advances only after validation, so a MarkSpecialRegisters call right after this
    // one reads this row's register as NextRegisterAddress - 1.
    validateParameter(rec, row);
    ++b.NextRegisterAddress;
}

void AddListParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                      Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                      TPrmListId prmListId) {
    // Passes step size Fixed4One and disabled value -Fixed4One, the values validateParameter
    // treats as not set.
    AddParameter(mode, menu, title, units, defaultValue, minimum, maximum, Fixed4One, etList,
                 FlashSetRange(0, 255), flags, FlashSetRange(1, 9), Fixed4One, -Fixed4One,
                 QStringLiteral("Off"), false, prmListId);
}

void AddNumberParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                        Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags) {
    AddParameter(mode, menu, title, units, defaultValue, minimum, maximum, Fixed4One, etNumber,
                 FlashSetRange(0, 255), flags, FlashSetRange(1, 9), Fixed4One, -Fixed4One,
                 QStringLiteral("Off"), false, pliNone);
}

void AddOffNumberParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                           Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                           Fixed4 disabledValue, const QString& disabledText) {
    AddParameter(mode, menu, title, units, defaultValue, minimum, maximum, Fixed4One,
                 etNumberWithOff, FlashSetRange(0, 255), flags, FlashSetRange(1, 9), Fixed4One,
                 disabledValue, disabledText, false, pliNone);
}

void AddStepParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                      Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                      Fixed4 stepSize, Fixed4 disabledValue, const QString& disabledText) {
    // The only shorthand that passes a caller's step size.
    AddParameter(mode, menu, title, units, defaultValue, minimum, maximum, Fixed4One, etStepWithOff,
                 FlashSetRange(0, 255), flags, FlashSetRange(1, 9), stepSize, disabledValue,
                 disabledText, false, pliNone);
}

void AddRangeListParameter(quint8 mode, QChar menu, const QString& title, const QString& units,
                           Fixed4 defaultValue, Fixed4 minimum, Fixed4 maximum, quint8 flags,
                           Fixed4 disabledValue, const QString& disabledText) {
    AddParameter(mode, menu, title, units, defaultValue, minimum, maximum, Fixed4One,
                 etTemperatureRange, FlashSetRange(0, 255), flags, FlashSetRange(1, 9), Fixed4One,
                 disabledValue, disabledText, false, pliNone);
}

void AddParameterRange(const QString& ext, Fixed4 minimum, Fixed4 maximum) {
    // Attaches a further range to the row just added, with no validation. Before the first row of
    // a pass nothing happens.
    if (PRM_REC* rec = existingRow(ParameterTable, Builder().DefinitionRow, MaxParameters))
        rec->Range_Step.Ranges.push_back(TPrmRange{minimum, maximum, ext});
}

void SetParameterSaveId(const QString& text) {
    PRM_REC* rec = existingRow(ParameterTable, Builder().DefinitionRow, MaxParameters);
    // The key is taken only while SaveId still equals PARAMETER_ID, case-insensitively, as
    // AddParameter left it.
    if (!rec || rec->SaveId.compare(rec->PARAMETER_ID, Qt::CaseInsensitive) != 0)
        return;
    const QString key = text.trimmed();
    // Blank text is ignored and leaves the row open for a later key.
    if (!key.isEmpty())
        rec->SaveId = key;
}

// Stores the current row for each listed item inside the parameter item range; other items are
// skipped. Called before any row of a pass, it stores 0.
void SetParameterSlots(std::initializer_list<TDependencyIndex> items) {
    for (TDependencyIndex item : items) {
        if (item >= FirstParameterItem && item <= LastParameterItem)
            DependencyMap[static_cast<std::size_t>(item)] = Builder().DefinitionRow;
    }
}

// Leaves a gap in the register addresses. The next row's address, and so its F-number, is one
// higher.
void SkipParameterAddress() {
    ++Builder().NextRegisterAddress;
}

void MarkSpecialRegisters(quint16 mask) {
    // Bit i selects entry i, so mask 0x5 sets entries 0 and 2. Bits at or above
    // SpecialRegisterCount are ignored.
    for (int i = 0; i < SpecialRegisterCount; ++i) {
        if (mask & (1u << i))
            SpecialRegisters[static_cast<std::size_t>(i)] =
                static_cast<quint16>(Builder().NextRegisterAddress - 1);
    }
}

// ---------------------------------------------------------------- signal rows

void StartSignalDefinitions() {
    // The parameter entries of DependencyMap are kept as the parameter pass left them; only the
    // signal item range is reset below.
    TBuilderState& b = Builder();
    b.DefinitionRow = 0;
    b.NextRegisterAddress = FirstSignalRegister;
    b.SignalBlock = 1;
    DependencyMap[deiNone] = 0;
    for (int item = FirstSignalItem; item <= LastSignalItem; ++item)
        DependencyMap[static_cast<std::size_t>(item)] = -1;
}

void FinishSignalDefinitions() {
    // Same count-and-clear step as FinishParameterDefinitions, applied to the signal table.
    SignalCount = Builder().DefinitionRow;
    clearRowsPast(SignalTable, SignalCount);
}

void AddSignal(quint8 mode, const QString& title, const QString& units, Fixed4 minimum,
               Fixed4 maximum, Fixed4 divisor, quint8 editType, Fixed4 demoModeBase,
               quint8 demoModeRange, std::initializer_list<TDependencyIndex> items,
               bool monitorOnly, quint16 mask, quint8 shift, bool isContinuation,
               bool advanceAddress, TOscListId oscListId) {
    TBuilderState& b = Builder();
    ++b.DefinitionRow;
    const int row = b.DefinitionRow;
    // Same first-build order check as AddParameter, using the signal mark.
    if (mode == 0) {
        if (b.LastSignalNumber != row - 1)
            FatalError(QStringLiteral(
                "Oscilloscope list should be an ascending order with stepsize of 1!"));
        ++b.LastSignalNumber;
    }
    if (row > MaxSignals)
        FatalError(QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!"));
    SignalCount = row;

    PRM_REC& rec = rowRecord(SignalTable, row);
    if (mode == 0)
        rec = PRM_REC{};
    rec.Num = static_cast<quint16>(row);
    rec.PRMNUM = static_cast<quint16>(row);
    rec.SHT = 0;
    // Every signal row gets menu U and group data is not set, unlike parameter rows.
    rec.Menu = QLatin1Char('U');
    rec.Menu_Sub = QLatin1Char('1');
    rec.PRMADDR = b.NextRegisterAddress;
    rec.Title = title;
    // SaveId is emptied so that SetSignalSaveId can set it again in this build.
    rec.PARAMETER_ID.clear();
    rec.SaveId.clear();
    // Every mode column starts at the minimum of the first range.
    for (int column = 0; column <= 3; ++column)
        rec.Value_Index[static_cast<std::size_t>(column)] = minimum;
    rec.Visible_M1 = {true, true, true, true, false};
    rec.EDIT_TYPE = editType;
    rec.HELP_TYPE = 1;
    rec.FLASHNO_INDEX = FlashSetRange(0, 255);
    rec.APPLICATION_ID = FlashSetRange(1, 9);
    rec.ADVANCED = 0;
    rec.RUNNING = false;
    rec.KVA_TOTAL = false;
    rec.KVA_VOLTAGE = false;
    rec.MONITOR_ONLY = monitorOnly;
    rec.ENGINEERING = 0;
    rec.StepSize = Fixed4One;
    rec.DisabledValue = -Fixed4One;
    rec.DisabledText = QStringLiteral("Off");
    rec.IsContinuation = isContinuation;
    rec.Mask = mask;
    rec.Shift = shift;
    rec.OscListId = oscListId;
    rec.DemoModeBase = demoModeBase;
    rec.DemoModeRange = demoModeRange;
    rec.PrmListId = pliNone;
    rec.Range_Step.Divisor = divisor;
    rec.Range_Step.Ranges.assign(1, TPrmRange{minimum, maximum, units});
    rec.Dependencies = {deiNone, deiNone};
    rec.LegacyIndex = -1;
    rec.AutomaticTimeUnits = wtuSec;
    rec.TimeFormat = tifNone;
    rec.PowerFormat = pofNone;

    // Only items inside the signal item range are recorded, each with this row number.
    for (TDependencyIndex item : items) {
        if (item >= FirstSignalItem && item <= LastSignalItem)
            DependencyMap[static_cast<std::size_t>(item)] = row;
    }

    validateSignal(rec, row);
    // With advanceAddress false, the next signal gets the same PRMADDR as this one.
    if (advanceAddress)
        ++b.NextRegisterAddress;
}

void AddSignalRange(const QString& ext, Fixed4 minimum, Fixed4 maximum) {
    if (PRM_REC* rec = existingRow(SignalTable, Builder().DefinitionRow, MaxSignals))
        rec->Range_Step.Ranges.push_back(TPrmRange{minimum, maximum, ext});
}

void SetSignalSaveId(const QString& text, int legacyIndex) {
    PRM_REC* rec = existingRow(SignalTable, Builder().DefinitionRow, MaxSignals);
    // The first non-blank key in a build is taken together with its legacy index; later keys and
    // blank text change nothing.
    if (!rec || !rec->SaveId.isEmpty())
        return;
    const QString key = text.trimmed();
    if (key.isEmpty())
        return;
    rec->SaveId = key;
    rec->LegacyIndex = legacyIndex;
}

void SetSignalDependency(TDependencyIndex item, TDependencyTypeIndex kind) {
    // kind indexes Dependencies directly and is not range-checked; AddSignal resets both entries
    // to deiNone.
    if (PRM_REC* rec = existingRow(SignalTable, Builder().DefinitionRow, MaxSignals))
        rec->Dependencies[static_cast<std::size_t>(kind)] = item;
}

void SkipSignalAddress() {
    ++Builder().NextRegisterAddress;
}

void StartSignalBlock() {
    // Blocks are numbered from 1 by StartSignalDefinitions. FirstRow is the row the next AddSignal
    // will get, so a block spans the rows added between this call and EndSignalBlock.
    const int block = Builder().SignalBlock;
    if (block >= 1 && block <= SignalBlockCount)
        SignalBlocks[block].FirstRow = Builder().DefinitionRow + 1;
}

void EndSignalBlock() {
    const int block = Builder().SignalBlock;
    if (block >= 1 && block <= SignalBlockCount)
        SignalBlocks[block].LastRow = Builder().DefinitionRow;
    // The block number grows even when it is past SignalBlockCount and nothing was stored.
    ++Builder().SignalBlock;
}

// ---------------------------------------------------------------- firmware and model

void AddFirmwareVersion(quint16 index, quint16 flashNum, const QString& flashStr,
                        const QString& displayText, bool unit1500V) {
    // Counts calls, not distinct indexes, and is checked before the index is.
    ++FlashCount;
    if (FlashCount > MaxFlashVersions)
        FatalError(QStringLiteral("Maximum number of flash versions exceeded."));
    if (index >= MaxFlashVersions)
        FatalError(QStringLiteral("Invalid flash version index."));
    auto& slot = FlashList[index];
    if (!slot)
        slot = std::make_unique<FLASH_REC>();
    slot->Num = static_cast<quint8>(index);
    slot->FlashNum = flashNum;
    slot->FlashStr = flashStr;
    const QString display = displayText.trimmed();
    // Blank display text falls back to the flash text.
    slot->FlashVersionDisplay = display.isEmpty() ? flashStr : display;
    slot->boolUnit1500V = unit1500V;
}

void BuildFirmwareVersionList() {
    AddFirmwareVersion(0, 0, QStringLiteral("Standard Firmware"), QStringLiteral("STD"), false);
    // Each number is shown as its hundreds, the locale's decimal separator and a two-digit
    // remainder. With a dot, 136 gives 1.36 and 200 gives 2.00. These entries take indexes 1 to 14
    // after the standard entry at 0.
    static constexpr quint16 numbers[] = {136, 137, 140, 141, 142, 143, 144,
                                          145, 146, 147, 148, 200, 201, 202};
    const QChar separator = ProgramNumberFormat().DecimalSeparator;
    quint16 index = 1;
    for (quint16 number : numbers) {
        const QString display = QString::number(number / 100) + separator +
                                QStringLiteral("%1").arg(number % 100, 2, 10, QLatin1Char('0'));
        AddFirmwareVersion(index++, number,
                           ReplacePlaceholders(QStringLiteral("%p1% Firmware"), {display}), display,
                           false);
    }
}

void AddDeviceModel(quint16 index, int minimum, const QString& name, int maximum,
                    const QString& displayName) {
    // Only index 1 is accepted.
    if (index != 1)
        FatalError(QStringLiteral("Invalid device model index."));
    auto& slot = ModelList[index];
    if (!slot)
        slot = std::make_unique<INVERTER_REC>();
    // The list holds one entry: defining it again refills it instead of
    // counting past the end of the list.
    ModelCount = index;
    slot->Num = static_cast<quint8>(index);
    // A maximum of -1, the default, makes the range a single number, so minimum 0 gives 0 to 0.
    slot->InvNum.Maximum = maximum == -1 ? minimum : maximum;
    slot->InvNum.Minimum = minimum;
    slot->InvStr = name;
    // An empty display name falls back to the name.
    slot->InvStrDisp = displayName.isEmpty() ? name : displayName;
}

void BuildDeviceModelList() {
    AddDeviceModel(1, 0, QStringLiteral("KX-ZEN60"), 0);
}

// ---------------------------------------------------------------- control-mode column

void SaveControlModeValues() {
    // Copies each row's ControlMode value into the transfer column. RestoreControlModeValues
    // copies it back, so a restore returns what the last save stored, or what a mode 1 build put
    // there.
    for (int row = 1; row <= ParameterCount; ++row) {
        PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
        rec.Value_Index[TransferColumn] = rec.Value_Index[ControlMode];
    }
}

void RestoreControlModeValues() {
    for (int row = 1; row <= ParameterCount; ++row) {
        PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
        rec.Value_Index[ControlMode] = rec.Value_Index[TransferColumn];
    }
}

void SetModelLimits() {
    // The first build runs before the model list exists: the first model's
    // ratings apply then, as they do when no model matches.
    int model = 1;
    // Searches models 1 to ModelCount, bounded by MaxModels, and takes the first whose number
    // range matches ModelNumber. Unallocated slots are skipped.
    for (int i = 1; i <= ModelCount && i <= MaxModels; ++i) {
        const auto& entry = ModelList[static_cast<std::size_t>(i)];
        if (entry && entry->InvNum.IsSameModel(ModelNumber)) {
            model = i;
            break;
        }
    }
    // model is at least 1 here, so entry 0 of ModelRatings is never read.
    ModelCurrentLimit = ModelRatings[static_cast<std::size_t>(model)].Current;
}

void UpdateModelLimits() {
    SetModelLimits();
}
