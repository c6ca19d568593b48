/*
 * Lays out the status report from the label texts the window gathered: the title band with status,
 * optional node, project and user, then four-column lines grouped under bold headings. Each
 * label's text is looked up under its report field name, with "-" when it is absent. Every text
 * that comes from the data is HTML-escaped, because the cells carry markup such as the bold
 * headings and captions.
 */
#include "StatusReport.h"

#include "DeviceState.h"
#include "ParameterReport.h"
#include "ReportDocument.h"
#include "StatusLabels.h"
#include "StatusState.h"

namespace {

// Relative widths of the four columns.
constexpr double NameWidth = 30;
// The four widths add up to 100.
constexpr double ValueWidth = 13;
constexpr double SecondWidth = 13;
constexpr double UnitWidth = 44; // the fault texts

// For example, "lblHottStat_Temp" is looked up as "fmvHottStat_Temp". A label the window did not
// supply prints "-".
QString field(const TStatusReportData& data, const QString& labelName) {
    const QString text = data.fields.value(ReportFieldName(labelName), QStringLiteral("-"));
    return text.toHtmlEscaped();
}

TReportLine heading(const QString& text) {
    // A one-cell line whose text is escaped and then wrapped in bold. In this file, only headings
    // pass true as the second member.
    return {{QStringLiteral("<b>") + text.toHtmlEscaped() + QStringLiteral("</b>")}, true};
}

TReportLine line(const QString& name, const QString& value, const QString& second,
                 const QString& unit) {
    // Only the name is escaped here. value, second and unit go in as given, so callers pass either
    // field() results, which are already escaped, or fixed texts such as "A".
    return {{name.toHtmlEscaped(), value, second, unit}, false};
}

// The texts are fixed literals and are not escaped. The line keeps the default of its second
// member.
TReportLine captions(std::initializer_list<const char*> texts) {
    TReportLine out;
    for (const char* text : texts)
        out.cells.push_back(QStringLiteral("<b>") + QLatin1String(text) + QStringLiteral("</b>"));
    return out;
}

} // namespace

// Online wins even while the demo runs; "DEMO MODE" appears only when offline.
QString StatusOnlineLabel(bool online, bool demoRunning) {
    if (!online && demoRunning)
        return QStringLiteral("DEMO MODE");
    return online ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE");
}

TReportContent StatusReportContent(const TStatusReportData& data) {
    TReportContent content;
    content.title = StatusReportTitle;
    content.information = data.information;
    content.dateTime = ReportDateTimeText(data.printed);
    content.fieldsCaption = QStringLiteral("KX-ZEN60 Status:");
    content.fields = {{QStringLiteral("Status:"), data.onlineLabel}};
    // The Network Node row appears only on a network.
    if (data.network)
        content.fields.push_back({QStringLiteral("Network Node:"), data.node});
    content.fields.push_back({QStringLiteral("Project:"), ProjectName});
    content.fields.push_back({QStringLiteral("User:"), UserName});

    content.columnWidths = {NameWidth, ValueWidth, SecondWidth, UnitWidth};
    content.header = {{QStringLiteral("Signal")},
                      {QStringLiteral("Current")},
                      {QStringLiteral("Highest")},
                      {QStringLiteral("Unit")}};

    auto& lines = content.lines;
    lines.push_back(heading(QStringLiteral("RTD Information")));
    // For example, rtd 3 fills its row from fmvCurrTempRtd3_Valu, fmvHighTempRtd3_Valu and
    // fmvTempRtd3_Unit.
    for (int rtd = 1; rtd <= StatusRtdCount; ++rtd) {
        const QString n = QString::number(rtd);
        lines.push_back(line(QStringLiteral("Temperature of RTD ") + n,
                             field(data, QStringLiteral("lblCurrTempRtd%1_Valu").arg(n)),
                             field(data, QStringLiteral("lblHighTempRtd%1_Valu").arg(n)),
                             field(data, QStringLiteral("lblTempRtd%1_Unit").arg(n))));
    }
    // This caption row renames the columns for the two hottest-sensor lines that follow: ID,
    // Temperature, Unit.
    lines.push_back(captions({"", "ID", "Temperature", "Unit"}));
    lines.push_back(line(QStringLiteral("Hottest Stator"), field(data, "lblHottStat_Iden"),
                         field(data, "lblHottStat_Temp"), field(data, "lblHottStat_Unit")));
    lines.push_back(line(QStringLiteral("Hottest Non-Stator"), field(data, "lblHottNonStat_Iden"),
                         field(data, "lblHottNonStat_Temp"), field(data, "lblHottNonStat_Unit")));

    lines.push_back(heading(QStringLiteral("Main KX-ZEN60 Signals")));
    // The second cell stays empty because the unit temperature has no highest value here.
    lines.push_back(line(QStringLiteral("Unit Temperature"), field(data, "lblUnitTemp_Valu"),
                         QString(), field(data, "lblUnitTemp_Unit")));
    for (const char phase : {'A', 'B', 'C'}) {
        const QString name = QStringLiteral("lblDiffCurrPhas%1_Valu").arg(QLatin1Char(phase));
        lines.push_back(line(QStringLiteral("Differential Current Phase ") + QLatin1Char(phase),
                             field(data, name), QString(), QStringLiteral("A")));
    }

    lines.push_back(heading(QStringLiteral("Relay Outputs")));
    // relaysLit is indexed by relay number 1..3, not from 0.
    for (int relay = 1; relay <= StatusRelayCount; ++relay)
        lines.push_back(line(QStringLiteral("Relay %1 Status").arg(relay),
                             data.relaysLit[relay] ? QStringLiteral("On") : QStringLiteral("Off"),
                             QString(), QString()));

    lines.push_back(heading(QStringLiteral("Fault Information")));
    lines.push_back(captions({"", "Date", "Time", "Fault"}));
    // FaultRecordCount is 12 / 4 = 3 rows, latest first.
    for (int row = 1; row <= FaultRecordCount; ++row)
        lines.push_back(line(
            QStringLiteral("Fault History %1").arg(row), field(data, FaultLabelName(row, "Date")),
            field(data, FaultLabelName(row, "Time")), field(data, FaultLabelName(row, "Code"))));
    content.footer = ReportFooterText();
    return content;
}
