#pragma once
// The main window's way online and its watch over the link: the start-up
// connect sequence (Timer1), the online switch, the heartbeat (Timer2), the
// communication setup, the model and firmware selection, the backup offered
// after going online, and the "Network" bar ("Scan Network", "Go!" and its
// node tree).
//
// Every command that talks to the device holds BusyCounter from its first
// step to its last way out, so the heartbeat never reads in the middle of it.

#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QToolBar;
class QWidget;
class TLamp;
class TNetworkTree;
struct MainFormLink;

// What the way online needs of the main window. The main window fills it
// with its own controls and commands, so the way online never needs the
// window's class.
struct OnlineWindowAccess {
    // Owns the commands; the parent of the windows they open.
    QWidget* window = nullptr;
    MainFormLink* link = nullptr;
    // The network bar and its node list.
    QToolBar* networkBar = nullptr;
    QComboBox* network = nullptr;
    TLamp* heartbeat = nullptr;
    // The command of that objectName.
    std::function<QAction*(const QString& name)> command;
    std::function<void()> updateStatusPanels;
    // The model and firmware selection.
    std::function<void()> showSelection;
    // The parameter page after a node's values were read ("Memory Settings").
    std::function<void()> showMemorySettings;
};

// The main window's timers; tests shorten them.
struct TMainFormTiming {
    int ConnectDelay = 500;       // ms from the show to the connect sequence
    int HeartbeatInterval = 2500; // ms between heartbeat reads
};
extern TMainFormTiming MainFormTiming;

// The question of AskDeviceConnected and the scan offer.
extern const QString DeviceConnectedQuestion;
extern const QString NetworkNotScannedQuestion;
extern const QString QuickSetupQuestion;

class TOnlineCommands : public QObject {
    Q_OBJECT
public:
    explicit TOnlineCommands(OnlineWindowAccess window);
    ~TOnlineCommands() override;

    // The start-up connect sequence (Timer1's one tick).
    void ConnectSequence();
    // The online switch (ribbon "OLN" and status panel 1).
    void OLNClick();
    // One heartbeat tick (Timer2).
    void Timer2Timer();
    // One heartbeat read at the address; on a failed read with the link
    // reported closed the program goes offline. True when the device answered.
    bool HeartbeatPoll(quint16 address);
    // Shows the device-connected window; the answer is in ConnectedAnswer.
    void AskDeviceConnected();

    void SerialSetup1Click();
    void Drive_Selection_Click();
    void ScanNetworkClick();
    void GoNetworkClick();
    // The backup question; Yes makes the backup.
    void BackupOffer();
    void BackupParameters();

    TNetworkTree& NetworkTree() const { return *m_tree; }

    // The start-up wizard ("Open the KX-ZEN60 Quick setup?" answered Yes);
    // the wizard's command fills it once it exists.
    std::function<void()> quickSetup = [] {};

private:
    bool isMultiDrop() const;
    void showSelection();
    // The scan offer of a multi-drop link that was never scanned.
    void offerScan();
    // Multi-drop only: the scan offer, then the node picked in the Network
    // Tree becomes DeviceAddress; false when the command is to end.
    bool chooseNode();
    // After a successful identification: the program's firmware becomes the
    // device's (the "Go!" form: also when it already matches, and the entry
    // found even with the standard software). False when it is not listed.
    bool followDeviceFirmware();
    // The questions after going online on a single link (the connect
    // sequence's second round and the online switch's): false when the
    // caller is to stop.
    bool identifyAfterOnline(bool closedStops);

    OnlineWindowAccess m_window;
    TNetworkTree* m_tree = nullptr;
};
