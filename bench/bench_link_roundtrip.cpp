// One 18-register read over loopback Modbus TCP from the device simulator:
// our link next to a libmodbus master on the same simulator, in the same
// run. Ours may cost the command delay (at least the one 1 ms sleep of the
// wait that handles window events) and nothing more that can be measured.

#include "BenchSupport.h"
#include "WuvoModbus.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    zen60sim::Simulator sim;
    if (!StartBenchSimulator(sim))
        return 1;
    simulator = &sim;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double reference = reporter.microseconds("BM_LibmodbusRead18");
    if (reference < 0)
        return 0;
    for (const int delay : {0, 2}) {
        const double ours = reporter.microseconds("BM_OurLinkRead18/" + std::to_string(delay));
        if (ours < 0)
            continue;
        // The wait takes at least one 1 ms sleep, however short the delay.
        const double allowed = std::max(delay, 1) * 1000.0;
        std::printf("command delay %d ms: ours %.1f us, libmodbus %.1f us, ratio %.2f, "
                    "added %.1f us (allowed: the delay, %.0f us, plus the sleep's slack)\n",
                    delay, ours, reference, ours / reference, ours - reference, allowed);
    }
    return 0;
}
