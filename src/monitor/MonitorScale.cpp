/*
 * Holds the six meter scale values and their switches, and moves the values to and from the
 * settings store as invariant text. Loading parses each MSCALE key, first in the invariant form
 * and then in the locale form. Storing writes one channel.
 */
#include "MonitorScale.h"

#include "CustomRegistry.h"
#include "WuvoShared.h"

#include <limits>

// One default per entry. The array is 1-based with MonitorScaleCount entries.
NumberedArray<Fixed4, MonitorScaleCount> MonitorScale = {DefaultMonitorScale, DefaultMonitorScale,
                                                         DefaultMonitorScale, DefaultMonitorScale,
                                                         DefaultMonitorScale, DefaultMonitorScale};
NumberedArray<quint8, MonitorScaleCount> MonitorScaleActive{};
quint8 ScaleChannel = 1;

namespace {

const QString ScalePath = QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\SCL\\SETTINGS");
const QString ScaleSection = QStringLiteral("SCALE");
const QString DefaultScaleText = QStringLiteral("100.0");

QString ScaleKey(int channel) {
    return QStringLiteral("MSCALE") + QString::number(channel);
}

bool ValidChannel(int channel) {
    return channel >= 1 && channel <= MonitorScaleCount;
}

// Marks a failed parse: no stored value can be this.
constexpr Fixed4 Unreadable = std::numeric_limits<Fixed4>::min();

} // namespace

void InitializeMonitorScales() {
    // Resets to the defaults without touching the settings.
    MonitorScale.fill(DefaultMonitorScale);
    MonitorScaleActive.fill(0);
    ScaleChannel = 1;
}

QString MonitorScaleText(Fixed4 value) {
    return FormatFixed4(0, 2, nfInvariant, value);
}

Fixed4 MonitorScaleFromText(const QString& text) {
    // Each parse returns Unreadable on failure. The locale form is therefore tried only when the
    // invariant form failed, and a text that neither form reads becomes 0.
    Fixed4 value = TextToFixed4(text, nfInvariant, Unreadable);
    if (value == Unreadable)
        value = TextToFixed4(text, nfLocale, Unreadable);
    return value == Unreadable ? 0 : value;
}

void LoadMonitorScales() {
    TReg reg;
    reg.SetPath(ScalePath);
    for (int n = 1; n <= MonitorScaleCount; ++n)
        MonitorScale[n] =
            MonitorScaleFromText(reg.ReadString(ScaleSection, ScaleKey(n), DefaultScaleText));
}

void StoreMonitorScale(int channel) {
    if (!ValidChannel(channel))
        return;
    TReg reg;
    reg.SetPath(ScalePath);
    reg.WriteString(ScaleSection, ScaleKey(channel), MonitorScaleText(MonitorScale[channel]));
}
