// Renders the kit's painted controls (gauges, sliding scale, seven-segment
// display with LED bar, value readout, lamp, strip chart; not the plain
// labels and the SVG picture) at a few values into PNG files in the
// folder given as the first argument (default: the current folder), one file
// per widget kind, so their looks can be checked by eye at any scale factor.
// A second argument "dark" paints them with a dark palette.

#include "AngularGauge.h"
#include "Lamp.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "SevenSegment.h"
#include "SlidingScale.h"
#include "StripChart.h"
#include "ValueReadout.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {
// main sets the output folder before any SaveRow call, and every PNG path is built from it.
QString g_folder;

// A row of widgets, each with a caption under it, saved as one picture.
void SaveRow(const QString& name, const QList<QPair<QString, QWidget*>>& cells) {
    // The page lives on the stack. Widgets and captions added to its layout are reparented to it,
    // so they are all deleted when SaveRow returns, and callers must not use them afterwards.
    QWidget page;
    auto* grid = new QGridLayout(&page);
    int column = 0;
    for (const auto& [caption, widget] : cells) {
        // Each widget takes row 0 of its own column, with its caption below in row 1, in the order
        // of cells.
        grid->addWidget(widget, 0, column, Qt::AlignCenter);
        grid->addWidget(new QLabel(caption), 1, column, Qt::AlignHCenter);
        ++column;
    }
    // The page is sized to its layout's hint before grabbing, so every widget is shown at the size
    // it asks for.
    page.adjustSize();
    const QString file = QDir(g_folder).filePath(name + QStringLiteral(".png"));
    // A failed save is reported on standard error, and the run goes on with the next picture.
    if (!page.grab().save(file))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
}

// Fixes both the minimum and the maximum size, so the grid cannot stretch or shrink the widget. It
// returns the same pointer, so creation and sizing fit in one expression.
template <typename W> W* Sized(W* widget, int w, int h) {
    widget->setFixedSize(w, h);
    return widget;
}

