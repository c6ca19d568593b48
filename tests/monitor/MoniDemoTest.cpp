// The monitor panel's demo mode and its report: which signals the demo
// shows, one meter per tick, how it starts and stops, and the report with
// its exports and e-mail.

#include "AngularGauge.h"
#include "DemoValues.h"
#include "DesktopOpen.h"
#include "FileDialogAnswers.h"
#include "MoniFixture.h"
#include "MoniOfflineFixture.h"
#include "MonitorReport.h"
#include "ReportOutput.h"
#include "RowTable.h"
#include "StubPath.h"
#include "ValueReadout.h"
#include "VarDrive.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The demo's signals in meter order; the demo selects the row with each title on meters 1 to 4.
const QStringList DemoTitles = {"Unit Temperature", "Differential Current Phase A",
                                "Differential Current Phase B", "Differential Current Phase C"};

// Seeds the demo's random draws from a fixed generator, so a run's values repeat, and shows the
// panel offline.
class MonitorDemo : public MoniOfflineTest {
protected:
    void SetUp() override {
        MoniOfflineTest::SetUp();
        SetDemoRandomGenerator(&random);
        show();
    }
    // The generator is unhooked before the member is destroyed, and the desktop-open hook set by
    // the PDF test is cleared.
    void TearDown() override {
        SetDemoRandomGenerator(nullptr);
        SetDesktopOpenHook({});
        MoniOfflineTest::TearDown();
    }
    // The value meter n's numeric display shows, as a number.
    double shown(int n) const { return moni->V[n]->text().section(' ', 0, 0).toDouble(); }

    QRandomGenerator random{20260309};
};

// The timer fires every 100 ms. Each text is set to "-" before a tick, so the one meter that was
// redrawn can be told apart. tick % 4 + 1 gives meters 1, 2, 3 and 4 and then 1 again, so tick 5
// draws meter 2.
TEST_F(MonitorDemo, SelectsTheDemoSignalsAndDrawsOneMeterPerTick) {
    ASSERT_EQ(moni->DemoTimer.interval(), 100);
    moni->DemoButton->click();
    ASSERT_TRUE(moni->DemoRunning());
    EXPECT_EQ(MonitorDemoRunning, 1);
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(moni->GetNum(n), SignalRow(DemoTitles[n - 1])) << "meter " << n;

    for (int tick = 0; tick < 8; ++tick) {
        NumberedArray<QString, MonitorMeterCount> before;
        for (int n = 1; n <= 4; ++n) {
            before[n] = moni->V[n]->text();
            moni->V[n]->setText("-");
        }
        moni->DemoTimerTimer();
        const int drawn = tick % 4 + 1;
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(moni->V[n]->text() != "-", n == drawn) << "tick " << tick << " meter " << n;
        EXPECT_FALSE(moni->MonSig[1]->isEnabled()) << "the lists are locked while it runs";
        EXPECT_TRUE(moni->DemoRunning()) << "the timer runs on after each tick";
    }
    EXPECT_EQ(moni->LNLabel[1]->text(), "°C");
    EXPECT_EQ(moni->LNLabel[2]->text(), "A");
    EXPECT_EQ(moni->StatusPanel2->text(), " STATUS: DEMO RUNNING");
}

// MonitorDemoStep is read before the tick as the meter that tick will draw. 200 ticks give each
// meter 50 draws. Dividing by Fixed4One turns the fixed-point base value into units.
TEST_F(MonitorDemo, MetersHoverAroundTheirDemoValues) {
    moni->DemoButton->click();
    const TRowTable table(SignalTable);
    std::array<double, 5> low{}, high{};
    low.fill(1e9);
    high.fill(-1e9);
    for (int tick = 0; tick < 200; ++tick) {
        const int n = MonitorDemoStep;
        moni->DemoTimerTimer();
        low[static_cast<std::size_t>(n)] = std::min(low[static_cast<std::size_t>(n)], shown(n));
        high[static_cast<std::size_t>(n)] = std::max(high[static_cast<std::size_t>(n)], shown(n));
    }
    for (int n = 1; n <= 4; ++n) {
        const int row = SignalRow(DemoTitles[n - 1]);
        const double base = static_cast<double>(DemoBaseValue(table, row)) / Fixed4One;
        const auto i = static_cast<std::size_t>(n);
        // Less than 1.0 from the base (shown rounded to the signal's
        // decimals), and moving at least once in 50 draws.
        EXPECT_GE(low[i], base - 1.0) << "meter " << n;
        EXPECT_LE(high[i], base + 1.0) << "meter " << n;
        EXPECT_LT(low[i], high[i]) << "meter " << n;
    }
}

