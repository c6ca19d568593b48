// The monitor panel's polling loop and the ways it ends.

#include "Moni.h"

#include "AngularGauge.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "LinearGauge.h"
#include "LiveRun.h"
#include "Messages.h"
#include "MonitorLoop.h"
#include "MonitorState.h"
#include "OperatorPanel.h"
#include "RowChecks.h"
#include "SerialSetup.h"
#include "SignalText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QTabWidget>

namespace {

const QString OfflineText = QStringLiteral(
    "You are currently OFFLINE, in order to use the monitor panel real-time you must first "
    "establish communication with the unit.\rSelect the \"Go Online\" option from the main "
    "window to establish communication.");
const QString ScanFirstText = QStringLiteral("Please scan network first !");
const QString SetupFailedText =
    QStringLiteral("Communication failed, monitor function stopped!, Press Start to Retry.");
const QString LostText = QStringLiteral("Communication has been lost.");

} // namespace

void TMoni::StartBClick() {
    if (DemoTimer.isActive())
        STOPBClick();
    if (MonitorSelection->currentIndex() != 0)
        MonitorSelection->setCurrentIndex(0);
    if (MonitorActive || m_run.Running())
        return;
    if (!LiveRunOnline(OfflineText))
        return;
    SetChartTimeAxes();
    if (!LiveRunNetworkReady(ScanFirstText))
        return;
    const bool multiDrop = LiveRunMultiDrop();

    // The window is never freed while the program runs, but every handler
    // runs nested in this loop: it looks again after each request and wait.
    LiveRun run(this, m_run);
    // After the loop (or its setup) has returned: a close asked for meanwhile
    // is carried out, else a demo switched on meanwhile starts. Called
    // without touching the window, which a message box may have outlived.
    const auto finish = [this, &run] {
        const bool open = run.End({}, [this] {
            m_demoPending = false;
            done(QDialog::Rejected);
        });
        if (open && m_demoPending) {
            m_demoPending = false;
            startDemo();
        }
    };
    MonitorStopRequested = false;
    setSignalListsEnabled(false);
    MonitorActive = 1;

    NumberedArray<int, MonitorMeterCount> nodes;
    NumberedArray<int, MonitorMeterCount> signalRows;
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        nodes[n] = MeterNode(n);
        signalRows[n] = GetNum(n);
    }
    m_acquisition.SetMeters(BuildMonitorMeters(nodes, signalRows));

    const bool keypadFlag = GetKeypadState() != 0;
    if (!m_acquisition.ReadScaling(!multiDrop, keypadFlag, &MonitorStopRequested)) {
        if (run.WindowGone())
            return;
        // A setup cut short by "Monitor Off" or Close is no failure to report.
        const bool stoppedByUser = MonitorStopRequested;
        MonitorPanelTrigger = false;
        ResetAllGauges();
        setSignalListsEnabled(true);
        MonitorStopRequested = true;
        MonitorActive = 0;
        if (!stoppedByUser)
            ShowMessage(TMsgDlgType::mtWarning, SetupFailedText, mbOK);
        finish();
        return;
    }
    m_acquisition.Restart();

    m_cycleReadings = {};
    MonitorPollingLoop loop(m_acquisition, loopHooks(run));
    const MonitorLoopEnd end = loop.Run();
    if (end == MonitorLoopEnd::WindowGone)
        return;
    MonitorPanelTrigger = false;
    ResetAllGauges();
    setSignalListsEnabled(true);
    if (end == MonitorLoopEnd::AtPassEnd)
        STOPBClick();
    finish();
}

MonitorLoopHooks TMoni::loopHooks(const LiveRun& run) {
    MonitorLoopHooks h;
    h.processMessages = [] { QCoreApplication::processEvents(); };
    h.alive = [&run] { return !run.WindowGone(); };
    // A meter read is kept and shown with the cycle's other meters at its end.
    h.draw = [this](int n, int signal) { m_cycleReadings[n] = PrepareMeterValue(signal, false); };
    h.cycleDone = [this] { drawCycle(); };
    h.linkUp = [] { return OnlineFlag && SerialSetup && SerialSetup->IsConnected(); };
    h.communicationLost = [] { ShowMessage(TMsgDlgType::mtInformation, LostText, mbOK); };
    // Said as for a failed start, with the status showing the panel off at
    // once, not only at the next tick.
    h.readFailed = [this] {
        MonitorActive = 0;
        Timer1Timer();
        ShowMessage(TMsgDlgType::mtWarning, SetupFailedText, mbOK);
    };
    h.passDone = [] { TOperatorPanel::SynchronizeWithKeypad(MonitorPanelTrigger); };
    return h;
}

// The meters are drawn once a cycle, all together, with their units: their
// controls change here and paint at the next event pass, never between the
// cycle's requests.
void TMoni::drawCycle() {
    const TRowTable table(SignalTable);
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        const QString unit = SignalUnitText(table, GetNum(n), false);
        L[n]->SetDialText(unit);
        LNLabel[n]->setText(unit);
    }
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        std::optional<MeterReading>& reading = m_cycleReadings[n];
        if (reading)
            drawMeterControls(n, *reading);
        reading.reset();
    }
}

void TMoni::STOPBClick() {
    MonitorDemoRunning = 0;
    if (DemoTimer.isActive()) {
        DemoTimer.stop();
        ResetAllGauges();
        setSignalListsEnabled(false);
    } else if (MonitorActive) {
        MonitorActive = 0;
        MonitorStopRequested = true;
        setSignalListsEnabled(true);
        ResetAllGauges();
    }
}

void TMoni::ExitButtonClick() {
    MonitorStopRequested = true;
    MonitorActive = 0;
    TOperatorPanel::HideKeypad();
    reject();
}

void TMoni::reject() {
    done(QDialog::Rejected);
}

void TMoni::done(int result) {
    MonitorStopRequested = true;
    if (m_run.DeferClose()) {
        // The loop sees the flag after this handler and closes the window
        // once it has returned.
        MonitorActive = 0;
        return;
    }
    FormClose();
    QDialog::done(result);
}

void TMoni::FormClose() {
    m_demoPending = false;
    MonitorDemoRunning = 0;
    DemoTimer.stop();
    MonitorActive = 0;
    MonitorStopRequested = true;
    TOperatorPanel::HideKeypad();
}
