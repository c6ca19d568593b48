// The real program, started as a child process: its start-up to the main
// window, its memory, the trend window with a full file played back, and its
// first parameter read after start.
//
// Start-up: each round starts this program twice, once running the program's
// main block (splash, device tables, every long-lived window, the wiring)
// until the main window paints, once showing an empty Qt main window, the
// floor any Qt program pays. The parent takes the time from starting the
// child to the child's first paint of its main window on the system's
// monotonic clock. Both run offscreen and, when the run has an X display
// (scripts/bench gives it Xvfb), on that display, where the main window's
// first paint follows its mapping. The child then reports its resident
// memory, fills the program's trend buffer with 50,000 records and reports it
// again.
//
// The trend window: the program started as above opens the trend recorder as
// the user does and plays back a 50,000-record file through "&Playback"'s
// load, under its loading window; its resident memory with the file shown is
// set against its memory before the load plus the records' own bytes.
//
// The first read: the program started as above goes online to the simulator
// over Modbus TCP and, a moment later as a user would, reads every parameter,
// then reads them again several times; the first read after start is set
// against the later ones.

#include "BenchRows.h"
#include "BenchSupport.h"
#include "BenchTrendFile.h"
#include "CtrlSel.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "Messages.h"
#include "ParameterTransfer.h"
#include "ProgramWiring.h"
#include "SerialSetup.h"
#include "StripChart.h"
#include "TrendBuffer.h"
#include "TrendState.h"
#include "Trender.h"
#include "TrenderPlayback.h"
#include "ZolanApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

const char* const ChildOption = "--startup-child=";
// The child's trend file and the simulator's port, handed down by the parent.
const char* const TrendFileVariable = "ZOLAN_BENCH_TREND_FILE";
const char* const SimulatorPortVariable = "ZOLAN_BENCH_SIM_PORT";

qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Resident memory of this process in KiB, or -1.
long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Fills the program's trend buffer to its capacity, each record different.
void fillTrendBuffer() {
    TrendSampleBuffer& buffer = TrendBuffer();
    TrendValues values{};
    for (int i = 0; i < TrendSampleBuffer::Capacity; ++i) {
        for (int n = 1; n <= TrendChannelCount; ++n)
            values[n] = qint64(i) * 7 + qint64(n - 1);
        buffer.StoreSample(values, 46000.0 + i / 86400.0);
    }
}