// QTRY lets the event loop run for up to 10 s, so the real 100 ms timer, not a direct call, has to
// redraw each meter.
TEST_F(MonitorDemo, TheTimerItselfDrivesEveryMeter) {
    moni->DemoButton->click();
    for (int n = 1; n <= 4; ++n)
        QTRY_VERIFY_WITH_TIMEOUT(moni->V[n]->text() != "0", 10000);
}

// With its demo signal removed, meter 3's list falls back to index 0. Over two full rounds of
// ticks, meter 3's text is never touched.
TEST_F(MonitorDemo, AMeterWithoutItsDemoSignalShowsNOTUSEDAndIsSkipped) {
    QComboBox* list = moni->MonSig[3];
    list->removeItem(list->findData(SignalRow(DemoTitles[2])));
    moni->V[3]->setText("kept");
    moni->DemoButton->click();
    EXPECT_EQ(list->currentIndex(), 0);
    for (int tick = 0; tick < 8; ++tick)
        moni->DemoTimerTimer();
    EXPECT_EQ(moni->V[3]->text(), "kept");
}

// Stop ends the demo but leaves the lists locked; switching the demo on and off again is what
// frees them.
TEST_F(MonitorDemo, MonitorOffLeavesTheListsLockedAndTheSwitchTwiceFreesThem) {
    moni->DemoButton->click();
    moni->DemoTimerTimer();
    moni->Stop1->click();
    EXPECT_FALSE(moni->DemoRunning());
    EXPECT_EQ(MonitorDemoRunning, 0);
    EXPECT_FALSE(moni->MonSig[1]->isEnabled());

    moni->DemoButton->click();
    moni->DemoButton->click();
    EXPECT_FALSE(moni->DemoRunning());
    EXPECT_TRUE(moni->MonSig[1]->isEnabled());
    EXPECT_EQ(moni->StatusPanel2->text(), " STATUS: OFF");
}

// The 0 ms single shot queues the stop click, which then runs inside the tick's own event
// handling. The tick must not restart the demo after it returns.
TEST_F(MonitorDemo, MonitorOffWhileAMeterIsDrawnKeepsTheDemoOff) {
    moni->DemoButton->click();
    // Drawing handles pending events: the click arrives in the middle.
    QTimer::singleShot(0, moni.get(), [this] { moni->Stop1->click(); });
    moni->DemoTimerTimer();
    EXPECT_FALSE(moni->DemoRunning());
}

TEST_F(MonitorDemo, ClosingThePanelEndsTheDemo) {
    moni->DemoButton->click();
    moni->CloseButton->click();
    EXPECT_FALSE(moni->DemoRunning());
    EXPECT_EQ(MonitorDemoRunning, 0);
}

// ---------------------------------------------------------------- report

TEST_F(MonitorDemo, ReportShowsDemoModeAndWhatTheMetersShow) {
    // Before the demo starts the label is OFFLINE. Four ticks then draw each meter once, so every
    // value cell has text to compare.
    EXPECT_EQ(moni->MonitorReportData().onlineLabel, "OFFLINE");
    moni->DemoButton->click();
    for (int tick = 0; tick < 4; ++tick)
        moni->DemoTimerTimer();
    const TMonitorReportData data = moni->MonitorReportData();
    EXPECT_EQ(data.onlineLabel, "DEMO MODE");
    EXPECT_FALSE(data.network);
    const TReportContent content = MonitorReportContent(data);
    EXPECT_EQ(content.title, "Monitor Report");
    ASSERT_EQ(content.lines.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const std::vector<QString>& cells = content.lines[i].cells;
        ASSERT_EQ(cells.size(), 3u) << "no node column on a single device";
        EXPECT_EQ(cells[0], QStringLiteral("<b>Signal %1:</b>").arg(i + 1));
        EXPECT_EQ(cells[1], DemoTitles[static_cast<qsizetype>(i)]);
        // Each value cell is the meter's displayed text with HTML escaping, unit included.
        EXPECT_EQ(cells[2], moni->V[i + 1]->text().toHtmlEscaped());
    }
    EXPECT_TRUE(content.lines[0].cells[2].endsWith(" °C"));
    for (const TReportHeaderCell& head : content.header)
        EXPECT_NE(head.caption, "Network Node");
    bool status = false;
    for (const TReportField& field : content.fields)
        status = status || (field.label == "Status:" && field.value == "DEMO MODE");
    EXPECT_TRUE(status);
}

