#pragma once
// TTrender ("Trendrecorder"): the trend recorder window. It records up to six
// device signals, each from a chosen node, plots them on a strip chart as
// they arrive, keeps every accepted pass in the trend sample buffer and,
// while recording is on, appends records to the temporary recording file,
// which the user can save as a trend file.
//
// The recording run polls inside the "Trender On" handler on the window
// thread (TrendRun.h holds the loop itself, LiveRun.h its guard): the
// window's other handlers run nested in it and reach it only through
// TrendStopRequested and the recording flags. Stop and Close only set the
// stop flag; the window closes once the loop has returned.
//
// The window owns two parts and wires them in buildParts: the chart
// display (TrendChartDisplay.h) and the playback (TrenderPlayback.h). Each
// is given the few controls it works with (its own struct of them and the
// channel rows of TrendChannelControls) and hooks for what it asks of the
// window, so neither knows the window itself. The rest of the program (the
// main window's network scan and help, the keypad window) attaches through
// TTrenderHooks.

#include "DeferredControls.h"
#include "LiveRun.h"
#include "ReportPageCommands.h"
#include "TrendChannelControls.h"
#include "TrendFileWriter.h"
#include "TrendRun.h"
#include "TrenderControls.h"
#include "WindowReport.h"
#include "WuvoShared.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <QHash>
#include <QTimer>
#include <array>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class SevenSegment;
class StripChart;
class TLamp;
class TrendLongTermPanel;
class TrendRatePanel;
struct NodeListScan;
struct TReportContent;
struct TTrendReportData;
class TrendChartDisplay;
class TrenderPlayback;

// What the window asks of other parts of the program. Every hook may stay
// empty: the window then does without. What the window's own parts do for
// it (the playback, the long-term panel) it calls directly.
struct TTrenderHooks {
    // The main window's network scan (sets NetworkScanned and NetworkNodes).
    std::function<void()> scanNetwork;
    // After every cycle: the keypad window follows the run.
    std::function<void()> synchronizeWithKeypad;
    // The program's help on a topic.
    std::function<void(const QString& topic)> showHelp;
};

// The recorder's caption.
inline const QString TrenderCaption =
    QStringLiteral("Trend Recorder Vintaro KX-ZEN60 Series Zolan Software");

// What Save says after a long-term recording, whose files are in place as
// they are written: where they are.
QString LongTermRecordingPlace(const QString& lastFile);