// Notes the first paint of the window it watches, then runs the child's
// measurement once the paint is done and ends the child's event loop.
class TShownProbe : public QObject {
public:
    // measure: prints the child's figures after "shown <ns>".
    explicit TShownProbe(std::function<void()> measure) : m_measure(std::move(measure)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !m_shown) {
            m_shown = true;
            const qint64 shown = monotonicNs();
            QTimer::singleShot(0, [this, shown] { report(shown); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report(qint64 shown) {
        std::printf("shown %lld", static_cast<long long>(shown));
        if (m_measure)
            m_measure();
        std::printf("\n");
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    std::function<void()> m_measure;
    bool m_shown = false;
};

// Runs the program's main block; measure runs once its main window painted.
int runProgram(int argc, char** argv, const std::function<void()>& measure) {
    ZolanApplication app(argc, argv);
    // No message box may wait for an answer here.
    SetMessageHook([](const MessageRequest&) { return static_cast<int>(mrOk); });
    RegisterProgramForms();
    TShownProbe probe(measure);
    const int result = RunMainBlock(app, [&probe](TMainForm& form) {
        WireProgram(form);
        form.installEventFilter(&probe);
    });
    FreeProgramForms();
    return result;
}

void measureStartup() {
    const long rss = residentKiB();
    fillTrendBuffer();
    std::printf(" rss %ld full %ld", rss, residentKiB());
}

// The trend recorder opened offline (playback only) as its command opens it,
// the file loaded as "&Playback" loads it, the window painted.
void measureTrendPlayback() {
    const QString fileName = qEnvironmentVariable(TrendFileVariable);
    long before = -1;
    long after = -1;
    int records = 0;
    TTrender::SetAnswerHook([&](TTrender& window) {
        QCoreApplication::processEvents();
        before = residentKiB();
        if (window.Playback->LoadPlaybackFile(fileName, true))
            records = TrendBuffer().count();
        window.OSC1->repaint();
        QCoreApplication::processEvents();
        after = residentKiB();
        window.CloseBClick();
    });
    TrendDemoMode = 1;
    if (Trender)
        Trender->exec();
    TTrender::SetAnswerHook({});
    std::printf(" before %ld after %ld records %d", before, after, records);
}

void writeLinkSetting(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(SettingsRootPath + QStringLiteral("\\COM\\SETTINGS"));
    reg.WriteString(QStringLiteral("SETUP"), name, value);
}

// Online to the simulator, then the first full read and five later ones.
void measureFirstRead() {
    writeLinkSetting(QStringLiteral("MEDIUM"), QStringLiteral("1"));
    writeLinkSetting(QStringLiteral("ModbusTcp_Medium"), QStringLiteral("0"));
    writeLinkSetting(QStringLiteral("ModbusTcp_Host"), QStringLiteral("127.0.0.1"));
    writeLinkSetting(QStringLiteral("ModbusTcp_Port"), qEnvironmentVariable(SimulatorPortVariable));
    writeLinkSetting(QStringLiteral("ModbusTcp_RequestDelay"), QStringLiteral("2"));
    if (!SerialSetup)
        return;
    SerialSetup->Load_Baud();
    SerialSetup->open_communications();
    if (!SerialSetup->IsConnected())
        return;
    DeviceAddress = 1;
    // The first read comes a moment after the window appeared, as a user's
    // click would: the program goes on handling its events until then.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const auto read = [] {
        bool ok = false;
        const double ms =
            MillisecondsOf([&] { ok = ReceiveParameters(ParameterTable, DeviceControlMode); });
        return ok ? ms : -1.0;
    };
    const double first = read();
    std::vector<double> later;
    for (int i = 0; i < 5; ++i)
        later.push_back(read());
    std::printf(" first %.3f later %.3f", first, MedianOf(later));
    SerialSetup->Close_Communications();
}

int runPlainChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    TShownProbe probe([] { std::printf(" rss %ld full -1", residentKiB()); });
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

// The trend file written as the program would write it on its first start.
int runTrendFileChild(int argc, char** argv) {
    QApplication app(argc, argv);
    InitializeDeviceDescription();
    return WriteBenchTrendFile(qEnvironmentVariable(TrendFileVariable)) ? 0 : 1;
}

// One child run: its output after "shown", and the milliseconds from its
// start to its main window's first paint.
struct TChildRun {
    double startupMs = -1;
    QByteArray figures;
};

TChildRun runChild(const QString& program, const char* kind, const QString& platform,
                   const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = environment;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    child.setProcessEnvironment(env);
    const qint64 start = monotonicNs();
    child.start(program, {QString::fromLatin1(ChildOption) + QLatin1String(kind)});
    TChildRun run;
    if (!child.waitForFinished(180000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s child on %s failed\n", kind, qPrintable(platform));
        child.kill();
        child.waitForFinished();
        return run;
    }
    const QByteArray out = child.readAllStandardOutput().trimmed();
    long long shown = 0;
    int used = 0;
    if (std::sscanf(out.constData(), "shown %lld%n", &shown, &used) != 1)
        return run;
    run.startupMs = double(shown - start) / 1e6;
    run.figures = out.mid(used);
    return run;
}

// A named number of a child's figures ("rss 1234 full 5678"), or -1.
double figure(const TChildRun& run, const char* name) {
    const QList<QByteArray> words = run.figures.simplified().split(' ');
    for (qsizetype i = 0; i + 1 < words.size(); i += 2)
        if (words[i] == name)
            return words[i + 1].toDouble();
    return -1;
}

double medianFigure(const std::vector<TChildRun>& runs, const char* name, double scale = 1) {
    std::vector<double> values;
    for (const TChildRun& run : runs)
        if (const double v = figure(run, name); v >= 0)
            values.push_back(v * scale);
    return MedianOf(values);
}

QString platformLabel(const QString& platform) {
    return platform == QLatin1String("xcb") ? QStringLiteral("X display (Xvfb under scripts/bench)")
                                            : platform;
}

void compareStartup(const QString& self, const QString& platform, const QProcessEnvironment& env) {
    // A first start of each writes settings and warms the file cache; not counted.
    runChild(self, "program", platform, env);
    runChild(self, "plain", platform, env);

    constexpr int Rounds = 11;
    std::vector<TChildRun> program;
    std::vector<TChildRun> plain;
    const TBenchMedians startup = InterleavedMedians(
        Rounds,
        [&] {
            program.push_back(runChild(self, "program", platform, env));
            return program.back().startupMs;
        },
        [&] {
            plain.push_back(runChild(self, "plain", platform, env));
            return plain.back().startupMs;
        });
    const std::string on = " (" + platformLabel(platform).toStdString() + ")";
    ReportBenchRow("start-up to the main window shown" + on, startup.ours, startup.reference,
                   "empty Qt main window", "ms");

    constexpr double MiB = 1.0 / 1024.0;
    const double rss = medianFigure(program, "rss", MiB);
    ReportBenchRow("resident memory, main window shown" + on, rss, medianFigure(plain, "rss", MiB),
                   "empty Qt main window", "MiB");
    // The reference: the window's memory plus the records themselves.
    const double records =
        double(TrendSampleBuffer::Capacity) * double(sizeof(TrendRecord)) / (1024.0 * 1024.0);
    ReportBenchRow("resident memory, full 50,000-record trend buffer" + on,
                   medianFigure(program, "full", MiB), rss + records,
                   "main window + the records' bytes", "MiB");
}

void compareTrendPlayback(const QString& self, const QString& platform,
                          const QProcessEnvironment& env) {
    constexpr int Runs = 5;
    std::vector<TChildRun> runs;
    for (int i = 0; i < Runs; ++i)
        runs.push_back(runChild(self, "trend", platform, env));
    constexpr double MiB = 1.0 / 1024.0;
    const double after = medianFigure(runs, "after", MiB);
    const double before = medianFigure(runs, "before", MiB);
    const double records =
        double(TrendSampleBuffer::Capacity) * double(sizeof(TrendRecord)) / (1024.0 * 1024.0);
    std::printf("trend window on %s: %.0f records played back, resident %.1f MiB before the "
                "load, %.1f MiB after (goal 70 MiB: %s)\n",
                qPrintable(platform), medianFigure(runs, "records"), before, after,
                after > 0 && after <= 70 ? "met" : "MISSED");
    ReportBenchRow("resident memory, trend window with a 50,000-record file played back (" +
                       platformLabel(platform).toStdString() + ")",
                   after, before + records, "the window before the load + the records' bytes",
                   "MiB");
}

void compareFirstRead(const QString& self, const QString& platform, QProcessEnvironment env) {
    zen60sim::Simulator simulator;
    if (!StartBenchSimulator(simulator))
        return;
    env.insert(QLatin1String(SimulatorPortVariable), QString::number(simulator.port()));
    constexpr int Runs = 7;
    std::vector<TChildRun> runs;
    for (int i = 0; i < Runs; ++i)
        runs.push_back(runChild(self, "transfer", platform, env));
    ReportBenchRow("full parameter read over TCP in the program, the first after start (" +
                       platformLabel(platform).toStdString() + ")",
                   medianFigure(runs, "first"), medianFigure(runs, "later"),
                   "a later read in the same program run", "ms");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], ChildOption, std::strlen(ChildOption)) != 0)
            continue;
        const char* kind = argv[i] + std::strlen(ChildOption);
        if (std::strcmp(kind, "program") == 0)
            return runProgram(argc, argv, measureStartup);
        if (std::strcmp(kind, "trend") == 0)
            return runProgram(argc, argv, measureTrendPlayback);
        if (std::strcmp(kind, "transfer") == 0)
            return runProgram(argc, argv, measureFirstRead);
        if (std::strcmp(kind, "trend-file") == 0)
            return runTrendFileChild(argc, argv);
        return runPlainChild(argc, argv);
    }

    QCoreApplication app(argc, argv);
    // The children keep their settings in a folder of the run's own.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), config.filePath(QStringLiteral("data")));
    env.insert(QLatin1String(TrendFileVariable),
               config.filePath(QStringLiteral("bench.KX-ZEN60O")));
    const QString self = QCoreApplication::applicationFilePath();

    // Offscreen always; on the run's X display when it has one.
    QStringList platforms = {QStringLiteral("offscreen")};
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        platforms << QStringLiteral("xcb");
    for (const QString& platform : platforms)
        compareStartup(self, platform, env);

    // The windows' figures on the display the user would have.
    const QString display = platforms.back();
    runChild(self, "trend-file", QStringLiteral("offscreen"), env);
    if (QFile::exists(env.value(QLatin1String(TrendFileVariable))))
        compareTrendPlayback(self, display, env);
    else
        std::fprintf(stderr, "the trend file was not written\n");
    compareFirstRead(self, display, env);
    return 0;
}
