#pragma once
// TMoni ("KX-ZEN60 Monitor Panel"): four live device values side by side. Each
// meter shows one signal of one node in one of five kinds (angular gauge with
// a maximum needle, sliding scale, seven-segment display with LED bar, strip
// chart, linear gauge with coloured sections); all five are kept up to date,
// so switching the kind shows the current value at once.
//
// "Monitor On" polls inside its own handler on the window thread: one meter
// per pass, each node's blocks once a cycle (MonitorMeters.h), pending events
// handled every pass; the loop itself is MonitorPollingLoop (MonitorLoop.h),
// guarded as every live loop is (LiveRun.h). Every other handler (Stop,
// Close, Set Scale, ...) runs nested inside the loop and only sets flags: a
// close during the loop closes the window once the loop has returned.

#include "DeferredControls.h"
#include "LiveRun.h"
#include "MeterValue.h"
#include "MonitorLoop.h"
#include "MonitorMeters.h"
#include "ReportPageCommands.h"
#include "WindowReport.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <QHash>
#include <QTimer>
#include <array>
#include <functional>
#include <optional>

class AngularGauge;
class LedBar;
class LinearGauge;
class QAction;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabWidget;
class SevenSegment;
class SlidingScale;
class StripChart;
class ValueReadout;

// What the panel asks of the program above it.
struct TMoniHooks {
    std::function<void(const QString& topic)> showHelp = [](const QString&) {};
    // The main window's network scan; without one the scan window alone.
    std::function<void()> scanNetwork;
    // The meter-selection dialog for meter n; the "Type" buttons stay
    // disabled without it.
    std::function<void(int n)> showMeterSelection;
};

struct NodeListScan;
struct TMonitorFileContent;
struct TMonitorReportData;
struct TReportContent;

class TMoni : public TDeferredDialog, public TAnswerableWindow<TMoni>, public TWindowReport {
    Q_OBJECT
public:
    // Later: the controls are made by EnsureBuilt or the first showing.
    explicit TMoni(QWidget* parent = nullptr, TBuildControls when = TBuildControls::Now);
    ~TMoni() override;

    // Answers the window without showing it modally: the hook gets the shown
    // window and works it as a user would. Tests set it; an empty hook
    // restores the modal window.
    using TAnswerableWindow<TMoni>::SetAnswerHook;
    int exec() override;

    TMoniHooks hooks;

    // ---- handlers
    void FormShow();
    void StartBClick();
    void STOPBClick();
    void ExitButtonClick();
    void HELPClick();
    void ScanNetwClick();
    void SHOWNWClick();
    void Timer1Timer();
    void MonSigChange(int n);
    void btnResetMaxClick(int n);
    void ScaleClick(int n);
    void SelectMeterClick(int n);
    // "Demo On/Off" and "Demo Mode": simulated values on the four meters, one
    // meter per tick of DemoTimer. Switched on while the loop polls, the demo
    // starts once the loop has stopped.
    void DemoModeClick();
    void DemoTimerTimer();
    bool DemoRunning() const { return DemoTimer.isActive(); }
    // Save and open a monitor setup file (MonitorFile.h).
    void Savesetup1Click();
    void Loadsetup1Click();
    // The report of what the meters show now: preview, print, the export
    // buttons ("PDF", "XLS", "RTF", "HTM", "JPG", "GIF", "BMP", "TIFF"; only
    // the formats the report module writes are enabled) and the e-mail.
    // Preview: PreviewClick (WindowReport.h); print:
    void print1Click();
    void ExportClick(const QString& format);
    void CreateMailClick();
    TMonitorReportData MonitorReportData() const;
    // The panel's signals, nodes and meter types as a setup file keeps them.
    TMonitorFileContent MonitorFileContent() const;

    // ---- meters
    void ResetAllGauges();
    // The tag (signal row) of meter n's selected signal; -1 for none.
    int GetNum(int n) const;
    bool SignalIsSelected(int n) const;
    // Meter n's node: the device's address on a single link, else the
    // number in its node list's text (0 for "No Network").
    quint16 MeterNode(int n) const;
    // Handles pending events, then draws a prepared value on every control of
    // meter n.
    void DrawMeter(int n, const MeterReading& reading);
    // Shows the controls of meter n's kind and hides the others.
    void ShowMeterType(int n);
    // Meter n's set-up: the dialog when there is one, then its settings
    // stored and applied, and all four time axes re-based.
    void MonitorSetup(int n);
    // Each chart's time axis from now over its meter's time span.
    void SetChartTimeAxes();
    bool LoopRunning() const { return m_run.Running(); }
    const TMonitorAcquisition& Acquisition() const { return m_acquisition; }
    // The range the last drawn value of meter n was drawn on.
    double MeterMinimum(int n) const;
    double MeterMaximum(int n) const;