// The file dialog answers with a path that has no extension, so the export adds ".pdf". The
// desktop hook records URLs instead of opening them.
TEST_F(MonitorDemo, PdfExportWritesTheChosenFileAndAfterAMailOpensIt) {
    QTemporaryDir folder;
    FileDialogAnswers dialogs([&](const TFileDialogRequest&) {
        return folder.filePath("monitor"); // without its extension
    });
    QList<QUrl> opened;
    SetDesktopOpenHook([&](const QUrl& url) {
        opened << url;
        return true;
    });
    moni->DemoButton->click();
    moni->ExportButtons.value("PDF")->click();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, "Export to PDF");
    EXPECT_EQ(dialogs.requests()[0].fileName, "KX-ZEN60 PROJECT Monitor.pdf");
    QFile file(folder.filePath("monitor.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.read(4), "%PDF");
    EXPECT_TRUE(opened.isEmpty()) << "not opened before an e-mail was made";
    EXPECT_EQ(moni->ExportButtons.value("HTM")->objectName(), "HTML");

    QTemporaryDir record;
    const QString argsFile = record.filePath("args");
    {
        // StubPath puts a fake xdg-email first on the search path for this block, and leaving the
        // block removes it again. The fake writes each argument on its own line to argsFile, so
        // the test can read back what the mail step passed.
        StubPath path;
        path.add("xdg-email", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                  argsFile.toLocal8Bit() + "'");
        moni->CreateMail->click();
    }
    // An empty answers list means no message box came up while the mail was made.
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    QFile args(argsFile);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(args.readAll());
    EXPECT_TRUE(text.contains("--attach\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("/KX-ZEN60 PROJECT Monitor.pdf")) << text.toStdString();
    EXPECT_EQ(moni->MAILSTAT->text(), "-");

    // Once an e-mail has been made, exporting again opens the written file exactly once.
    moni->ExportButtons.value("PDF")->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(folder.filePath("monitor.pdf")));
}

// ---------------------------------------------------------------- online

class MonitorDemoOnline : public MoniFixture {};

// The single shot fires after 300 ms, while Start1's click is still running the polling loop. The
// demo click made there must wait until the loop has stopped. So once the click returns, polling
// is off and the demo runs with meter 1 on its demo signal. Stop1 at the end switches the demo
// off.
TEST_F(MonitorDemoOnline, DemoSwitchedOnWhilePollingStartsOnceTheLoopHasStopped) {
    choose(1, "Stator 1 Temperature");
    bool loopWasRunning = false;
    bool demoDuringLoop = true;
    QTimer::singleShot(300, moni.get(), [&] {
        loopWasRunning = moni->LoopRunning();
        moni->DemoButton->click();
        demoDuringLoop = moni->DemoRunning();
    });
    moni->Start1->click();
    EXPECT_TRUE(loopWasRunning);
    EXPECT_FALSE(demoDuringLoop) << "no demo tick while a read may be under way";
    EXPECT_FALSE(moni->LoopRunning());
    EXPECT_EQ(MonitorActive, 0);
    EXPECT_TRUE(moni->DemoRunning());
    EXPECT_EQ(MonitorDemoRunning, 1);
    EXPECT_EQ(moni->GetNum(1), SignalRow(DemoTitles[0]));
    moni->Stop1->click();
}

// Under the online fixture, the report labels the device ONLINE.
TEST_F(MonitorDemoOnline, ReportSaysOnline) {
    EXPECT_EQ(moni->MonitorReportData().onlineLabel, "ONLINE");
}

} // namespace
