// The monitor panel's loop against the device simulator: what it reads in
// each pass, how it draws, and the ways it ends.

#include "AngularGauge.h"
#include "DeviceState.h"
#include "Fault.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "MeterSettings.h"
#include "MeterValue.h"
#include "MoniFixture.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "RowTable.h"
#include "SignalScaling.h"
#include "SlidingScale.h"
#include "StripChart.h"
#include "ValueAccess.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <ostream>

namespace {

const QString Stator1 = QStringLiteral("Stator 1 Temperature");       // block 1
const QString Hottest = QStringLiteral("Hottest Stator Temperature"); // block 1
const QString Analog1 = QStringLiteral("Analog Input 1");             // block 2
const QString UnitTemp = QStringLiteral("Unit Temperature");          // block 2

class MonitorPanelLoop : public MoniFixture {};

// Notes the loop's step at every paint of the watched meters' charts.
class ChartPaints : public QObject {
public:
    explicit ChartPaints(const TMoni& moni) : m_moni(moni) {
        for (int n = 1; n <= 4; ++n)
            moni.CHART[n]->installEventFilter(this);
    }
    // Chart (1..4) and the loop's step, in the order the paints came.
    std::vector<std::pair<int, int>> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Step 0: the loop's first event pass, before its first cycle, paints
        // the window as it opened.
        if (event->type() == QEvent::Paint && m_moni.LoopRunning() &&
            m_moni.Acquisition().Step() != 0)
            for (int n = 1; n <= 4; ++n)
                if (watched == m_moni.CHART[n])
                    paints.emplace_back(n, m_moni.Acquisition().Step());
        return QObject::eventFilter(watched, event);
    }

private:
    const TMoni& m_moni;
};

TEST_F(MonitorPanelLoop, FourMetersOnOneNodeReadTwoBlocksOnceACycleInTheFirstMetersPass) {
    choose(1, Stator1);
    choose(2, Analog1);
    choose(3, Hottest);
    choose(4, UnitTemp);
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 4; });

    // Every block read happened in a pass of meter 1 (the link handles events
    // while it waits, so a pass may be sampled between its two reads), and
    // each cycle read exactly two blocks.
    std::vector<std::size_t> atCycleStart;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (samples[i].step == 1 && (i == 0 || samples[i - 1].step != 1))
            atCycleStart.push_back(samples[i].blockReads);
        if (i > 0 && samples[i].blockReads != samples[i - 1].blockReads) {
            EXPECT_EQ(samples[i].step, 1) << "sample " << i;
        }
    }
    ASSERT_GE(atCycleStart.size(), 4u);
    for (std::size_t c = 1; c < atCycleStart.size(); ++c)
        EXPECT_EQ(atCycleStart[c] - atCycleStart[c - 1], 2u) << "cycle " << c;
    const std::vector<zen60sim::LogEntry> reads = blockReads();
    ASSERT_EQ(reads.size() % 2, 0u);
    for (std::size_t i = 0; i < reads.size(); i += 2) {
        EXPECT_EQ(std::make_pair(reads[i].start, reads[i].count), std::make_pair(2001, 18));
        EXPECT_EQ(std::make_pair(reads[i + 1].start, reads[i + 1].count), std::make_pair(2019, 16));
    }

    // Each meter drew its signal on its range, with its unit.
    const TRowTable table(SignalTable);
    SelectScalingSlot(SignalScaling, 1);
    EXPECT_DOUBLE_EQ(moni->L[1]->Range().Maximum(),
                     MeterMaximumFor(SignalMaximum(table, SignalRow(Stator1))));
    EXPECT_EQ(moni->LNLabel[1]->text(), QStringLiteral("°C"));
    EXPECT_EQ(moni->L[4]->DialText(), QStringLiteral("°C"));
    EXPECT_GT(moni->L[1]->MaxNeedleValue(), 0.0);
}

// The meters change once a cycle, all together, so the window paints them in
// one event pass after the cycle's last meter instead of once after each
// meter, between the cycle's requests.
TEST_F(MonitorPanelLoop, TheFourMetersPaintTogetherOnceACycle) {
    choose(1, Stator1);
    choose(2, Analog1);
    choose(3, Hottest);
    choose(4, UnitTemp);
    for (int n = 1; n <= 4; ++n) {
        MeterType[n] = mtStripChart;
        moni->ShowMeterType(n);
    }
    moni->show();
    QCoreApplication::processEvents();
    ChartPaints watch(*moni);
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 4; });

    // Every chart painted at least every other cycle, and every paint came in
    // the event pass at the end of a cycle.
    std::array<int, 5> perChart{};
    for (const auto& [chart, step] : watch.paints) {
        ++perChart[static_cast<std::size_t>(chart)];
        EXPECT_EQ(step, MonitorMeterCount) << "chart " << chart;
    }
    for (int n = 1; n <= 4; ++n)
        EXPECT_GE(perChart[static_cast<std::size_t>(n)], 2) << "chart " << n;
    EXPECT_GE(moni->CHART[1]->PointCount(), 4);
}

