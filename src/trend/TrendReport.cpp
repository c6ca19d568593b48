/*
 * Turns a trend snapshot into report content and produces the chart picture the report shows.
 * TrendReportContent lays out the title block, the picture and one table line per channel, adding
 * the node column only for networked data. NewTrendChartFolder provides the temporary folder that
 * TrendChartPicture writes its PNG into, and the picture returned is the one read back from that
 * file.
 */
#include "TrendReport.h"

#include "DeviceState.h"
#include "Logging.h"
#include "ParameterReport.h"
#include "ReportDocument.h"
#include "StripChart.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace {

// Relative widths of the columns: colour, number, signal, node, cursor value.
constexpr double ColourWidth = 4;
constexpr double NumberWidth = 4;
constexpr double SignalWidth = 50;
constexpr double NodeWidth = 16;
constexpr double CursorWidth = 26;

// A filled swatch of the channel's colour.
QString colourCell(const QColor& colour) {
    // An invalid colour leaves the swatch cell empty.
    if (!colour.isValid())
        return {};
    // The non-breaking spaces give the span a width so its background shows; colour.name() yields
    // "#rrggbb".
    return QStringLiteral("<span style=\"background-color:%1;\">&nbsp;&nbsp;&nbsp;&nbsp;"
                          "&nbsp;&nbsp;</span>")
        .arg(colour.name());
}

} // namespace

QString TrendCursorValueText(const QString& valueLabel) {
    const qsizetype colon = valueLabel.indexOf(QLatin1Char(':'));
    // Keeps what follows the first colon, trimmed: "Value: 12.5 V" gives "12.5 V"; a label without
    // a colon comes back whole, trimmed.
    return (colon < 0 ? valueLabel : valueLabel.mid(colon + 1)).trimmed();
}

TReportContent TrendReportContent(const TTrendReportData& data) {
    TReportContent content;
    content.title = TrendReportTitle;
    content.information = data.information;
    content.dateTime = ReportDateTimeText(data.printed);
    content.fields = {{QStringLiteral("Project:"), data.projectName},
                      {QStringLiteral("User:"), data.userName},
                      {QStringLiteral("Status:"), data.onlineLabel}};
    content.pictureCaption = QStringLiteral("Trend Chart");
    content.picture = data.chart;

    content.columnWidths = {ColourWidth, NumberWidth, SignalWidth};
    // "Signals" spans the first three columns: colour, number and signal.
    content.header = {{QStringLiteral("Signals"), 3}};
    // The node width, header and cells are added together, so widths, header and each line keep
    // the same column count.
    if (data.network) {
        content.columnWidths.push_back(NodeWidth);
        content.header.push_back({QStringLiteral("Network Node")});
    }
    content.columnWidths.push_back(CursorWidth);
    content.header.push_back({QStringLiteral("Cursor Value")});

    for (int n = 1; n <= TrendChannelCount; ++n) {
        const TTrendReportChannel& channel = data.channels[n];
        TReportLine line;
        line.cells = {colourCell(channel.colour), QStringLiteral("%1:").arg(n),
                      channel.signal.toHtmlEscaped()};
        if (data.network)
            line.cells.push_back(channel.node.toHtmlEscaped());
        // The cursor column is always there; outside cursor mode its cells stay empty.
        line.cells.push_back(data.cursorMode ? channel.cursorValue.toHtmlEscaped() : QString());
        content.lines.push_back(std::move(line));
    }
    content.footer = ReportFooterText();
    return content;
}

std::unique_ptr<QTemporaryDir> NewTrendChartFolder() {
    // Falls back to the system temp path when TempFolder is empty or not a folder; with no usable
    // base there is no folder.
    const QString base =
        TempFolder.isEmpty() || !QFileInfo(TempFolder).isDir() ? QDir::tempPath() : TempFolder;
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return nullptr;
    auto folder =
        std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("zolan-trend-XXXXXX")));
    if (!folder->isValid()) {
        qCWarning(lcMonitoring) << "no folder for the trend chart picture:"
                                << folder->errorString();
        return nullptr;
    }
    return folder;
}

QImage TrendChartPicture(const StripChart& chart, const QString& folder) {
    // Drawn at its pixel size whatever the screen's scale.
    QImage image(TrendChartPictureSize, QImage::Format_ARGB32_Premultiplied);
    // The window colour fills the image first, so parts the chart leaves undrawn are not
    // transparent.
    image.fill(chart.palette().color(QPalette::Window));
    {
        // The painter ends when this scope closes, before the image is saved.
        QPainter painter(&image);
        chart.Render(painter, QRect(QPoint(0, 0), TrendChartPictureSize));
    }
    const QString file = QDir(folder).filePath(TrendChartPictureFile);
    // An empty folder fails at once without saving; any failure gives a null image.
    if (folder.isEmpty() || !image.save(file, "PNG")) {
        qCWarning(lcMonitoring) << "trend chart picture not written:" << file;
        return {};
    }
    QImageReader reader(file, "PNG");
    // The image returned is the one read back from the PNG, so an unreadable file also gives a
    // null result.
    QImage loaded = reader.read();
    if (loaded.isNull())
        qCWarning(lcMonitoring) << "trend chart picture not read:" << reader.errorString();
    return loaded;
}
