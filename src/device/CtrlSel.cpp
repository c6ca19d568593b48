/*
 * Holds the selection globals and the one TSelectionController that both the Selection window and
 * direct calls use. Model entries are 1-based in ModelList, while choice positions are 0-based, so
 * a position p is looked up as modelEntry(p+1); firmware positions and FlashList indexes are both
 * 0-based. Show records the positions in force as the accepted ones. Accept compares the choice
 * with them, asks, and calls UpdateControlTableAndDefaultSettings, which rebuilds the tables only
 * for a confirmed change. Identification goes through DeviceIdentifierHook; every change of the
 * choice ends in notify so the window can redraw.
 */
#include "CtrlSel.h"

#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "Messages.h"

TCtrlMeth* CtrlMeth = nullptr;

int DeviceFirmwareNumber = -1;
int DeviceModelNumber = -1;
quint8 DeviceControlMode = 0;
quint16 ScannedFlashIndex = 0;
quint16 ScannedModelIndex = 0;
quint16 AcceptedModelIndex = 0;
quint16 AcceptedFlashIndex = 0;
quint8 SelectionCancelled = 0;

namespace {

const QString FirmwareNotSupportedText =
    QStringLiteral("Firmware Version not supported by program.");
const QString ModelNotSupportedText = QStringLiteral("KX-ZEN60 type not supported by program.");
const QString FirmwareChangedText =
    QStringLiteral("The KX-ZEN60 firmware has been changed, the program will now setup the "
                   "software to work with the selected firmware.\r\rProceed?");
const QString ModelChangedText =
    QStringLiteral("The KX-ZEN60 model has been changed, the program will now setup the software "
                   "to work with the selected model.\r\rProceed?");
const QString OfflineText =
    QStringLiteral("You are currently not connected to a KX-ZEN60.\r\rWould you like to setup and "
                   "establish communication with the KX-ZEN60?");
// A new selection rebuilds the tables, which sets every parameter to its
// default: changed values that were never saved would be lost unasked.
const QString UnsavedValuesText =
    QStringLiteral("The parameter values have been changed and not saved. The new selection sets "
                   "every parameter to its default value.\r\rWould you like to save the parameter "
                   "values first?");

// Returns null for any position outside 1 to ModelCount, and beyond MaxModels.
const INVERTER_REC* modelEntry(int position) {
    if (position < 1 || position > ModelCount || position > MaxModels)
        return nullptr;
    return ModelList[static_cast<std::size_t>(position)].get();
}

// Firmware positions are 0-based: null outside 0 to FlashCount-1 or past MaxFlashVersions.
const FLASH_REC* flashEntry(int position) {
    if (position < 0 || position >= FlashCount || position >= MaxFlashVersions)
        return nullptr;
    return FlashList[static_cast<std::size_t>(position)].get();
}

} // namespace

// ---------------------------------------------------------------- model lookups

int FindModelIndex(int modelNumber, int defaultIndex) {
    for (int i = 1; i <= ModelCount; ++i) {
        const INVERTER_REC* entry = modelEntry(i);
        if (entry && entry->InvNum.IsSameModel(modelNumber))
            return i;
    }
    return defaultIndex;
}

QString GetModelName(int modelNumber) {
    // With the default 0, an unmatched number reaches modelEntry(0), which is null, so UNKNOWN is
    // returned.
    const INVERTER_REC* entry = modelEntry(FindModelIndex(modelNumber, 0));
    if (!entry || entry->InvStr.isEmpty())
        return UnknownModelName;
    return entry->InvStr;
}

QString GetModelText(int modelNumber) {
    return GetModelName(modelNumber);
}

// Each entry's name is taken through its range maximum, that is the name of the first entry
// holding that number. The comparison uppercases both sides, and the result is the maximum, not a
// position.
int FindModelByName(const QString& text) {
    for (int i = 1; i <= ModelCount; ++i) {
        const INVERTER_REC* entry = modelEntry(i);
        if (!entry)
            continue;
        const QString name = GetModelName(entry->InvNum.Maximum);
        if (QString::localeAwareCompare(name.toUpper(), text.toUpper()) == 0)
            return entry->InvNum.Maximum;
    }
    return -1;
}

// ---------------------------------------------------------------- hooks

DeviceIdentifier& DeviceIdentifierHook() {
    // A function-local static, created on first use and shared by every caller.
    static DeviceIdentifier hook;
    return hook;
}

// ---------------------------------------------------------------- controller

TSelectionController& SelectionController() {
    static TSelectionController controller;
    return controller;
}

void TSelectionController::notify() {
    if (changed)
        changed();
}

// Clamps the count: a negative count gives 0, and a count above the maximum gives the maximum.
int TSelectionController::flashCount() const {
    return qBound(0, FlashCount, MaxFlashVersions);
}

int TSelectionController::modelCount() const {
    return qBound(0, ModelCount, MaxModels);
}

// An out-of-range position, such as -1 from a cleared list, keeps the old position. The notify
// still runs, so the window shows the position that was kept.
void TSelectionController::setModelPosition(int position) {
    if (position >= 0 && position < modelCount())
        m_choice.modelPosition = position;
    notify();
}

