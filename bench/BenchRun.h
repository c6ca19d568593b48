#pragma once
// The benchmark programs' common run: the benchmarks the command line selects
// (all by default), reported to the console and, when given, to a reporter
// that keeps their times for the comparison a program prints afterwards.

#include <benchmark/benchmark.h>

// False when the command line holds an argument the benchmark library does
// not know (it has said which).
inline bool RunBenchmarks(int& argc, char** argv,
                          benchmark::BenchmarkReporter* reporter = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (reporter)
        benchmark::RunSpecifiedBenchmarks(reporter);
    else
        benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return true;
}
