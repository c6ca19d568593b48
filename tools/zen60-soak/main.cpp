// zen60-soak: a long run of the trend recorder (six channels) and the monitor
// panel (four meters) against the device simulator, in turn, with a fault
// injected every few seconds (silence, bad CRC, exception replies, a dropped
// connection). The link is opened again as a user would when it is lost.
//
// It checks and reports: that the program does not crash; that the window
// thread keeps handling events (a heartbeat timer watched from another
// thread); that every cycle of the recorder stores its six records unless a
// read of it failed; and the resident memory, sampled every minute.
//
//   zen60-soak --seconds 1800 [--phase 30] [--fault-every 3000] [--log FILE]
//
// Exit status: 0 when every check held, 1 when one failed, 3 when the window
// thread stopped handling events for good, 4 on a fatal error of the program.

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "Fault.h"
#include "FileDialogs.h"
#include "FileDrive.h"
#include "LinkSettings.h"
#include "Messages.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "MonitorMeters.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "RegisterLink.h"
#include "RowTable.h"
#include "SerialSetup.h"
#include "Simulator.h"
#include "StripChart.h"
#include "TempSettings.h"
#include "TrendBuffer.h"
#include "Trender.h"
#include "WuvoShared.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---------------------------------------------------------------- the log

std::mutex LogMutex;
std::FILE* LogFile = nullptr;
QElapsedTimer SinceStart;

// One line, with the seconds since the start, on stdout and in the log file.
void Log(const QString& text) {
    const QByteArray line = QStringLiteral("[%1] %2\n")
                                .arg(static_cast<double>(SinceStart.elapsed()) / 1000.0, 8, 'f', 1)
                                .arg(text)
                                .toLocal8Bit();
    std::lock_guard<std::mutex> lock(LogMutex);
    std::fputs(line.constData(), stdout);
    std::fflush(stdout);
    if (LogFile) {
        std::fputs(line.constData(), LogFile);
        std::fflush(LogFile);
    }
}

// Resident set size of this process in kB, from /proc/self/status.
long ResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

qint64 SteadyMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ---------------------------------------------------------------- watchdog

// The window thread beats every 100 ms; another thread watches the beat and
// samples the resident memory every minute.
class Watchdog {
public:
    static constexpr qint64 StuckMs = 5000;    // a gap this long is a stuck window
    static constexpr qint64 GiveUpMs = 120000; // and this long ends the run

    Watchdog() {
        m_lastBeat = SteadyMs();
        m_beat.setInterval(100);
        QObject::connect(&m_beat, &QTimer::timeout, [this] { m_lastBeat = SteadyMs(); });
        m_beat.start();
        m_thread = std::thread([this] { watch(); });
    }
    ~Watchdog() { stop(); }

    qint64 maxGapMs() const { return m_maxGap; }
    int stuckCount() const { return m_stuck; }
    std::vector<std::pair<QString, long>> rss() const {
        std::lock_guard<std::mutex> lock(m_rssMutex);
        return m_rss;
    }
    // Samples the resident memory, labelled with the minute of the run or
    // with the text given.
    void sampleRss(const QString& label = QString()) {
        const long kb = ResidentKb();
        std::lock_guard<std::mutex> lock(m_rssMutex);
        const QString name =
            label.isEmpty() ? QStringLiteral("minute %1").arg(SinceStart.elapsed() / 60000) : label;
        m_rss.push_back({name, kb});
        Log(QStringLiteral("%1: RSS %2 kB").arg(name).arg(kb));
    }
    void stop() {
        if (m_thread.joinable()) {
            m_done = true;
            m_thread.join();
        }
    }

private:
    void watch() {
        sampleRss();
        qint64 nextSample = SteadyMs() + 60000;
        bool inGap = false;
        while (!m_done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const qint64 now = SteadyMs();
            const qint64 gap = now - m_lastBeat.load();
            if (gap > m_maxGap)
                m_maxGap = gap;
            if (gap > StuckMs && !inGap) {
                inGap = true;
                ++m_stuck;
                Log(QStringLiteral("STUCK: no events handled for %1 ms").arg(gap));
            } else if (gap <= StuckMs) {
                inGap = false;
            }
            if (gap > GiveUpMs) {
                Log(QStringLiteral("STUCK for good: giving up"));
                std::_Exit(3);
            }
            if (now >= nextSample) {
                sampleRss();
                nextSample += 60000;
            }
        }
    }

