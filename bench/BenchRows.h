#pragma once
// The figures a benchmark compares with a reference measured in the same run.
// Ours and the reference are taken alternately, round by round, so a machine
// that gets busier or quieter during the run weighs on both alike, and the
// medians are compared. Each figure is printed; when the environment names a
// file in ZOLAN_BENCH_ROWS, it is also appended there as one tab-separated
// row (figure, ours, reference, what the reference is, unit), which
// scripts/bench gathers into one table for all the benchmarks.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

inline double MedianOf(std::vector<double> values) {
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct TBenchMedians {
    double ours = -1;
    double reference = -1;
};

// Runs ours, then the reference, rounds times; each returns its figure for
// the round (a negative one marks a failed round, left out).
template <class Ours, class Reference>
TBenchMedians InterleavedMedians(int rounds, Ours&& ours, Reference&& reference) {
    std::vector<double> o;
    std::vector<double> r;
    for (int i = 0; i < rounds; ++i) {
        const double a = ours();
        if (a >= 0)
            o.push_back(a);
        const double b = reference();
        if (b >= 0)
            r.push_back(b);
    }
    return {MedianOf(std::move(o)), MedianOf(std::move(r))};
}

// Milliseconds that fn takes.
template <class Fn> double MillisecondsOf(Fn&& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Prints one compared figure and adds it to the run's rows.
inline void ReportBenchRow(const std::string& figure, double ours, double reference,
                           const std::string& referenceName, const std::string& unit) {
    if (reference > 0)
        std::printf("%s: ours %.4g %s, %s %.4g %s, ratio %.2f\n", figure.c_str(), ours,
                    unit.c_str(), referenceName.c_str(), reference, unit.c_str(), ours / reference);
    else
        std::printf("%s: ours %.4g %s (no reference)\n", figure.c_str(), ours, unit.c_str());
    std::fflush(stdout);
    const char* path = std::getenv("ZOLAN_BENCH_ROWS");
    if (!path || !*path)
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fprintf(file, "%s\t%.6g\t%.6g\t%s\t%s\n", figure.c_str(), ours, reference,
                     referenceName.c_str(), unit.c_str());
        std::fclose(file);
    }
}
