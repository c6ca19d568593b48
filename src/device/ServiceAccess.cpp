#include "ServiceAccess.h"

#include "CustomRegistry.h"
#include "DeviceState.h"

#include <optional>

#ifndef ZOLAN_SERVICE_ACCESS_CODE
#error "ZOLAN_SERVICE_ACCESS_CODE must be set by the build"
#endif
static_assert(ZOLAN_SERVICE_ACCESS_CODE >= ServiceAccessCodeMinimum &&
                  ZOLAN_SERVICE_ACCESS_CODE <= ServiceAccessCodeMaximum,
              "the service access code lies in the range of its parameter row, 2000..9999");

namespace {
std::optional<quint16> keptCode;

// The value "ServiceAccessCode" of the key SOFTWARE\VINTARO\KX-ZEN60\SETUP,
// read through the program's settings component like every other setting
// (names compare without regard to case). An absent value reads as empty.
QString readSetting() {
    TReg reg;
    reg.SetPath(SettingsRootPath);
    return reg.ReadString(QStringLiteral("SETUP"), QStringLiteral("ServiceAccessCode"), QString());
}
} // namespace

quint16 BuiltInServiceAccessCode() {
    return ZOLAN_SERVICE_ACCESS_CODE;
}

quint16 ServiceAccessCode() {
    if (!keptCode) {
        bool ok = false;
        const int value = readSetting().trimmed().toInt(&ok);
        // A code outside the row's range would stop the program at the first
        // table build, so such a setting is ignored.
        if (ok && value >= ServiceAccessCodeMinimum && value <= ServiceAccessCodeMaximum)
            keptCode = static_cast<quint16>(value);
        else
            keptCode = BuiltInServiceAccessCode();
    }
    return *keptCode;
}

void ReloadServiceAccessCode() {
    keptCode.reset();
}

bool IsServiceAccessRow(int parameterRow) {
    return parameterRow >= 1 && DependencyMap[deiLevel3Password] == parameterRow;
}
