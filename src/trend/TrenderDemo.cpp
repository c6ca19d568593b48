// The trend recorder's demo mode: four demo signals plotted with simulated
// values every 100 ms while the program is offline. The demo draws on the
// chart only: nothing goes to the sample buffer or the recording file, and
// its points stay on the chart when it is switched off.

#include "DemoValues.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "Messages.h"
#include "RowChecks.h"
#include "SignalCombos.h"
#include "SignalScaling.h"
#include "StripChart.h"
#include "TrendChartDisplay.h"
#include "TrendDemo.h"
#include "TrendTime.h"
#include "Trender.h"
#include "WuvoUiHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Selects the item whose tag is the row; item 0 ("No Signal Selected") when
// the row is not listed.
void selectRow(QComboBox* list, int row) {
    int index = 0;
    for (int i = 1; row >= 0 && i < list->count(); ++i)
        if (GetComboTag(list, i, -1) == row) {
            index = i;
            break;
        }
    if (index < list->count())
        list->setCurrentIndex(index);
}

} // namespace

void TTrender::buildDemoCommands(QMenu* file) {
    MenuItem2 = new QAction(QStringLiteral("Demo Mode"), this);
    MenuItem2->setObjectName(QStringLiteral("MenuItem2"));
    file->insertAction(Exit1, MenuItem2);
    file->insertSeparator(Exit1);
    connect(MenuItem2, &QAction::triggered, this, [this] { DemoModeClick(); });
    connect(DemoMode, &QPushButton::clicked, this, [this] { DemoModeClick(); });
    DemoStarted = 0;
}

void TTrender::DemoModeClick() {
    if (!OnlineFlag && PlaybackLoaded) {
        rewindPlayback();
        PlaybackLoaded = 0;
        StopBClick();
    }
    if (OnlineFlag) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Demo mode can only be used offline."), mbOK);
        return;
    }
    const TRowTable table(SignalTable);
    const auto rows = TrendDemoRows(table);
    for (int n = 1; n <= TrendChannelCount; ++n)
        selectRow(Signal[n], n <= TrendDemoChannelCount ? rows[n] : -1);
    DemoStarted = 1;

    if (DemoTimer.isActive())
        StopBClick();
    else
        DemoTimer.start();

    if (DemoTimer.isActive()) {
        Osc1_ClearData();
        SelectScalingSlot(SignalScaling, 1);
        ResetSignalScaling();
        ChartPointIndex = 0;
        OSC1->SetTool(StripChart::Tool::Plot);
        const QDateTime now = QDateTime::currentDateTime();
        OSC1->SetXRange(now, now.addMSecs(qRound64(m_dblChartSpan * MillisecondsPerDay)));
        // The channels draw the signals their lists now show; no node is read.
        for (int n = 1; n <= TrendChannelCount; ++n) {
            TrendChannel& channel = TrendChannels[n];
            channel = TrendChannel{};
            channel.Signal = ChannelSelected(n) ? ChannelSignal(n) : -1;
        }
        for (int n = 1; n <= TrendChannelCount; ++n)
            SetupChannelPresentation(n, true);
        // The demo shows the signals' own units.
        for (int n = 1; n <= TrendChannelCount; ++n)
            Display->CB[n]->setChecked(false);
        ApplyControlStates();
    }
    RandomizeDemoValues();
    MainPageControl->setCurrentIndex(0);
}

bool TTrender::StopDemo() {
    if (!DemoTimer.isActive())
        return false;
    DemoTimer.stop();
    TrendActive = 0;
    ApplyControlStates();
    return true;
}

void TTrender::DemoTimerTimer() {
    TrendActive = 1;
    const QPointer<TTrender> self(this);
    QCoreApplication::processEvents();
    // Stop, Close or a playback load handled just now switched it off.
    if (self.isNull() || !DemoTimer.isActive())
        return;
    Osc1_BeginUpdate();
    ChartPointIndex = OSC1->AddPoint(QDateTime::currentDateTime());
    ResetSignalScaling();
    RandomizeDemoValues();
    const TRowTable table(SignalTable);
    for (int n = 1; n <= TrendDemoChannelCount; ++n) {
        const TrendDemoPoint point = SimulateTrendDemoPoint(table, TrendChannels[n].Signal);
        if (point.valid)
            Plot_Array(n, point.value, point.maximum, point.minimum);
    }
    Osc1_EndUpdate();
}
