#pragma once
// The main window's commands that read, write and compare the parameters
// with the device, and those that reset it to factory settings or set its
// clock. Each holds the link (BusyCounter) while it runs, so the heartbeat
// stays away; none starts while a parameter transfer is under way, since the
// transfer's waits handle window messages and a command could otherwise run
// in the middle of it.

#include <QObject>
#include <QString>
#include <functional>

class TMainForm;

// The texts of the commands.
inline const QString ReadOfflineText = QStringLiteral(
    "You are currently offline, please go online to read all parameters from the KX-ZEN60.");
inline const QString ReadShowOfflineText =
    QStringLiteral("You are currently not connected to the KX-ZEN60.\r\rPlease establish "
                   "communication in order to read all parameters.");
inline const QString WriteOfflineText = QStringLiteral(
    "You are currently offline, please go online to write the parameters to the KX-ZEN60.");
inline const QString CompareOfflineText =
    QStringLiteral("You are currently offline, please go online to compare KX-ZEN60 parameters.");
inline const QString GoOnlineQuestion =
    QStringLiteral("You are currently OFFLINE!, would you like to go ONLINE?");
inline const QString UnableToCommunicateText =
    QStringLiteral("Unable to communicate with the KX-ZEN60.");
inline const QString OverwriteQuestion = QStringLiteral("Overwrite KX-ZEN60 settings?");
inline const QString FirmwareMismatchText = QStringLiteral(
    "Firmware Version does not match active Firmware Version selected in program.\r\r");
inline const QString FirmwareMustMatchText =
    QStringLiteral("To download parameters to the KX-ZEN60 the Firmware Version has to match.");
inline const QString ProceedAnywayText = QStringLiteral("Proceed anyway?");
inline const QString CompareFirmwareRefusedText =
    QStringLiteral("Firmware Version does not match Firmware Version selected in Program. Please "
                   "use KX-ZEN60 setup to change Firmware Version.");
inline const QString CompareFirmwareNewerQuestion = QStringLiteral(
    "Firmware Version does not match Firmware Version selected in Program! Proceed anyway?");
inline const QString CompareFirmwareOlderText =
    QStringLiteral("Firmware Version does not match Firmware Version selected in program. Please "
                   "use KX-ZEN60 setup to change Firmware Version.");
inline const QString ClockSetText = QStringLiteral("KX-ZEN60 time and date successfully set.");
inline const QString CompareFileTitle = QStringLiteral("Open KX-ZEN60 File");
inline const QString CompareFileFilter =
    QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S)|*.KX-ZEN60S|");

class TDeviceCommands : public QObject {
    Q_OBJECT
public:
    // Connects the window's device commands and its write service.
    explicit TDeviceCommands(TMainForm& form);

    // "&Read from %p1%": every parameter from the device into the program.
    void Readsettingsfromdrive1Click();
    // "Parameters (%p1% memory)": the same read, then the program overview.
    void DriveSettings1Click();
    // "&Write to %p1%".
    void Writesettingstodrive1Click();
    // Asks, identifies, checks the firmware and writes every parameter; true
    // when written.
    bool WriteAllParameters();
    // The firmware-mismatch box: the stop form (OK) or the proceed form
    // (Yes/No); the button pressed.
    int ShowFirmwareMismatch(bool stop);
    // "Compare to %p1%": the device's values beside the program's.
    void Programsettingstodrive1Click();
    // "Compare file to %p1%": a project file loaded, then compared.
    void CompareFiletodrive1Click();
    // Identifies, checks the firmware and reads the device's values into the
    // transfer column; true when they were read.
    bool CompareWithDevice();
    // "%p1% Factory reset".
    void InitializeDriveClick();
    // "%p1% set Time and Date".
    void SetRTCClick();

    // The device's values are shown beside the program's.
    bool ComparisonShown() const;

    // The selection window shown modally; it leaves SelectionCancelled. Tests
    // may answer in its place.
    std::function<void()> showSelection;
    // The network scan the node choice offers.
    std::function<void()> scanNetwork;

private:
    // Refuses (true) while a parameter transfer runs.
    bool transferRunning() const;
    // Offline: the communication setup; still offline: the message. True
    // when online.
    void runCommunicationSetup();
    bool readIntoProgram();
    bool goOnline(const QString& offlineText);
    // On a multi-drop link: the node to talk to; false ends the command.
    bool chooseNode();
    // Reset and clock: offline, the offer to go online (which ends the
    // command); online, the node choice. True to go on.
    bool onlineNodeChosen();
    // Makes the device's firmware the program's selection; false ends the
    // command.
    bool followDeviceFirmware();
    // After a complete read: the grid shows the program's values again.
    void showReadValues();
    void connectCommands();

    TMainForm& m_Form;
};
