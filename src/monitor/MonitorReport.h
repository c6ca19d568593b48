#pragma once
// The monitor report: what the four meters show now (signal, value with its
// unit, and the node on a network), under the title band with the link state
// and the project information. It reads nothing from the device.

#include "NumberedArray.h"
#include "ReportContent.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>

// The name proposed for an export and carried by the e-mail's PDF.
inline const QString MonitorReportKind = QStringLiteral("Monitor");
inline const QString MonitorReportTitle = QStringLiteral("Monitor Report");

struct TMonitorReportData {
    // Index 0..3 for meters 1..4.
    NumberedArray<QString, 4> signal; // the text of each signal list
    NumberedArray<QString, 4> value;  // each numeric display's value and unit
    NumberedArray<QString, 4> node;   // each node list's text (shown on a network)
    bool network = false;
    // "DEMO MODE", "ONLINE" or "OFFLINE" (StatusOnlineLabel).
    QString onlineLabel;
    QStringList information;
    QDateTime printed;
};

TReportContent MonitorReportContent(const TMonitorReportData& data);
