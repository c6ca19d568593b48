// The trend recorder's recording run against the device simulator: six
// channels on one node (two signal blocks a cycle), run for a few seconds
// through the window as the user runs it. Reported: cycles and samples a
// second next to the limit of the medium, and how long an event posted from
// another thread waits before the window thread handles it (the window's
// responsiveness during the run).
//
//  - Modbus TCP on loopback: the limit is a libmodbus master reading the same
//    two blocks with the same 2 ms request delay before each request.
//  - RTU on a pty that the simulator paces as a line at 9600 and 19200 baud
//    would: the limit is the line's, every request and reply byte at 11 bits
//    and the 3.5 characters of silence that end each frame; the limit of the
//    reply bytes alone is shown as well.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "PtyPair.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "TrendBuffer.h"
#include "Trender.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int RunMs = 3000;
constexpr int RequestDelayMs = 2;
// Two block reads a cycle: 18 and 16 registers.
constexpr int RtuRequestBytes = 2 * 8;
constexpr int RtuReplyBytes = (5 + 2 * 18) + (5 + 2 * 16);
constexpr double RtuFrameGaps = 4 * 3.5; // characters of silence a cycle

void WriteSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\COM\\SETTINGS"));
    reg.WriteString(QStringLiteral("SETUP"), name, value);
}

// An event posted from another thread; its handler measures the wait.
class ProbeEvent : public QEvent {
public:
    static QEvent::Type kind() {
        static const int type = QEvent::registerEventType();
        return static_cast<QEvent::Type>(type);
    }
    explicit ProbeEvent(Clock::time_point posted) : QEvent(kind()), m_posted(posted) {}
    Clock::time_point m_posted;
};

class Probe : public QObject {
public:
    // Only events posted once the loop runs count: the preparation (the
    // scaling reads of every channel) is not the loop's responsiveness.
    std::atomic<bool> counting{false};
    std::vector<double> waitsMs;

protected:
    void customEvent(QEvent* event) override {
        if (event->type() != ProbeEvent::kind())
            return;
        const auto posted = static_cast<ProbeEvent*>(event)->m_posted;
        if (counting)
            waitsMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - posted).count());
    }
};

struct RunFigures {
    double seconds = 0;
    long cycles = 0;
    long samples = 0;
    double maxWaitMs = 0;
    double p99WaitMs = 0;
    double medianWaitMs = 0;
    bool ok = false;
};

// Opens the link from the stored settings, runs the recorder for RunMs with
// six channels, and measures.
RunFigures RecordFor() {
    RunFigures figures;
    RegisterLink link;
    ProgramLink = &link;
    TSerialSetup setup(link);
    SerialSetup = &setup;
    setup.Load_Baud();
    setup.open_communications();
    if (!setup.IsConnected()) {
        SerialSetup = nullptr;
        ProgramLink = nullptr;
        return figures;
    }
    {
        TTrender form;
        TrendDemoMode = 0;
        form.show();
        form.FormShow();
        form.FormActivate();
        const auto select = [&form](int n, int row) {
            QComboBox* list = form.Signal[n];
            for (int i = 0; i < list->count(); ++i)
                if (GetComboTag(list, i, -1) == row)
                    list->setCurrentIndex(i);
        };
        for (int n = 1; n <= 3; ++n)
            select(n, SignalBlocks[1].FirstRow + 1 + n);
        for (int n = 4; n <= 6; ++n)
            select(n, SignalBlocks[2].FirstRow + n - 3);

        Probe probe;
        std::atomic<bool> posting{true};
        std::thread poster([&] {
            while (posting) {
                QCoreApplication::postEvent(&probe, new ProbeEvent(Clock::now()));
                std::this_thread::sleep_for(std::chrono::milliseconds(7));
            }
        });
        // Rates from the end of the first cycle to the end of the last.
        QElapsedTimer clock;
        long cycles = 0;
        long firstSamples = 0;
        form.hooks.synchronizeWithKeypad = [&] {
            if (++cycles == 1) {
                clock.start();
                firstSamples = TrendBuffer().count();
                probe.counting = true;
            } else if (clock.elapsed() >= RunMs) {
                figures.seconds = clock.elapsed() / 1000.0;
                figures.cycles = cycles - 1;
                figures.samples = TrendBuffer().count() - firstSamples;
                probe.counting = false;
                form.STOP1->click();
            }
        };
        form.StartBClick();
        posting = false;
        poster.join();
        QCoreApplication::processEvents();
        std::vector<double> waits = probe.waitsMs;
        if (!waits.empty()) {
            std::sort(waits.begin(), waits.end());
            figures.maxWaitMs = waits.back();
            figures.p99WaitMs = waits[waits.size() * 99 / 100];
            figures.medianWaitMs = waits[waits.size() / 2];
        }
        figures.ok = figures.cycles > 0 && figures.seconds > 0;
    }
    setup.Close_Communications();
    SerialSetup = nullptr;
    ProgramLink = nullptr;
    return figures;
}

