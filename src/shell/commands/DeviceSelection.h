#pragma once
// Steps the device commands and the online commands share: choosing the node
// of a multi-drop network and following the firmware the device reported.

#include <QString>
#include <functional>

inline const QString FirmwareNotSupportedByProgramText =
    QStringLiteral("Firmware Version not supported by program.");

// Offers the scan (through scanNetwork) while the network has not been
// scanned, then lets the user choose a node, which becomes DeviceAddress.
// False when there is no scanned network or no node was chosen.
bool ChooseNetworkNode(const std::function<void()>& scanNetwork);

// Selects the firmware entry of DeviceFirmwareNumber (the standard entry with
// the option "Standard software") and the device's model, then rebuilds the
// tables; "Firmware Version not supported by program." and false when the
// list has no such entry.
bool FollowDeviceFirmware();
