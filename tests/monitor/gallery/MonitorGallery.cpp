// Renders the monitor panel with all four meters of each kind into PNG files,
// so a person can look at it: monitor_<kind>.png in the folder given.
//
//   QT_QPA_PLATFORM=offscreen build/tests/monitor/monitor_gallery /tmp/monitor

#include "DeviceBuilder.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "MeterSettings.h"
#include "MeterValue.h"
#include "Moni.h"
#include "MonitorReport.h"
#include "MonitorScale.h"
#include "ReportOutput.h"
#include "RowTable.h"
#include "Scale.h"
#include "SetMoni.h"
#include "SignalScaling.h"
#include "UserInformation2.h"
#include "ValueAccess.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QThread>

namespace {

// Works like SignalRow but without gtest: returns -1 when no signal has the title.
int RowOf(const QString& title) {
    const TRowTable table(SignalTable);
    for (int row = 1; row <= SignalCount; ++row)
        if (const PRM_REC* rec = table.Row(row); rec && rec->Title == title)
            return row;
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    // Falls back to the offscreen platform only when none is set, so the program runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings go to a temporary config folder that is removed on exit, so rendering leaves the
    // user's own configuration alone.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    // Every message box is answered with OK at once, so no dialog blocks the rendering.
    SetMessageHook([](const MessageRequest&) { return static_cast<int>(mrOk); });

    InitializeDeviceDescription();
    FormsCreated = 1;
    OnlineFlag = 1;
    // The full-scale values a device at its defaults gives each meter's slot.
    for (quint8 slot = 1; slot <= 4; ++slot)
        ResetScalingSlot(slot);
    TMoni panel;
    panel.FormShow();
    const QStringList titles = {
        QStringLiteral("Stator 1 Temperature"), QStringLiteral("Analog Input 1"),
        QStringLiteral("Differential Current Phase A"), QStringLiteral("Unit Temperature")};
    // Base values in Fixed4 units for the four meters, in the order of the titles.
    const std::array<Fixed4, 4> values = {1123000, 450000, 237000, 1320000};
    // Only channel 4 has its scale switch on, at 100 % (100 * Fixed4One).
    MonitorScale[4] = 100 * Fixed4One;
    MonitorScaleActive[4] = 1;
    const char* const kinds[] = {"angular", "sliding", "led", "chart", "linear"};
    panel.show();
    // One picture per meter kind: all four meters are switched to the kind and the chart time axes
    // set before any value is drawn.
    for (int kind = 0; kind < MeterTypeCount; ++kind) {
        for (int n = 1; n <= 4; ++n) {
            MeterType[n] = kind;
            MeterTimeBase[n] = 5;
            panel.ShowMeterType(n);
        }
        panel.SetChartTimeAxes();
        for (int n = 1; n <= 4; ++n) {
            const int row = RowOf(titles[n - 1]);
            SelectCxComboTag(panel.MonSig[n], row);
            SelectScalingSlot(SignalScaling, n);
            panel.LNLabel[n]->setText(n == 2   ? QStringLiteral("mA")
                                      : n == 3 ? QStringLiteral("A")
                                               : QStringLiteral("°C"));
            for (int i = 0; i < 30; ++i) {
                // Each meter gets 30 samples around its base: i % 7 - 3 runs from -3 to 3, so the
                // offset steps by 20000 between -60000 and 60000; for i = 0 it is -60000.
                const Fixed4 v = values[static_cast<std::size_t>(n - 1)] + (i % 7 - 3) * 20000;
                SetSignalValue(TRowTable(SignalTable), row, v);
                panel.DrawMeter(n, PrepareMeterValue(row, false));
                QThread::msleep(5);
            }
        }
        // One panel timer tick and an event pass flush pending updates before the panel is grabbed
        // into monitor_<kind>.png.
        panel.Timer1Timer();
        QApplication::processEvents();
        panel.grab().save(QDir(folder).filePath(QStringLiteral("monitor_%1.png").arg(kinds[kind])));
    }
    panel.hide();

    // The demo offline: the demo signals on mixed meter kinds, each meter
    // drawn a few times; then the report of it as a PDF and the export page.
    OnlineFlag = 0;
    DemoMode = 1;
    const std::array<int, 4> demoKinds = {mtAngularGauge, mtStripChart, mtLedDisplay,
                                          mtLinearGauge};
    panel.FormShow();
    for (int n = 1; n <= 4; ++n) {
        MeterType[n] = demoKinds[static_cast<std::size_t>(n - 1)];
        MeterTimeBase[n] = 2;
        panel.ShowMeterType(n);
    }
    panel.SetChartTimeAxes();
    panel.show();
    panel.DemoModeClick();
    // Sixty demo ticks, 10 ms apart, give each demo meter some history before the report is
    // written.
    for (int tick = 0; tick < 60; ++tick) {
        panel.DemoTimerTimer();
        QThread::msleep(10);
    }
    WriteReportPdf(panel.PrepareReport(),
                   QDir(folder).filePath(QStringLiteral("monitor_report.pdf")));
    // Stopping the demo timer keeps further ticks from changing the meters between the report and
    // the screenshots.
    panel.DemoTimer.stop();
    panel.Timer1Timer();
    QApplication::processEvents();
    panel.grab().save(QDir(folder).filePath(QStringLiteral("monitor_demo.png")));
    // Index 1 of the selection combo switches the panel to the export page, grabbed once the
    // change is processed.
    panel.MonitorSelection->setCurrentIndex(1);
    QApplication::processEvents();
    panel.grab().save(QDir(folder).filePath(QStringLiteral("monitor_export.png")));
    panel.hide();

    // The meter selection for a strip chart in blue over 10 minutes.
    TSetMoni selection;
    // SetupMeter names the meter the selection window edits; its settings are set before FormShow
    // so the window opens on them.
    SetupMeter = 2;
    MeterType[2] = mtStripChart;
    MeterChartColor[2] = 2;
    MeterTimeBase[2] = 15;
    selection.FormShow();
    selection.show();
    QApplication::processEvents();
    selection.grab().save(QDir(folder).filePath(QStringLiteral("meter_selection.png")));

    // The two small windows the panel and the trend report use.
    TScale scale;
    // ScaleChannel picks the channel before FormShow, as the scale tests do through showFor.
    ScaleChannel = 2;
    scale.FormShow();
    scale.show();
    QApplication::processEvents();
    scale.grab().save(QDir(folder).filePath(QStringLiteral("scale.png")));
    TUserInformation2 information;
    information.FormShow();
    information.SetText(QStringLiteral("Pump station 3, motor M2\nAfter rewinding, first run"));
    information.show();
    QApplication::processEvents();
    information.grab().save(QDir(folder).filePath(QStringLiteral("report_information.png")));
    // Everything is drawn and grabbed synchronously, so the program ends without entering the
    // application event loop.
    return 0;
}
