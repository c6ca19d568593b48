// A full parameter read and a full parameter write over loopback Modbus TCP
// from the device simulator: ours (ReceiveParameters, TransmitAllParameters
// through the communication setup) next to a libmodbus master sending the same
// requests to the same simulator in the same run. Ours is expected to cost the
// reference plus the waits the transfer makes by design (the command
// delay before each request, the end wait after each range) plus what the
// program does besides talking: the progress window ("Data Transfer") and the
// event passes of its waits. The figures are given with the window as the
// program shows it and without it, against the master as it is and against
// the master pausing before each request as ours does.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "Messages.h"
#include "ParameterTransfer.h"
#include "RegisterLink.h"
#include "ServiceAccess.h"
#include "StatusWin.h"
#include "WuvoShared.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

zen60sim::Simulator* simulator = nullptr;
int messagesShown = 0;

// The command delay the setup gives Modbus TCP (ms).
constexpr int TcpRequestDelay = 2;

// The requests of a full read and a full write on firmware 136 (start, count);
// a write run follows its unlock (one register at the service code's address).
const std::vector<std::pair<int, int>> ReadRuns = {{1001, 18}, {1019, 18}, {1037, 18}, {1055, 18},
                                                   {1073, 2},  {1076, 18}, {1094, 6},  {1103, 2}};
const std::vector<std::pair<int, int>> WriteRuns = {{1095, 1},  {1001, 18}, {1019, 18}, {1037, 18},
                                                    {1055, 18}, {1073, 2},  {1076, 9},  {1094, 6}};
constexpr int ReadRanges = 1;  // end waits of a full read
constexpr int WriteRanges = 2; // the unit row, then the whole table

