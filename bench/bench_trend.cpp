// The trend data core: a 50,000-record trend file written through the record
// writer, then loaded through both reading passes into the sample buffer,
// next to a plain read of the same bytes; the CSV export of a full, wrapped
// buffer; and the cost of storing one sample. Prints the load time against
// its goal (0.3 s) and the ratios to the raw read.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "DeviceBuilder.h"
#include "FileDrive.h"
#include "Messages.h"
#include "TrendCsv.h"
#include "TrendFileReader.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Number of records in the trend file; main and the load and scan benchmarks compare the record
// count and buffer count against it, so a short read is reported as an error instead of a fast
// time.
constexpr int Records = 50000;
constexpr double LoadGoalMs = 300;
// Set in main from a QTemporaryDir before any benchmark runs; every file the benchmarks write or
// read lives under it.
QString benchFolder;
// Incremented by the message hook set in main; any nonzero count makes the program exit with 1.
int messagesShown = 0;

QString trendFile() {
    return benchFolder + QStringLiteral("/bench.KX-ZEN60O");
}

// Builds a repeatable sample for record k, with channels indexed from 1. Each value lies between
// -50000000 and 149999900: for k = 0, channel 1 gives 0 % 2000000 * 100 - 50000000 = -50000000,
// and channel 2 gives 10007 * 100 - 50000000 = -48999300.
TrendValues sampleOf(int k) {
    TrendValues v;
    for (int n = 1; n <= TrendChannelCount; ++n)
        v[n] = (k * 37 + (n - 1) * 10007) % 2000000 * 100 - 50000000;
    return v;
}

void writeTrendFile(const QString& fileName) {
    TrendFileWriter writer;
    // A fixed start time keeps the written bytes the same from run to run.
    QDateTime clock(QDate(2024, 3, 5), QTime(8, 0));
    writer.hooks.now = [&] { return clock; };
    writer.channels.Units.fill(QStringLiteral("A"));
    // The header must be written before the first record, and the file closed after the last.
    writer.WriteTrendFileHeader(fileName);
    for (int k = 0; k < Records; ++k) {
        writer.WriteTrendRecord(sampleOf(k), false);
        clock = clock.addMSecs(20);
    }
    writer.CloseRecordingFile();
}

} // namespace

static void BM_WriteTrendFile(benchmark::State& state) {
    // Uses a separate name so the file read by the other benchmarks is never rewritten while they
    // run.
    const QString fileName = benchFolder + QStringLiteral("/written.KX-ZEN60O");
    for (auto _ : state)
        writeTrendFile(fileName);
    state.counters["records"] = Records;
}
BENCHMARK(BM_WriteTrendFile)->Unit(benchmark::kMillisecond);

static void BM_ScanTrendFile(benchmark::State& state) {
    TrendFileReader reader;
    int count = 0;
    for (auto _ : state) {
        if (!reader.ScanTrendFile(trendFile(), count) || count != Records)
            state.SkipWithError("the file did not read");
    }
}
BENCHMARK(BM_ScanTrendFile)->Unit(benchmark::kMillisecond);

static void BM_LoadTrendFile(benchmark::State& state) {
    TrendFileReader reader;
    TrendSampleBuffer& buffer = TrendBuffer();
    for (auto _ : state) {
        int count = 0;
        buffer.ResetTrendBuffer();
        // The && short-circuits, so the record pass runs only after a successful scan. The buffer
        // is reset first so its count reflects this iteration alone.
        const bool ok = reader.ScanTrendFile(trendFile(), count) &&
                        reader.ReadTrendRecords(trendFile(), [&](const TrendRecord& r) {
                            buffer.StoreSample(r.Values, r.Time);
                        });
        if (!ok || buffer.count() != Records)
            state.SkipWithError("the file did not load");
    }
}
BENCHMARK(BM_LoadTrendFile)->Unit(benchmark::kMillisecond);

// The reference: the same bytes read twice (as the two passes do), without
// looking at them.
static void BM_RawReadTrendFile(benchmark::State& state) {
    for (auto _ : state) {
        // Two passes, to match the scan plus the record read of the load benchmark.
        for (int pass = 0; pass < 2; ++pass) {
            QFile file(trendFile());
            if (!file.open(QIODevice::ReadOnly))
                state.SkipWithError("no file");
            // DoNotOptimize keeps the read result from being discarded.
            benchmark::DoNotOptimize(file.readAll());
        }
    }
}
BENCHMARK(BM_RawReadTrendFile)->Unit(benchmark::kMillisecond);

static void BM_ExportTrendCsv(benchmark::State& state) {
    TrendSampleBuffer buffer;
    // The loop runs k from 0 through Records inclusive, storing 50,001 samples, all stamped with
    // nearly the same current time.
    for (int k = 0; k <= Records; ++k)
        buffer.StoreSample(sampleOf(k), ToTrendDateTime(QDateTime::currentDateTime()));
    NumberedArray<QString, TrendChannelCount> texts;
    texts.fill(QStringLiteral("Stator 1 Temperature"));
    const QString fileName = benchFolder + QStringLiteral("/bench.csv");
    for (auto _ : state)
        if (!ExportTrendCsv(fileName, buffer, texts))
            state.SkipWithError("the export failed");
}
BENCHMARK(BM_ExportTrendCsv)->Unit(benchmark::kMillisecond);

