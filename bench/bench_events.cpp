// The whole event history (447 events, newest number 5) read over loopback
// Modbus TCP as the status window reads it: 1 + 9 unlocks + 3 x 447
// requests, a 100 ms wait after each unlock and 250 ms at the end. Next to
// it a libmodbus master sends the same requests without any wait. Our read
// is expected to cost the specified waits, the link's command delay before
// each request (2 ms here) and the libmodbus time, and nothing more that can
// be measured.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "EventHistory.h"
#include "Messages.h"
#include "RegisterLink.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>

namespace {

// This is the number of the newest event the simulator is filled with; the walk starts there and
// counts down.
constexpr int Present = 5;
// This is a rounded-up division. An unlock goes before the walk's first event and before every
// EventUnlockInterval-th one after it, as c % EventUnlockInterval == 0 does in the libmodbus walk.
constexpr int Unlocks = (zen60sim::kEventCapacity + EventUnlockInterval - 1) / EventUnlockInterval;
// The count is one read of the newest number, the unlocks, and per event a select write, its echo
// read and a four-register read. With 447 events and 9 unlocks that is 1 + 9 + 1341 = 1351.
constexpr int Requests = 1 + Unlocks + 3 * zen60sim::kEventCapacity;
// This is written as ModbusTcp_RequestDelay, so it is the delay our link adds before each request;
// the libmodbus master has no such wait.
constexpr int CommandDelayMs = 2;

// This stores one link setting under the program's settings key. Each run writes all five settings
// before its link opens from them.
void WriteSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\COM\\SETTINGS"));
    reg.WriteString(QStringLiteral("SETUP"), name, value);
}

// The waits the read must make: one after each unlock and one at the end.
double SpecifiedWaitsMs() {
    // With the 100 ms and 250 ms waits and 9 unlocks, this gives 9 x 100 + 250 = 1150 ms.
    return Unlocks * EventHistoryTiming.UnlockWait + EventHistoryTiming.EndWait;
}

void BM_EventHistoryTcp(benchmark::State& state, const zen60sim::Simulator* simulator) {
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(simulator->port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(CommandDelayMs));
    RegisterLink link;
    // ReadEventHistory is given no link, so the global ProgramLink must point at this one. It is
    // cleared on every way out, so nothing keeps pointing at the local link.
    ProgramLink = &link;
    link.OpenFromStoredSettings();
    if (!link.IsConnected()) {
        state.SkipWithError("no connection");
        ProgramLink = nullptr;
        return;
    }
    TEventList list;
    for (auto _ : state) {
        EventHistoryStop = false;
        // A read that ends other than Complete, or with any count but capacity + 1 entries, marks
        // the run failed and ends the loop.
        if (ReadEventHistory(1, list) != TEventHistoryEnd::Complete ||
            list.Count() != zen60sim::kEventCapacity + 1) {
            state.SkipWithError("read failed");
            break;
        }
    }
    link.Close();
    ProgramLink = nullptr;
}

// The same requests in the same order, without waits.
bool LibmodbusEventHistory(modbus_t* ctx) {
    // The walk stops at the first failed write, short read or mismatched echo. A failed first read
    // skips the walk entirely and returns false.
    const uint16_t code = zen60sim::kDefaultServiceCode;
    uint16_t present = 0;
    uint16_t words[4] = {};
    bool ok = modbus_read_registers(ctx, zen60sim::kRegPresentEvent, 1, &present) == 1;
    int n = present;
    for (int c = 0; ok && c < zen60sim::kEventCapacity; ++c) {
        if (c % EventUnlockInterval == 0)
            ok = modbus_write_registers(ctx, zen60sim::kRegServiceAccess, 1, &code) == 1;
        const auto selected = static_cast<uint16_t>(n);
        uint16_t echo = 0;
        // The selected number must read back unchanged before the four words at 1121 are read.
        ok = ok && modbus_write_registers(ctx, zen60sim::kRegSelectEvent, 1, &selected) == 1 &&
             modbus_read_registers(ctx, zen60sim::kRegSelectEvent, 1, &echo) == 1 &&
             echo == selected && modbus_read_registers(ctx, 1121, 4, words) == 4;
        // Event numbers run down from the newest and wrap from 1 to the capacity. With newest 5
        // the walk is 5, 4, 3, 2, 1, 447, 446 and so on: 447 numbers, ending at 6.
        n = n == 1 ? zen60sim::kEventCapacity : n - 1;
    }
    benchmark::DoNotOptimize(words);
    return ok;
}

