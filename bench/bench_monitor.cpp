// Monitor panel cycles per second: four meters on one node whose signals lie
// in two blocks, so each cycle (four passes) reads two blocks (18 and 16
// registers) and draws from the table. Over loopback Modbus TCP next to a
// libmodbus master reading the same two blocks; on a pty whose simulator
// paces its replies as a 9600 or 115200 baud line would, next to that
// line's limit. Our cycle is expected to cost the two reads and their
// command delays and nothing more that can be measured.
//
// The real window as well: the monitor panel shown (on the display the run
// has, Xvfb under scripts/bench), its "Monitor On" loop drawing four meters
// at 9600 baud on the paced pty, rounds alternating with a libmodbus RTU
// master that makes the same two reads with the same pause before each
// request. Both are timed from the simulator's log of the requests it
// received, against the line's limit: the wire time of a cycle plus the
// silences of 3.5 characters after every frame and the command delays. The
// processor time the window's thread spends per cycle is set against the
// loop's own reads without the window (the core cycle above), which leaves
// what the drawing costs.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "Messages.h"
#include "MeterSettings.h"
#include "MeterValue.h"
#include "Moni.h"
#include "MonitorMeters.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "PtyPair.h"
#include "RegisterLink.h"
#include "RowTable.h"
#include "SerialSetup.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <modbus.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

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

// ---------------------------------------------------------------- the real window

// The command delay the link waits before each request at TRANSMISSION_DELAY 1.
constexpr double CommandDelayMs = 1.0;

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The line's limit in cycles per second: the wire time of the two requests
// and replies, the silence of 3.5 characters after each of the four frames,
// and the command delay before each request.
double WirePlusWaitsLimit(int baud) {
    const double chars = CycleChars + 2 * 3.5;
    return 1000.0 / (chars * BitsPerChar * 1000.0 / baud + 2 * CommandDelayMs);
}

// Cycles per second from the simulator's log: the time between the first
// request of the second cycle logged since `from` and the first request of
// the last complete one (two requests a cycle).
double CyclesPerSecondFromLog(const zen60sim::Simulator& sim, std::size_t from) {
    const std::vector<zen60sim::LogEntry> log = sim.log();
    std::vector<double> starts;
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].function == 3 && log[i].start == 2001)
            starts.push_back(log[i].ms);
    if (starts.size() < 4)
        return -1;
    // The first cycle may carry the loop's start; the last may be cut short.
    const std::size_t first = 1;
    const std::size_t last = starts.size() - 1;
    return 1000.0 * double(last - first) / (starts[last] - starts[first]);
}

struct TWindowRound {
    double cyclesPerSecond = -1;
    double cpuMsPerCycle = -1;
};

// The monitor panel shown with four meters on the pty's device, "Monitor On"
// until `cycles` cycles are logged, then "Monitor Off".
class TMonitorWindowRun {
public:
    bool Open(const QString& port) {
        WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("0"));
        WriteSetting(QStringLiteral("PORTNAME"), port);
        WriteSetting(QStringLiteral("BAUDRATE"), QStringLiteral("1"));
        WriteSetting(QStringLiteral("TRANSMISSION_DELAY"), QStringLiteral("1"));
        InitializeMonitorState();
        InitializeMonitorScales();
        InitializeMeterSettings();
        ProgramLink = &m_link;
        m_setup = std::make_unique<TSerialSetup>(m_link);
        SerialSetup = m_setup.get();
        m_setup->Load_Baud();
        m_setup->open_communications();
        if (!m_setup->IsConnected() || !OnlineFlag) {
            std::fprintf(stderr, "monitor window: the link did not open\n");
            return false;
        }
        DeviceAddress = 1;
        FormsCreated = 1;
        m_moni = std::make_unique<TMoni>();
        m_moni->resize(1000, 700);
        m_moni->FormShow();
        const char* titles[] = {"Stator 1 Temperature", "Analog Input 1",
                                "Hottest Stator Temperature", "Unit Temperature"};
        for (int n = 1; n <= 4; ++n)
            if (!SelectCxComboTag(m_moni->MonSig[n], RowOf(QLatin1String(titles[n - 1])))) {
                std::fprintf(stderr, "monitor window: no signal %s\n", titles[n - 1]);
                return false;
            }
        m_moni->show();
        QCoreApplication::processEvents();
        return true;
    }

    void Close() {
        m_moni.reset();
        FormsCreated = 0;
        SerialSetup = nullptr;
        m_setup.reset();
        m_link.Close();
        ProgramLink = nullptr;
    }

    TWindowRound Round(zen60sim::Simulator& sim, int cycles) {
        const std::size_t from = sim.logSize();
        // The loop's cycles as they wrap from meter 4 to meter 1 (the start
        // reads every meter's scaling first); processor time from the first
        // wrap to the last.
        int wraps = 0;
        int lastStep = 0;
        double cpuStart = -1;
        double cpuEnd = -1;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            const int step = m_moni->Acquisition().Step();
            if (lastStep == MonitorMeterCount && step == 1) {
                ++wraps;
                if (wraps == 1)
                    cpuStart = ThreadCpuMs();
                if (wraps == cycles + 1) {
                    cpuEnd = ThreadCpuMs();
                    m_moni->STOPBClick();
                }
            }
            lastStep = step;
        });
        watcher.start();
        m_moni->StartBClick();
        watcher.stop();
        TWindowRound round;
        round.cyclesPerSecond = CyclesPerSecondFromLog(sim, from);
        if (cpuStart >= 0 && cpuEnd >= 0)
            round.cpuMsPerCycle = (cpuEnd - cpuStart) / cycles;
        return round;
    }

    // Processor time per cycle of the same reads without the window.
    double CoreCpuMsPerCycle(int cycles) {
        TMonitorAcquisition acquisition = FourMetersOnOneNode();
        acquisition.Restart();
        if (!RunCycle(acquisition))
            return -1;
        const double start = ThreadCpuMs();
        for (int i = 0; i < cycles; ++i)
            if (!RunCycle(acquisition))
                return -1;
        return (ThreadCpuMs() - start) / cycles;
    }

