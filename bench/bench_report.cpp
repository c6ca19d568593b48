// The parameter report as a PDF: the overview of every parameter (all rows
// writable and factory mode on, so the table holds a hundred parameter rows
// and their group headings) laid out and written, next to the least any PDF
// costs, an empty one-page file written by the same writer. Goal: the report
// within 300 ms. Then the same report exported in each of the eight formats
// (the report made once; each run lays it out and writes every file), the
// times printed in one table.

#include "BenchRows.h"
#include "BenchRun.h"
#include "BenchSupport.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ParameterReport.h"
#include "ReportExport.h"
#include "ReportOutput.h"

#include <QApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <map>

namespace {

QString g_Folder;

// What each format's export wrote: files and kilobytes.
struct ExportSize {
    int files = 0;
    double kilobytes = 0;
};
std::map<std::size_t, ExportSize> g_Written;

void BM_ParameterReportPdf(benchmark::State& state) {
    const QString file = g_Folder + QStringLiteral("/report.pdf");
    std::size_t lines = 0;
    for (auto _ : state) {
        const TReportContent content = CurrentParameterReport(prmProgram, {});
        lines = content.lines.size();
        if (!WriteReportPdf(content, file))
            state.SkipWithError("PDF not written");
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_ParameterReportPdf)->Unit(benchmark::kMillisecond);

void BM_EmptyOnePagePdf(benchmark::State& state) {
    const QString file = g_Folder + QStringLiteral("/empty.pdf");
    for (auto _ : state) {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::Letter));
        QPainter painter;
        if (!painter.begin(&writer) || !painter.end())
            state.SkipWithError("PDF not written");
    }
}
BENCHMARK(BM_EmptyOnePagePdf)->Unit(benchmark::kMillisecond);

const TReportContent& hundredRowReport() {
    static const TReportContent content = CurrentParameterReport(prmProgram, {});
    return content;
}

void BM_ReportExport(benchmark::State& state) {
    const TReportFormatInfo& format = ReportFormats()[static_cast<std::size_t>(state.range(0))];
    const QString file = g_Folder + QStringLiteral("/export") + format.extensions.front();
    QStringList written;
    for (auto _ : state)
        if (!WriteReport(hundredRowReport(), format.format, file, &written))
            state.SkipWithError("report not written");
    qint64 bytes = 0;
    for (const QString& f : written)
        bytes += QFileInfo(f).size();
    state.SetLabel(format.button.toStdString());
    g_Written[static_cast<std::size_t>(state.range(0))] = {static_cast<int>(written.size()),
                                                           static_cast<double>(bytes) / 1024.0};
}
BENCHMARK(BM_ReportExport)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

// The parameter report's PDF and an empty one-page PDF alternately.
void CompareInterleaved() {
    constexpr int Rounds = 11;
    const QString file = g_Folder + QStringLiteral("/report.pdf");
    const QString empty = g_Folder + QStringLiteral("/empty.pdf");
    const TBenchMedians m = InterleavedMedians(
        Rounds,
        [&] {
            bool ok = false;
            const double ms = MillisecondsOf(
                [&] { ok = WriteReportPdf(CurrentParameterReport(prmProgram, {}), file); });
            return ok ? ms : -1;
        },
        [&] {
            bool ok = false;
            const double ms = MillisecondsOf([&] {
                QPdfWriter writer(empty);
                writer.setPageSize(QPageSize(QPageSize::Letter));
                QPainter painter;
                ok = painter.begin(&writer) && painter.end();
            });
            return ok ? ms : -1;
        });
    ReportBenchRow("parameter report as PDF", m.ours, m.reference, "empty one-page PDF", "ms");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir folder;
    g_Folder = folder.path();
    InitializeDeviceData();
    InitializeDeviceDescription();
    OptionFactoryMode = 1;
    for (int row = 1; row <= ParameterCount; ++row)
        ParameterTable[static_cast<std::size_t>(row)]->MONITOR_ONLY = false;

    RatioReporter reporter;
    if (!RunBenchmarks(argc, argv, &reporter))
        return 1;

    const double report = reporter.microseconds("BM_ParameterReportPdf") / 1000.0;
    const double empty = reporter.microseconds("BM_EmptyOnePagePdf") / 1000.0;
    if (report > 0 && empty > 0)
        std::printf("parameter report PDF %.1f ms, empty one-page PDF %.1f ms, ratio %.1f; "
                    "goal <= 300 ms: %s\n",
                    report, empty, report / empty, report <= 300.0 ? "met" : "NOT met");

    // One line per format: the time of the export and what it wrote.
    std::printf("\nexport of the %zu-line parameter report\n%-6s %10s %6s %10s\n",
                hundredRowReport().lines.size(), "format", "ms", "files", "kB");
    for (std::size_t i = 0; i < ReportFormats().size(); ++i) {
        const std::string name = "BM_ReportExport/" + std::to_string(i);
        const double ms = reporter.microseconds(name) / 1000.0;
        const ExportSize size = g_Written[i];
        std::printf("%-6s %10.1f %6d %10.1f\n", qPrintable(ReportFormats()[i].button), ms,
                    size.files, size.kilobytes);
    }
    CompareInterleaved();
    return 0;
}
