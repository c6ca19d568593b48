#pragma once
// The status report: the texts the status page shows, laid out as a report
// of the report module (title band with the project information, then the
// RTD temperatures, the main signals, the relays and the fault history).

#include "ReportContent.h"
#include "StatusLabels.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

// The name proposed for an export and carried by the e-mail's PDF.
inline const QString StatusReportKind = QStringLiteral("Status");
inline const QString StatusReportTitle = QStringLiteral("KX-ZEN60 Status and Fault Diagnoses");

struct TStatusReportData {
    // Report field name ("fmvCurrTempRtd1_Valu", "fmvFaltHist1_Code", ...) to
    // the text its label shows.
    QHash<QString, QString> fields;
    // Whether each relay 1..3 is shown lit.
    NumberedArray<bool, StatusRelayCount> relaysLit{};
    // On a network: the node list's text.
    bool network = false;
    QString node;
    // "DEMO MODE", "ONLINE" or "OFFLINE".
    QString onlineLabel;
    QStringList information;
    QDateTime printed;
};

// "DEMO MODE" when offline with the demo running, "ONLINE" when online, else
// "OFFLINE".
QString StatusOnlineLabel(bool online, bool demoRunning);

TReportContent StatusReportContent(const TStatusReportData& data);