// Sets each channel's colour and title, then adds points stepMs apart from start and gives every
// channel a value at each point. All of it happens inside one update bracket, so the chart is not
// repainted for each value.
void FillTrend(StripChart* chart, int channels, int points, double start, double stepMs) {
    const QColor colors[] = {QColor(255, 0, 0), QColor(0, 0, 255),   QColor(0, 0, 0),
                             QColor(0, 128, 0), QColor(128, 0, 128), QColor(0, 255, 255)};
    chart->BeginUpdate();
    for (int ch = 0; ch < channels; ++ch) {
        // Colours repeat after six channels.
        chart->SetChannelColor(ch, colors[ch % 6]);
        chart->SetChannelTitle(ch, QStringLiteral("Temperature of RTD %1").arg(ch + 1));
    }
    for (int i = 0; i < points; ++i) {
        // AddPoint returns the index of the new time, and SetValue uses that index to fill each
        // channel's value at that time.
        const int index = chart->AddPoint(start + i * stepMs);
        for (int ch = 0; ch < channels; ++ch)
            chart->SetValue(ch, index,
                            60 + 10 * ch + 8 * std::sin(i / 40.0 + ch) + (i % 53 == 0 ? 6 : 0));
    }
    chart->EndUpdate();
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The first argument, if given, is the output folder, read in the local 8-bit encoding.
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Fusion is set so the pictures do not depend on the platform's native style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    // Only an exact second argument "dark" switches the palette; anything else keeps the default.
    if (argc > 2 && QByteArray(argv[2]) == "dark") {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(45, 45, 48));
        dark.setColor(QPalette::WindowText, QColor(220, 220, 220));
        dark.setColor(QPalette::Base, QColor(30, 30, 32));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Button, QColor(60, 60, 64));
        dark.setColor(QPalette::ButtonText, QColor(220, 220, 220));
        dark.setColor(QPalette::Highlight, QColor(80, 160, 240));
        dark.setColor(QPalette::Mid, QColor(90, 90, 95));
        dark.setColor(QPalette::Dark, QColor(120, 120, 125));
        dark.setColor(QPalette::Shadow, QColor(10, 10, 10));
        QApplication::setPalette(dark);
    }
    // Creates the folder, with any missing parents, before the first picture is saved.
    QDir().mkpath(g_folder);

    {
        QList<QPair<QString, QWidget*>> row;
        // Three values across the range: bottom, middle and full scale.
        for (double v : {0.0, 87.3, 240.0}) {
            auto* g = Sized(new AngularGauge, 200, 200);
            g->SetRange(0, 240);
            g->SetValue(v);
            // The maximum needle is at least 150, so it stands apart from the value at 0 and 87.3
            // and coincides with it at 240.
            g->SetMaxNeedleValue(std::max(v, 150.0));
            g->SetDialText(QStringLiteral("°C"));
            row.append({QStringLiteral("0..240, %1").arg(v), g});
        }
        // A smaller dial with a range that crosses zero.
        auto* g = Sized(new AngularGauge, 140, 140);
        g->SetRange(-50, 50);
        g->SetValue(-12);
        g->SetMaxNeedleValue(30);
        g->SetDialText(QStringLiteral("A"));
        row.append({QStringLiteral("-50..50 small"), g});
        SaveRow(QStringLiteral("AngularGauge"), row);
    }
    {
        QList<QPair<QString, QWidget*>> row;
        for (double v : {0.0, 57.5, 233.0}) {
            auto* s = Sized(new SlidingScale, 90, 220);
            s->SetSpan(480);
            s->SetPosition(v);
            s->SetDecimals(1);
            row.append({QStringLiteral("span 480, %1").arg(v), s});
        }
        auto* s = Sized(new SlidingScale, 90, 220);
        // A zero span is included as an edge case.
        s->SetSpan(0);
        s->SetPosition(5);
        row.append({QStringLiteral("span 0"), s});
        SaveRow(QStringLiteral("SlidingScale"), row);
    }
    {
        QList<QPair<QString, QWidget*>> row;
        const QColor colors[] = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(0, 0, 255),
                                 QColor(255, 255, 0)};
        const double values[] = {0, 120.5, -3.25, 123456};
        for (int i = 0; i < 4; ++i) {
            auto* panel = new QWidget;
            panel->setFixedSize(200, 90);
            auto* d = new SevenSegment(panel);
            d->setGeometry(0, 0, 200, 60);
            d->SetSegmentColor(colors[i]);
            // Only -3.25 is shown with two decimals; the other values use one.
            d->SetValue(values[i], i == 2 ? 2 : 1);
            auto* b = new LedBar(panel);
            b->setGeometry(0, 66, 200, 20);
            b->SetColor(colors[i]);
            // The bar position is the value divided by 2.4 (120.5 gives about 50.2), except for
            // 123456, which gets a fixed 150.
            b->SetPosition(i == 3 ? 150 : values[i] / 2.4);
            row.append({QStringLiteral("%1").arg(values[i]), panel});
        }
        SaveRow(QStringLiteral("SevenSegmentLedBar"), row);
    }
    {
        // As the monitor panel frames its readings: large bold text, right
        // aligned, a reading longer than the sizing text cut at the edge.
        QList<QPair<QString, QWidget*>> row;
        for (const char* text : {"0", "123.4 \u00B0C", "-12345.6789 \u00B0C", "1234567890123 kA"}) {
            auto* v = new ValueReadout;
            v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Filling the background makes the readout's own area stand out against the page.
            v->setAutoFillBackground(true);
            v->setFrameShape(QFrame::StyledPanel);
            v->setContentsMargins(6, 2, 6, 2);
            QFont big = v->font();
            big.setPointSizeF(big.pointSizeF() * 1.6);
            big.setBold(true);
            v->setFont(big);
            v->setText(QString::fromUtf8(text));
            row.append({QString::fromUtf8(text), v});
        }
        SaveRow(QStringLiteral("ValueReadout"), row);
    }
    {
        QList<QPair<QString, QWidget*>> row;
        for (double v : {10.0, 85.0, 97.0}) {
            auto* g = Sized(new LinearGauge, 260, 70);
            g->SetRange(0, 100);
            // Three sections listed in rising order of value. The pointer maximum is at least 60,
            // as on the gauges above.
            g->SetSections(
                {{80, QColor(0, 160, 0)}, {90, QColor(230, 200, 0)}, {100, QColor(220, 0, 0)}});
            g->SetValue(v);
            g->SetMaxPointerValue(std::max(v, 60.0));
            row.append({QStringLiteral("0..100, %1").arg(v), g});
        }
        auto* g = Sized(new LinearGauge, 260, 70);
        g->SetRange(-250, 250);
        // Five sections placed symmetrically about zero; the value -215 falls between the first
        // and second bounds.
        g->SetSections({{-225, QColor(220, 0, 0)},
                        {-200, QColor(230, 200, 0)},
                        {200, QColor(0, 160, 0)},
                        {225, QColor(230, 200, 0)},
                        {250, QColor(220, 0, 0)}});
        g->SetValue(-215);
        g->SetMaxPointerValue(40);
        row.append({QStringLiteral("-250..250, -215"), g});
        SaveRow(QStringLiteral("LinearGauge"), row);
    }
    {
        QList<QPair<QString, QWidget*>> row;
        for (bool lit : {false, true}) {
            // One lamp dark and one lit, with the same colour and diameter.
            auto* l = new Led(QColor(40, 200, 60));
            l->SetDiameter(20);
            l->SetLit(lit);
            row.append({lit ? QStringLiteral("lit") : QStringLiteral("dark"), l});
        }
        SaveRow(QStringLiteral("Led"), row);
    }
    {
        // The trend recorder's chart: six channels, cursor and a marker line.
        const double start = QDateTime(QDate(2026, 12, 13), QTime(11, 0)).toMSecsSinceEpoch();
        // 1500 points 100 ms apart cover 150 s, the same as the X range start..start+150000, so
        // the trend fills the axis.
        auto* chart = Sized(new StripChart, 750, 275);
        FillTrend(chart, 6, 1500, start, 100);
        chart->SetXRange(start, start + 150000);
        chart->SetYRange(40, 130);
        chart->SetYTitle(QStringLiteral("Actual Values"));
        chart->SetTool(StripChart::Tool::Cursor);
        // Index 700 lies at start + 70 s, between the marker at 30 s and the end of the trend.
        chart->SetCursorIndex(700);
        chart->AddMarkerLine(start + 30000);
        chart->SetLegendVisible(true);
        chart->SetGridStyle(Qt::DashLine);
        SaveRow(QStringLiteral("StripChartTrend"),
                {{QStringLiteral("trend, cursor, legend"), chart}});

        // The monitor panel's chart: one channel, small, titled with its span.
        auto* small = Sized(new StripChart, 260, 170);
        // 30 points at 100 ms span 2.9 s, inside the 3 s axis.
        FillTrend(small, 1, 30, start, 100);
        small->SetXRange(start, start + 3000);
        small->SetXLabelFormat(QStringLiteral("hh:mm:ss"));
        small->SetXTitle(QStringLiteral("Time Span: 3 sec"));
        small->SetYRange(0, 250);
        // An empty y title leaves the small chart without one.
        small->SetYTitle(QString());
        small->SetYLabelDecimals(0);
        small->SetYMajorTicks(6);
        SaveRow(QStringLiteral("StripChartMonitor"), {{QStringLiteral("monitor, 3 sec"), small}});
    }
    // Returns 0 even when a picture could not be written.
    return 0;
}