void BM_OurFullRead(benchmark::State& state) {
    for (auto _ : state) {
        if (!ReceiveParameters(ParameterTable, ControlMode)) {
            state.SkipWithError("read failed");
            break;
        }
    }
}
BENCHMARK(BM_OurFullRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

void BM_OurFullWrite(benchmark::State& state) {
    for (auto _ : state) {
        if (!TransmitAllParameters(ParameterTable, ControlMode, 0)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_OurFullWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The fixed waits as this machine takes them: a wait sleeps in turns of at
// most 1 ms and ends at its time, give or take the clock's reading.
void BM_CommandDelayWait(benchmark::State& state) {
    for (auto _ : state)
        WaitMilliseconds(TcpRequestDelay);
}
BENCHMARK(BM_CommandDelayWait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

void BM_EndWait(benchmark::State& state) {
    for (auto _ : state)
        WaitMilliseconds(ParameterTransferTiming.EndWait);
}
BENCHMARK(BM_EndWait)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

// The device's values of the write runs, so the libmodbus master writes back
// what the device holds.
bool readWriteRunValues(modbus_t* ctx, std::vector<std::vector<uint16_t>>& values) {
    values.clear();
    for (const auto& [start, count] : WriteRuns) {
        values.emplace_back(static_cast<std::size_t>(count));
        if (modbus_read_registers(ctx, start, count, values.back().data()) != count)
            return false;
    }
    return true;
}

// The requests of a transfer from the libmodbus master, one after another
// (ms), or -1. pause: whether each request follows the transfer's command
// delay as a plain sleep that is not timed, so the master pays what a pause
// costs the round trip itself (a peer and a cache gone cold) as ours does.
double libmodbusRequests(const std::vector<std::function<bool()>>& requests, bool pause) {
    bool good = true;
    double ms = 0;
    for (const auto& request : requests) {
        if (pause)
            std::this_thread::sleep_for(std::chrono::milliseconds(TcpRequestDelay));
        ms += MillisecondsOf([&] { good = request() && good; });
    }
    return good ? ms : -1;
}

std::vector<std::function<bool()>> libmodbusReadRequests(modbus_t* ctx, uint16_t* values) {
    std::vector<std::function<bool()>> requests;
    for (const auto& [start, count] : ReadRuns)
        requests.push_back([ctx, values, start = start, count = count] {
            return modbus_read_registers(ctx, start, count, values) == count;
        });
    return requests;
}

std::vector<std::function<bool()>>
libmodbusWriteRequests(modbus_t* ctx, const std::vector<std::vector<uint16_t>>& values,
                       const uint16_t& code) {
    std::vector<std::function<bool()>> requests;
    for (std::size_t i = 0; i < WriteRuns.size(); ++i) {
        const auto& [start, count] = WriteRuns[i];
        requests.push_back(
            [ctx, &code] { return modbus_write_registers(ctx, 1103, 1, &code) == 1; });
        requests.push_back([ctx, &values, i, start = start, count = count] {
            return modbus_write_registers(ctx, start, count, values[i].data()) == count;
        });
    }
    return requests;
}

// Every request of a transfer in turn; false when one failed.
bool runAll(const std::vector<std::function<bool()>>& requests) {
    bool good = true;
    for (const auto& request : requests)
        good = request() && good;
    return good;
}

void BM_LibmodbusFullRead(benchmark::State& state) {
    modbus_t* ctx = ConnectLibmodbus(*simulator, state);
    if (!ctx)
        return;
    uint16_t values[18];
    const auto requests = libmodbusReadRequests(ctx, values);
    for (auto _ : state) {
        if (!runAll(requests))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(values);
    }
    CloseLibmodbus(ctx);
}
BENCHMARK(BM_LibmodbusFullRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LibmodbusFullWrite(benchmark::State& state) {
    modbus_t* ctx = ConnectLibmodbus(*simulator, state);
    if (!ctx)
        return;
    const uint16_t code = ServiceAccessCode();
    // The values the device holds, so both masters leave it as it was.
    std::vector<std::vector<uint16_t>> values;
    if (!readWriteRunValues(ctx, values))
        state.SkipWithError("read failed");
    const auto requests = libmodbusWriteRequests(ctx, values, code);
    for (auto _ : state)
        if (!runAll(requests))
            state.SkipWithError("write failed");
    CloseLibmodbus(ctx);
}
BENCHMARK(BM_LibmodbusFullWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void writeSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(CommSetting::Path);
    reg.WriteString(CommSetting::Section, name, value);
}

// What the run took of one benchmark (ms per iteration), or -1.
double timeOf(const RatioReporter& reporter, const std::string& name) {
    const double us = reporter.microseconds(name);
    return us < 0 ? -1 : us / 1000.0;
}

// requests: the requests of the transfer, each after a command delay;
// ranges: its end waits.
void compare(const RatioReporter& reporter, const char* what, const std::string& ours,
             const std::string& reference, int requests, int ranges) {
    const double o = timeOf(reporter, ours);
    const double r = timeOf(reporter, reference);
    const double delay = timeOf(reporter, "BM_CommandDelayWait");
    const double end = timeOf(reporter, "BM_EndWait");
    if (o < 0 || r < 0 || delay < 0 || end < 0)
        return;
    const double nominal =
        requests * double(TcpRequestDelay) + ranges * double(ParameterTransferTiming.EndWait);
    const double waits = requests * delay + ranges * end;
    const double overhead = o - r - waits;
    std::printf("full %s: ours %.1f ms, libmodbus %.1f ms, ratio %.2f\n"
                "  fixed waits %.1f ms nominal, %.1f ms as taken here (%d x %.2f + %d x "
                "%.1f), %.0f %% of ours\n"
                "  ours beyond the reference and the waits: %.2f ms (%.1f %% of ours)\n",
                what, o, r, o / r, nominal, waits, requests, delay, ranges, end, 100.0 * waits / o,
                overhead, 100.0 * overhead / o);
}

// Medians of one transfer over the rounds: ours with the progress window as
// the program shows it, ours without it, and the libmodbus master without and
// with the pauses; the four alternate within each round.
struct TTransferMedians {
    double ours = -1;
    double oursWithoutWindow = -1;
    double reference = -1;
    double pausedReference = -1;
};

TTransferMedians measureTransfer(int rounds, const std::function<bool()>& transfer, double waits,
                                 const std::vector<std::function<bool()>>& requests) {
    std::vector<double> ours, bare, reference, paused;
    const auto oursBeyondWaits = [&](std::vector<double>& into) {
        bool good = true;
        const double ms = MillisecondsOf([&] { good = transfer(); });
        if (good)
            into.push_back(ms - waits);
    };
    for (int i = 0; i < rounds; ++i) {
        oursBeyondWaits(ours);
        TStatusWin* window = StatusWin;
        StatusWin = nullptr;
        oursBeyondWaits(bare);
        StatusWin = window;
        if (const double r = libmodbusRequests(requests, false); r >= 0)
            reference.push_back(r);
        if (const double r = libmodbusRequests(requests, true); r >= 0)
            paused.push_back(r);
    }
    return {MedianOf(ours), MedianOf(bare), MedianOf(reference), MedianOf(paused)};
}

void reportTransfer(const std::string& what, const TTransferMedians& m) {
    const std::string figure = "full parameter " + what + " over TCP, beyond the nominal waits";
    ReportBenchRow(figure, m.ours, m.reference, "libmodbus master", "ms");
    ReportBenchRow(figure, m.ours, m.pausedReference,
                   "libmodbus master, same pause before each request", "ms");
    ReportBenchRow(figure + ", no progress window", m.oursWithoutWindow, m.pausedReference,
                   "libmodbus master, same pause before each request", "ms");
}

// Ours and the libmodbus master alternately; ours counts what it takes
// beyond the waits the transfer makes by design, at their nominal length.
void compareInterleaved(int rounds) {
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", simulator->port());
    modbus_set_slave(ctx, 1);
    std::vector<std::vector<uint16_t>> values;
    if (modbus_connect(ctx) != 0 || !readWriteRunValues(ctx, values)) {
        std::fprintf(stderr, "libmodbus: no connection\n");
        modbus_free(ctx);
        return;
    }
    const double endWait = ParameterTransferTiming.EndWait;
    const double readWaits = double(ReadRuns.size()) * TcpRequestDelay + ReadRanges * endWait;
    const double writeWaits =
        2.0 * double(WriteRuns.size()) * TcpRequestDelay + WriteRanges * endWait;
    uint16_t readValues[18];
    const uint16_t code = ServiceAccessCode();
    reportTransfer("read",
                   measureTransfer(
                       rounds, [] { return ReceiveParameters(ParameterTable, ControlMode); },
                       readWaits, libmodbusReadRequests(ctx, readValues)));
    reportTransfer("write",
                   measureTransfer(
                       rounds, [] { return TransmitAllParameters(ParameterTable, ControlMode, 0); },
                       writeWaits, libmodbusWriteRequests(ctx, values, code)));
    modbus_close(ctx);
    modbus_free(ctx);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The link settings go to a folder of the run's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetMessageHook([](const MessageRequest&) {
        ++messagesShown;
        return static_cast<int>(mrOk);
    });

    zen60sim::Simulator sim;
    if (!StartBenchSimulator(sim))
        return 1;
    simulator = &sim;

    InitializeDeviceDescription();
    writeSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    writeSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    writeSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    writeSetting(QStringLiteral("ModbusTcp_Port"), QString::number(sim.port()));
    writeSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(TcpRequestDelay));
    RegisterLink link;
    ProgramLink = &link;
    link.OpenFromStoredSettings();
    DeviceAddress = 1;
    StatusWin = new TStatusWin;
    if (!link.IsConnected()) {
        std::fprintf(stderr, "the link did not open\n");
        return 1;
    }

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    compare(reporter, "read", "BM_OurFullRead", "BM_LibmodbusFullRead",
            static_cast<int>(ReadRuns.size()), ReadRanges);
    compare(reporter, "write", "BM_OurFullWrite", "BM_LibmodbusFullWrite",
            2 * static_cast<int>(WriteRuns.size()), WriteRanges);
    compareInterleaved(31);
    if (messagesShown)
        std::printf("%d message(s) shown during the run\n", messagesShown);
    delete StatusWin;
    StatusWin = nullptr;
    ProgramLink = nullptr;
    return 0;
}
