// The trend recorder's trigger lamp, the blinking outlines of the colour
// shapes while a trigger is awaited, and the link state in the status bar.

#include "ColorChoice.h"
#include "DeviceState.h"
#include "Lamp.h"
#include "TrendChartDisplay.h"
#include "TrendState.h"
#include "Trender.h"

#include <QLabel>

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
        SetShapeOutlined(findChild<QWidget*>(QStringLiteral("SWATCH%1").arg(n)), outlined);
    }
}

void TTrender::ShowLinkState() {
    const QString text = OnlineFlag ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
    if (StatusPanel1->text() != text)
        StatusPanel1->setText(text);
}
