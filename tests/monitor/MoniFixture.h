#pragma once
// The monitor panel on an open link to the device simulator (device 1,
// Modbus TCP on its own port), with the forms marked as created so that the
// panel fills its signal lists, and the panel's loop watched pass by pass.

#include "MessageAnswers.h"
#include "Moni.h"
#include "MonitorTestSupport.h"
#include "SerialSetup.h"
#include "Simulator.h"

#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

// What the loop looked like at one moment (the watcher samples it every
// time the loop handles events).
struct LoopSample {
    int step = 0;
    std::size_t blockReads = 0; // signal-block requests logged so far
};

class MoniFixture : public MonitorDeviceTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Selects a signal by title in meter n's list.
    void choose(int n, const QString& title);
    // Runs "Monitor On" until stopWhen says so (then "Monitor Off" is
    // clicked), sampling the loop every time it handles events. Gives when the
    // loop returned.
    void runLoop(const std::function<bool(const std::vector<LoopSample>&)>& stopWhen);
    // The signal-block requests of the log (registers 2001 and up).
    std::vector<zen60sim::LogEntry> blockReads() const;
    // Complete cycles seen in the samples.
    static int cycles(const std::vector<LoopSample>& samples);

    // Set by a derived fixture's constructor: the link is a multi-drop
    // network (Modbus TCP, several units) with devices 1 and 7.
    bool multiDropLink = false;
    MessageAnswers answers;
    std::unique_ptr<zen60sim::Simulator> sim;
    std::unique_ptr<TSerialSetup> setup;
    std::unique_ptr<TMoni> moni;
    std::vector<LoopSample> samples;
    // Set by runLoop: the samples when "Monitor Off" was clicked.
    std::size_t stoppedAt = 0;
    std::size_t blockReadsAtStop = 0;
};
