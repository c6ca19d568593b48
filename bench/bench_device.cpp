// Rebuilding the device tables for a change of firmware: it runs on the window
// thread, so it must stay far below a millisecond. The reference in the same
// run is a plain copy of all parameter records, the least a rebuild could cost.

#include "BenchRows.h"
#include "BenchRun.h"
#include "DeviceBuilder.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <vector>

// Each iteration rebuilds for the next firmware index, wrapping at MaxFlashVersions, so the time
// is spread over every firmware rather than one. Afterwards index 0 is selected and rebuilt, so
// the tables the next benchmark copies are those of the first firmware.
static void BM_RebuildDeviceTables(benchmark::State& state) {
    int firmware = 0;
    for (auto _ : state) {
        SelectedFlashIndex = firmware;
        RebuildDeviceTables(1);
        // Passing ParameterCount through DoNotOptimize keeps the rebuild's result in use.
        benchmark::DoNotOptimize(ParameterCount);
        firmware = (firmware + 1) % MaxFlashVersions;
    }
    SelectedFlashIndex = 0;
    RebuildDeviceTables(1);
}
BENCHMARK(BM_RebuildDeviceTables)->Unit(benchmark::kMicrosecond);

static void BM_CopyParameterRecords(benchmark::State& state) {
    // Parameters fill slots from 0 and signals fill slots from MaxParameters. Table row r goes to
    // slot r - 1 of its part, because the tables count rows from 1. This stays in bounds while
    // ParameterCount is at most MaxParameters and SignalCount is at most MaxSignals.
    std::vector<PRM_REC> copy(MaxParameters + MaxSignals);
    for (auto _ : state) {
        for (int row = 1; row <= ParameterCount; ++row)
            copy[static_cast<std::size_t>(row - 1)] = *ParameterTable[row];
        for (int row = 1; row <= SignalCount; ++row)
            copy[static_cast<std::size_t>(MaxParameters + row - 1)] = *SignalTable[row];
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyParameterRecords)->Unit(benchmark::kMicrosecond);

// The rebuild and the plain copy alternately, a batch of each per round.
static void CompareInterleaved() {
    constexpr int Rounds = 21;
    // Each round times a batch of 50 rebuilds, and milliseconds times 1000 over the batch gives
    // microseconds per rebuild: a 5 ms batch reports 100 us. The odd count of 21 rounds makes the
    // median a single middle round.
    constexpr int Batch = 50;
    std::vector<PRM_REC> copy(MaxParameters + MaxSignals);
    // The firmware index carries on across rounds and batches, so consecutive rebuilds always
    // change firmware.
    int firmware = 0;
    const TBenchMedians m = InterleavedMedians(
        Rounds,
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i) {
                           SelectedFlashIndex = firmware;
                           RebuildDeviceTables(1);
                           benchmark::DoNotOptimize(ParameterCount);
                           firmware = (firmware + 1) % MaxFlashVersions;
                       }
                   }) *
                   1000.0 / Batch;
        },
        [&] {
            return MillisecondsOf([&] {
                       for (int i = 0; i < Batch; ++i) {
                           for (int row = 1; row <= ParameterCount; ++row)
                               copy[static_cast<std::size_t>(row - 1)] = *ParameterTable[row];
                           for (int row = 1; row <= SignalCount; ++row)
                               copy[static_cast<std::size_t>(MaxParameters + row - 1)] =
                                   *SignalTable[row];
                           benchmark::DoNotOptimize(copy.data());
                       }
                   }) *
                   1000.0 / Batch;
        });
    // The rounds leave whichever firmware the count stopped on selected; this puts back firmware
    // 0.
    SelectedFlashIndex = 0;
    RebuildDeviceTables(1);
    ReportBenchRow("device tables rebuilt for a change of firmware", m.ours, m.reference,
                   "plain copy of all records", "us");
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // This runs once, before any benchmark. The interleaved comparison runs only after the
    // library's benchmarks, and not at all when the command line holds an argument the library
    // does not know.
    InitializeDeviceDescription();
    if (!RunBenchmarks(argc, argv))
        return 1;
    CompareInterleaved();
    return 0;
}