    // ---- controls (objectName = the member's name)
    QMenuBar* MainMenu = nullptr;
    QAction* StartB = nullptr;
    QAction* StopB = nullptr;
    QAction* Exit1 = nullptr;
    QAction* DemoMode = nullptr;
    QAction* ScanNetw = nullptr;
    QAction* ShowNW = nullptr;
    QAction* GetHelp1 = nullptr;
    QMenu* MonitorMenu = nullptr;
    QPushButton* Start1 = nullptr;
    QPushButton* Stop1 = nullptr;
    QPushButton* CloseButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QPushButton* DemoButton = nullptr;
    QPushButton* SaveFile = nullptr;
    QPushButton* OpenFile = nullptr;
    QPushButton* Preview = nullptr;
    QPushButton* Print = nullptr;
    QAction* Savesetup1 = nullptr;
    QAction* Loadsetup1 = nullptr;
    QAction* Printpreview1 = nullptr;
    QAction* Print1 = nullptr;
    // Export / E-Mail page: the export buttons by format ("HTM" for HTML).
    QHash<QString, QPushButton*> ExportButtons;
    QLabel* MAILSTAT = nullptr;
    QPushButton* CreateMail = nullptr;
    // Room for further commands beside "Monitor On" and "Monitor Off".
    QHBoxLayout* CommandRow = nullptr;
    QTabWidget* MonitorSelection = nullptr;
    QWidget* MonitorPage = nullptr;
    QWidget* ExportPage = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QTimer Timer1;
    QTimer DemoTimer;

    // Meters 1..4.
    NumberedArray<QGroupBox*, MonitorMeterCount> MeterBox{};
    NumberedArray<QComboBox*, MonitorMeterCount> MonSig{};
    NumberedArray<QComboBox*, MonitorMeterCount> Node{};
    NumberedArray<ValueReadout*, MonitorMeterCount> V{};
    NumberedArray<AngularGauge*, MonitorMeterCount> L{};
    NumberedArray<SlidingScale*, MonitorMeterCount> LS{};
    NumberedArray<QWidget*, MonitorMeterCount> DIGP{};
    NumberedArray<SevenSegment*, MonitorMeterCount> DIG{};
    NumberedArray<LedBar*, MonitorMeterCount> DIGB{};
    NumberedArray<StripChart*, MonitorMeterCount> CHART{};
    NumberedArray<LinearGauge*, MonitorMeterCount> LN{};
    NumberedArray<QLabel*, MonitorMeterCount> LNLabel{};
    NumberedArray<QPushButton*, MonitorMeterCount> btnResetMax{};
    NumberedArray<QPushButton*, MonitorMeterCount> SetScale{};
    NumberedArray<QPushButton*, MonitorMeterCount> btnMeterType{};

public slots:
    void reject() override;
    void done(int result) override;

protected:
    // Minimised, the modal panel takes the program's other windows with it.
    void changeEvent(QEvent* event) override;

private:
    QWidget* createMonitorPage();
    void buildExportPage();
    void startDemo();
    QString chooseSetupFile(bool save, const QString& title, const QString& proposed);
    QGroupBox* createMeter(int n);
    void setSignalListsEnabled(bool enabled);
    void fillNodeLists();
    NodeListScan nodeListScan();
    void ShowValue(int n);
    MonitorLoopHooks loopHooks(const LiveRun& run);
    // Puts a prepared value on every control of meter n; the controls only
    // mark themselves for the next paint.
    void drawMeterControls(int n, const MeterReading& reading);
    // Draws the meters read in this cycle of the loop, with their units, all
    // together and without handling events in between.
    void drawCycle();
    void FormClose();

    void buildControls() override;
    TMonitorAcquisition m_acquisition;
    // The loop's readings of the cycle under way, drawn at its end (index 1..4).
    NumberedArray<std::optional<MeterReading>, MonitorMeterCount> m_cycleReadings{};
    NumberedArray<double, MonitorMeterCount> m_vValue{};
    NumberedArray<int, MonitorMeterCount> m_vDecimals{};
    NumberedArray<QString, MonitorMeterCount> m_vUnit{};
    NumberedArray<double, MonitorMeterCount> m_meterMinimum{};
    NumberedArray<double, MonitorMeterCount> m_meterMaximum{};
    LiveRunState m_run;
    // The demo was switched on while the loop ran: it starts when the loop ends.
    bool m_demoPending = false;
    // The "Export / E-Mail" page's commands (after an e-mail, PDFs open).
    ReportPageCommands m_reportPage;
};

// The window once created (created at start, lives to the end).
extern TMoni* Moni;
