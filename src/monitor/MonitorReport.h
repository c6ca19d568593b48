#pragma once
// The monitor report: what the four meters show now (signal, value with its
// unit, and the node on a network), under the title band with the link state
// and the project information. It reads nothing from the device.

#include "MonitorMeters.h"
#include "NumberedArray.h"
#include "ReportContent.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// The name proposed for an export and carried by the e-mail's PDF.
inline const QString MonitorReportKind = QStringLiteral("Monitor");
inline const QString MonitorReportTitle = QStringLiteral("Monitor Report");

struct TMonitorReportData {
    // Meters 1..4.
    NumberedArray<QString, MonitorMeterCount> signal; // the text of each signal list
    NumberedArray<QString, MonitorMeterCount> value;  // each numeric display's value and unit
    NumberedArray<QString, MonitorMeterCount> node;   // each node list's text (on a network)
    bool network = false;
    // "DEMO MODE", "ONLINE" or "OFFLINE" (StatusOnlineLabel).
    QString onlineLabel;
    QStringList information;
    QDateTime printed;
};

TReportContent MonitorReportContent(const TMonitorReportData& data);
