// The level trigger: which passes a run keeps for a known sequence of trigger
// values, the level edit, and a trigger channel without a signal at Start.

#include "TrenderFixture.h"

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "RowChecks.h"
#include "TrendRun.h"
#include "TrendTrigger.h"
#include "ValueAccess.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {

// The first signal of block 1 that is read from the device.
int triggerRow() {
    // Walks the rows of block 1 in order and returns the first that is a valid signal and not a
    // plain one.
    const TRowTable table(SignalTable);
    const TSignalBlock& b = SignalBlocks[1];
    for (int row = b.FirstRow; row <= b.LastRow; ++row)
        if (ValidSignalIndex(table, row) && !IsPlainSignal(table, row))
            return row;
    // The failure is non-fatal, so the test goes on with -1 as its row.
    ADD_FAILURE() << "no signal in block 1";
    return -1;
}

struct SequenceCase {
    const char* name;
    // 0 triggers on a rise, 1 on a fall.
    quint8 onFall;
    // Given in whole units; IntToFixed4 turns it into Fixed4 before the run.
    qint64 level;
    // True keeps every pass once the trigger has fired; false keeps only the passes that meet the
    // level.
    bool singleShot;
    std::vector<qint64> values; // the trigger value of each cycle
    std::vector<qint64> kept;   // the values of the cycles stored
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

// Channel 1 alone on node 1 triggers the run; its node gives one scripted
// value a cycle. Every kept pass stores a sample, six a kept cycle.
class TriggerSequenceTest : public ::testing::TestWithParam<SequenceCase> {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        InitializeTrendState();
        KeypadState = 1;
        row = triggerRow();
        // Only channel 1 gets a node and the trigger row; -1 leaves the other five channels
        // without a signal.
        BuildTrendChannels(TrendChannels, {1, 0, 0, 0, 0, 0}, {row, -1, -1, -1, -1, -1});
    }

    std::vector<TrendValues> run(const SequenceCase& c) {
        // Arms the trigger on channel 1 before the loop starts, through the globals the run reads.
        TriggerArmed = 1;
        TriggerChannel = 1;
        TriggerOnFall = c.onFall;
        TriggerLevel = IntToFixed4(c.level);
        std::size_t cycle = 0;
        std::vector<TrendValues> stored;
        TrendRunHooks h;
        // Each read puts the scripted value of the current cycle into the trigger row and reports
        // success; at() throws if the loop reads past the script.
        h.readBlocks = [&](quint8, quint8) {
            SetSignalValue(TRowTable(SignalTable), row, IntToFixed4(c.values.at(cycle)));
            return true;
        };
        h.isOnline = [] { return true; };
        h.storeSample = [&](const TrendValues& v, TDateTime) { stored.push_back(v); };
        // Counts cycles and asks the loop to stop after the last scripted value, which keeps cycle
        // inside values for every read.
        h.cycleDone = [&] {
            if (++cycle >= c.values.size())
                TrendStopRequested = true;
        };
        h.singleShot = [&] { return c.singleShot; };
        // A fixed clock gives every stored sample the same time on every run.
        h.now = [] { return 45000.0; };
        // The hooks are moved into the loop; Run returns once TrendStopRequested is set.
        TrendRecordingLoop loop(std::move(h));
        loop.Run();
        return stored;
    }

    int row = -1;
};

TEST_P(TriggerSequenceTest, KeepsOnlyThePassesTheLevelAccepts) {
    const SequenceCase& c = GetParam();
    const std::vector<TrendValues> stored = run(c);
    // Each kept cycle stores one sample per channel, so the count is the number of kept cycles
    // times TrendChannelCount.
    ASSERT_EQ(stored.size(), c.kept.size() * TrendChannelCount);
    // i / TrendChannelCount is the cycle of sample i; index 1 is channel 1, the trigger channel.
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_EQ(stored[i][1], IntToFixed4(c.kept[i / TrendChannelCount])) << "sample " << i;
    // A single shot is spent once it fired; a repeated trigger stays armed.
    EXPECT_EQ(TriggerArmed, c.singleShot && !c.kept.empty() ? 0 : 1);
}

// Rising at 100: 90 is dropped, 100 and 110 meet the level, and 95 falls below it; the single shot
// fires at 100 and then keeps 95 too. Falling at 0 keeps only the two 0s. A level never reached
// stores nothing and leaves a single shot armed.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TriggerSequenceTest,
    ::testing::Values(SequenceCase{"RiseRepeated", 0, 100, false, {90, 100, 110, 95}, {100, 110}},
                      SequenceCase{
                          "RiseSingleShot", 0, 100, true, {90, 100, 110, 95}, {100, 110, 95}},
                      SequenceCase{"FallRepeated", 1, 0, false, {5, 0, 3, 0}, {0, 0}},
                      SequenceCase{"FallSingleShot", 1, 50, true, {60, 50, 70, 40}, {50, 70, 40}},
                      SequenceCase{"NeverReached", 0, 100, true, {10, 20, 30}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- level edit

struct LevelCase {
    const char* name;
    char decimal;
    char thousands;
    // Typed key by key, so the edit's filter sees each character.
    const char* typed;
    // Expected level in Fixed4, four implied decimals: 12.5 is 125000.
    Fixed4 level;
    const char* shown;
};

void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.name;
}

class TriggerLevelTest : public ::testing::TestWithParam<LevelCase> {
protected:
    // Puts back the point locale, so a comma case does not leak into later tests.
    void TearDown() override { ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(',')); }
};

