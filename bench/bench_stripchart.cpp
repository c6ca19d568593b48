// Painting a full trend chart: six channels of 50,000 points each, at the
// trend recorder's size (750 x 275) and full screen (1600 x 900), into an
// image. The goal is at most 30 ms at 1600 x 900, so a recording plays back
// and scrolls without the window stalling. The reference in the same run
// draws the same points as plain polylines, every point, with the same pens:
// what the chart would cost without its reduction to the extremes of each
// pixel column.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "StripChart.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {
constexpr int Channels = 6;
constexpr int Points = 50000;
constexpr double StartMs = 1.7e12;
constexpr double StepMs = 100.0;

const QColor TraceColors[Channels] = {QColor(255, 0, 0), QColor(0, 0, 255),   QColor(0, 0, 0),
                                      QColor(0, 128, 0), QColor(128, 0, 128), QColor(0, 255, 255)};

// One chart holding the full buffer, made once for all runs.
StripChart& FullChart() {
    static std::unique_ptr<StripChart> chart = [] {
        auto c = std::make_unique<StripChart>();
        c->SetBufferSize(Points);
        QRandomGenerator random(7);
        double walk[Channels] = {};
        c->BeginUpdate();
        for (int i = 0; i < Points; ++i) {
            const int index = c->AddPoint(StartMs + i * StepMs);
            for (int ch = 0; ch < Channels; ++ch) {
                walk[ch] += random.bounded(2.0) - 1.0;
                c->SetValue(ch, index, 20.0 * ch + walk[ch] * 0.2);
            }
        }
        for (int ch = 0; ch < Channels; ++ch) {
            c->SetChannelColor(ch, TraceColors[ch]);
            c->SetChannelWidth(ch, 2);
            c->SetChannelTitle(ch, QStringLiteral("Channel %1").arg(ch + 1));
        }
        c->SetXRange(StartMs, StartMs + (Points - 1) * StepMs);
        c->SetYRange(-40, 160);
        c->SetGridStyle(Qt::DashLine);
        c->SetLegendVisible(true);
        c->EndUpdate();
        return c;
    }();
    return *chart;
}

void BM_StripChartPaint(benchmark::State& state) {
    StripChart& chart = FullChart();
    const QSize size(int(state.range(0)), int(state.range(1)));
    chart.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.Render(painter, QRect(QPoint(0, 0), size));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_StripChartPaint)->Args({750, 275})->Args({1600, 900})->Unit(benchmark::kMillisecond);

// Zoomed in so that points lie two pixels apart: every point is drawn as a
// stroked line, the chart's slowest way.
void BM_StripChartPaintZoomed(benchmark::State& state) {
    StripChart& chart = FullChart();
    const QSize size(int(state.range(0)), int(state.range(1)));
    chart.resize(size);
    const double from = StartMs + 20000 * StepMs;
    chart.SetXRange(from, from + chart.PlotArea(QRect(QPoint(0, 0), size)).width() / 2 * StepMs);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        chart.Render(painter, QRect(QPoint(0, 0), size));
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    chart.SetXRange(StartMs, StartMs + (Points - 1) * StepMs);
}
BENCHMARK(BM_StripChartPaintZoomed)->Args({1600, 900})->Unit(benchmark::kMillisecond);

// The reference: every point of every channel as one antialiased polyline in
// the same plot area, nothing else drawn.
// The reference's lines in the plot area of a chart of that size.
struct PolylineReference {
    QRect plot;
    std::vector<QVector<QPointF>> lines;

    explicit PolylineReference(const QSize& size) : lines(Channels) {
        StripChart& chart = FullChart();
        chart.resize(size);
        plot = chart.PlotArea(QRect(QPoint(0, 0), size));
        const StripChartData& data = chart.Data();
        const double xScale = plot.width() / (chart.XMaximum() - chart.XMinimum());
        const double yScale = plot.height() / (chart.YMaximum() - chart.YMinimum());
        for (int ch = 0; ch < Channels; ++ch)
            for (int i = 0; i < data.Count(); ++i)
                lines[ch].append(
                    QPointF(plot.left() + (data.X(i) - chart.XMinimum()) * xScale,
                            plot.bottom() - (data.Value(ch, i) - chart.YMinimum()) * yScale));
    }

    void paint(QImage& image) const {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(plot);
        for (int ch = 0; ch < Channels; ++ch) {
            painter.setPen(QPen(TraceColors[ch], 2));
            painter.drawPolyline(lines[ch].constData(), int(lines[ch].size()));
        }
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
};

void BM_PolylineEveryPoint(benchmark::State& state) {
    const QSize size(int(state.range(0)), int(state.range(1)));
    const PolylineReference reference(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        reference.paint(image);
}
BENCHMARK(BM_PolylineEveryPoint)
    ->Args({750, 275})
    ->Args({1600, 900})
    ->Unit(benchmark::kMillisecond);

void Compare(const RatioReporter& reporter, const char* size) {
    const double ours = reporter.microseconds(std::string("BM_StripChartPaint/") + size) / 1000.0;
    const double reference =
        reporter.microseconds(std::string("BM_PolylineEveryPoint/") + size) / 1000.0;
    if (ours <= 0 || reference <= 0)
        return;
    std::printf(
        "full chart %s (6 x %d points): %.2f ms, every-point polylines %.2f ms, ratio %.3f\n", size,
        Points, ours, reference, ours / reference);
}
// Our full paint and the every-point polylines alternately, a few paints of
// each per round.
void CompareInterleaved(const QSize& size) {
    constexpr int Rounds = 15;
    constexpr int Batch = 3;
    const PolylineReference reference(size);
    StripChart& chart = FullChart();
    chart.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const TBenchMedians m = InterleavedMedians(
        Rounds,
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i) {
                           QPainter painter(&image);
                           chart.Render(painter, QRect(QPoint(0, 0), size));
                           painter.end();
                           benchmark::DoNotOptimize(image.constBits());
                       }
                   }) /
                   Batch;
        },
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i)
                           reference.paint(image);
                   }) /
                   Batch;
        });
    ReportBenchRow("strip chart paint, 6 x " + std::to_string(Points) + " points at " +
                       std::to_string(size.width()) + " x " + std::to_string(size.height()),
                   m.ours, m.reference, "every point as polylines", "ms");
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;
    Compare(reporter, "750/275");
    Compare(reporter, "1600/900");
    const double full = reporter.microseconds("BM_StripChartPaint/1600/900") / 1000.0;
    if (full > 0)
        std::printf("goal at 1600 x 900: <= 30 ms, measured %.2f ms: %s\n", full,
                    full <= 30.0 ? "met" : "NOT met");
    CompareInterleaved(QSize(750, 275));
    CompareInterleaved(QSize(1600, 900));
    return 0;
}