// A new reading repaints its meter and nothing else: the value readout keeps
// its size whatever its text, so no layout up to the window is worked out
// again and the window does not repaint its lists and buttons every cycle.
TEST_F(MonitorPanelLoop, ANewReadingRepaintsTheMetersButNotTheListsAndButtons) {
    choose(1, Stator1);
    choose(2, Analog1);
    choose(3, Hottest);
    choose(4, UnitTemp);
    moni->show();
    QCoreApplication::processEvents();

    class Paints : public QObject {
    public:
        const TMoni* window = nullptr;
        bool counting = true;
        int others = 0;
        int gauges = 0;
        std::vector<QObject*> gaugeWidgets;

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && counting && window->LoopRunning() &&
                window->Acquisition().Step() != 0) {
                if (std::find(gaugeWidgets.begin(), gaugeWidgets.end(), watched) !=
                    gaugeWidgets.end())
                    ++gauges;
                else
                    ++others;
            }
            return QObject::eventFilter(watched, event);
        }
    } paints;
    paints.window = moni.get();
    for (int n = 1; n <= 4; ++n) {
        paints.gaugeWidgets.push_back(moni->L[n]);
        moni->L[n]->installEventFilter(&paints);
        for (QWidget* w :
             {static_cast<QWidget*>(moni->MonSig[n]), static_cast<QWidget*>(moni->Node[n]),
              static_cast<QWidget*>(moni->btnMeterType[n]),
              static_cast<QWidget*>(moni->SetScale[n])})
            w->installEventFilter(&paints);
    }
    // Each reading differs from the one before, so every cycle has a new text.
    int reading = 0;
    runLoop([&](const std::vector<LoopSample>& s) {
        sim->device(1)->pin(TRowTable(SignalTable).Row(SignalRow(Stator1))->PRMADDR,
                            static_cast<quint16>(20 + ++reading % 50));
        // The lists are enabled again as the loop stops: not counted.
        paints.counting = cycles(s) < 6;
        return !paints.counting;
    });

    EXPECT_GT(paints.gauges, 0);
    EXPECT_EQ(paints.others, 0);
}

TEST_F(MonitorPanelLoop, WithTheScaleOnTheGaugeEndsAtItAndTheLedBarShowsPerCentOfIt) {
    const int row = SignalRow(UnitTemp);
    sim->device(1)->pin(TRowTable(SignalTable).Row(row)->PRMADDR, 75);
    MonitorScale[2] = 50 * Fixed4One;
    MonitorScaleActive[2] = 1;
    choose(1, Stator1);
    choose(2, UnitTemp);
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 2; });

    EXPECT_EQ(SignalValue(TRowTable(SignalTable), row, false), 75 * Fixed4One);
    EXPECT_DOUBLE_EQ(moni->L[2]->Range().Maximum(), 50.0);
    EXPECT_DOUBLE_EQ(moni->LN[2]->Range().Maximum(), 50.0);
    EXPECT_DOUBLE_EQ(moni->LS[2]->Span(), 100.0);
    EXPECT_DOUBLE_EQ(moni->DIGB[2]->Position(), 150.0);
    EXPECT_DOUBLE_EQ(moni->L[2]->MaxNeedleValue(), 75.0);
    // Meter 1 keeps its own range.
    EXPECT_GT(moni->L[1]->Range().Maximum(), 50.0);
}

TEST_F(MonitorPanelLoop, MonitorOffStopsAfterTheCurrentPass) {
    choose(1, Stator1);
    choose(2, Analog1);
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 1 && s.back().step == 2; });

    ASSERT_GT(stoppedAt, 0u);
    EXPECT_EQ(blockReads().size(), blockReadsAtStop); // nothing read after the click
    EXPECT_FALSE(moni->LoopRunning());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_TRUE(MonitorStopRequested);
    EXPECT_EQ(BusyCounter, 0);
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(moni->MonSig[n]->isEnabled());
        EXPECT_DOUBLE_EQ(moni->L[n]->Value(), 0.0);
        EXPECT_DOUBLE_EQ(moni->LS[n]->Position(), 0.0);
    }
    moni->Timer1Timer();
    EXPECT_EQ(moni->StatusPanel2->text(),
              " STATUS: OFF (Click start button to activate monitor real-time)");
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(MonitorPanelLoop, WhileItRunsTheStatusIsActiveAndTheListsAreLocked) {
    choose(1, Stator1);
    QString status;
    bool listsEnabled = true;
    runLoop([&](const std::vector<LoopSample>& s) {
        moni->Timer1Timer();
        status = moni->StatusPanel2->text();
        listsEnabled = moni->MonSig[1]->isEnabled();
        return cycles(s) >= 1;
    });
    EXPECT_EQ(status, " STATUS: ACTIVE");
    EXPECT_FALSE(listsEnabled);
}

TEST_F(MonitorPanelLoop, AFailedScalingReadShowsTheMessageAndDoesNotStart) {
    choose(1, Stator1);
    sim->addFault(*zen60sim::ParseFault("silence"));
    moni->Start1->click();

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.lastText(),
              "Communication failed, monitor function stopped!, Press Start to Retry.");
    EXPECT_TRUE(blockReads().empty());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(moni->MonSig[1]->isEnabled());
}