TEST_P(TriggerLevelTest, EnterReadsTheLevelAndShowsTwoDecimals) {
    const LevelCase& c = GetParam();
    ApplyLocaleSeparators(QLatin1Char(c.decimal), QLatin1Char(c.thousands));
    QGroupBox panel;
    auto* channel = new QComboBox(&panel);
    auto* edge = new QComboBox(&panel);
    auto* level = new QLineEdit(&panel);
    auto* single = new QCheckBox(&panel);
    // Wires the controls to the trigger globals; the panel owns the controls and deletes them
    // along with itself.
    ConnectTriggerControls(&panel, channel, edge, level, single);
    // No case expects this value, so the check below proves that Return wrote TriggerLevel.
    TriggerLevel = -1;
    level->setFocus();
    QTest::keyClicks(level, QString::fromLatin1(c.typed));
    QTest::keyClick(level, Qt::Key_Return);
    EXPECT_EQ(TriggerLevel, c.level);
    EXPECT_EQ(level->text(), QString::fromLatin1(c.shown));
}

// "12,5" in a comma locale reads as 12.5 and is shown back as "12,50" in the same locale; a lone
// minus reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerLevelTest,
    ::testing::Values(LevelCase{"CommaLocale", ',', '.', "12,5", 125000, "12,50"},
                      LevelCase{"PointLocale", '.', ',', "-3.25", -32500, "-3.25"},
                      // Letters never reach the edit; the digits do.
                      LevelCase{"KeysFiltered", '.', ',', "1x0", 100000, "10.00"},
                      LevelCase{"Unreadable", '.', ',', "-", 0, "0.00"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerControlsTest, EdgeSetsFallingAndAutoClearsTheChannel) {
    QGroupBox panel;
    auto* channel = new QComboBox(&panel);
    channel->addItems({"Auto", "Signal 1", "Signal 2"});
    auto* edge = new QComboBox(&panel);
    edge->addItems({"Rise", "Fall"});
    ConnectTriggerControls(&panel, channel, edge, new QLineEdit(&panel), new QCheckBox(&panel));
    EXPECT_EQ(panel.title(), "Triggering");
    TriggerOnFall = 0;
    // Index 1 of the edge list is Fall.
    edge->setCurrentIndex(1);
    EXPECT_EQ(TriggerOnFall, 1);
    edge->setCurrentIndex(0);
    EXPECT_EQ(TriggerOnFall, 0);
    // A channel waits for Start; "Auto" is taken at once.
    TriggerChannel = 0;
    channel->setCurrentIndex(2);
    EXPECT_EQ(TriggerChannel, 0);
    TriggerChannel = 2;
    channel->setCurrentIndex(0);
    EXPECT_EQ(TriggerChannel, 0);
}

// ---------------------------------------------------------------- at Start

class TrenderTriggerTest : public TrenderFixture {};

TEST_F(TrenderTriggerTest, ChannelWithoutSignalRunsOnAutoWithTheMessage) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->Triggerchannel->setCurrentIndex(4); // channel 4 has no signal
    // No pass would reach this level, so passes are kept only because the run falls back to Auto.
    form->TRIGGERLEV->setText(QStringLiteral("99999"));
    // Stopping at cycle 2 runs two cycles; six samples each give the 12 checked below.
    onCycle = [this](int cycle) {
        if (cycle == 2)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_EQ(answers.texts(), QStringList{"Trigger channel selected is not activated!"});
    EXPECT_EQ(answers.shown().first().kind, TMsgDlgType::mtInformation);
    // Start resets the combo to Auto as well as the global.
    EXPECT_EQ(form->Triggerchannel->currentIndex(), 0);
    EXPECT_EQ(TriggerChannel, 0);
    // No trigger: every pass of both cycles is kept, whatever the level.
    EXPECT_EQ(TrendBuffer().count(), 12);
}

TEST_F(TrenderTriggerTest, LevelTypedWithoutEnterCountsAtStart) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->Triggerchannel->setCurrentIndex(1);
    // Far above anything the device gives: nothing is kept.
    form->TRIGGERLEV->setText(QStringLiteral("99999"));
    onCycle = [this](int cycle) {
        if (cycle == 3)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_EQ(TriggerLevel, IntToFixed4(99999));
    EXPECT_EQ(TrendBuffer().count(), 0);
    // No message appears: channel 1 has a signal, so nothing is refused.
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
}

} // namespace