void TSelectionController::setFlashPosition(int position) {
    if (position >= 0 && position < flashCount())
        m_choice.flashPosition = position;
    notify();
}

void TSelectionController::Reset() {
    m_choice = TSelectionChoice{};
    notify();
}

// Only SelectedFlashIndex is reset here; SelectedModelIndex is left as it is.
void TSelectionController::Create() {
    if (FlashCount <= 0)
        FatalError(QStringLiteral("No Firmware Version Available!"));
    if (ModelCount <= 0)
        FatalError(QStringLiteral("No KX-ZEN60 Models Available!"));
    m_choice.modelPosition = 0;
    m_choice.flashPosition = 0;
    SelectedFlashIndex = 0;
    notify();
}

void TSelectionController::Show() {
    // Remains 1 unless Accept clears it, so closing the window any other way counts as cancelled.
    SelectionCancelled = 1;
    // A position outside the lists (a selection no list holds) shows the
    // first entry rather than none.
    m_choice.flashPosition =
        SelectedFlashIndex >= 0 && SelectedFlashIndex < flashCount() ? SelectedFlashIndex : 0;
    m_choice.modelPosition =
        SelectedModelIndex >= 0 && SelectedModelIndex < modelCount() ? SelectedModelIndex : 0;
    AcceptedModelIndex = static_cast<quint16>(m_choice.modelPosition);
    AcceptedFlashIndex = static_cast<quint16>(m_choice.flashPosition);
    // After the accepted positions are taken, so that Accept reports a changed
    // firmware when the standard one differs from the selection in force.
    if (OptionStandardSoftware) {
        m_choice.flashEnabled = false;
        // Under standard software the firmware list is locked. Position 1 is used when
        // StandardFlashIndex is nonzero and at least two entries exist, so StandardFlashIndex 3
        // with five entries still gives position 1.
        m_choice.flashPosition = StandardFlashIndex != 0 && flashCount() > 1 ? 1 : 0;
    } else {
        m_choice.flashEnabled = true;
    }
    notify();
}

bool TSelectionController::ScanDriveProcedure(quint16 mode) {
    // Every failure path goes through fail, which enables the buttons again and notifies before
    // returning false.
    m_choice.buttonsEnabled = false;
    notify();
    const auto fail = [this] {
        m_choice.buttonsEnabled = true;
        notify();
        return false;
    };

    DeviceFirmwareNumber = -1;
    DeviceModelNumber = -1;
    DeviceControlMode = 0;
    const auto& identify = DeviceIdentifierHook().identify;
    // A missing hook and a false result are handled alike: both numbers return to -1, dropping
    // anything identify may have written.
    if (!identify || !identify(DeviceFirmwareNumber, DeviceModelNumber)) {
        DeviceFirmwareNumber = -1;
        DeviceModelNumber = -1;
    }
    if (DeviceFirmwareNumber < 0 || DeviceModelNumber < 0)
        return fail();

    bool found = false;
    for (int i = 0; i < flashCount(); ++i) {
        const FLASH_REC* entry = flashEntry(i);
        if (entry && entry->FlashNum == DeviceFirmwareNumber) {
            ScannedFlashIndex = static_cast<quint16>(i);
            m_choice.flashPosition = i;
            found = true;
            break;
        }
    }
    if (OptionStandardSoftware) {
        // By design any reported firmware, listed or not, is taken as the
        // standard one.
        DeviceFirmwareNumber = 0;
        m_choice.flashPosition = 0;
        ScannedFlashIndex = 0;
        found = true;
    }
    if (!found) {
        ShowMessage(TMsgDlgType::mtWarning, FirmwareNotSupportedText, mbOK);
        return fail();
    }

    // FindModelIndex is 1-based, with 0 meaning no match, so model-1 is the choice position. A
    // device matching entry 3 gives position 2.
    const int model = FindModelIndex(DeviceModelNumber, 0);
    if (model == 0) {
        ShowMessage(TMsgDlgType::mtWarning, ModelNotSupportedText, mbOK);
        return fail();
    }
    // The firmware position and ScannedFlashIndex are set in either mode; only the model step
    // depends on the mode.
    if (mode == 0)
        m_choice.modelPosition = model - 1;
    else
        ScannedModelIndex = static_cast<quint16>(model - 1);
    m_choice.buttonsEnabled = true;
    notify();
    return true;
}

// With no modified values, the change proceeds at once. No proceeds and discards them, and any
// answer other than Yes stops. Yes proceeds only when a save hook exists and reports success.
bool TSelectionController::changeConfirmed() {
    if (!ParametersModified)
        return true;
    const int answer = ShowMessage(TMsgDlgType::mtWarning, UnsavedValuesText, mbYesNoCancel);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    const auto& save = DeviceShellHooks().saveProject;
    return save && save();
}

