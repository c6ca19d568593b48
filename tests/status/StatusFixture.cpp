/*
 * Builds the shared state each status test runs against: a fixed US English locale, a demo
 * generator tests can seed, shortened link timing, and an error window whose every appearance
 * fails the test. goOnline starts a simulator with the given device addresses and opens the
 * program's link to it; the helpers after it reconfigure that link, add simulator faults and read
 * back the simulator's request log. runLoop presses Start and passes the log's growth to a
 * callback that may stop the loop, while form creates the status window on first use. TearDown
 * undoes all of it in reverse order of dependence.
 */
#include "StatusFixture.h"

#include "DemoValues.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "LinkSettings.h"
#include "RegisterLink.h"
#include "StatusPass.h"
#include "WuvoShared.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

void StatusFixture::SetUp() {
    InitializeDeviceDescription(); // also resets the shared state
    InitializeStatusState();
    // A fixed locale and separators, so the tests' month names, AM/PM texts and numbers compare as
    // written.
    LocaleFormat = QLocale(QLocale::English, QLocale::UnitedStates);
    ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
    // Demo values come from the fixture's generator, which tests can seed.
    SetDemoRandomGenerator(&random);
    LinkFlags = {0, 0, 0};
    // Saved here and restored in TearDown, because both timing settings are static and outlive the
    // test.
    m_oldTiming = TSerialSetup::Timing;
    m_oldLinkTiming = RegisterLink::Timing;
    // No pause when the link reopens and a single attempt per request, so a failing read fails at
    // once instead of being retried.
    TSerialSetup::Timing.ReopenPause = 0;
    RegisterLink::Timing.MaxAttempts = 1;
    ErrForm = new TErrForm;
    // Any "Error Detected" window fails the test and is aborted, so a loop waiting on its answer
    // does not hang.
    TErrForm::SetAnswerHook([](TErrForm& form) {
        ADD_FAILURE() << "the status window's reads never show \"Error Detected\"";
        form.AbortB->click();
    });
}

void StatusFixture::TearDown() {
    // The window goes first, and its global pointer is cleared along with it.
    if (window)
        window->hide();
    window.reset();
    StatFault = nullptr;
    // The serial setup holds a reference to ProgramLink, so it is destroyed before the link is
    // deleted.
    SerialSetup = nullptr;
    setup.reset();
    delete ProgramLink;
    ProgramLink = nullptr;
    // The answer hook is cleared before the error window it answers is deleted.
    TErrForm::SetAnswerHook({});
    delete ErrForm;
    ErrForm = nullptr;
    TSerialSetup::Timing = m_oldTiming;
    RegisterLink::Timing = m_oldLinkTiming;
    SetDemoRandomGenerator(nullptr);
    // Only when goOnline ran.
    if (sim)
        sim->stop();
}

// Starts a simulator with one device per address and opens the program's link to it; the first
// address becomes DeviceAddress.
void StatusFixture::goOnline(std::vector<int> addresses) {
    sim = std::make_unique<zen60sim::Simulator>();
    for (int address : addresses)
        sim->addDevice(address);
    std::string error;
    ASSERT_TRUE(sim->start(&error)) << error;
    PointLinkAtSimulator(sim->port(), 300);
    // As the program's wiring answers link errors: through "Error Detected".
    ProgramLink = new RegisterLink;
    ProgramLink->hooks.answerError = AskErrorWindow;
    setup = std::make_unique<TSerialSetup>(*ProgramLink);
    SerialSetup = setup.get();
    setup->Load_Baud();
    setup->open_communications();
    // The last message shown explains a failed connection.
    ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
    ASSERT_EQ(OnlineFlag, 1);
    DeviceAddress = static_cast<quint16>(addresses.front());
    // The connection's own traffic is cleared, so only what follows is logged.
    sim->clearLog();
}

// Reopens the link with the multi-drop option chosen.
void StatusFixture::makeMultiDrop() {
    setup->optModbTcp_Mult->setChecked(true);
    setup->open_communications();
    ASSERT_TRUE(setup->IsMultiDrop());
}

// Writes the request delay setting, then reloads and reopens the link so that it takes effect, and
// clears the reopening's traffic from the log.
void StatusFixture::useCommandDelay(quint16 milliseconds) {
    WriteLinkSetting(QStringLiteral("ModbusTcp_RequestDelay"), QString::number(milliseconds));
    setup->Load_Baud();
    setup->open_communications();
    ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
    sim->clearLog();
}

void StatusFixture::fault(const char* text) {
    std::string error;
    const auto rule = zen60sim::ParseFault(text, &error);
    ASSERT_TRUE(rule) << error;
    sim->addFault(*rule);
}

// Only Modbus function 3 entries, read holding registers, as (start, count) pairs.
std::vector<std::pair<int, int>> StatusFixture::reads() const {
    std::vector<std::pair<int, int>> out;
    for (const zen60sim::LogEntry& entry : sim->log())
        if (entry.function == 3)
            out.emplace_back(entry.start, entry.count);
    return out;
}

// Presses Start and, every 1 ms, calls during with the log's size whenever it has grown; once
// during returns true it is not called again. Both timers are local, so this works only because
// StartStatClick processes events until the loop ends and returns then.
void StatusFixture::runLoop(const std::function<bool(std::size_t logged)>& during) {
    std::size_t seen = sim ? sim->logSize() : 0;
    bool done = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::size_t logged = sim ? sim->logSize() : 0;
        if (done || logged == seen)
            return;
        seen = logged;
        done = during(logged);
    });
    watch.start();
    // A loop that never ends fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [this] {
        ADD_FAILURE() << "the status loop did not end";
        // Stop from the guard ends the loop, so the test can go on to its checks.
        window->STOPBClick();
    });
    guard.start(10000);
    form().StartStatClick();
}

TStatFault& StatusFixture::form() {
    // Creates the window on first use and publishes it in the global StatFault.
    if (!window) {
        window = std::make_unique<TStatFault>();
        StatFault = window.get();
    }
    return *window;
}

QString StatusFixture::text(const QString& labelName) {
    const QLabel* label = form().Label(labelName);
    // A missing label gives a marker text with its name, so the comparison fails readably instead
    // of crashing.
    return label ? label->text() : QStringLiteral("<no label %1>").arg(labelName);
}