private:
    RegisterLink m_link;
    std::unique_ptr<TSerialSetup> m_setup;
    std::unique_ptr<TMoni> m_moni;
};

// The libmodbus RTU master on the same pty: the two reads of a cycle, each
// after the same pause, timed from the simulator's log.
double LibmodbusRtuRound(const QString& port, zen60sim::Simulator& sim, int cycles) {
    modbus_t* ctx = modbus_new_rtu(port.toLocal8Bit().constData(), 9600, 'N', 8, 1);
    if (!ctx)
        return -1;
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        modbus_free(ctx);
        return -1;
    }
    const std::size_t from = sim.logSize();
    uint16_t values[18];
    bool good = true;
    for (int i = 0; i < cycles + 2 && good; ++i) {
        std::this_thread::sleep_for(std::chrono::microseconds(int(CommandDelayMs * 1000)));
        good = modbus_read_registers(ctx, 2001, 18, values) == 18;
        std::this_thread::sleep_for(std::chrono::microseconds(int(CommandDelayMs * 1000)));
        good = good && modbus_read_registers(ctx, 2019, 16, values) == 16;
    }
    modbus_close(ctx);
    modbus_free(ctx);
    return good ? CyclesPerSecondFromLog(sim, from) : -1;
}

// The window's rounds and the master's alternately on a paced 9600 baud pty.
void CompareMonitorWindow() {
    constexpr int Rounds = 7;
    constexpr int Cycles = 12;
    constexpr int Baud = 9600;
    zen60sim::PtyPair pty;
    if (!pty.isReady()) {
        std::fprintf(stderr, "pty: %s\n", qPrintable(pty.error()));
        return;
    }
    zen60sim::SimConfig c;
    c.medium = zen60sim::Medium::RtuSerial;
    c.device = pty.deviceEnd().toStdString();
    c.pacingBaud = Baud;
    zen60sim::Simulator sim(c);
    if (!StartBenchSimulator(sim))
        return;
    TMonitorWindowRun window;
    if (!window.Open(pty.programEnd())) {
        window.Close();
        return;
    }
    // A first round warms the window's caches and the pty; not counted.
    window.Round(sim, 3);

    std::vector<double> ours, master, cpu, core;
    for (int i = 0; i < Rounds; ++i) {
        const TWindowRound r = window.Round(sim, Cycles);
        if (r.cyclesPerSecond > 0)
            ours.push_back(r.cyclesPerSecond);
        if (r.cpuMsPerCycle > 0)
            cpu.push_back(r.cpuMsPerCycle);
        if (const double c = window.CoreCpuMsPerCycle(4); c > 0)
            core.push_back(c);
        if (const double m = LibmodbusRtuRound(pty.programEnd(), sim, Cycles); m > 0)
            master.push_back(m);
    }
    window.Close();
    const double limit = WirePlusWaitsLimit(Baud);
    const double o = MedianOf(ours);
    std::printf("monitor panel window at %d baud on %s: ours %.2f/s, libmodbus RTU master "
                "%.2f/s, wire plus waits %.2f/s (ours %.3f of it)\n",
                Baud, qPrintable(QGuiApplication::platformName()), o, MedianOf(master), limit,
                o / limit);
    ReportBenchRow("monitor panel window, cycles at 9600 baud (paced pty)", o, limit,
                   "wire plus waits", "1/s");
    ReportBenchRow("monitor panel window, cycles at 9600 baud (paced pty)", o, MedianOf(master),
                   "libmodbus RTU master, same pauses", "1/s");
    ReportBenchRow("monitor panel window, processor time per cycle", MedianOf(cpu), MedianOf(core),
                   "the same reads without the window", "ms");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The link settings go to a folder of the run's own, never the user's.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    SetMessageHook([](const MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return static_cast<int>(mrOk);
    });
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
    CompareMonitorWindow();
    return 0;
}
