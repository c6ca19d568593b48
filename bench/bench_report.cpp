// The parameter report as a PDF: the overview of every parameter (all rows
// writable and factory mode on, so the table holds a hundred parameter rows
// and their group headings) laid out and written, next to the least any PDF
// costs, an empty one-page file written by the same writer. Goal: the report
// within 300 ms.

#include "BenchSupport.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ParameterReport.h"
#include "ReportOutput.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

QString g_Folder;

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

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const double report = reporter.microseconds("BM_ParameterReportPdf") / 1000.0;
    const double empty = reporter.microseconds("BM_EmptyOnePagePdf") / 1000.0;
    if (report > 0 && empty > 0)
        std::printf("parameter report PDF %.1f ms, empty one-page PDF %.1f ms, ratio %.1f; "
                    "goal <= 300 ms: %s\n",
                    report, empty, report / empty, report <= 300.0 ? "met" : "NOT met");
    return 0;
}