bool TSelectionController::UpdateControlTableAndDefaultSettings() {
    const int model = m_choice.modelPosition;
    const int flash = m_choice.flashPosition;
    const FLASH_REC* flashRec = flashEntry(flash);
    // An unchanged choice is committed without asking and without rebuilding; ModelNumber is left
    // untouched.
    if (model == AcceptedModelIndex && flash == AcceptedFlashIndex) {
        SelectedModelIndex = model;
        SelectedFlashIndex = flash;
        if (flashRec)
            FlashNumber = static_cast<quint16>(flashRec->FlashNum);
        return true;
    }
    if (!changeConfirmed())
        return false;
    SelectedModelIndex = model;
    // The 0-based choice position becomes the 1-based ModelList index.
    if (const INVERTER_REC* modelRec = modelEntry(model + 1))
        ModelNumber = modelRec->InvNum.Maximum;
    if (flashRec)
        FlashNumber = static_cast<quint16>(flashRec->FlashNum);
    // Cleared before the rebuild, which sets every parameter to its default.
    ParametersModified = 0;
    SelectedFlashIndex = flash;
    RebuildDeviceTables(1);
    return true;
}

// Commits the current choice through the update. On success that choice becomes the accepted one,
// and the window moves to the positions the last identification recorded.
bool TSelectionController::TransferScanDataToTable() {
    if (!UpdateControlTableAndDefaultSettings()) {
        // The selection in force stays; so does the window's choice.
        m_choice.modelPosition = AcceptedModelIndex;
        m_choice.flashPosition = AcceptedFlashIndex;
        notify();
        return false;
    }
    AcceptedModelIndex = static_cast<quint16>(m_choice.modelPosition);
    AcceptedFlashIndex = static_cast<quint16>(m_choice.flashPosition);
    m_choice.modelPosition = ScannedModelIndex;
    m_choice.flashPosition = ScannedFlashIndex;
    notify();
    return true;
}

bool TSelectionController::Accept() {
    SelectionCancelled = 0;
    // The firmware change is checked first, so when both change, the firmware question is the one
    // asked.
    const bool flashChanged = m_choice.flashPosition != AcceptedFlashIndex;
    const bool modelChanged = m_choice.modelPosition != AcceptedModelIndex;
    if (!flashChanged && !modelChanged) {
        // The positions equal the accepted ones, so the update takes its early branch and returns
        // true without rebuilding.
        UpdateControlTableAndDefaultSettings();
        return true;
    }
    const QString question = flashChanged ? FirmwareChangedText : ModelChangedText;
    // Any answer but Yes returns false and keeps the window open with the new choice.
    if (ShowMessage(TMsgDlgType::mtWarning, question, mbYesNo) != mrYes)
        return false;
    return UpdateControlTableAndDefaultSettings();
}

// The accepted positions are also written back as the selection in force; the tables are not
// rebuilt.
void TSelectionController::CancelSelection() {
    SelectionCancelled = 1;
    m_choice.flashPosition = AcceptedFlashIndex;
    m_choice.modelPosition = AcceptedModelIndex;
    SelectedFlashIndex = AcceptedFlashIndex;
    SelectedModelIndex = AcceptedModelIndex;
    notify();
}

void TSelectionController::Scan() {
    // Offline, a No ends the scan. A Yes runs the communication setup, if the hook is set, and the
    // scan then goes ahead whatever the setup did.
    if (OnlineFlag == 0) {
        if (ShowMessage(TMsgDlgType::mtConfirmation, OfflineText, mbYesNo) != mrYes)
            return;
        if (const auto& setup = DeviceShellHooks().runCommunicationSetup)
            setup();
    }
    // Every control is disabled for the identification and enabled again whatever its result. The
    // firmware list stays locked under standard software.
    m_choice.buttonsEnabled = false;
    m_choice.flashEnabled = false;
    m_choice.modelEnabled = false;
    m_choice.helpEnabled = false;
    notify();
    ScanDriveProcedure(0);
    m_choice.helpEnabled = true;
    m_choice.buttonsEnabled = true;
    m_choice.modelEnabled = true;
    m_choice.flashEnabled = OptionStandardSoftware == 0;
    notify();
}

void TSelectionController::Help() {
    if (const auto& help = DeviceShellHooks().showHelp)
        help(QStringLiteral("Selecting_Device_Type"));
}

// ---------------------------------------------------------------- named operations

bool scandriveprocedure(quint16 mode) {
    return SelectionController().ScanDriveProcedure(mode);
}

bool Transfer_ScanData_to_Table() {
    return SelectionController().TransferScanDataToTable();
}

bool Update_Control_Table_and_Default_settings() {
    return SelectionController().UpdateControlTableAndDefaultSettings();
}

// Resets the identification and accepted state and the controller's choice; SelectedModelIndex and
// SelectedFlashIndex are not touched.
void InitializeSelectionState() {
    DeviceFirmwareNumber = -1;
    DeviceModelNumber = -1;
    DeviceControlMode = 0;
    ScannedFlashIndex = 0;
    ScannedModelIndex = 0;
    AcceptedModelIndex = 0;
    AcceptedFlashIndex = 0;
    SelectionCancelled = 0;
    SelectionController().Reset();
}
