#pragma once
// Model and firmware selection: the lookups over the model list, the state of
// the selection, and the selection logic that the "Selection" window
// (TCtrlMeth, CtrlMeth.h) shows. The main window also runs the identification
// and the transfer of its result without showing the window, so the logic
// lives here, apart from any widget.

#include "DeviceState.h"

#include <QString>
#include <functional>

// ---------------------------------------------------------------- model lookups

// The 1-based position of the first model entry whose number range holds the
// number; defaultIndex when none does.
int FindModelIndex(int modelNumber, int defaultIndex);
// The name of the model entry holding the number; "UNKNOWN" when none does or
// its name is empty.
QString GetModelName(int modelNumber);
// The name the file writers put into "[KX-ZEN60 TYPE]" (same as GetModelName).
QString GetModelText(int modelNumber);
// The number (range maximum) of the model whose name equals the text without
// regard to case; -1 when none.
int FindModelByName(const QString& text);

inline const QString UnknownModelName = QStringLiteral("UNKNOWN");

// ---------------------------------------------------------------- selection state

class TCtrlMeth;
// The selection window, created at start.
extern TCtrlMeth* CtrlMeth;

// Reported by the last identification: -1 before the device answers; the
// firmware number is 0 when the option "Standard software" replaced it.
extern int DeviceFirmwareNumber;
extern int DeviceModelNumber;
extern quint8 DeviceControlMode;
// FlashList index and 0-based model position the last identification found.
extern quint16 ScannedFlashIndex;
extern quint16 ScannedModelIndex;
// The positions in force when the window was last shown or the last scan
// result was transferred; a choice that differs from them is a change.
extern quint16 AcceptedModelIndex;
extern quint16 AcceptedFlashIndex;
// 1 from showing the window until Accept, 0 after Accept, 1 after Cancel.
extern quint8 SelectionCancelled;

// The choice the window shows: the positions of its two drop-down lists and
// which of its controls can be used.
struct TSelectionChoice {
    int modelPosition = 0; // DriveType
    int flashPosition = 0; // FLASHNO
    bool flashEnabled = true;
    bool modelEnabled = true;
    bool buttonsEnabled = true; // Accept, Cancel, Scan
    bool helpEnabled = true;
};

// The selection logic over the shared state. One instance
// (SelectionController()) serves the window and the direct calls.
class TSelectionController {
public:
    const TSelectionChoice& choice() const { return m_choice; }
    // The user picked a position in one of the lists.
    void setModelPosition(int position);
    void setFlashPosition(int position);

    // Called after every change of the choice (the window refreshes itself).
    std::function<void()> changed;

    // Window creation: ends the program when a list is empty; position 0 in
    // both lists; SelectedFlashIndex := 0.
    void Create();
    // Window shown: takes the selection in force as the accepted positions;
    // "Standard software" then forces the firmware list.
    void Show();

    // Identification of the device: mode 0 (the window's Scan) moves the
    // window's choice; mode 1 (the main window's commands) only records the
    // result in ScannedFlashIndex / ScannedModelIndex. True when the device was
    // identified and its firmware and model are known.
    bool ScanDriveProcedure(quint16 mode);
    // Makes the window's choice current, rebuilding the tables when it
    // changed. False when the user chose to keep the selection in force
    // (unsaved parameter values, see below).
    bool UpdateControlTableAndDefaultSettings();
    // Makes the result of ScanDriveProcedure(1) current.
    bool TransferScanDataToTable();

    // Accept: true when the window closes.
    bool Accept();
    // Cancel: the accepted positions come back; the tables stay.
    void CancelSelection();
    // Scan: offers the communication setup when offline, then identifies.
    void Scan();
    void Help();

    // Back to the start values (tests and program start).
    void Reset();

private:
    void notify();
    int flashCount() const;
    int modelCount() const;
    bool changeConfirmed();

    TSelectionChoice m_choice;
};

TSelectionController& SelectionController();

// The operations under the names the rest of the program calls them by.
bool scandriveprocedure(quint16 mode);
bool Transfer_ScanData_to_Table();
bool Update_Control_Table_and_Default_settings();

// Resets the unit state and the controller.
void InitializeSelectionState();
