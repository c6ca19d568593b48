/*
 * Turns the captured meter texts into report content. The content has a title band with status,
 * project and user, one row per meter with its escaped signal, value and, on a network, node text,
 * and the shared footer. The node column is added to both the widths and the header only when
 * data.network is set, so the column counts stay aligned.
 */
#include "MonitorReport.h"

#include "DeviceState.h"
#include "ParameterReport.h"
#include "ReportDocument.h"

namespace {

// Relative widths of the columns: the row caption, the signal, its value
// and, on a network, its node.
constexpr double CaptionWidth = 12;
constexpr double SignalWidth = 44;
constexpr double ValueWidth = 24;
constexpr double NodeWidth = 20;

} // namespace

TReportContent MonitorReportContent(const TMonitorReportData& data) {
    TReportContent content;
    content.title = MonitorReportTitle;
    content.information = data.information;
    content.dateTime = ReportDateTimeText(data.printed);
    content.fields = {{QStringLiteral("Status:"), data.onlineLabel},
                      {QStringLiteral("Project:"), ProjectName},
                      {QStringLiteral("User:"), UserName}};

    content.columnWidths = {CaptionWidth, SignalWidth, ValueWidth};
    // The first header cell spans two columns, caption and signal, so the header has one cell
    // fewer than each line.
    content.header = {{QStringLiteral("Monitor Signal"), 2}, {QStringLiteral("Signal Value")}};
    if (data.network) {
        content.columnWidths.push_back(NodeWidth);
        content.header.push_back({QStringLiteral("Network Node")});
    }
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        TReportLine line;
        line.cells = {QStringLiteral("<b>Signal %1:</b>").arg(n), data.signal[n].toHtmlEscaped(),
                      data.value[n].toHtmlEscaped()};
        if (data.network)
            line.cells.push_back(data.node[n].toHtmlEscaped());
        content.lines.push_back(line);
    }
    content.footer = ReportFooterText();
    return content;
}
