// Monitor panel cycles per second: four meters on one node whose signals lie
// in two blocks, so each cycle (four passes) reads two blocks (18 and 16
// registers) and draws from the table. Over loopback Modbus TCP next to a
// libmodbus master reading the same two blocks; on a pty whose simulator
// paces its replies as a 9600 or 115200 baud line would, next to that
// line's limit. Our cycle is expected to cost the two reads and their
// command delays and nothing more that can be measured.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "Messages.h"
#include "MeterValue.h"
#include "MonitorMeters.h"
#include "PtyPair.h"
#include "RegisterLink.h"
#include "RowTable.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// One cycle on an RTU line, in characters of 11 bits: two requests of 8, the
// silence of 3.5 characters before each reply, and the replies of 18 and 16
// registers (5 + 2 x count each). The paced simulator keeps this timing.
constexpr double CycleChars = 2 * 8 + 2 * 3.5 + (5 + 2 * 18) + (5 + 2 * 16);
constexpr int BitsPerChar = 11;

void WriteSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\COM\\SETTINGS"));
    reg.WriteString(QStringLiteral("SETUP"), name, value);
}

int RowOf(const QString& title) {
    const TRowTable table(SignalTable);
    for (int row = 1; row <= SignalCount; ++row)
        if (const PRM_REC* rec = table.Row(row); rec && rec->Title == title)
            return row;
    return -1;
}

// The panel's acquisition of four meters on node 1: blocks 1 and 2.
TMonitorAcquisition FourMetersOnOneNode() {
    const NumberedArray<int, 4> nodes = {1, 1, 1, 1};
    const NumberedArray<int, 4> rows = {RowOf(QStringLiteral("Stator 1 Temperature")),
                                        RowOf(QStringLiteral("Analog Input 1")),
                                        RowOf(QStringLiteral("Hottest Stator Temperature")),
                                        RowOf(QStringLiteral("Unit Temperature"))};
    TMonitorAcquisition acquisition;
    acquisition.SetMeters(BuildMonitorMeters(nodes, rows));
    return acquisition;
}

// One cycle as the panel's loop runs it, without the window.
bool RunCycle(TMonitorAcquisition& acquisition) {
    for (int pass = 0; pass < 4; ++pass) {
        const int step = acquisition.Advance();
        if (!acquisition.ReadMeter(step, nullptr))
            return false;
        benchmark::DoNotOptimize(PrepareMeterValue(acquisition.Meter(step).Signal, false));
    }
    return true;
}

