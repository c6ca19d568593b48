// The trend recorder's demo: refused online; offline the four demo signals
// (unit temperature near 120, the three differential currents near 50 A, each
// near 50 % of its range) are plotted every 100 ms from the injected
// generator, channels 5 and 6 stay empty, and nothing reaches the sample
// buffer or the recording file; a second press, Stop, Close and a playback
// end it, and its points stay on the chart.

#include "TrenderFixture.h"

#include "DemoValues.h"
#include "PlaybackFiles.h"
#include "RowChecks.h"
#include "StripChart.h"
#include "TrendChartDisplay.h"
#include "TrendDemo.h"
#include "TrenderPlayback.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <cmath>

namespace {

// Runs the demo against a seeded QRandomGenerator that each test installs as the demo's generator
// and removes again, so every demo value is repeatable and can be reseeded partway through a test.
// showOffline clears OnlineFlag before showWindow, which then sets TrendDemoMode to 1; after
// goOnline it stays 0. Most tests stretch DemoTimer to an hour and call DemoTimerTimer themselves,
// so each call adds exactly one chart point. value and percent read the newest point: channel n's
// value is chart series n-1 and its percentage is series n+5, so channel 1 uses series 0 and 6,
// and channel 6 uses series 5 and 11.
class TrenderDemo : public TrenderFixture {
protected:
    // The base setup runs first, then the generator is injected. Emptying the buffer again makes
    // the checks that nothing is stored start from zero.
    void SetUp() override {
        TrenderFixture::SetUp();
        SetDemoRandomGenerator(&random);
        TrendBuffer().ResetTrendBuffer();
    }
    // The generator is unhooked before the base teardown, so the demo keeps no pointer to this
    // fixture's member once the fixture is destroyed.
    void TearDown() override {
        SetDemoRandomGenerator(nullptr);
        TrenderFixture::TearDown();
    }
    // OnlineFlag must be cleared before showWindow, which derives TrendDemoMode from it: 0 gives
    // demo mode 1.
    void showOffline() {
        OnlineFlag = 0;
        showWindow();
    }
    StripChart& chart() { return *form->OSC1; }
    // The values of the newest chart point: channel n's value and percentage.
    double value(int n) const { return form->OSC1->Value(n - 1, form->OSC1->PointCount() - 1); }
    // Percentages sit five series after the six value series: percent(4) reads series 9, and
    // value(4) reads series 3.
    double percent(int n) const { return form->OSC1->Value(n + 5, form->OSC1->PointCount() - 1); }

    // The chart's mode buttons and the playback's moves, which leave the
    // chart to a running demo.
    QList<QPushButton*> chartCommands() const {
        return {form->Display->NormalModeOn1,       form->Display->CursorModeOn1,
                form->Display->ScrollModeOn1,       form->Display->ZoomModeOn1,
                form->Display->bibMeasMode,         form->Playback->HOMEStartPoint1,
                form->Playback->AutomaticPlayback1, form->Playback->Forward1};
    }
    // Each button's object name is streamed with its check, so a failure names the button that
    // kept the wrong state.
    void expectChartCommands(bool enabled) const {
        for (QPushButton* b : chartCommands())
            EXPECT_EQ(b->isEnabled(), enabled) << qPrintable(b->objectName());
    }

