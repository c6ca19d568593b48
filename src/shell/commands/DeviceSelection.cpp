/*
 * Lets the user pick a network node and maps the firmware number a device reported onto the
 * program's firmware list, working entirely through shared device globals. ChooseNetworkNode
 * writes only DeviceAddress. FollowDeviceFirmware writes the flash and model numbers and indices,
 * clears ParametersModified and rebuilds the device tables, and it touches none of these when no
 * firmware entry matches.
 */
#include "DeviceSelection.h"

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "Messages.h"
#include "NwT.h"
#include "OnlineCommands.h"

bool ChooseNetworkNode(const std::function<void()>& scanNetwork) {
    // The scan callback is offered only while NetworkScanned is unset, and the user may decline
    // it.
    if (!NetworkScanned &&
        ShowMessage(TMsgDlgType::mtInformation, NetworkNotScannedQuestion, mbYesNo) == mrYes)
        scanNetwork();
    // This is checked again because a declined or unsuccessful scan leaves NetworkScanned unset.
    if (!NetworkScanned)
        return false;
    const int node = SelectNetworkNode();
    // A negative result means the user chose no node, and DeviceAddress is then left unchanged.
    if (node < 0)
        return false;
    DeviceAddress = static_cast<quint16>(node);
    return true;
}

bool FollowDeviceFirmware() {
    // With standard software the reported number is replaced: 1 when StandardFlashIndex is
    // non-zero, otherwise 0.
    if (OptionStandardSoftware)
        DeviceFirmwareNumber = StandardFlashIndex != 0 ? 1 : 0;
    int found = -1;
    // The loop is bounded by both FlashCount and the list's size, and null entries are skipped.
    for (int i = 0; i < FlashCount && i < static_cast<int>(FlashList.size()); ++i) {
        const auto& entry = FlashList[static_cast<std::size_t>(i)];
        if (entry && entry->FlashNum == DeviceFirmwareNumber)
            found = i; // the last such entry counts
    }
    if (found < 0) {
        ShowMessage(TMsgDlgType::mtWarning, FirmwareNotSupportedByProgramText, mbOK);
        return false;
    }
    FlashNumber = static_cast<quint16>(DeviceFirmwareNumber);
    SelectedFlashIndex = found;
    ScannedFlashIndex = static_cast<quint16>(found);
    // The result is clamped so that a lookup result of 0 or 1 both give model index 0, and a
    // result of 5 gives 4.
    const int model = qMax(0, FindModelIndex(DeviceModelNumber, 1) - 1);
    SelectedModelIndex = model;
    ScannedModelIndex = static_cast<quint16>(model);
    ModelNumber = DeviceModelNumber;
    ParametersModified = 0;
    RebuildDeviceTables(1);
    return true;
}