void Report(benchmark::State& state, const RunFigures& f, double limitCyclesPerSecond,
            const std::string& figure, const std::string& limitName) {
    const double cps = f.cycles / f.seconds;
    // One run each, one after the other: the figures come from whole runs.
    ReportBenchRow(figure, cps, limitCyclesPerSecond, limitName, "1/s");
    state.counters["cycles_per_s"] = cps;
    state.counters["samples_per_s"] = f.samples / f.seconds;
    state.counters["limit_cycles_per_s"] = limitCyclesPerSecond;
    state.counters["ratio_to_limit"] = cps / limitCyclesPerSecond;
    state.counters["event_wait_max_ms"] = f.maxWaitMs;
    state.counters["event_wait_p99_ms"] = f.p99WaitMs;
    state.counters["event_wait_median_ms"] = f.medianWaitMs;
}

void BM_TrendRunTcp(benchmark::State& state) {
    zen60sim::Simulator sim;
    if (!StartBenchSimulator(sim)) {
        state.SkipWithError("no simulator");
        return;
    }
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(sim.port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(RequestDelayMs));
    RunFigures f;
    for (auto _ : state)
        f = RecordFor();
    if (!f.ok) {
        state.SkipWithError("no run");
        return;
    }
    // The reference: libmodbus reading the same two blocks, each after the
    // same request delay.
    modbus_t* ctx = ConnectLibmodbus(sim, state);
    if (!ctx)
        return;
    uint16_t values[18];
    const auto start = Clock::now();
    long cycles = 0;
    while (Clock::now() - start < std::chrono::milliseconds(RunMs / 3)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(RequestDelayMs));
        modbus_read_registers(ctx, 2001, 18, values);
        std::this_thread::sleep_for(std::chrono::milliseconds(RequestDelayMs));
        modbus_read_registers(ctx, 2019, 16, values);
        ++cycles;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    CloseLibmodbus(ctx);
    Report(state, f, cycles / seconds, "trend recording cycles over TCP (6 channels)",
           "libmodbus master, same delays");
}

void BM_TrendRunPacedPty(benchmark::State& state) {
    const int baud = static_cast<int>(state.range(0));
    zen60sim::PtyPair pty;
    if (!pty.isReady()) {
        state.SkipWithError("no pty pair (socat)");
        return;
    }
    zen60sim::SimConfig config;
    config.medium = zen60sim::Medium::RtuSerial;
    config.device = pty.deviceEnd().toStdString();
    config.pacingBaud = baud;
    // A device takes a request as ended after 3.5 characters of silence.
    config.frameGapMs = std::max(2, static_cast<int>(3.5 * 11 * 1000 / baud + 0.999));
    zen60sim::Simulator sim(config);
    if (!StartBenchSimulator(sim)) {
        state.SkipWithError("no simulator");
        return;
    }
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("PORTNAME"), pty.programEnd());
    WriteSetting(QStringLiteral("BAUDRATE"),
                 baud == 9600 ? QStringLiteral("1") : QStringLiteral("2"));
    RunFigures f;
    for (auto _ : state)
        f = RecordFor();
    if (!f.ok) {
        state.SkipWithError("no run");
        return;
    }
    Report(state, f, baud / (11.0 * (RtuRequestBytes + RtuReplyBytes + RtuFrameGaps)),
           "trend recording cycles on a paced pty at " + std::to_string(baud) + " baud",
           "wire limit");
    state.counters["reply_limit_cycles_per_s"] = baud / (11.0 * RtuReplyBytes);
}

