#pragma once
// The trend report: the project, the user and the connection state, the
// chart as a picture, then the six channels with their colours, their nodes
// (on a network) and their cursor values (in cursor mode), laid out as a
// report of the report module.

#include "ReportContent.h"
#include "TrendState.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <array>
#include <memory>

class StripChart;

// The name proposed for an export and carried by the e-mail's PDF.
inline const QString TrendReportKind = QStringLiteral("Trend");
inline const QString TrendReportTitle = QStringLiteral("Trend Report");
// The chart picture of the report: its size and the file it goes through.
inline constexpr QSize TrendChartPictureSize(750, 275);
inline const QString TrendChartPictureFile = QStringLiteral("KX-ZEN60TRDCHART.PNG");

struct TTrendReportChannel {
    QString signal;      // the signal list's text
    QString node;        // the node list's text (printed on a network only)
    QString cursorValue; // the cursor read-out (printed in cursor mode only)
    QColor colour;
};

struct TTrendReportData {
    QString projectName;
    QString userName;
    QStringList information;
    // "DEMO MODE", "ONLINE" or "OFFLINE".
    QString onlineLabel;
    bool network = false;
    bool cursorMode = false;
    NumberedArray<TTrendReportChannel, TrendChannelCount> channels;
    QImage chart;
    QDateTime printed;
};

TReportContent TrendReportContent(const TTrendReportData& data);

// The cursor read-out of a channel's value label ("3: 12.5 A" gives
// "12.5 A").
QString TrendCursorValueText(const QString& valueLabel);

// A new folder for the chart picture inside the temporary folder (TempFolder,
// else the system's), that only this user can enter; removed with its files
// when the object goes. Null when it could not be made.
std::unique_ptr<QTemporaryDir> NewTrendChartFolder();

// Draws the chart at TrendChartPictureSize into TrendChartPictureFile of the
// folder and loads the picture back from there: the picture the report
// shows. A null picture when the file could not be written or read.
QImage TrendChartPicture(const StripChart& chart, const QString& folder);
