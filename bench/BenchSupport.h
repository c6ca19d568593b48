#pragma once
// What the benchmarks that measure our link against a libmodbus master share:
// the simulator they both talk to, the libmodbus connection, and a reporter
// that keeps every run's time for the comparison printed at the end.

#include "Simulator.h"

#include <benchmark/benchmark.h>
#include <modbus.h>

#include <cstdio>
#include <map>
#include <string>

// Starts the simulator with one device at address 1; prints why when it fails.
inline bool StartBenchSimulator(zen60sim::Simulator& simulator) {
    simulator.addDevice(1);
    std::string error;
    if (simulator.start(&error))
        return true;
    std::fprintf(stderr, "simulator: %s\n", error.c_str());
    return false;
}

// A libmodbus master connected to address 1 of the simulator, or nullptr (the
// benchmark is then marked as failed).
inline modbus_t* ConnectLibmodbus(const zen60sim::Simulator& simulator, benchmark::State& state) {
    modbus_t* ctx = modbus_new_tcp("127.0.0.1", simulator.port());
    modbus_set_slave(ctx, 1);
    if (modbus_connect(ctx) != 0) {
        state.SkipWithError("no connection");
        modbus_free(ctx);
        return nullptr;
    }
    return ctx;
}

inline void CloseLibmodbus(modbus_t* ctx) {
    modbus_close(ctx);
    modbus_free(ctx);
}

// Prints as the console reporter does and keeps each run's real time per
// iteration in microseconds, by run name.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred && run.iterations > 0)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime() * toMicroseconds(run);
    }

    // The time of the run whose name is name or starts with name + "/", or -1.
    double microseconds(const std::string& name) const {
        for (const auto& [key, value] : m_times)
            if (key == name || key.rfind(name + "/", 0) == 0)
                return value;
        return -1;
    }

private:
    static double toMicroseconds(const Run& run) {
        switch (run.time_unit) {
        case benchmark::kNanosecond:
            return 1e-3;
        case benchmark::kMicrosecond:
            return 1.0;
        case benchmark::kMillisecond:
            return 1e3;
        case benchmark::kSecond:
            return 1e6;
        }
        return 1.0;
    }
    std::map<std::string, double> m_times;
};