// Stop clicked while a block read waits for its next attempt (the device
// answers 3 s late, past the response time-out): the time from the click to the
// end of the run, over several runs.
void BM_TrendStopDuringWaitingRead(benchmark::State& state) {
    zen60sim::Simulator sim;
    if (!StartBenchSimulator(sim)) {
        state.SkipWithError("no simulator");
        return;
    }
    WriteSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    WriteSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    WriteSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    WriteSetting(QStringLiteral("ModbusTcp_Port"), QString::number(sim.port()));
    WriteSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(RequestDelayMs));
    WriteSetting(QStringLiteral("ModbusTcp_ResponseTimeout"), QStringLiteral("400"));
    const RegisterLinkTiming oldTiming = RegisterLink::Timing;
    RegisterLink::Timing.MaxAttempts = 3;
    RegisterLink link;
    ProgramLink = &link;
    TSerialSetup setup(link);
    SerialSetup = &setup;
    setup.Load_Baud();
    setup.open_communications();
    std::vector<double> stops;
    for (auto _ : state) {
        sim.clearFaults();
        TTrender form;
        TrendDemoMode = 0;
        form.show();
        form.FormShow();
        form.FormActivate();
        for (int n = 1; n <= 6; ++n) {
            QComboBox* list = form.Signal[n];
            for (int i = 0; i < list->count(); ++i)
                if (GetComboTag(list, i, -1) == SignalBlocks[1].FirstRow + n)
                    list->setCurrentIndex(i);
        }
        std::size_t logAtFault = 0;
        bool faulted = false;
        form.hooks.synchronizeWithKeypad = [&] {
            if (faulted)
                return;
            zen60sim::FaultRule rule;
            rule.kind = zen60sim::FaultKind::Delay;
            rule.value = 3000;
            sim.addFault(rule);
            logAtFault = sim.logSize();
            faulted = true;
        };
        QElapsedTimer sinceStop;
        QTimer poke;
        poke.setInterval(2);
        QObject::connect(&poke, &QTimer::timeout, [&] {
            if (faulted && !sinceStop.isValid() && sim.logSize() > logAtFault) {
                sinceStop.start();
                form.STOP1->click();
            }
        });
        poke.start();
        form.StartBClick();
        if (sinceStop.isValid())
            stops.push_back(static_cast<double>(sinceStop.nsecsElapsed()) / 1e6);
    }
    setup.Close_Communications();
    SerialSetup = nullptr;
    RegisterLink::Timing = oldTiming;
    ProgramLink = nullptr;
    if (stops.empty()) {
        state.SkipWithError("Stop never clicked during a waiting read");
        return;
    }
    std::sort(stops.begin(), stops.end());
    state.counters["stop_to_end_max_ms"] = stops.back();
    state.counters["stop_to_end_median_ms"] = stops[stops.size() / 2];
    state.counters["goal_ms"] = 100;
    ReportBenchRow("trend Stop during a waiting read, to the end of the run (median)",
                   stops[stops.size() / 2], 100, "goal", "ms");
}

} // namespace

BENCHMARK(BM_TrendStopDuringWaitingRead)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TrendRunTcp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TrendRunPacedPty)
    ->Arg(9600)
    ->Arg(19200)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    // The bench's own settings and temporary folder, never the user's.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    InitializeDeviceDescription();
    TempFolder = home.path();
    // A failed request must never wait for a person.
    SetMessageHook([](const MessageRequest& request) {
        std::fprintf(stderr, "message: %s\n", qPrintable(request.text));
        return static_cast<int>(mrOk);
    });
    ErrForm = new TErrForm;
    TErrForm::SetAnswerHook([](TErrForm& window) { window.AbortB->click(); });
    if (!RunBenchmarks(argc, argv))
        return 1;
    TErrForm::SetAnswerHook({});
    delete ErrForm;
    return 0;
}
