/*
 * Sets up each conversation test on a started simulator and an opened link, with device address 1,
 * a fresh TWinV and an answer hook that records the window's two labels and closes it, then clears
 * the simulator's log. Helpers turn fault text into simulator rules, cut the log from an entry on,
 * read a parameter row's transfer column and list the (start, count) of each request with one
 * function code.
 */
#include "ConversationFixture.h"

#include "RowChecks.h"
#include "WinV.h"

#include <QLabel>
#include <QPushButton>

void ConversationFixture::SetUp() {
    SetupFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startSimulator());
    ASSERT_NO_FATAL_FAILURE(openLink());
    DeviceAddress = 1;
    WinV = new TWinV;
    // The hook stands in for the showing: it records series and firmware and clicks Close, so no
    // showing waits for a user.
    TWinV::SetAnswerHook([this](TWinV& form) {
        scanResults.push_back({form.DTLABEL->text(), form.FVLABEL->text()});
        form.CloseB->click();
    });
    // Cleared last, so nothing sent while setting up reaches a test's log.
    sim->clearLog();
}

void ConversationFixture::TearDown() {
    SetupFixture::TearDown();
}

void ConversationFixture::fault(const char* text) {
    std::string error;
    const auto rule = zen60sim::ParseFault(text, &error);
    // A text the parser rejects fails the test with the parser's message, and no rule is added.
    ASSERT_TRUE(rule) << error;
    sim->addFault(*rule);
}

std::vector<zen60sim::LogEntry> ConversationFixture::log(std::size_t from) const {
    std::vector<zen60sim::LogEntry> entries = sim->log();
    // `from` is clamped to the log's size, so a start past the end gives an empty vector instead
    // of erasing beyond it.
    entries.erase(entries.begin(),
                  entries.begin() + static_cast<std::ptrdiff_t>(std::min(from, entries.size())));
    return entries;
}

Fixed4 ConversationFixture::parameterColumn7(TDependencyIndex item) {
    const PRM_REC* row = TRowTable(ParameterTable).Row(DependencyRow(item));
    // -1 for an item without a row in the parameter table.
    return row ? row->Value_Index[TransferColumn] : -1;
}

std::vector<std::pair<int, int>> Requests(const std::vector<zen60sim::LogEntry>& log,
                                          int function) {
    std::vector<std::pair<int, int>> requests;
    for (const zen60sim::LogEntry& entry : log) {
        if (entry.function == function)
            requests.emplace_back(entry.start, entry.count);
    }
    return requests;
}