static void BM_StoreSample(benchmark::State& state) {
    TrendSampleBuffer buffer;
    const TrendValues v = sampleOf(7);
    for (auto _ : state) {
        // One million stores per iteration; the loop counter k doubles as the sample time.
        for (int k = 0; k < 1000000; ++k)
            buffer.StoreSample(v, k);
        benchmark::DoNotOptimize(buffer.count());
    }
    // An inverted rate of the stored samples gives the time per sample, not samples per second.
    state.counters["ns_per_sample"] = benchmark::Counter(
        1e6 * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StoreSample)->Unit(benchmark::kMillisecond);

// The interleaved comparisons with a raw read of the same bytes.
static void compareInterleaved() {
    constexpr int Rounds = 11;
    // Both passes, as the reference for the full load; rawOnce below is the reference for the scan
    // alone.
    const auto rawTwice = [] {
        return MillisecondsOf([] {
            for (int pass = 0; pass < 2; ++pass) {
                QFile file(trendFile());
                if (file.open(QIODevice::ReadOnly))
                    benchmark::DoNotOptimize(file.readAll());
            }
        });
    };
    const auto rawOnce = [] {
        return MillisecondsOf([] {
            QFile file(trendFile());
            if (file.open(QIODevice::ReadOnly))
                benchmark::DoNotOptimize(file.readAll());
        });
    };
    TrendFileReader reader;
    TrendSampleBuffer& buffer = TrendBuffer();
    const TBenchMedians load = InterleavedMedians(
        Rounds,
        [&] {
            bool ok = false;
            const double ms = MillisecondsOf([&] {
                int count = 0;
                buffer.ResetTrendBuffer();
                ok = reader.ScanTrendFile(trendFile(), count) &&
                     reader.ReadTrendRecords(trendFile(), [&](const TrendRecord& r) {
                         buffer.StoreSample(r.Values, r.Time);
                     });
            });
            // A failed load or a wrong count returns -1 instead of a time.
            return ok && buffer.count() == Records ? ms : -1;
        },
        rawTwice);
    ReportBenchRow("trend file load, 50,000 records (both passes)", load.ours, load.reference,
                   "raw read of the same bytes twice", "ms");
    const TBenchMedians scan = InterleavedMedians(
        Rounds,
        [&] {
            int count = 0;
            bool ok = false;
            const double ms =
                MillisecondsOf([&] { ok = reader.ScanTrendFile(trendFile(), count); });
            return ok && count == Records ? ms : -1;
        },
        rawOnce);
    ReportBenchRow("trend file scan, 50,000 records", scan.ours, scan.reference,
                   "raw read of the same bytes", "ms");
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The folder lives until main returns, covering every benchmark and compareInterleaved.
    QTemporaryDir folder;
    benchFolder = folder.path();
    // Answers every message box with OK at once, so no run can block, and counts each box.
    SetMessageHook([](const MessageRequest&) {
        ++messagesShown;
        return static_cast<int>(mrOk);
    });
    InitializeDeviceDescription();
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    ModelNumber = ModelList[1]->InvNum.Maximum;
    FlashNumber = 136;
    // Written once, before the benchmarks, so the scan, load and raw-read benchmarks all see the
    // same file.
    writeTrendFile(trendFile());

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    // The reporter gives microseconds; dividing by 1000 gives milliseconds.
    const double load = reporter.microseconds("BM_LoadTrendFile") / 1000;
    const double scan = reporter.microseconds("BM_ScanTrendFile") / 1000;
    const double raw = reporter.microseconds("BM_RawReadTrendFile") / 1000;
    const double write = reporter.microseconds("BM_WriteTrendFile") / 1000;
    // Prints only when both figures are positive. For example, a 240 ms load against a 20 ms raw
    // read prints a ratio of 12.0.
    if (load > 0 && raw > 0) {
        std::printf("trend file of %d records, %lld bytes\n", Records,
                    static_cast<long long>(QFile(trendFile()).size()));
        std::printf("load (both passes) %.1f ms, goal %.0f ms: %s\n", load, LoadGoalMs,
                    load <= LoadGoalMs ? "met" : "MISSED");
        std::printf("load / raw read of the same bytes: %.1f; scan / raw: %.1f\n", load / raw,
                    scan / raw);
    }
    if (write > 0)
        std::printf("write %.1f ms (%.2f us per record, flushed each)\n", write,
                    write * 1000 / Records);
    compareInterleaved();
    if (messagesShown > 0)
        std::printf("%d unexpected messages\n", messagesShown);
    // Any message box shown during the run is unexpected here and fails the program.
    return messagesShown > 0 ? 1 : 0;
}