    QTimer m_beat;
    std::thread m_thread;
    std::atomic<qint64> m_lastBeat{0};
    std::atomic<qint64> m_maxGap{0};
    std::atomic<int> m_stuck{0};
    std::atomic<bool> m_done{false};
    mutable std::mutex m_rssMutex;
    std::vector<std::pair<QString, long>> m_rss;
};

// ---------------------------------------------------------------- faults

struct FaultStep {
    const char* label; // the kind, as reported
    const char* rule;  // the simulator's fault text
};

// In turn, one every few seconds. Single faults are absorbed by the link's
// second attempt; double ones fail the read and ask "Error Detected";
// exception replies and a dropped connection fail at once.
const FaultStep FaultSteps[] = {
    {"silence", "silence*1#2001-2037"},       {"bad-crc", "bad-crc*2#2001-2037"},
    {"exception", "exception:4*1#2001-2037"}, {"drop", "drop*1"},
    {"bad-crc", "bad-crc*1#2001-2037"},       {"silence", "silence*2#2001-2037"},
    {"exception", "exception:2*1#2001-2037"},
};

// ---------------------------------------------------------------- the run

QString LostText() {
    return QStringLiteral("Communication has been lost.");
}

int SignalRow(const QString& title) {
    const TRowTable table(SignalTable);
    for (int row = 1; row <= SignalCount; ++row)
        if (const PRM_REC* rec = table.Row(row); rec && rec->Title == title)
            return row;
    return -1;
}

class Soak {
public:
    Soak(qint64 durationMs, qint64 phaseMs, int faultEveryMs)
        : m_durationMs(durationMs), m_phaseMs(phaseMs), m_faultEveryMs(faultEveryMs) {}

    bool setUp();
    void run();
    int report();
    void tearDown();

private:
    void installAnswers();
    bool reconnect();
    void trendPhase(qint64 until);
    void moniPhase(qint64 until);
    void trendCycleDone();
    void injectFault();
    bool linkUp() const { return OnlineFlag && m_setup && m_setup->IsConnected(); }

    qint64 m_durationMs;
    qint64 m_phaseMs;
    int m_faultEveryMs;

    QTemporaryDir m_temp;
    std::unique_ptr<zen60sim::Simulator> m_sim;
    std::unique_ptr<RegisterLink> m_link;
    std::unique_ptr<TSerialSetup> m_setup;
    std::unique_ptr<TTrender> m_trender;
    std::unique_ptr<TMoni> m_moni;
    QTimer m_faults;
    std::size_t m_nextFault = 0;

    // Counts.
    QMap<QString, int> m_faultsInjected;
    QMap<QString, int> m_messages;
    QMap<QString, int> m_errors; // "Error Detected" texts
    int m_errorCount = 0;
    int m_lostCount = 0;
    int m_reconnects = 0;
    int m_reconnectFailures = 0;
    int m_trendRuns = 0;
    int m_moniRuns = 0;
    // Recorder: cycles, their records, the check.
    long m_trendCycles = 0;
    long m_goodCycles = 0;
    long m_failedCycles = 0;
    long m_recordsStored = 0;
    long m_passesAccepted = 0;
    long m_tailRecords = 0;
    int m_recordMismatches = 0;
    int m_bufferMismatches = 0;
    int m_lastEnd = 1;
    int m_lostAtCycle = 0;
    long m_runRecords = 0;
    // Monitor: passes and cycles seen.
    long m_moniPasses = 0;
    long m_moniCycles = 0;
    int m_moniFailedRuns = 0;
};