TEST_F(MonitorPanelLoop, MonitorOffDuringTheScalingReadEndsQuietly) {
    choose(1, Stator1);
    sim->addFault(*zen60sim::ParseFault("delay:300"));
    runLoop([](const std::vector<LoopSample>&) { return true; }); // at the first chance
    ASSERT_GT(stoppedAt, 0u);
    EXPECT_EQ(samples.front().step, 0); // still in the first-time setup
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    EXPECT_TRUE(blockReads().empty());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(moni->MonSig[1]->isEnabled());
}

TEST_F(MonitorPanelLoop, OfflineItOnlySaysHowToGoOnline) {
    choose(1, Stator1);
    OnlineFlag = 0;
    moni->Start1->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.lastText().startsWith(
        "You are currently OFFLINE, in order to use the monitor panel real-time you must first "
        "establish communication with the unit.\rSelect the \"Go Online\" option"));
    EXPECT_TRUE(sim->log().empty());
    EXPECT_EQ(MonitorActive, 0);
}

TEST_F(MonitorPanelLoop, WithNoSignalChosenItRunsWithoutReadingTheDevice) {
    runLoop([](const std::vector<LoopSample>& s) { return cycles(s) >= 3; });
    EXPECT_GT(stoppedAt, 0u);
    EXPECT_TRUE(sim->log().empty());
}

// A device that stops answering properly while the link stays open ends the
// loop with the panel's message for a failed start, and the status shows the
// panel off at once.
struct SpoiledCase {
    const char* fault;
};

void PrintTo(const SpoiledCase& c, std::ostream* os) {
    *os << c.fault;
}

class MonitorPanelSpoiled : public MoniFixture,
                            public ::testing::WithParamInterface<SpoiledCase> {};

TEST_P(MonitorPanelSpoiled, AFailedReadWhileOnlineEndsTheLoopAndSaysSo) {
    choose(1, Stator1);
    bool faulted = false;
    QString statusWhileRunning;
    runLoop([&](const std::vector<LoopSample>& s) {
        if (!faulted && cycles(s) >= 1) {
            moni->Timer1Timer();
            statusWhileRunning = moni->StatusPanel2->text();
            sim->addFault(*zen60sim::ParseFault(GetParam().fault));
            faulted = true;
        }
        return s.size() > 100000; // never: the loop must end by itself
    });
    ASSERT_TRUE(faulted);
    EXPECT_EQ(stoppedAt, 0u);
    EXPECT_EQ(statusWhileRunning, " STATUS: ACTIVE");
    EXPECT_FALSE(moni->LoopRunning());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(moni->MonSig[1]->isEnabled());
    EXPECT_TRUE(OnlineFlag) << "the link is still open";
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.lastText(),
              "Communication failed, monitor function stopped!, Press Start to Retry.");
    EXPECT_EQ(moni->StatusPanel2->text(),
              " STATUS: OFF (Click start button to activate monitor real-time)");
}

INSTANTIATE_TEST_SUITE_P(Faults, MonitorPanelSpoiled,
                         ::testing::Values(SpoiledCase{"silence"}, SpoiledCase{"exception:4"},
                                           SpoiledCase{"wrong-byte-count"},
                                           SpoiledCase{"other-function"}, SpoiledCase{"mbap-unit"}),
                         [](const ::testing::TestParamInfo<SpoiledCase>& info) {
                             std::string name;
                             for (const char* p = info.param.fault; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST_F(MonitorPanelLoop, ALostConnectionEndsTheLoopWithItsMessage) {
    choose(1, Stator1);
    bool stopped = false;
    runLoop([&](const std::vector<LoopSample>& s) {
        if (!stopped && cycles(s) >= 1) {
            sim->stop(); // the device's end of the connection closes
            stopped = true;
        }
        return s.size() > 100000; // never: the loop must end by itself
    });
    EXPECT_EQ(stoppedAt, 0u);
    EXPECT_FALSE(moni->LoopRunning());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(answers.texts(), QStringList{"Communication has been lost."});
}

TEST_F(MonitorPanelLoop, ClosingDuringTheLoopClosesTheWindowOnceTheLoopHasReturned) {
    choose(1, Stator1);
    bool closedWhileRunning = false;
    bool visibleAfterClose = false;
    TMoni::SetAnswerHook([&](TMoni& form) {
        form.show();
        QTimer closer;
        closer.setInterval(0);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (!form.LoopRunning() || closedWhileRunning)
                return;
            closedWhileRunning = true;
            form.CloseButton->click();
            visibleAfterClose = form.isVisible();
        });
        closer.start();
        form.Start1->click();
    });
    const int result = moni->exec();

    EXPECT_TRUE(closedWhileRunning);
    EXPECT_TRUE(visibleAfterClose); // the close waited for the loop
    EXPECT_FALSE(moni->isVisible());
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_EQ(BusyCounter, 0);
}

} // namespace
