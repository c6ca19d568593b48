#pragma once
// The device simulator (device 1, Modbus TCP) on the program's open register
// link, DeviceAddress 1, and a "Scan Results" window whose showings are
// recorded instead of blocking.

#include "DeviceState.h"
#include "SetupFixture.h"

#include <vector>

// One showing of "Scan Results" as the user saw it.
struct ScanResultsSeen {
    QString series;
    QString firmware;
};

class ConversationFixture : public SetupFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A simulator fault in its text form ("exception:4#1095-1095").
    void fault(const char* text);
    zen60sim::Bank& bank() { return *sim->device(1); }
    // The simulator's log from the given entry on.
    std::vector<zen60sim::LogEntry> log(std::size_t from = 0) const;
    // The row's transfer column.
    static Fixed4 parameterColumn7(TDependencyIndex item);

    std::vector<ScanResultsSeen> scanResults;
};

// (start, count) of each request of the log with the function code.
std::vector<std::pair<int, int>> Requests(const std::vector<zen60sim::LogEntry>& log, int function);
