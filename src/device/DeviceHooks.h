#pragma once
// What the device builder asks of the windows above it. The device library
// never includes a window header: the shell fills these hooks at start-up, and
// until then every call does nothing.

#include <QString>
#include <functional>

struct DeviceHooks {
    // Sets the main window's caption.
    std::function<void(const QString& caption)> setMainWindowCaption;
    // Refills the parameter grid, hides its device-setting columns and rebuilds
    // the group tree, after the tables were rebuilt.
    std::function<void()> refreshParameterGrid;
};

// The one instance the shell fills.
DeviceHooks& DeviceShellHooks();
