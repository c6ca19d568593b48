// Playback of a 50,000-record trend file through the recorder window, as the
// user loads it with "&Playback": both reading passes under the loading
// window, the chart and the sample buffer filled, the view drawn once. Next
// to it a plain read of the same bytes. Prints the load against its goal
// (0.5 s) and the longest stretch the window went without handling its
// messages during the load (its responsiveness).

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "BenchTrendFile.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "FileDrive.h"
#include "Messages.h"
#include "StripChart.h"
#include "TextFile.h"
#include "TrendBuffer.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"
#include "Trender.h"
#include "TrenderPlayback.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

namespace {

constexpr int Records = BenchTrendRecords;
constexpr double LoadGoalMs = 500;
QString benchFolder;
int messagesShown = 0;
double longestPumpGapMs = 0;

QString trendFile() {
    return benchFolder + QStringLiteral("/playback.KX-ZEN60O");
}

// The recorder opened offline for playback, at the size it is measured at.
void ShowForPlayback(TTrender& form) {
    TrendDemoMode = 1;
    form.resize(1000, 680);
    form.show();
    form.FormShow();
    form.FormActivate();
}

} // namespace

static void BM_PlaybackLoad(benchmark::State& state) {
    TTrender form;
    ShowForPlayback(form);
    QElapsedTimer gap;
    form.Playback->Reader.hooks.processMessages = [&gap] {
        if (gap.isValid())
            longestPumpGapMs = std::max(longestPumpGapMs, gap.nsecsElapsed() / 1e6);
        QCoreApplication::processEvents();
        gap.start();
    };
    int loaded = 0;
    for (auto _ : state) {
        gap.invalidate();
        if (!form.Playback->LoadPlaybackFile(trendFile(), true))
            state.SkipWithError("not loaded");
        // The view as the user sees it.
        benchmark::DoNotOptimize(form.OSC1->grab());
        loaded = TrendBuffer().count();
    }
    state.counters["records"] = loaded;
}
BENCHMARK(BM_PlaybackLoad)->Unit(benchmark::kMillisecond);

// The reference: the same bytes read twice (as the two passes do).
static void BM_RawReadPlaybackFile(benchmark::State& state) {
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            QFile file(trendFile());
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("no file");
            benchmark::DoNotOptimize(file.readAll());
        }
    }
}
BENCHMARK(BM_RawReadPlaybackFile)->Unit(benchmark::kMillisecond);

// Load and draw next to a raw read of the same bytes twice, alternately.
static void compareInterleaved() {
    constexpr int Rounds = 7;
    TTrender form;
    ShowForPlayback(form);
    const TBenchMedians m = InterleavedMedians(
        Rounds,
        [&] {
            bool ok = false;
            const double ms = MillisecondsOf([&] {
                ok = form.Playback->LoadPlaybackFile(trendFile(), true);
                benchmark::DoNotOptimize(form.OSC1->grab());
            });
            return ok ? ms : -1;
        },
        [] {
            return MillisecondsOf([] {
                for (int pass = 0; pass < 2; ++pass) {
                    QFile file(trendFile());
                    if (file.open(QIODevice::ReadOnly))
                        benchmark::DoNotOptimize(file.readAll());
                }
            });
        });
    ReportBenchRow("trend playback load and draw, 50,000 records", m.ours, m.reference,
                   "raw read of the same bytes twice", "ms");
}

// The chart's redraw with the whole file in view, next to the same chart
// size, axes and legend without points, alternately.
static void compareRedraw() {
    constexpr int Rounds = 15;
    TTrender form;
    ShowForPlayback(form);
    if (!form.Playback->LoadPlaybackFile(trendFile(), true))
        return;
    StripChart* chart = form.OSC1;
    chart->SetXRange(chart->PointTime(0), chart->PointTime(chart->PointCount() - 1));
    int channels = 0;
    for (int c = 0; c < StripChart::ChannelCount; ++c)
        if (chart->IsChannelVisible(c) && chart->Data().HasValues(c))
            ++channels;
    StripChart empty;
    empty.resize(chart->size());
    empty.SetXRange(chart->XMinimum(), chart->XMaximum());
    empty.SetYRange(chart->YMinimum(), chart->YMaximum());
    empty.SetLegendVisible(chart->IsLegendVisible());
    empty.show();
    QCoreApplication::processEvents();
    const TBenchMedians m = InterleavedMedians(
        Rounds, [&] { return MillisecondsOf([&] { chart->repaint(); }); },
        [&] { return MillisecondsOf([&] { empty.repaint(); }); });
    std::printf("chart redraw with %d channels x %d points in view: %.2f ms (goal 30 ms: %s)\n",
                channels, chart->PointCount(), m.ours, m.ours <= 30 ? "met" : "MISSED");
    ReportBenchRow("trend chart redraw, 6 x 50,000 points in view", m.ours, m.reference,
                   "the same chart without points", "ms");
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    benchFolder = folder.path();
    TempFolder = benchFolder;
    SetMessageHook([](const MessageRequest&) {
        ++messagesShown;
        return static_cast<int>(mrOk);
    });
    InitializeDeviceDescription();
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    ModelNumber = ModelList[1]->InvNum.Maximum;
    FlashNumber = 0;
    WriteBenchTrendFile(trendFile());

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    const double load = reporter.microseconds("BM_PlaybackLoad") / 1000;
    const double raw = reporter.microseconds("BM_RawReadPlaybackFile") / 1000;
    if (load > 0 && raw > 0) {
        std::printf("playback of %d records, %lld bytes\n", Records,
                    static_cast<long long>(QFile(trendFile()).size()));
        std::printf("load and draw %.1f ms, goal %.0f ms: %s\n", load, LoadGoalMs,
                    load <= LoadGoalMs ? "met" : "MISSED");
        std::printf("load / raw read of the same bytes: %.1f\n", load / raw);
        std::printf("longest stretch without handling messages: %.1f ms\n", longestPumpGapMs);
    }
    compareInterleaved();
    compareRedraw();
    if (messagesShown > 0)
        std::printf("%d unexpected messages\n", messagesShown);
    return messagesShown > 0 ? 1 : 0;
}
