// One 18-register read over loopback Modbus TCP from the device simulator:
// our link next to a libmodbus master on the same simulator, in the same
// run. Ours may cost the command delay (at least the one 1 ms sleep of the
// wait that handles window events) and nothing more that can be measured.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "WuvoModbus.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace {

zen60sim::Simulator* simulator = nullptr;

void BM_OurLinkRead18(benchmark::State& state) {
    TWuvoModbus_Settings settings;
    settings.Medium = wmmModbusTcp;
    settings.TcpPort = static_cast<quint16>(simulator->port());
    settings.Delay.BetweenCommands = static_cast<quint16>(state.range(0));
    settings.Timeout.Response = 1000;
    TWuvoModbus link;
    if (!link.Open(settings)) {
        state.SkipWithError("no connection");
        return;
    }
    QList<quint16> values(18);
    for (auto _ : state) {
        if (!link.ReadHoldingRegisters(1, 1001, values, nullptr)) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(values.constData());
    }
}
BENCHMARK(BM_OurLinkRead18)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_LibmodbusRead18(benchmark::State& state) {
    modbus_t* ctx = ConnectLibmodbus(*simulator, state);
    if (!ctx)
        return;
    uint16_t values[18];
    for (auto _ : state) {
        if (modbus_read_registers(ctx, 1001, 18, values) != 18) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
    CloseLibmodbus(ctx);
}
BENCHMARK(BM_LibmodbusRead18)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Ours and the libmodbus master alternately, a batch of reads each per
// round; ours counts what a read takes beyond its nominal command delay
// (at least one whole turn of the wait).
void compareInterleaved() {
    constexpr int Rounds = 25;
    constexpr int Batch = 20;
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", simulator->port());
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        return;
    }
    for (const int delay : {0, 2}) {
        TWuvoModbus_Settings settings;
        settings.Medium = wmmModbusTcp;
        settings.TcpPort = static_cast<quint16>(simulator->port());
        settings.Delay.BetweenCommands = static_cast<quint16>(delay);
        settings.Timeout.Response = 1000;
        TWuvoModbus link;
        if (!link.Open(settings))
            continue;
        const double nominalUs = std::max(delay, 1) * 1000.0;
        QList<quint16> values(18);
        uint16_t raw[18];
        const TBenchMedians m = InterleavedMedians(
            Rounds,
            [&] {
                bool good = true;
                const double ms = MillisecondsOf([&] {
                    for (int i = 0; i < Batch; ++i)
                        good = link.ReadHoldingRegisters(1, 1001, values, nullptr) && good;
                });
                return good ? ms * 1000.0 / Batch - nominalUs : -1;
            },
            [&] {
                bool good = true;
                const double ms = MillisecondsOf([&] {
                    for (int i = 0; i < Batch; ++i)
                        good = modbus_read_registers(ctx, 1001, 18, raw) == 18 && good;
                });
                return good ? ms * 1000.0 / Batch : -1;
            });
        ReportBenchRow("one 18-register read over TCP, delay " + std::to_string(delay) +
                           " ms, beyond the nominal wait",
                       m.ours, m.reference, "libmodbus master", "us");
        // The same master with a plain sleep of the same length before each
        // request: what a pause costs the round trip itself (a peer and a
        // cache that have gone cold), whatever master sends it.
        const auto pause = std::chrono::microseconds(static_cast<int>(nominalUs));
        const TBenchMedians spaced = InterleavedMedians(
            Rounds,
            [&] {
                bool good = true;
                const double ms = MillisecondsOf([&] {
                    for (int i = 0; i < Batch; ++i)
                        good = link.ReadHoldingRegisters(1, 1001, values, nullptr) && good;
                });
                return good ? ms * 1000.0 / Batch - nominalUs : -1;
            },
            [&] {
                bool good = true;
                double us = 0;
                for (int i = 0; i < Batch; ++i) {
                    std::this_thread::sleep_for(pause);
                    us += 1000.0 * MillisecondsOf([&] {
                              good = modbus_read_registers(ctx, 1001, 18, raw) == 18 && good;
                          });
                }
                return good ? us / Batch : -1;
            });
        ReportBenchRow("one 18-register read over TCP, delay " + std::to_string(delay) +
                           " ms, beyond the nominal wait",
                       spaced.ours, spaced.reference, "libmodbus master, same pause before each",
                       "us");
    }
    modbus_close(ctx);
    modbus_free(ctx);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zen60sim::Simulator sim;
    if (!StartBenchSimulator(sim))
        return 1;
    simulator = &sim;
    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    compareInterleaved();
    const double reference = reporter.microseconds("BM_LibmodbusRead18");
    if (reference < 0)
        return 0;
    for (const int delay : {0, 2}) {
        const double ours = reporter.microseconds("BM_OurLinkRead18/" + std::to_string(delay));
        if (ours < 0)
            continue;
        // The wait takes at least one whole 1 ms turn, however short the delay.
        const double allowed = std::max(delay, 1) * 1000.0;
        std::printf("command delay %d ms: ours %.1f us, libmodbus %.1f us, ratio %.2f, "
                    "added %.1f us (allowed: the delay, %.0f us, plus the sleep's slack)\n",
                    delay, ours, reference, ours / reference, ours - reference, allowed);
    }
    return 0;
}
