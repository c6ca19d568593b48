#pragma once
// TStatFault ("Status and Fault Diagnoses"): the live status of one device:
// the current and highest temperatures of the twelve RTD inputs, the hottest
// stator and non-stator RTD, the unit temperature, the differential currents,
// the relays and the last three entries of the fault history. "Diagnostics
// On" polls the device in a loop that runs inside its own click handler on
// the window thread; "Demo On/Off" shows simulated values instead. The status
// report is previewed, printed, exported and mailed through the report
// module.
//
// The loop (StatusPollingLoop, StatusLoop.h) is guarded as every live loop
// is (LiveRun.h): it holds BusyCounter and sets StatusActive, so the main
// window's heartbeat keeps off the link. Stop, Demo, Close, Scan and Network Tree run
// nested in the loop's event handling and only set StatusStopRequested (also
// the cancel flag of every read and wait); the loop looks at it after every
// request and wait. A close asked for while the loop runs is carried out
// once the loop has returned, so the window never goes away under it.

#include "DeferredControls.h"
#include "EventList.h"
#include "LiveRun.h"
#include "ReportPageCommands.h"
#include "StatusLabels.h"
#include "StatusLoop.h"
#include "StatusState.h"
#include "WindowReport.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <QHash>
#include <QTimer>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QTabWidget;
class QToolButton;
class LedBar;
class TLink;
class TLamp;
class TStatusPanel;
struct NodeListScan;
struct TStatusReportData;
struct TReportContent;

// The window's timers; tests shorten them.
struct TStatFaultTiming {
    int StatusBarInterval = 500; // ms between status-bar refreshes
    int DemoInterval = 500;      // ms between demo values
};

// What the window asks of the main window and of the event history; main()
// fills them. Until then each does nothing.
struct TStatFaultHooks {
    // The main window's "Scan Network".
    std::function<void()> scanNetwork = [] {};
    // Opens a help topic.
    std::function<void(const QString& topic)> showHelp = [](const QString&) {};
    // Reads the event history of StatusNode (while EventHistoryStop is false):
    // the window's own reading unless a test puts another in its place. The
    // Refresh button stays disabled while no reader is set.
    std::function<void()> readEventHistory;
    // Keeps the keypad state during the loop (KeypadState stays 1 without).
    std::function<void(quint8 trigger)> synchronizeWithKeypad = [](quint8) {};
    // The keypad window ("HMI Panel"); its menu is hidden without it.
    std::function<void()> showKeypad;
    std::function<void()> hideKeypad = [] {};
    // Saves the event log when the window closes: the window's own working
    // copy unless a test puts another in its place.
    std::function<void()> saveEventLog = [] {};
    // The printer checks and the printer dialog of the event log's Print;
    // without them the default printer is asked and the platform's print
    // dialog opens (never while tests answer the message boxes).
    // choosePrinter sets the printer up as chosen; true to print.
    std::function<bool()> printerReady;
    std::function<bool()> hasDefaultPrinter;
    std::function<bool(QPrinter& printer)> choosePrinter;
};

inline const QString StatusOfflineStartText = QStringLiteral(
    "You are currently OFFLINE, in order to view status real-time you must first establish "
    "communication with the unit.\rSelect the \"Go Online\" option from the main window to "
    "establish communication.");
inline const QString StatusScanFirstText = QStringLiteral("Please scan network first !");
inline const QString StatusScanQuestion =
    QStringLiteral("Network has not been scanned !, would you like to scan it now ?");
inline const QString StatusLinkLostText = QStringLiteral("Communication has been lost.");
inline const QString StatusPassFailedText =
    QStringLiteral("Communication failed no Status Report Available");
inline const QString StatusHelpTopic = QStringLiteral("Diagnostics_Panel");