bool Soak::setUp() {
    InitializeDeviceDescription();
    InitializeMonitorState();
    InitializeMonitorScales();
    InitializeMeterSettings();
    TempFolder = m_temp.path();
    RegisterLink::Timing.MaxAttempts = 2;
    TSerialSetup::Timing.ReopenPause = 0;
    LinkFlags = {0, 0, 0};
    installAnswers();

    zen60sim::SimConfig config;
    config.medium = zen60sim::Medium::RtuOverTcp;
    m_sim = std::make_unique<zen60sim::Simulator>(config);
    m_sim->addDevice(1);
    std::string error;
    if (!m_sim->start(&error)) {
        Log(QStringLiteral("simulator did not start: %1").arg(QString::fromStdString(error)));
        return false;
    }
    PointLinkAtSimulator(m_sim->port(), 300, true);
    m_link = std::make_unique<RegisterLink>();
    m_link->hooks.answerError = AskErrorWindow;
    ProgramLink = m_link.get();
    m_setup = std::make_unique<TSerialSetup>(*m_link);
    SerialSetup = m_setup.get();
    m_setup->Load_Baud();
    m_setup->open_communications();
    if (!linkUp()) {
        Log(QStringLiteral("link did not open"));
        return false;
    }
    DeviceAddress = 1;
    FormsCreated = 1;

    m_trender = std::make_unique<TTrender>();
    m_trender->hooks.synchronizeWithKeypad = [this] { trendCycleDone(); };
    // Every save dialog of the run is cancelled.
    SetFileDialogHook([](const TFileDialogRequest&) { return QString(); });
    TrendDemoMode = 0;
    m_trender->show();
    m_trender->FormShow();
    m_trender->FormActivate();
    // Three signals of block 1 and three of block 2.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const int block = n <= 3 ? 1 : 2;
        const int skip = n <= 3 ? n : n - 4;
        const int row = SignalBlocks[block].FirstRow + 1 + skip;
        if (!SelectCxComboTag(m_trender->Signal[static_cast<std::size_t>(n)], row)) {
            Log(QStringLiteral("trend channel %1: signal row %2 not listed").arg(n).arg(row));
            return false;
        }
    }

    m_moni = std::make_unique<TMoni>();
    m_moni->show();
    m_moni->FormShow();
    const QStringList meters = {
        QStringLiteral("Stator 1 Temperature"), QStringLiteral("Analog Input 1"),
        QStringLiteral("Hottest Stator Temperature"), QStringLiteral("Unit Temperature")};
    for (int n = 1; n <= MonitorMeterCount; ++n)
        if (!SelectCxComboTag(m_moni->MonSig[static_cast<std::size_t>(n)],
                              SignalRow(meters[n - 1]))) {
            Log(QStringLiteral("meter %1: no signal %2").arg(n).arg(meters[n - 1]));
            return false;
        }

    m_faults.setInterval(m_faultEveryMs);
    QObject::connect(&m_faults, &QTimer::timeout, [this] { injectFault(); });
    return true;
}

// Message boxes and "Error Detected" are answered as a user would: OK, No
// to questions, Abort to a link error; every one is counted and logged.
void Soak::installAnswers() {
    SetMessageHook([this](const MessageRequest& request) {
        if (request.text.isEmpty() && request.buttons == 0)
            return static_cast<int>(mrOk); // a beep
        ++m_messages[request.text];
        if (request.text == LostText())
            ++m_lostCount;
        Log(QStringLiteral("message: %1").arg(request.text));
        if (request.buttons & mbOK)
            return static_cast<int>(mrOk);
        if (request.buttons & mbNo)
            return static_cast<int>(mrNo);
        if (request.buttons & mbCancel)
            return static_cast<int>(mrCancel);
        return static_cast<int>(mrOk);
    });
    SetFatalHook([](const QString& text) {
        Log(QStringLiteral("FATAL: %1").arg(text));
        std::_Exit(4);
    });
    ErrForm = new TErrForm;
    TErrForm::SetAnswerHook([this](TErrForm& window) {
        ++m_errorCount;
        const QString text = window.ErrMes2->text();
        ++m_errors[text];
        Log(QStringLiteral("Error Detected: %1 (Abort)").arg(text));
        window.AbortB->click();
    });
}

void Soak::injectFault() {
    const FaultStep& step = FaultSteps[m_nextFault];
    m_nextFault = (m_nextFault + 1) % std::size(FaultSteps);
    std::string error;
    const auto rule = zen60sim::ParseFault(step.rule, &error);
    if (!rule) {
        Log(QStringLiteral("bad fault %1: %2").arg(step.rule, QString::fromStdString(error)));
        return;
    }
    m_sim->addFault(*rule);
    ++m_faultsInjected[QString::fromLatin1(step.label)];
    // The simulator logs every request; keep its log from growing for the
    // whole run (its memory would count as ours). The recorder's cycles
    // read and empty it themselves.
    if (!m_trender->Running())
        m_sim->clearLog();
}

