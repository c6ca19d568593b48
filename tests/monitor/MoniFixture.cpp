/*
 * Runs the monitor panel against a device simulator over an open link. SetUp resets the global
 * monitor state, shortens timings and retries, starts the simulator with device 1 (and device 7
 * when `multiDropLink` is set), opens communications and creates and shows a `TMoni`. It then
 * clears the simulator log and the recorded answers, so a test sees only its own traffic and
 * messages. `runLoop` clicks Start1 and samples the running loop from a zero-interval timer until
 * its predicate asks for Stop1. TearDown undoes the setup in reverse: panel, then setup, then
 * link, then simulator.
 */
#include "MoniFixture.h"

#include "DeviceBuilder.h"
#include "LinkSettings.h"
#include "MeterSettings.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "RegisterLink.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QPushButton>

namespace {
// Counts function 3 requests that start at register 2001 or above. This filter must match the one
// in `blockReads`, so that `blockReadsAtStop` and `blockReads().size()` can be compared.
std::size_t CountBlockReads(const std::vector<zen60sim::LogEntry>& log) {
    std::size_t count = 0;
    for (const zen60sim::LogEntry& e : log)
        if (e.function == 3 && e.start >= 2001)
            ++count;
    return count;
}
} // namespace

void MoniFixture::SetUp() {
    MonitorDeviceTest::SetUp();
    InitializeMonitorState();
    InitializeMonitorScales();
    InitializeMeterSettings();
    // Short pauses and a single attempt per request make a failed read end the loop at once
    // instead of retrying.
    MonitorTiming.IdleCyclePause = 5;
    LinkFlags = {0, 0, 0};
    TSerialSetup::Timing.ReopenPause = 0;
    RegisterLink::Timing.MaxAttempts = 1;

    sim = std::make_unique<zen60sim::Simulator>();
    sim->addDevice(1);
    // `multiDropLink` is set by a derived fixture's constructor, so it is already known when SetUp
    // runs.
    if (multiDropLink)
        sim->addDevice(7);
    std::string error;
    // A failed ASSERT returns from SetUp early; TearDown still runs, which is why it checks `sim`.
    ASSERT_TRUE(sim->start(&error)) << error;
    PointLinkAtSimulator(sim->port(), 400);
    // Written before `TSerialSetup` is built and loads its settings.
    if (multiDropLink)
        WriteLinkSetting(QStringLiteral("ModbusTcp_Interface"), QStringLiteral("14"));
    // The fixture owns this raw link. It is deleted in TearDown only after `setup`, which holds a
    // reference to it, is gone.
    ProgramLink = new RegisterLink;
    setup = std::make_unique<TSerialSetup>(*ProgramLink);
    // The global points at the fixture's setup and is cleared in TearDown before `setup` is
    // destroyed.
    SerialSetup = setup.get();
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
    ASSERT_TRUE(OnlineFlag);
    DeviceAddress = 1;
    // Set before the panel is built so that `FormShow` fills the signal lists.
    FormsCreated = 1;
    moni = std::make_unique<TMoni>();
    moni->FormShow();
    // Drops the requests made while opening the link and showing the panel.
    sim->clearLog();
    answers.clear();
}

void MoniFixture::TearDown() {
    // Clears the hook first so that no hook set by a test survives into the next one.
    TMoni::SetAnswerHook({});
    // The panel goes before the setup and link it uses.
    moni.reset();
    FormsCreated = 0;
    SerialSetup = nullptr;
    setup.reset();
    delete ProgramLink;
    ProgramLink = nullptr;
    // Null only when SetUp stopped before creating the simulator.
    if (sim)
        sim->stop();
    InitializeMonitorScales();
    MonitorActive = 0;
}

// An ASSERT inside a helper only returns from the helper, so the calling test goes on after a
// failed selection.
void MoniFixture::choose(int n, const QString& title) {
    ASSERT_TRUE(SelectCxComboTag(moni->MonSig[n], SignalRow(title))) << qPrintable(title);
}

// Clicking Start1 returns only once the loop ends. Because the loop handles events while it runs,
// the zero-interval watcher fires during the click. It takes one sample per timeout and clicks
// Stop1 once, guarded by `stoppedAt`.
void MoniFixture::runLoop(const std::function<bool(const std::vector<LoopSample>&)>& stopWhen) {
    samples.clear();
    stoppedAt = 0;
    QTimer watcher;
    watcher.setInterval(0);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (!moni->LoopRunning() || stoppedAt)
            return;
        samples.push_back({moni->Acquisition().Step(), CountBlockReads(sim->log())});
        if (stopWhen(samples)) {
            // Set to the sample count, which is at least 1, so a test can tell whether the
            // predicate ever stopped the loop (it stays 0 when the loop ended by itself).
            stoppedAt = samples.size();
            blockReadsAtStop = samples.back().blockReads;
            moni->Stop1->click();
        }
    });
    watcher.start();
    moni->Start1->click();
    watcher.stop();
}

std::vector<zen60sim::LogEntry> MoniFixture::blockReads() const {
    std::vector<zen60sim::LogEntry> reads;
    for (const zen60sim::LogEntry& e : sim->log())
        if (e.function == 3 && e.start >= 2001)
            reads.push_back(e);
    return reads;
}

// Counts the wraps from step 4 back to step 1. For example, the steps 1,2,3,4,1,2,3,4,1 give 2. A
// final cycle that has not wrapped yet is not counted.
int MoniFixture::cycles(const std::vector<LoopSample>& samples) {
    int wraps = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1].step == 4 && samples[i].step == 1)
            ++wraps;
    return wraps;
}
