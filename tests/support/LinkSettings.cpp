/*
 * Writes communication settings as strings in section SETUP under the settings root's COM\SETTINGS
 * key.
 */
#include "LinkSettings.h"

#include "CustomRegistry.h"

void WriteLinkSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(SettingsRootPath + QStringLiteral("\\COM\\SETTINGS"));
    reg.WriteString(QStringLiteral("SETUP"), name, value);
}

void PointLinkAtSimulator(int port, int responseTimeoutMs, bool rtuOverTcp) {
    // MEDIUM 1 selects the Ethernet page; rtuOverTcp is stored as "1" or "0" in ModbusTcp_Medium.
    WriteLinkSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteLinkSetting(QStringLiteral("ModbusTcp_Medium"),
                     rtuOverTcp ? QStringLiteral("1") : QStringLiteral("0"));
    WriteLinkSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteLinkSetting(QStringLiteral("ModbusTcp_Port"), QString::number(port));
    WriteLinkSetting(QStringLiteral("ModbusTcp_RequestDelay"), QStringLiteral("2"));
    WriteLinkSetting(QStringLiteral("ModbusTcp_ResponseTimeout"),
                     QString::number(responseTimeoutMs));
}