// As the user does after "Communication has been lost.": open the link again
// until it is up (a pause between tries).
bool Soak::reconnect() {
    for (int attempt = 1; attempt <= 20; ++attempt) {
        ++m_reconnects;
        m_setup->Close_Communications();
        m_setup->Load_Baud();
        m_setup->open_communications();
        if (linkUp()) {
            Log(QStringLiteral("link open again (try %1)").arg(attempt));
            return true;
        }
        ++m_reconnectFailures;
        Log(QStringLiteral("link did not open (try %1)").arg(attempt));
        WaitMilliseconds(500);
    }
    return false;
}

// After every cycle of the recorder: six new records, or none when a read
// of the cycle failed.
void Soak::trendCycleDone() {
    ++m_trendCycles;
    const int end = TrendBuffer().end();
    const long stored =
        (end - m_lastEnd + TrendSampleBuffer::Capacity) % TrendSampleBuffer::Capacity;
    m_lastEnd = end;
    // The simulator's own account of the cycle: each signal block read needs
    // one clean reply (the link's second attempt may give it); a block whose
    // read failed ends the cycle's reads. The log is then emptied, so it
    // never grows over the run.
    bool block1 = false;
    bool block2 = false;
    for (const zen60sim::LogEntry& e : m_sim->log()) {
        const bool clean = e.answer == zen60sim::Answer::Reply && e.faults.empty();
        if (e.function == 3 && e.start == 2001 && clean)
            block1 = true;
        if (e.function == 3 && e.start == 2019 && clean)
            block2 = true;
    }
    m_sim->clearLog();
    const bool failed = !(block1 && block2) || m_lostCount != m_lostAtCycle;
    m_lostAtCycle = m_lostCount;
    const long expected = failed ? 0 : TrendChannelCount;
    if (failed)
        ++m_failedCycles;
    else
        ++m_goodCycles;
    m_recordsStored += stored;
    m_runRecords += stored;
    m_passesAccepted += expected;
    if (stored != expected) {
        ++m_recordMismatches;
        if (m_recordMismatches <= 20)
            Log(QStringLiteral("RECORDS: cycle %1 stored %2, expected %3")
                    .arg(m_trendCycles)
                    .arg(stored)
                    .arg(expected));
    }
}

void Soak::trendPhase(qint64 until) {
    while (SinceStart.elapsed() < until) {
        if (!linkUp() && !reconnect())
            return;
        ++m_trendRuns;
        // Start empties the buffer.
        m_lastEnd = 1;
        m_runRecords = 0;
        m_lostAtCycle = m_lostCount;
        m_sim->clearLog();
        QTimer stopper;
        stopper.setInterval(50);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            if (SinceStart.elapsed() >= until && m_trender->Running())
                m_trender->STOP1->click();
        });
        stopper.start();
        const int endBefore = TrendBuffer().end();
        const long cyclesBefore = m_trendCycles;
        m_trender->StartBClick();
        stopper.stop();
        // A run whose first reads (the scaling) failed ends before it empties
        // the buffer: it keeps what the last run recorded, and this run
        // recorded nothing.
        const int end = TrendBuffer().end();
        const bool began = m_trendCycles != cyclesBefore || end != endBefore;
        if (!began) {
            Log(QStringLiteral("trend run %1 ended before recording").arg(m_trendRuns));
            if (SinceStart.elapsed() < until && linkUp())
                WaitMilliseconds(200);
            continue;
        }
        // The passes of the unfinished last cycle.
        const long tail =
            (end - m_lastEnd + TrendSampleBuffer::Capacity) % TrendSampleBuffer::Capacity;
        m_tailRecords += tail;
        m_recordsStored += tail;
        m_passesAccepted += tail;
        m_runRecords += tail;
        if (tail >= TrendChannelCount) {
            ++m_recordMismatches;
            Log(QStringLiteral("RECORDS: %1 records after the last cycle").arg(tail));
        }
        const long held = std::min<long>(m_runRecords, TrendSampleBuffer::Capacity);
        if (TrendBuffer().count() != held) {
            ++m_bufferMismatches;
            Log(QStringLiteral("BUFFER: holds %1 records, run stored %2")
                    .arg(TrendBuffer().count())
                    .arg(m_runRecords));
        }
        if (TrendActive || BusyCounter) {
            Log(QStringLiteral("after the run: TrendActive %1, BusyCounter %2")
                    .arg(TrendActive)
                    .arg(BusyCounter));
        }
        Log(QStringLiteral("trend run %1 ended: %2 cycles, %3 records")
                .arg(m_trendRuns)
                .arg(m_trender->CyclesDone())
                .arg(m_runRecords));
        // A run that ended without a lost link and before its time: pause.
        if (SinceStart.elapsed() < until && linkUp())
            WaitMilliseconds(200);
    }
}

