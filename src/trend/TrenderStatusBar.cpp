// The trend recorder's status bar under the signals: the link state, the run
// status, the recording and trigger lamps and the clock; the trigger lamp and
// the outlines of the colour shapes blink while a trigger is awaited.

#include "ColorChoice.h"
#include "DeviceState.h"
#include "Lamp.h"
#include "TrendChartDisplay.h"
#include "TrendState.h"
#include "Trender.h"
#include "TrenderPlayback.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

void TTrender::buildStatusControls(QWidget* page) {
    StatusPanel1 = new QLabel(page);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setMinimumWidth(
        StatusPanel1->fontMetrics().horizontalAdvance(QStringLiteral("OFFLINE")) + 8);
    TRGLED = new TLamp(QColor(255, 190, 0), page);
    TRGLED->setObjectName(QStringLiteral("TRGLED"));
    TRGLED->setToolTip(QStringLiteral("Waiting for trigger"));
    Timedisplay = new QLabel(QStringLiteral("-"), page);
    Timedisplay->setObjectName(QStringLiteral("Timedisplay"));
}

void TTrender::layoutStatusBar() {
    QWidget* page = OSC1->parentWidget();
    // The mode buttons' row (the chart display's) ends with the colours.
    for (QBoxLayout* row : page->findChildren<QBoxLayout*>())
        if (row->indexOf(Display->bibMeasMode) >= 0) {
            row->addWidget(BitBtn3);
            break;
        }
    auto* bar = new QHBoxLayout;
    bar->setSpacing(10);
    // The long status texts are cut rather than widen the window; the whole
    // text stays in the tooltip.
    QLabel* status = Playback->StatusPanel2;
    status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status->setMinimumWidth(0);
    connect(Playback->Timer2, &QTimer::timeout, status,
            [status] { status->setToolTip(status->text()); });
    bar->addWidget(StatusPanel1);
    bar->addWidget(status, 1);
    bar->addWidget(new QLabel(QStringLiteral("Rec."), page));
    bar->addWidget(Playback->RECORDLED);
    bar->addWidget(new QLabel(QStringLiteral("Trigger"), page));
    bar->addWidget(TRGLED);
    bar->addWidget(Playback->Datedisplay);
    bar->addWidget(Timedisplay);
    bar->addWidget(Playback->Timelabel);
    if (auto* pageLayout = qobject_cast<QBoxLayout*>(page->layout()))
        pageLayout->addLayout(bar);
}

void TTrender::TriggerTick() {
    // The lamp and the waiting channel's shapes (all six with "Auto") blink
    // together; without a trigger to wait for, the lamp is dark and every
    // outline solid.
    m_blnTriggerBlink = TriggerArmed ? !m_blnTriggerBlink : false;
    TRGLED->SetLit(m_blnTriggerBlink);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const bool waiting = TriggerArmed && (TriggerChannel == 0 || TriggerChannel == n);
        const bool outlined = !waiting || m_blnTriggerBlink;
        SetShapeOutlined(Display->SIGCOLOR[n], outlined);
        SetShapeOutlined(SWATCH[n], outlined);
    }
}

void TTrender::ShowLinkState() {
    const QString text = OnlineFlag ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
    if (StatusPanel1->text() != text)
        StatusPanel1->setText(text);
}