class TTrender : public TDeferredDialog,
                 public TAnswerableWindow<TTrender>,
                 public TWindowReport,
                 public TrendChannelControls {
    Q_OBJECT
public:
    // Later: the controls are made by EnsureBuilt or the first showing.
    explicit TTrender(QWidget* parent = nullptr, TBuildControls when = TBuildControls::Now);
    ~TTrender() override;

    // Tests answer the modal window through this hook: it gets the prepared
    // window (shown, activated) and drives it as a user would; the window
    // then closes. Without a hook but with a message hook installed it
    // closes at once; otherwise it is shown modally.
    using TAnswerableWindow<TTrender>::SetAnswerHook;
    int exec() override;

    // ---------------------------------------------------------------- life cycle
    void FormShow();
    void FormActivate();
    void FormClose();

    // ---------------------------------------------------------------- commands
    // "Trender On": prepares and runs the recording loop until stopped.
    void StartBClick();
    void StopBClick();
    void ClearBClick();
    // Stops, offers to save the recording, closes (at once, or when the loop
    // has returned).
    void CloseBClick();
    // "Rec. On", "Rec. Off", "&Save".
    void RecordingClick();
    void Turn_record_off();
    void SaveRecordClick();
    // Saves the recording file under a name the user chooses; true once saved.
    bool SaveRecording();
    // Creates the recording file with its head; recording is switched on only
    // when that worked.
    bool BeginRecordingFile();
    void ScanNetwClick();
    void SHOWNWClick();
    // After a failed scaling read at Start: the controls of a run's end and
    // the signal lists enabled again.
    void RestoreAfterFailedRun();

    // ---------------------------------------------------------------- control states
    // TrenderEnabling.cpp: what the window is doing, and the controls that
    // table allows, applied to the window.
    TrenderSituation Situation() const;
    void ApplyControlStates();
    // A playback load begins or ends (the load owns the window meanwhile).
    void SetPlaybackLoading(bool loading);
    // Channel n's on/off box and value label follow its signal choice from
    // now on (its choice changed, or it was set up for a run, the demo or a
    // file).
    void FollowChannelChoice(int n);
    // An automatic playback began or ended: every channel's box and label
    // are free of their choice (off while it runs, on after it).
    void FreeChannels();

    // ---------------------------------------------------------------- status bar
    // TrenderStatusBar.cpp: every clock tick the trigger lamp and the
    // outlines of the colour shapes show whether a trigger is awaited; the
    // status bar shows the link state.
    void TriggerTick();
    void ShowLinkState();

    // ---------------------------------------------------------------- help, colours, size
    void HELPClick();
    // "Change signal colors" (both buttons) and the menu's "Signal Colors".
    void SetSignalColorsClick();
    // TrenderWindowState.cpp: gives the window a first size that fits the
    // available screen area.
    void FitToScreen(const QRect& available);

    // ---------------------------------------------------------------- channels
    // Node address of channel n (1..6): DeviceAddress on a single link, the
    // address of the node list's selected item on a network, 0 for none.
    int ChannelNode(int n) const;
    // ChannelSignal and ChannelSelected: TrendChannelControls.h.
    // Draws channel n's value v (its signal's range min..max) at the current
    // chart point, as value and as percentage, and updates its labels.
    void Plot_Array(int n, Fixed4 v, Fixed4 max, Fixed4 min);

    // Channel n's on/off box, value label, chart titles, visibility and range
    // for a run; with check, the on/off box follows whether n has a signal.
    void SetupChannelPresentation(int n, bool check);

    // Chart update bracket (the chart counts the brackets): nested brackets
    // repaint once, at the outermost end.
    void Osc1_BeginUpdate();
    void Osc1_EndUpdate();
    void Osc1_ClearData();
    // Chart time span in days (the time base).
    void SetChartTimeSpan(double days) { m_dblChartSpan = days; }
    double ChartTimeSpan() const { return m_dblChartSpan; }

    // The temporary recording file.
    static QString RecordingFileName() { return TrendRecordingFileName(); }
    bool Running() const { return m_run.Running(); }
    // Passes of the last or current run (complete cycles).
    long CyclesDone() const { return m_lngCycles; }

    // ---------------------------------------------------------------- demo
    // TrenderDemo.cpp: "Demo On/Off" and its 100 ms tick, offline only.
    void DemoModeClick();
    void DemoTimerTimer();
    // Switches a running demo off; false when none ran.
    bool StopDemo();
    bool DemoRunning() const { return DemoTimer.isActive(); }

    // ---------------------------------------------------------------- report
    // TrenderReport.cpp: the trend report, its exports and e-mail, and the
    // sample buffer as CSV.
    // Preview: PreviewClick (WindowReport.h); print:
    void Print1Click();
    void ExportClick(const QString& format);
    void CreateMailClick();
    void CSVClick();
    void Export1Click();
    // "Trend Information": the report-information window, modal and
    // editable; the report prints its lines.
    void Comments1Click();
    // What the report shows now; with the chart's picture drawn.
    TTrendReportData TrendReportData() const;

    TTrenderHooks hooks;
    // Playback of trend files and the window's clock (TrenderPlayback.h).
    TrenderPlayback* Playback = nullptr;
    TrendFileWriter Writer;
    QTimer DemoTimer;
    // The chart's display settings, tool modes, cursor and measure mode.
    TrendChartDisplay* Display = nullptr;

    QString m_strFileToLoad;
    QString m_strOscTempFile;
    TDateTime m_datRecordingStartTime = 0;
    TDateTime m_datRecordingStopTime = 0;

    // ---------------------------------------------------------------- controls
    QTabWidget* MainPageControl = nullptr;
    StripChart* OSC1 = nullptr;
    QPushButton* START1 = nullptr;
    QPushButton* STOP1 = nullptr;
    QPushButton* CLEAR1 = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* PlayBack1 = nullptr;
    QPushButton* SaveRecord1 = nullptr;
    QPushButton* Recording1 = nullptr;
    QPushButton* Recording_Off1 = nullptr;
    QPushButton* Print1 = nullptr;
    QPushButton* Preview = nullptr;
    QPushButton* DemoMode = nullptr;
    // The channel rows: Signal, Node, SCC, SC, SIGSCALE, SWATCH
    // (TrendChannelControls.h).
    SevenSegment* POSREADOUT = nullptr;
    QLabel* Timedisplay = nullptr;
    QLabel* StatusPanel1 = nullptr; // "ONLINE" / "OFFLINE"
    TLamp* TRGLED = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* BitBtn3 = nullptr; // "Change signal colors" beside the signals
    // The playback controls' row under the chart.
    QWidget* PlaybackPanel = nullptr;
    // "Setup" page.
    QGroupBox* Trigger1 = nullptr;
    QComboBox* Triggerchannel = nullptr;
    QComboBox* Edge = nullptr;
    QLineEdit* TRIGGERLEV = nullptr;
    QCheckBox* Singleshot = nullptr;
    TrendRatePanel* Panel6 = nullptr;       // "Recording": SampleBox, CustRate
    TrendLongTermPanel* LongTerm = nullptr; // "pnlLongTerm"
    QWidget* Scaling = nullptr;
    // Menu items.
    QAction* StartB = nullptr;
    QAction* StopB = nullptr;
    QAction* Exit1 = nullptr;
    QAction* ScanNetwork1 = nullptr;
    QAction* NetworkTree1 = nullptr;
    QAction* CopytoClipboard1 = nullptr;
    QAction* Comments1 = nullptr;
    QAction* MenuItem2 = nullptr; // "Demo Mode"
    QAction* PrintPreview1 = nullptr;
    QAction* PrintReport1 = nullptr;
    QAction* Export1 = nullptr;
    QAction* SignalColors1 = nullptr; // "Signal Colors"
    QAction* Help2 = nullptr;
    // "Export / E-Mail" page.
    QHash<QString, QPushButton*> ExportButtons;
    QPushButton* CSV = nullptr;
    QPushButton* CreateMail = nullptr;
    QLabel* MAILSTAT = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Minimising the modal window minimises the program; restoring it
    // restores the program's windows.
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    QWidget* buildTrenderPage();
    QWidget* buildSetupPage();
    void buildDemoCommands(QMenu* file);
    QWidget* buildExportPage();
    void buildReportCommands(QMenuBar* menu);
    // The status bar's own controls: the link state, the trigger lamp, the
    // clock.
    void buildStatusControls(QWidget* page);
    // Once the chart display and the playback have added their controls: the
    // colours button ends the mode buttons' row, and the status bar under the
    // signals takes the link state, the run status, the lamps and the clock.
    void layoutStatusBar();
    // The parts made and wired to the window.
    void buildParts();
    void fillNodeLists(bool selectOwnNow);
    NodeListScan nodeListScan(bool selectOwnNow);
    // The controls a run disabled, enabled again (its end or a refusal).
    void restoreControls();
    void endRun(const TrendRunResult& result);
    void completeLastPoint(int fromChannel);
    void closeWindow();
    void setLabel(QLabel* label, const QString& text);
    TrendRunHooks runHooks(const LiveRun& run);

    // A playback on the chart goes back to its start (a running automatic
    // playback stops) before a command changes what the chart shows.
    void rewindPlayback();

    void buildControls() override;
    LiveRunState m_run;
    bool m_blnClosing = false;
    long m_lngCycles = 0;
    double m_dblChartSpan = 0.000034722; // days
    bool m_blnOfflineUse = false;
    // From Start's first disabling to the end of the run (or its refusal).
    bool m_blnStarting = false;
    bool m_blnFailedStart = false;
    bool m_blnLoadingFile = false;
    bool m_blnSignalsListed = true;
    // What the control-state table reads of the window beyond the phase
    // (TrenderControls.h).
    bool m_blnNetworkLink = true;
    bool m_blnScanning = false;
    bool m_blnCloseAsked = false;
    NumberedArray<bool, TrendChannelCount> m_channelFollowsChoice{};
    bool m_blnMinimizeHandling = false;
    bool m_blnSized = false;
    bool m_blnTriggerBlink = false;
    // The "Export / E-Mail" page's commands (after an e-mail, PDFs open).
    ReportPageCommands m_reportPage;
};

// The window, once the main block created it.
extern TTrender* Trender;
