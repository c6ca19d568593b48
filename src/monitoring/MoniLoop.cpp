// The monitor panel's polling loop and the ways it ends.

#include "Moni.h"

#include "AngularGauge.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "LinearGauge.h"
#include "Messages.h"
#include "MonitorState.h"
#include "OperatorPanel.h"
#include "RowChecks.h"
#include "SerialSetup.h"
#include "SignalText.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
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

// Marks the loop as running for its lifetime, whichever way it ends.
class LoopMark {
public:
    explicit LoopMark(bool& running) : m_running(running) { m_running = true; }
    ~LoopMark() { m_running = false; }
    LoopMark(const LoopMark&) = delete;
    LoopMark& operator=(const LoopMark&) = delete;

private:
    bool& m_running;
};

} // namespace

void TMoni::StartBClick() {
    if (DemoTimer.isActive())
        STOPBClick();
    if (MonitorSelection->currentIndex() != 0)
        MonitorSelection->setCurrentIndex(0);
    if (MonitorActive || m_loopRunning)
        return;
    if (!OnlineFlag) {
        ShowMessage(TMsgDlgType::mtConfirmation, OfflineText, mbOK);
        return;
    }
    SetChartTimeAxes();
    const bool multiDrop = ProgramLinkIsMultiDrop();
    if (multiDrop && !NetworkScanned) {
        ShowMessage(TMsgDlgType::mtInformation, ScanFirstText, mbOK);
        return;
    }

    // The window is never freed while the program runs, but every handler
    // runs nested in this loop: it looks again after each request and wait.
    const QPointer<TMoni> self(this);
    TBusyHold hold;
    LoopMark mark(m_loopRunning);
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
        if (!self)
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
        endLoop();
        return;
    }
    m_acquisition.Restart();

    const TRowTable table(SignalTable);
    for (;;) {
        QCoreApplication::processEvents();
        if (!self)
            return;
        for (int n = 1; n <= MonitorMeterCount; ++n) {
            const QString unit = SignalUnitText(table, GetNum(n), false);
            L[static_cast<std::size_t>(n)]->SetDialText(unit);
            LNLabel[static_cast<std::size_t>(n)]->setText(unit);
        }
        const int step = m_acquisition.Advance();
        if (MonitorStopRequested) {
            MonitorPanelTrigger = false;
            ResetAllGauges();
            setSignalListsEnabled(true);
            break;
        }
        const int signal = m_acquisition.Meter(step).Signal;
        if (!IsPlainSignal(table, signal)) {
            if (KeypadState == 1) {
                const bool read = m_acquisition.ReadMeter(step, &MonitorStopRequested);
                if (!self)
                    return;
                if (read) {
                    DrawMeter(step, PrepareMeterValue(signal, false));
                    if (!self)
                        return;
                } else {
                    // Offline by now, or the link itself gone (the line or
                    // connection closed): the user is told why it stopped.
                    if (!OnlineFlag || !SerialSetup || !SerialSetup->IsConnected())
                        ShowMessage(TMsgDlgType::mtInformation, LostText, mbOK);
                    MonitorStopRequested = true;
                }
            }
            // The keypad never holds the loop back (KeypadState stays 1).
        }
        TOperatorPanel::SynchronizeWithKeypad(MonitorPanelTrigger);
        // A cycle with nothing to read waits a little, handling events, so an
        // idle panel does not keep the processor busy.
        if (!MonitorStopRequested && m_acquisition.CycleWasIdle()) {
            WaitMilliseconds(MonitorTiming.IdleCyclePause, &MonitorStopRequested);
            if (!self)
                return;
        }
        if (MonitorStopRequested) {
            MonitorPanelTrigger = false;
            ResetAllGauges();
            setSignalListsEnabled(true);
            STOPBClick();
            break;
        }
    }
    endLoop();
}

void TMoni::endLoop() {
    m_loopRunning = false;
    if (m_closePending) {
        m_closePending = false;
        m_demoPending = false;
        done(QDialog::Rejected);
        return;
    }
    if (m_demoPending) {
        m_demoPending = false;
        startDemo();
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
    if (m_loopRunning) {
        // The loop sees the flag after this handler and closes the window
        // once it has returned.
        MonitorActive = 0;
        m_closePending = true;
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
