#pragma once
// What the main window asks of the communication setup window and of the
// windows whose commands come with later parts of the program. The program's
// wiring (ProgramWiring.h) fills them once those windows exist; until then each default does the
// harmless thing (nothing, false), so the main window runs without them.

#include <QString>
#include <functional>

// The communication setup window, seen from the main window.
struct MainFormLink {
    // Loads the connection settings (when the main window is first shown).
    std::function<void()> loadConnectionSettings = [] {};
    // Saves the connection settings (when the main window closes).
    std::function<void()> saveConnectionSettings = [] {};
    // The link in use is a multi-drop network.
    std::function<bool()> isMultiDrop = [] { return false; };
    // The communication setup opened the link (closed when the window closes).
    std::function<bool()> isLinkOpened = [] { return false; };
    // The link reports itself open (a lost connection reports closed).
    std::function<bool()> isConnected = [] { return false; };
    // Closes the link.
    std::function<void()> closeCommunications = [] {};
    // Shows the communication setup and opens the link when accepted.
    std::function<void()> runCommunicationSetup = [] {};
};

// Services of later windows that the main window's life cycle calls.
struct MainFormServices {
    // Opens a project file by name (the file named on the command line).
    std::function<void(const QString& fileName)> openProjectFile;
    // "Save As": true once the project was written under a chosen name.
    std::function<bool()> saveProjectAs = [] { return false; };
    // Refreshes the limits the parameter windows derive from the model.
    std::function<void()> refreshModelLimits = [] {};
    // Prepares the automatic update (may show its first-start notice).
    std::function<void()> initializeUpdate;
    // Whether the update's automatic notification is on.
    std::function<bool()> updateNotificationEnabled = [] { return false; };
    // Starts the silent update check without blocking; report(true) once an
    // update is known to be available.
    std::function<void(std::function<void(bool available)> report)> checkForUpdateAuto;
    // Shows the update dialog.
    std::function<void()> showUpdateDialog;
    // Sets the update's automatic notification and stores it (the Program
    // Properties' "Check for updates"); without it the setting stays as it is.
    std::function<void(bool enabled)> setUpdateNotification;
    // Shows the update dialog's proxy settings (the Program Properties' "Use
    // Proxy Server").
    std::function<void()> showProxySettingDialog;
    // The device command "&Write to %p1%": after Restore and after a backup
    // file, when the user asks to download the values.
    std::function<void()> writeParametersToDevice = [] {};
    // The trend recorder, opened with a trend file to play back.
    std::function<void(const QString& fileName)> openTrendFile = [](const QString&) {};
};
