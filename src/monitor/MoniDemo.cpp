// The monitor panel's demo mode: each meter shows its demo signal with
// simulated values, one meter per tick of DemoTimer, so each meter moves
// about every 400 ms. It reads nothing from the device.

#include "Moni.h"
#include "ValueReadout.h"

#include "AngularGauge.h"
#include "DemoValues.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "MonitorState.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "VarDrive.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>

namespace {

// The signal row meter k shows in the demo (deiDemoMode1..4); 0 for none.
int DemoSignalRow(int k) {
    const int item = deiDemoMode1 + (k - 1);
    const int row = DependencyMap[static_cast<std::size_t>(item)];
    return row > 0 ? row : 0;
}

} // namespace

void TMoni::DemoModeClick() {
    // The demo draws every meter on scaling slot 1 at its default full scales.
    SelectScalingSlot(SignalScaling, 1);
    ResetSignalScaling();
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        L[n]->SetDialText(QString());
        LNLabel[n]->clear();
    }
    MonitorDemoStep = 1;

    if (DemoTimer.isActive()) {
        // Off: stopped as "Monitor Off" does, then the signals can be chosen.
        STOPBClick();
        setSignalListsEnabled(true);
        Timer1Timer();
        return;
    }
    if (m_demoPending) {
        // Clicked again before the loop had stopped: no demo after all.
        m_demoPending = false;
        return;
    }
    if (m_run.Running() || MonitorActive) {
        // The loop runs below this handler: it stops first, and the demo
        // starts once it has returned, so no read is left half done.
        STOPBClick();
        m_demoPending = true;
        return;
    }
    startDemo();
}

void TMoni::startDemo() {
    RandomizeDemoValues();
    MonitorDemoRunning = 1;
    for (int k = 1; k <= MonitorMeterCount; ++k) {
        QComboBox* list = MonSig[k];
        const int row = DemoSignalRow(k);
        if (row == 0 || !SelectCxComboTag(list, row))
            list->setCurrentIndex(0);
    }
    DemoTimer.start();
    Timer1Timer();
}

void TMoni::DemoTimerTimer() {
    setSignalListsEnabled(false);
    const int k = std::clamp(MonitorDemoStep, 1, MonitorMeterCount);
    // No tick runs inside another while a meter is drawn (drawing handles
    // pending events).
    DemoTimer.stop();
    if (SignalIsSelected(k)) {
        const int row = DemoSignalRow(k);
        LNLabel[k]->setText(SignalUnitText(TRowTable(SignalTable), row, false));
        const QPointer<TMoni> self(this);
        DrawMeter(k, PrepareMeterValue(row, true));
        if (!self)
            return;
    }
    MonitorDemoStep = k % MonitorMeterCount + 1;
    // "Monitor Off", Monitor On or Close handled while the meter was drawn
    // ended the demo: the timer stays off then.
    if (MonitorDemoRunning)
        DemoTimer.start();
}
