#pragma once
// What the device library asks of the layers above it. The device library
// never includes a window or link header: the shell and the link fill these
// hooks at start-up, and until then every call does nothing (or reports that
// nothing was done).

#include <QString>
#include <functional>

struct DeviceHooks {
    // Sets the main window's caption.
    std::function<void(const QString& caption)> setMainWindowCaption;
    // Refills the parameter grid, hides its device-setting columns and rebuilds
    // the group tree, after the tables were rebuilt.
    std::function<void()> refreshParameterGrid;
    // The main window's communication-setup command.
    std::function<void()> runCommunicationSetup;
    // Shows a help topic through the main window's help routine.
    std::function<void(const QString& topic)> showHelp;
    // The main window's save command for the current parameter values; true
    // when they were saved (false also when the user cancelled the save).
    std::function<bool()> saveProject;
};

// The one instance the shell fills.
DeviceHooks& DeviceShellHooks();

// Identification of the connected device, which the link layer provides.
struct DeviceIdentifier {
    // Asks the device for its firmware and model numbers and shows its own
    // messages when it does not answer or is no KX-ZEN60; false when the
    // device was not identified.
    std::function<bool(int& firmware, int& model)> identify;
};

// The one instance the link layer fills; while it is empty no device is
// ever identified.
DeviceIdentifier& DeviceIdentifierHook();