void Soak::moniPhase(qint64 until) {
    while (SinceStart.elapsed() < until) {
        if (!linkUp() && !reconnect())
            return;
        ++m_moniRuns;
        int lastStep = 0;
        long passes = 0;
        QTimer watcher;
        watcher.setInterval(0);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!m_moni->LoopRunning())
                return;
            const int step = m_moni->Acquisition().Step();
            if (step != lastStep) {
                ++passes;
                if (lastStep == MonitorMeterCount && step == 1)
                    ++m_moniCycles;
                lastStep = step;
            }
            if (SinceStart.elapsed() >= until)
                m_moni->Stop1->click();
        });
        watcher.start();
        m_moni->Start1->click();
        watcher.stop();
        m_moniPasses += passes;
        // Before its time and with the link up: a failed read ended it.
        if (SinceStart.elapsed() < until)
            ++m_moniFailedRuns;
        if (MonitorActive || BusyCounter)
            Log(QStringLiteral("after the run: MonitorActive %1, BusyCounter %2")
                    .arg(MonitorActive)
                    .arg(BusyCounter));
        Log(QStringLiteral("monitor run %1 ended: %2 passes").arg(m_moniRuns).arg(passes));
        if (SinceStart.elapsed() < until && linkUp())
            WaitMilliseconds(200);
    }
}

void Soak::run() {
    m_faults.start();
    bool trend = true;
    while (SinceStart.elapsed() < m_durationMs) {
        const qint64 until = std::min(SinceStart.elapsed() + m_phaseMs, m_durationMs);
        Log(QStringLiteral("%1 phase")
                .arg(trend ? QStringLiteral("trend") : QStringLiteral("monitor")));
        if (trend)
            trendPhase(until);
        else
            moniPhase(until);
        if (!linkUp() && !reconnect()) {
            Log(QStringLiteral("link lost for good"));
            break;
        }
        trend = !trend;
    }
    m_faults.stop();
}