    QRandomGenerator random{20261213};
};

TEST_F(TrenderDemo, PlotsTheFourDemoSignalsAroundTheirValuesAndStoresNothing) {
    showOffline();
    form->DemoMode->click();
    ASSERT_TRUE(form->DemoRunning());
    EXPECT_EQ(form->DemoTimer.interval(), 100);
    EXPECT_EQ(DemoStarted, 1);
    expectChartCommands(false);
    EXPECT_EQ(form->MainPageControl->currentIndex(), 0);
    const TRowTable table(SignalTable);
    for (int n = 1; n <= 4; ++n) {
        // The four demo signals are the dependency rows of consecutive identifiers starting at
        // deiDemoMode1; channel n takes the one n-1 places after it.
        const int row = DependencyRow(deiDemoMode1 + n - 1);
        ASSERT_TRUE(ValidSignalIndex(table, row)) << n;
        EXPECT_EQ(form->ChannelSignal(n), row) << n;
        EXPECT_TRUE(form->SCC[n]->isChecked()) << n;
        // Series n+5 is channel n's percentage, the series drawn for the demo.
        EXPECT_TRUE(chart().IsChannelVisible(n + 5)) << n;
    }
    EXPECT_TRUE(form->Signal[1]->currentText().contains("Temperature"));
    // The test ticks on its own.
    form->DemoTimer.setInterval(3600 * 1000);
    for (int n = 2; n <= 4; ++n)
        EXPECT_TRUE(form->Signal[n]->currentText().contains("Current"));
    for (int n = 5; n <= 6; ++n) {
        EXPECT_EQ(form->Signal[n]->currentIndex(), 0);
        // Channels 5 and 6 keep list entry 0, and their percentage series stays hidden.
        EXPECT_FALSE(chart().IsChannelVisible(n + 5));
    }

    // Nothing pumps events here, so only these calls add points and the count must equal the tick
    // number: tick 7 leaves 7 points.
    for (int tick = 1; tick <= 30; ++tick) {
        form->DemoTimerTimer();
        EXPECT_EQ(TrendActive, 1);
        ASSERT_EQ(chart().PointCount(), tick);
        EXPECT_NEAR(value(1), 120.0, 1.0) << tick;
        for (int n = 2; n <= 4; ++n)
            EXPECT_NEAR(value(n), 50.0, 1.0) << n << " at " << tick;
        for (int n = 1; n <= 4; ++n)
            EXPECT_NEAR(percent(n), 50.0, 1.0) << n << " at " << tick;
        for (int n = 5; n <= 6; ++n) {
            // Unassigned channels get NaN rather than zero, so the chart draws no line for them.
            EXPECT_TRUE(std::isnan(value(n))) << "channel " << n << " is not plotted";
            EXPECT_TRUE(std::isnan(percent(n)));
        }
    }
    // The channel 1 label starts with its number and then a value near 120, whose first digit is
    // 1.
    EXPECT_TRUE(form->SC[1]->text().startsWith("1: 1")) << qPrintable(form->SC[1]->text());
    EXPECT_TRUE(TrendBuffer().isEmpty()) << "nothing is stored";
    EXPECT_FALSE(QFile::exists(TTrender::RecordingFileName()));
    EXPECT_EQ(RecordingOn, 0);
    // The demo works only from the generator, so the simulator's request log stays empty.
    EXPECT_EQ(sim->logSize(), 0u) << "the demo asks the device nothing";
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
}

TEST_F(TrenderDemo, OnlineItIsRefused) {
    // Opening the link first sets OnlineFlag, so showWindow leaves demo mode off and the press is
    // answered with the refusal message instead.
    goOnline();
    showWindow();
    form->DemoMode->click();
    EXPECT_EQ(answers.texts(), QStringList{"Demo mode can only be used offline."});
    EXPECT_FALSE(form->DemoRunning());
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(DemoStarted, 0);
    expectChartCommands(true);
    EXPECT_EQ(chart().PointCount(), 0);
}

TEST_F(TrenderDemo, TheTimerPlotsAPointEveryTick) {
    showOffline();
    form->MenuItem2->trigger();
    ASSERT_TRUE(form->DemoRunning());
    const QDeadlineTimer deadline(10000);
    // With the real 100 ms timer running, events are pumped in 20 ms slices until three points
    // appear or ten seconds pass.
    while (chart().PointCount() < 3 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_GE(chart().PointCount(), 3);
    EXPECT_EQ(TrendActive, 1);
    EXPECT_TRUE(TrendBuffer().isEmpty());
    // Stopping here keeps the real timer from firing during teardown.
    form->StopBClick();
}

TEST_F(TrenderDemo, TheSameSeedGivesTheSamePoint) {
    showOffline();
    form->DemoModeClick();
    form->DemoTimer.setInterval(3600 * 1000);
    // Many ticks, so that deviations (two draws in eleven) are among them.
    const auto ticks = [this] {
        QList<double> values;
        for (int tick = 0; tick < 40; ++tick) {
            form->DemoTimerTimer();
            for (int n = 1; n <= 4; ++n)
                values << value(n);
        }
        return values;
    };
    // Reseeding changes the demo's next draws, which shows that it reads the injected generator
    // and no other source.
    random.seed(7);
    const QList<double> first = ticks();
    random.seed(7);
    EXPECT_EQ(ticks(), first);
    random.seed(8);
    EXPECT_NE(ticks(), first) << "the values come from the injected generator";
}

// Pairs a printable name with a captureless lambda that ends the demo; such a lambda converts to
// the plain function pointer.
struct EndCase {
    const char* name;
    void (*end)(TTrender& form);
};

// GoogleTest prints the case by this name in failure messages instead of its raw bytes.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderDemoEnd : public TrenderDemo, public ::testing::WithParamInterface<EndCase> {};

TEST_P(TrenderDemoEnd, StopsTheTimerAndKeepsThePoints) {
    showOffline();
    form->DemoModeClick();
    form->DemoTimer.setInterval(3600 * 1000);
    for (int tick = 0; tick < 5; ++tick)
        form->DemoTimerTimer();
    // The five earlier ticks give the chart points that the ending must leave in place.
    GetParam().end(*form);
    EXPECT_FALSE(form->DemoRunning());
    EXPECT_EQ(TrendActive, 0);
    expectChartCommands(true);
    EXPECT_EQ(chart().PointCount(), 5) << "the demo's points stay";
    EXPECT_TRUE(TrendBuffer().isEmpty());
}

// The last argument names each instance after its case, as in
// Ends/TrenderDemoEnd.StopsTheTimerAndKeepsThePoints/Stop.
INSTANTIATE_TEST_SUITE_P(Ends, TrenderDemoEnd,
                         ::testing::Values(EndCase{"SecondPress",
                                                   [](TTrender& f) { f.DemoMode->click(); }},
                                           EndCase{"Stop", [](TTrender& f) { f.STOP1->click(); }},
                                           EndCase{"Close", [](TTrender& f) { f.CloseBClick(); }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrenderDemo, TheChartKeepsItsToolWhileTheDemoRuns) {
    showOffline();
    form->DemoModeClick();
    ASSERT_TRUE(form->DemoRunning());
    // While the demo runs, the chart stays on its plotting tool whatever tool the display asks
    // for.
    form->Display->SetTool(StripChart::Tool::Cursor);
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Plot);
    form->DemoModeClick(); // off
    ASSERT_FALSE(form->DemoRunning());
    // Once the demo is off, the same request takes effect.
    form->Display->SetTool(StripChart::Tool::Cursor);
    EXPECT_EQ(chart().CurrentTool(), StripChart::Tool::Cursor);
}

TEST_F(TrenderDemo, OverAnAutomaticPlaybackStopsItAndUnloadsTheFileFirst) {
    showOffline();
    TrendChannelSetup channels;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // rowInBlock adds one plus skip to the block's FirstRow. Channels 1 to 3 therefore take
        // FirstRow+2 to FirstRow+4 of block 1, and channels 4 to 6 take FirstRow+1 to FirstRow+3
        // of block 2.
        channels.Signal[n] = n <= 3 ? rowInBlock(1, n) : rowInBlock(2, n - 4);
        channels.SignalText[n] = SignalTable[channels.Signal[n]]->Title;
        channels.Maximum[n] = IntToFixed4(200);
    }
    const QString file = temp.filePath(QStringLiteral("shown.KX-ZEN60O"));
    ASSERT_TRUE(
        WritePlaybackFile(file, channels, PlaybackTimes(300, 8LL * 3600 * 1000, 100), true));
    ASSERT_TRUE(form->Playback->LoadPlaybackFile(file, false));
    form->Playback->AutomaticPlayback1->click();
    ASSERT_TRUE(form->Playback->AutoPlayback());

    // The press has to rewind the automatic playback and unload the file before plotting, or the
    // first demo point would be added to the file's 300.
    form->DemoModeClick();
    EXPECT_FALSE(form->Playback->AutoPlayback()) << "the playback was rewound";
    EXPECT_EQ(PlaybackLoaded, 0);
    EXPECT_TRUE(form->DemoRunning());
    form->DemoTimerTimer();
    EXPECT_EQ(chart().PointCount(), 1) << "the file's points are gone";
}

} // namespace