void RunOurCycles(benchmark::State& state) {
    RegisterLink link;
    ProgramLink = &link;
    link.OpenFromStoredSettings();
    if (!link.IsConnected()) {
        state.SkipWithError("no connection");
        ProgramLink = nullptr;
        return;
    }
    TMonitorAcquisition acquisition = FourMetersOnOneNode();
    for (auto _ : state) {
        if (!RunCycle(acquisition)) {
            state.SkipWithError("read failed");
            break;
        }
    }
    state.counters["cycles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    link.Close();
    ProgramLink = nullptr;
}

void BM_MonitorCyclesTcp(benchmark::State& state, const zen60sim::Simulator* simulator) {
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(simulator->port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QStringLiteral("2"));
    RunOurCycles(state);
}

void BM_LibmodbusCyclesTcp(benchmark::State& state, const zen60sim::Simulator* simulator) {
    modbus_t* ctx = ConnectLibmodbus(*simulator, state);
    if (!ctx)
        return;
    uint16_t values[18];
    for (auto _ : state) {
        if (modbus_read_registers(ctx, 2001, 18, values) != 18 ||
            modbus_read_registers(ctx, 2019, 16, values) != 16) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
    state.counters["cycles/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    CloseLibmodbus(ctx);
}

void BM_MonitorCyclesPty(benchmark::State& state, const QString& port, int baudItem) {
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("PORTNAME"), port);
    WriteSetting(QStringLiteral("BAUDRATE"), QString::number(baudItem));
    WriteSetting(QStringLiteral("TRANSMISSION_DELAY"), QStringLiteral("1"));
    RunOurCycles(state);
}

double WireLimit(int baud) {
    return static_cast<double>(baud) / (CycleChars * BitsPerChar);
}

// Ours and the libmodbus master alternately over TCP, a batch of cycles each
// per round; ours counts what a cycle takes beyond its two nominal command
// delays.
void CompareTcpInterleaved(const zen60sim::Simulator& simulator) {
    constexpr int Rounds = 21;
    constexpr int Batch = 10;
    constexpr double NominalWaitsMs = 2 * 2.0;
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(simulator.port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QStringLiteral("2"));
    RegisterLink link;
    ProgramLink = &link;
    link.OpenFromStoredSettings();
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", simulator.port());
    modbus_set_slave(ctx, 1);
    if (link.IsConnected() && modbus_connect(ctx) == 0) {
        TMonitorAcquisition acquisition = FourMetersOnOneNode();
        uint16_t values[18];
        const TBenchMedians m = InterleavedMedians(
            Rounds,
            [&] {
                bool good = true;
                const double ms = MillisecondsOf([&] {
                    for (int i = 0; i < Batch; ++i)
                        good = RunCycle(acquisition) && good;
                });
                return good ? ms / Batch - NominalWaitsMs : -1;
            },
            [&] {
                bool good = true;
                const double ms = MillisecondsOf([&] {
                    for (int i = 0; i < Batch; ++i)
                        good = modbus_read_registers(ctx, 2001, 18, values) == 18 &&
                               modbus_read_registers(ctx, 2019, 16, values) == 16 && good;
                });
                return good ? ms / Batch : -1;
            });
        ReportBenchRow("monitor cycle over TCP (2 blocks), beyond the nominal waits", m.ours,
                       m.reference, "libmodbus master", "ms");
        modbus_close(ctx);
    }
    modbus_free(ctx);
    link.Close();
    ProgramLink = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The link settings go to a folder of the run's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetMessageHook([](const MessageRequest&) { return static_cast<int>(mrOk); });
    InitializeDeviceDescription();
    DeviceAddress = 1;

    zen60sim::Simulator tcp;
    if (!StartBenchSimulator(tcp))
        return 1;
    benchmark::RegisterBenchmark("BM_MonitorCyclesTcp", BM_MonitorCyclesTcp, &tcp)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("BM_LibmodbusCyclesTcp", BM_LibmodbusCyclesTcp, &tcp)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();

    // A paced pty per baud rate (item 1 of the baud list is 9600, item 4 the
    // 115200 of the QXB board).
    struct Line {
        int baud;
        int item;
        int cycles;
        std::unique_ptr<zen60sim::PtyPair> pty;
        std::unique_ptr<zen60sim::Simulator> sim;
    };
    std::vector<Line> lines;
    lines.push_back({9600, 1, 16, nullptr, nullptr});
    lines.push_back({115200, 4, 120, nullptr, nullptr});
    for (Line& line : lines) {
        line.pty = std::make_unique<zen60sim::PtyPair>();
        if (!line.pty->isReady()) {
            std::fprintf(stderr, "pty: %s\n", qPrintable(line.pty->error()));
            continue;
        }
        zen60sim::SimConfig c;
        c.medium = zen60sim::Medium::RtuSerial;
        c.device = line.pty->deviceEnd().toStdString();
        c.pacingBaud = line.baud;
        line.sim = std::make_unique<zen60sim::Simulator>(c);
        if (!StartBenchSimulator(*line.sim)) {
            line.sim.reset();
            continue;
        }
        const QString port = line.pty->programEnd();
        const int item = line.item;
        benchmark::RegisterBenchmark(
            ("BM_MonitorCyclesPty/" + std::to_string(line.baud)).c_str(),
            [port, item](benchmark::State& state) { BM_MonitorCyclesPty(state, port, item); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(line.cycles);
    }

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    const double ours = reporter.microseconds("BM_MonitorCyclesTcp");
    const double reference = reporter.microseconds("BM_LibmodbusCyclesTcp");
    if (ours > 0 && reference > 0)
        std::printf("monitor cycles over TCP: ours %.0f/s, libmodbus %.0f/s (ratio %.2f; ours "
                    "includes two 2 ms command delays by design)\n",
                    1e6 / ours, 1e6 / reference, ours / reference);
    for (const Line& line : lines) {
        const double t = reporter.microseconds("BM_MonitorCyclesPty/" + std::to_string(line.baud));
        if (t <= 0)
            continue;
        const double limit = WireLimit(line.baud);
        std::printf("monitor cycles at %d baud: ours %.2f/s, wire limit %.2f/s (%.0f %% of it; "
                    "the rest lies in the link's command delays and serial waits and the pty)\n",
                    line.baud, 1e6 / t, limit, 100.0 * (1e6 / t) / limit);
        // The limit is computed, not measured: nothing to alternate with.
        ReportBenchRow("monitor cycles on a paced pty at " + std::to_string(line.baud) + " baud",
                       1e6 / t, limit, "wire limit", "1/s");
    }
    CompareTcpInterleaved(tcp);
    return 0;
}