int Soak::report() {
    auto join = [](const QMap<QString, int>& map) {
        QStringList parts;
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << QStringLiteral("%1 x%2").arg(it.key()).arg(it.value());
        return parts.join(QStringLiteral("; "));
    };
    Log(QStringLiteral("== summary =="));
    Log(QStringLiteral("duration %1 s").arg(SinceStart.elapsed() / 1000));
    Log(QStringLiteral("faults injected: %1").arg(join(m_faultsInjected)));
    Log(QStringLiteral("Error Detected: %1 (%2)").arg(m_errorCount).arg(join(m_errors)));
    Log(QStringLiteral("messages: %1").arg(join(m_messages)));
    Log(QStringLiteral("reconnects: %1 tries, %2 failed")
            .arg(m_reconnects)
            .arg(m_reconnectFailures));
    Log(QStringLiteral("trend: %1 runs, %2 cycles (%3 good, %4 with a failed read), "
                       "%5 passes accepted, %6 records stored (%7 in unfinished cycles), "
                       "%8 cycles whose records were off, %9 buffer count mismatches")
            .arg(m_trendRuns)
            .arg(m_trendCycles)
            .arg(m_goodCycles)
            .arg(m_failedCycles)
            .arg(m_passesAccepted)
            .arg(m_recordsStored)
            .arg(m_tailRecords)
            .arg(m_recordMismatches)
            .arg(m_bufferMismatches));
    Log(QStringLiteral("trend: %1 failed passes (six a failed cycle); records stored %2 = "
                       "passes %3 - failed %4 - unrecorded %5")
            .arg(m_failedCycles * TrendChannelCount)
            .arg(m_recordsStored)
            .arg(m_goodCycles * TrendChannelCount + m_failedCycles * TrendChannelCount +
                 m_tailRecords)
            .arg(m_failedCycles * TrendChannelCount)
            .arg(m_goodCycles * TrendChannelCount + m_tailRecords - m_recordsStored));
    Log(QStringLiteral("monitor: %1 runs (%2 ended early by a failed read or lost link), "
                       "%3 passes, %4 cycles")
            .arg(m_moniRuns)
            .arg(m_moniFailedRuns)
            .arg(m_moniPasses)
            .arg(m_moniCycles));
    // The charts keep bounded rings: what they hold explains the memory they
    // took while they filled.
    QStringList charts;
    for (int n = 1; n <= MonitorMeterCount; ++n)
        charts << QString::number(m_moni->CHART[static_cast<std::size_t>(n)]->PointCount());
    Log(QStringLiteral("chart points: trend %1 (of %2), meters %3 (of %4 each)")
            .arg(m_trender->OSC1->PointCount())
            .arg(m_trender->OSC1->BufferSize())
            .arg(charts.join(QStringLiteral(", ")))
            .arg(m_moni->CHART[1]->BufferSize()));
    const bool ok =
        m_recordMismatches == 0 && m_bufferMismatches == 0 && m_trendCycles > 0 && m_moniCycles > 0;
    return ok ? 0 : 1;
}

void Soak::tearDown() {
    m_moni.reset();
    m_trender.reset();
    FormsCreated = 0;
    SerialSetup = nullptr;
    m_setup.reset();
    ProgramLink = nullptr;
    m_link.reset();
    TErrForm::SetAnswerHook({});
    delete ErrForm;
    ErrForm = nullptr;
    if (m_sim)
        m_sim->stop();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("VINTARO"));
    QApplication::setApplicationName(QStringLiteral("KX-ZEN60"));
    SinceStart.start();

    qint64 seconds = 60;
    qint64 phase = 30;
    int faultEvery = 3000;
    QString logName;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--phase"))
            phase = args[i + 1].toLongLong();
        else if (args[i] == QLatin1String("--fault-every"))
            faultEvery = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--log"))
            logName = args[i + 1];
    }
    // A short run still has both phases.
    if (2 * phase > seconds)
        phase = std::max<qint64>(1, seconds / 2);
    if (!logName.isEmpty())
        LogFile = std::fopen(logName.toLocal8Bit().constData(), "w");

    TempSettings settings;
    int status = 1;
    {
        Watchdog watchdog;
        Soak soak(seconds * 1000, phase * 1000, faultEvery);
        Log(QStringLiteral("soak: %1 s, phases of %2 s, a fault every %3 ms")
                .arg(seconds)
                .arg(phase)
                .arg(faultEvery));
        if (soak.setUp()) {
            soak.run();
            status = soak.report();
        }
        soak.tearDown();
        watchdog.stop();
        watchdog.sampleRss(QStringLiteral("after teardown"));
        QStringList perMinute;
        for (const auto& [label, kb] : watchdog.rss())
            perMinute << QStringLiteral("%1 %2").arg(label).arg(kb / 1024.0, 0, 'f', 1);
        Log(QStringLiteral("RSS MB: %1").arg(perMinute.join(QStringLiteral(", "))));
        Log(QStringLiteral("heartbeat: longest gap %1 ms, %2 stuck spells (> %3 ms)")
                .arg(watchdog.maxGapMs())
                .arg(watchdog.stuckCount())
                .arg(Watchdog::StuckMs));
        if (watchdog.stuckCount() > 0)
            status = 1;
    }
    Log(QStringLiteral("result: %1")
            .arg(status == 0 ? QStringLiteral("PASS") : QStringLiteral("FAIL")));
    if (LogFile)
        std::fclose(LogFile);
    return status;
}
