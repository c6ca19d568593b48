// Start-up of the program to its main window, and its memory with a full
// trend buffer. Each round starts this program twice as a child process:
// once running the program's main block (splash, device tables, every
// long-lived window, the wiring) until the main window paints, once showing
// an empty Qt main window, the floor any Qt program pays. The parent takes
// the time from starting the child to the child's first paint of its main
// window on the system's monotonic clock. The child then reports its
// resident memory, fills the program's trend buffer with 50,000 records and
// reports it again.

#include "BenchRows.h"
#include "MainBlock.h"
#include "MainForm.h"
#include "Messages.h"
#include "ProgramWiring.h"
#include "TrendBuffer.h"
#include "ZolanApplication.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <time.h>

#include <cstdio>
#include <cstring>

namespace {

const char* const ChildOption = "--startup-child=";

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
        for (std::size_t c = 0; c < values.size(); ++c)
            values[c] = qint64(i) * 7 + qint64(c);
        buffer.StoreSample(values, 46000.0 + i / 86400.0);
    }
}

// Notes the first paint of the window it watches, then reports and ends the
// child's event loop.
class TShownProbe : public QObject {
public:
    explicit TShownProbe(bool fillBuffer) : m_fillBuffer(fillBuffer) {}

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
        const long rss = residentKiB();
        long full = -1;
        if (m_fillBuffer) {
            fillTrendBuffer();
            full = residentKiB();
        }
        std::printf("shown %lld rss %ld full %ld\n", static_cast<long long>(shown), rss, full);
        std::fflush(stdout);
        QCoreApplication::exit(0);
    }
    bool m_fillBuffer;
    bool m_shown = false;
};

int runProgramChild(int argc, char** argv) {
    ZolanApplication app(argc, argv);
    // No message box may wait for an answer here.
    SetMessageHook([](const MessageRequest&) { return static_cast<int>(mrOk); });
    RegisterProgramForms();
    TShownProbe probe(true);
    const int result = RunMainBlock(app, [&probe](TMainForm& form) {
        WireProgram(form);
        form.installEventFilter(&probe);
    });
    FreeProgramForms();
    return result;
}

int runPlainChild(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(800, 600);
    TShownProbe probe(false);
    window.installEventFilter(&probe);
    window.show();
    return app.exec();
}

struct TChildRun {
    double startupMs = -1;
    double rssMiB = -1;
    double fullMiB = -1;
};

TChildRun runChild(const QString& program, const char* kind) {
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const qint64 start = monotonicNs();
    child.start(program, {QString::fromLatin1(ChildOption) + QLatin1String(kind)});
    TChildRun run;
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        std::fprintf(stderr, "%s child failed\n", kind);
        child.kill();
        child.waitForFinished();
        return run;
    }
    long long shown = 0;
    long rss = 0;
    long full = 0;
    const QByteArray out = child.readAllStandardOutput();
    if (std::sscanf(out.constData(), "shown %lld rss %ld full %ld", &shown, &rss, &full) != 3)
        return run;
    run.startupMs = double(shown - start) / 1e6;
    run.rssMiB = rss / 1024.0;
    run.fullMiB = full / 1024.0;
    return run;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], ChildOption, std::strlen(ChildOption)) != 0)
            continue;
        const char* kind = argv[i] + std::strlen(ChildOption);
        return std::strcmp(kind, "program") == 0 ? runProgramChild(argc, argv)
                                                 : runPlainChild(argc, argv);
    }

    QCoreApplication app(argc, argv);
    // The children keep their settings in a folder of the run's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", config.filePath(QStringLiteral("data")).toLocal8Bit());
    const QString self = QCoreApplication::applicationFilePath();
    // A first start of each writes settings and warms the file cache; not counted.
    runChild(self, "program");
    runChild(self, "plain");

    constexpr int Rounds = 11;
    std::vector<TChildRun> program;
    std::vector<TChildRun> plain;
    const TBenchMedians startup = InterleavedMedians(
        Rounds,
        [&] {
            program.push_back(runChild(self, "program"));
            return program.back().startupMs;
        },
        [&] {
            plain.push_back(runChild(self, "plain"));
            return plain.back().startupMs;
        });
    ReportBenchRow("start-up to the main window shown (offscreen)", startup.ours, startup.reference,
                   "empty Qt main window", "ms");

    std::vector<double> rss;
    std::vector<double> full;
    std::vector<double> plainRss;
    for (const TChildRun& run : program) {
        if (run.rssMiB >= 0)
            rss.push_back(run.rssMiB);
        if (run.fullMiB >= 0)
            full.push_back(run.fullMiB);
    }
    for (const TChildRun& run : plain)
        if (run.rssMiB >= 0)
            plainRss.push_back(run.rssMiB);
    ReportBenchRow("resident memory, main window shown", MedianOf(rss), MedianOf(plainRss),
                   "empty Qt main window", "MiB");
    // The reference: the window's memory plus the records themselves.
    const double records =
        double(TrendSampleBuffer::Capacity) * double(sizeof(TrendRecord)) / (1024.0 * 1024.0);
    ReportBenchRow("resident memory, full 50,000-record trend buffer", MedianOf(full),
                   MedianOf(rss) + records, "main window + the records' bytes", "MiB");
    return 0;
}