class TStatFault : public TDeferredDialog,
                   public TAnswerableWindow<TStatFault>,
                   public TWindowReport {
    Q_OBJECT
public:
    // Later: the controls are made by EnsureBuilt or the first showing.
    explicit TStatFault(QWidget* parent = nullptr, TBuildControls when = TBuildControls::Now);
    ~TStatFault() override;

    static TStatFaultTiming Timing;
    TStatFaultHooks hooks;

    // Shows the window instead of exec(): the hook gets the shown window and
    // drives it; the window is closed after it. Tests set it; an empty hook
    // restores the modal window. Without a hook but with the tests' message
    // hook installed, the window is shown and closed at once.
    using TAnswerableWindow<TStatFault>::SetAnswerHook;
    int exec() override;

    // ---------------------------------------------------------------- handlers

    void FormShow();
    // Diagnostics On: the loop; returns when it has ended.
    void StartStatClick();
    void STOPBClick();
    void CloseBClick();
    void DemoModeClick();
    void DemoTimerTimer();
    void Timer1Timer();
    void Node1Change();
    void ScanNetwClick();
    void SHOWNWClick();
    void SetActiveTab(int tag);
    void Setbar(int position);
    void HELPClick();
    void DigitalOperator1Click();
    void btnEvntHist_ReadClick();
    void btnEvntHist_StopClick();
    // The event history of StatusNode into EventList, with the progress bar;
    // a link lost on the way stops the loop with "Communication has been
    // lost.".
    void ReadEventHistoryOfNode();
    // Event log: "Save to Event Log", Open, Copy, Print, Save, Clear.
    void lnkSaveToEvntLogClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    // The working copy into the memo (a new log when there is none), and the
    // memo back into it.
    void LoadEventLog();
    void SaveEventLog();
    // The memo's lines.
    QStringList EventLogLines() const;
    // Preview and Print: PreviewClick and PrintClick (WindowReport.h).
    // One export button ("PDF", "XLS", "RTF", "HTM", "JPG", "GIF", "BMP",
    // "TIFF"); only the formats the report module writes are enabled.
    void ExportClick(const QString& format);
    void CreateMailClick();
    // Close, the window frame and Escape: stops the loop; the window closes
    // once the loop has returned.
    void reject() override;

    // Fills the status page from the tables (simulated values in the demo).
    void ShowStatusValues();
    // The report of what the page shows now.
    TStatusReportData StatusReportData() const;

    bool LoopRunning() const { return m_run.Running(); }
    bool DemoRunning() const { return DemoTimer.isActive(); }

    // ---------------------------------------------------------------- controls

    QPushButton* StartB1 = nullptr;
    QPushButton* StopB1 = nullptr;
    QPushButton* DemoButton = nullptr;
    QPushButton* Preview = nullptr;
    QPushButton* Print = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QAction* StartB = nullptr;
    QAction* StopB = nullptr;
    QAction* DemoMode = nullptr;
    QAction* Printpreview1 = nullptr;
    QAction* Print1 = nullptr;
    QAction* GetHelp1 = nullptr;
    QAction* Exit1 = nullptr;
    QAction* ScanNetw = nullptr;
    QAction* ShowNW = nullptr;
    QMenu* Control1 = nullptr;
    QAction* DigitalOperator1 = nullptr;
    QComboBox* Node1 = nullptr;
    LedBar* Gauge1 = nullptr;
    TStatusPanel* StatusPanel1 = nullptr;
    TStatusPanel* StatusPanel2 = nullptr;
    QTabWidget* MonitorSelection = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    // Relays 1..3.
    NumberedArray<TLamp*, StatusRelayCount> RelayLeds{};
    // Event History page: the list shows EventList.
    TEventList EventList;
    QListView* lstEvntHist = nullptr;
    QPushButton* btnEvntHist_Read = nullptr;
    QPushButton* btnEvntHist_Stop = nullptr;
    TLink* lnkSaveToEvntLog = nullptr;
    // Event Log page: the memo and its Open, Copy, Print, Save and Clear.
    QPlainTextEdit* InfoCenter = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QToolButton* SpeedButton4 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    // Export / E-Mail page.
    QHash<QString, QPushButton*> ExportButtons;
    QLabel* MAILSTAT = nullptr;
    QPushButton* CreateMail = nullptr;

    QTimer Timer1;
    QTimer DemoTimer;

    // A value or unit label of the status page by name ("lblCurrTempRtd1_Valu").
    QLabel* Label(const QString& name) const { return m_Labels.value(name); }

protected:
    void showEvent(QShowEvent* event) override;
    // Minimising the modal window minimises the program; restoring it
    // restores the program.
    void changeEvent(QEvent* event) override;

private:
    void buildMenus(class QVBoxLayout* layout);
    QWidget* buildCommandRow();
    QWidget* buildStatusPage();
    QWidget* buildEventHistoryPage();
    QWidget* buildEventLogPage();
    QWidget* buildExportPage();
    QLabel* valueLabel(const QString& name, Qt::Alignment alignment = Qt::AlignRight);
    // The command states of an idle window (Start on, Stop off, event
    // history buttons off).
    void showIdleCommands();
    void fillNodeList();
    NodeListScan nodeListScan();
    void setNoNetwork(bool enabled);
    // Touches only the shared stop flags: safe once the window is gone.
    static void requestStop();
    StatusLoopHooks loopHooks(const LiveRun& run);
    bool isMultiDrop() const;

    void setEventLogLines(const QStringList& lines);
    QString chooseEventLogFile(bool save, const QString& title, const QString& fileName);
    bool choosePrinter(QPrinter& printer);
    void scrollEventLogToEnd();

    QHash<QString, QLabel*> m_Labels;
    // The working copy could not be read when the window was shown: it is
    // only written over when the memo was changed since.
    bool m_EventLogUnread = false;
    void buildControls() override;
    LiveRunState m_run;
    // After the first e-mail, every PDF export is opened once written.
    ReportPageCommands m_reportPage;
};

// The window once created (created at start, lives to the end).
extern TStatFault* StatFault;