void BM_LibmodbusEventHistoryTcp(benchmark::State& state, const zen60sim::Simulator* simulator) {
    modbus_t* ctx = ConnectLibmodbus(*simulator, state);
    if (!ctx)
        return;
    const uint16_t code = zen60sim::kDefaultServiceCode;
    for (auto _ : state) {
        uint16_t present = 0;
        uint16_t words[4] = {};
        // The newest number is read again in each iteration, so every pass walks all events from
        // the top.
        bool ok = modbus_read_registers(ctx, zen60sim::kRegPresentEvent, 1, &present) == 1;
        int n = present;
        for (int c = 0; ok && c < zen60sim::kEventCapacity; ++c) {
            if (c % EventUnlockInterval == 0)
                ok = modbus_write_registers(ctx, zen60sim::kRegServiceAccess, 1, &code) == 1;
            const auto selected = static_cast<uint16_t>(n);
            uint16_t echo = 0;
            ok = ok && modbus_write_registers(ctx, zen60sim::kRegSelectEvent, 1, &selected) == 1 &&
                 modbus_read_registers(ctx, zen60sim::kRegSelectEvent, 1, &echo) == 1 &&
                 echo == selected && modbus_read_registers(ctx, 1121, 4, words) == 4;
            n = n == 1 ? zen60sim::kEventCapacity : n - 1;
        }
        if (!ok) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(words);
    }
    CloseLibmodbus(ctx);
}

// Ours and the libmodbus master alternately; ours counts what it takes
// beyond the nominal waits and command delays.
void CompareInterleaved(const zen60sim::Simulator& simulator) {
    // There are only three rounds, because each of ours takes the nominal 3.85 s or more.
    constexpr int Rounds = 3;
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(simulator.port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(CommandDelayMs));
    RegisterLink link;
    ProgramLink = &link;
    link.OpenFromStoredSettings();
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", simulator.port());
    modbus_set_slave(ctx, 1);
    // Both masters must connect, or nothing is measured or reported. Either way the context is
    // freed and the link closed below.
    if (link.IsConnected() && modbus_connect(ctx) == 0) {
        // The nominal time is 1150 ms of waits plus 1351 requests x 2 ms = 2702 ms of command
        // delays, 3852 ms in all.
        const double nominal = SpecifiedWaitsMs() + static_cast<double>(Requests) * CommandDelayMs;
        TEventList list;
        const TBenchMedians m = InterleavedMedians(
            Rounds,
            [&] {
                EventHistoryStop = false;
                bool ok = false;
                const double ms = MillisecondsOf([&] {
                    ok = ReadEventHistory(1, list) == TEventHistoryEnd::Complete &&
                         list.Count() == zen60sim::kEventCapacity + 1;
                });
                // This keeps only what lies beyond the nominal. A round faster than the nominal
                // would come out negative and, like a failed read, be left out of the median.
                return ok ? ms - nominal : -1;
            },
            [&] {
                bool ok = false;
                const double ms = MillisecondsOf([&] { ok = LibmodbusEventHistory(ctx); });
                return ok ? ms : -1;
            });
        ReportBenchRow("event history over TCP (" + std::to_string(Requests) +
                           " requests), beyond the nominal waits",
                       m.ours, m.reference, "libmodbus master", "ms");
        modbus_close(ctx);
    }
    modbus_free(ctx);
    link.Close();
    ProgramLink = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen platform is used unless the environment names one, so the run needs no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The link settings go to a folder of the run's own, never the user's.
    QTemporaryDir config;
    // This is set before QApplication is built, and the directory lives until main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    // The hook answers every message the code raises with mrOk at once.
    SetMessageHook([](const MessageRequest&) { return static_cast<int>(mrOk); });
    InitializeDeviceDescription();
    DeviceAddress = 1;

    zen60sim::Simulator tcp;
    if (!StartBenchSimulator(tcp))
        return 1;
    // This gives a full history of capacity events with newest number 5, the state both masters
    // read.
    tcp.device(1)->fillEvents(zen60sim::kEventCapacity, Present);
    // The benchmark uses wall-clock time and a fixed three iterations, since one read is mostly
    // specified waits and takes seconds.
    benchmark::RegisterBenchmark("BM_EventHistoryTcp", BM_EventHistoryTcp, &tcp)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("BM_LibmodbusEventHistoryTcp", BM_LibmodbusEventHistoryTcp, &tcp)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    // The reporter keeps microseconds per iteration, so dividing by 1e3 gives milliseconds. A
    // missing run's -1 turns negative and skips the printout.
    const double ours = reporter.microseconds("BM_EventHistoryTcp") / 1e3;
    const double reference = reporter.microseconds("BM_LibmodbusEventHistoryTcp") / 1e3;
    if (ours > 0 && reference > 0) {
        const double waits = SpecifiedWaitsMs();
        const double delays = static_cast<double>(Requests) * CommandDelayMs;
        // This prints how far ours lies above waits + delays + libmodbus time. With 3852 ms
        // nominal and, say, 400 ms for libmodbus, a 4300 ms read is 48 ms over.
        std::printf("event history, %d requests over TCP: ours %.0f ms; specified waits %.0f ms + "
                    "command delays %.0f ms + libmodbus %.0f ms = %.0f ms (ours is %.0f ms over "
                    "that sum)\n",
                    Requests, ours, waits, delays, reference, waits + delays + reference,
                    ours - (waits + delays + reference));
    }
    CompareInterleaved(tcp);
    return 0;
}
