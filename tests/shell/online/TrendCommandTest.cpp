// The main window's "Trend Recorder" command and the network bar's "Go!"
// entry for it open the trend recorder, online for recording, offline for
// playback only.

#include "DesktopOpen.h"
#include "NetworkTree.h"
#include "OnlineFixture.h"
#include "TextFile.h"
#include "TrendBuffer.h"
#include "TrendFileWriter.h"
#include "TrendTime.h"
#include "Trender.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Each test gets its own TTrender, assigned to the global Trender, and an answer hook that stands
// in for the user: it records how the recorder was opened and then clicks Close, so the command
// that opened it returns and the test can check what was captured.
class TrendCommandTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        Trender = new TTrender;
        // The hook runs while the recorder is open, so TrendDemoMode and DeviceAddress are read as
        // they were for that opening, not as they are after it closes.
        TTrender::SetAnswerHook([this](TTrender& window) {
            ++opened;
            demoMode = TrendDemoMode;
            shownAddress = DeviceAddress;
            visible = window.isVisible();
            window.CloseButton->click();
        });
    }
    void TearDown() override {
        // The hook is cleared before the window is deleted; the lambda captures this fixture, so
        // leaving it installed would let a later opening write into a destroyed object.
        TTrender::SetAnswerHook({});
        delete Trender;
        OnlineFixture::TearDown();
    }

    // Counts the hook's calls; the -1 values below mean the hook never ran.
    int opened = 0;
    int demoMode = -1;
    int shownAddress = -1;
    bool visible = false;
};

TEST_F(TrendCommandTest, CommandOpensTheRecorderOnlineAndOffline) {
    TMainForm& f = createForm(); // the program's wiring connects the recorder
    QAction* command = f.Command(QStringLiteral("TrendRecorder"));
    // The command is available without a connection.
    ASSERT_TRUE(command->isEnabled());

    command->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(demoMode, 1); // offline: playback only
    EXPECT_TRUE(visible);
    // By the time trigger() returns, the hook's Close click has hidden the recorder again.
    EXPECT_FALSE(Trender->isVisible());

    // goOnline may fail with a fatal assertion of its own; this stops the test there instead of
    // triggering the command offline.
    ASSERT_NO_FATAL_FAILURE(goOnline());
    command->trigger();
    EXPECT_EQ(opened, 2);
    // Online, the same command opens the recorder for recording, with demo mode 0.
    EXPECT_EQ(demoMode, 0);
    // Opening online leaves the busy counter back at zero.
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(TrendCommandTest, GoOnATrendRecorderItemOpensItForThatNode) {
    // Adds a simulated device at address 2, the node that the tree item below names.
    sim->addDevice(2, 202);
    TMainForm& f = createForm();
    ASSERT_NO_FATAL_FAILURE(goOnline());
    TNetworkTree& tree = f.OnlineCommands->NetworkTree();
    // The tree is filled by hand, not by a scan: one root, one node and its two command items.
    tree.ResetTree(QStringLiteral("KX-ZEN60 Network"));
    tree.AddNode(QStringLiteral("002 : KX-ZEN60"),
                 {QStringLiteral("002: Parameters"), QStringLiteral("002: Trend Recorder")});
    tree.ExpandRoot();
    ASSERT_TRUE(tree.SelectItem(QStringLiteral("002: Trend Recorder")));
    // GoNetwork acts on the selected item; the recorder should open in recording mode for node 2,
    // the "002" that the item text starts with.
    f.Command(QStringLiteral("GoNetwork"))->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(shownAddress, 2);
    EXPECT_EQ(demoMode, 0);
}

TEST_F(TrendCommandTest, OpenWithATrendFilePlaysItBackInTheRecorder) {
    TMainForm& f = createForm();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("run.KX-ZEN60O"));
    // Only channel 1 is set up: signal 1, with a maximum of 100 in Fixed4.
    TrendChannelSetup channels;
    channels.Signal[1] = 1;
    channels.Maximum[1] = IntToFixed4(100);
    QStringList lines = TrendHeaderLines(channels) + TrendScalingLines(channels);
    // Twelve data lines, one per second, from 09:00:00:000 to 09:00:11:000; the arg() call pads i
    // to two digits, so i = 7 gives "07".
    for (int i = 0; i < 12; ++i) {
        TrendValues values{};
        values[1] = IntToFixed4(i);
        lines << TrendDataLine(values,
                               QStringLiteral("09:00:%1:000").arg(i, 2, 10, QLatin1Char('0')));
    }
    {
        // The file is written in its own scope so that QFile closes it, and its data reaches the
        // disk, before the program opens it.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // Lines are joined with CRLF, the last one is ended too, and the text is encoded as
        // Windows-1252.
        out.write(EncodeWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    }
    int records = -1;
    QString title;
    // Replaces the fixture's hook for this test and reads the trend buffer while the recorder is
    // open; TearDown still clears it.
    TTrender::SetAnswerHook([&](TTrender& window) {
        ++opened;
        records = TrendBuffer().count();
        title = window.windowTitle();
        window.CloseButton->click();
    });
    f.services.openTrendFile(file);
    EXPECT_EQ(opened, 1);
    // One record for each data line written.
    EXPECT_EQ(records, 12);
    EXPECT_TRUE(title.contains(QStringLiteral(" : run.KX-ZEN60O : "))) << qPrintable(title);
    // The pending file name is used up once the file is loaded.
    EXPECT_TRUE(Trender->m_strFileToLoad.isEmpty());
}

TEST_F(TrendCommandTest, HelpOpensTheTrendRecorderTopic) {
    // An empty topic file is enough, because only the URL handed to the desktop is checked; the
    // folder sits under the test settings path and is named after the help file set below.
    const QString folder = settings.path() + QStringLiteral("/data/VINTARO/KX-ZEN60/ZEN60_32");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile topic(folder + QStringLiteral("/Trend_Recorder.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    TMainForm& f = createForm();
    f.hlpHelp.SetChmFile(QStringLiteral("ZEN60_32.hlp"));
    // This local list shadows the fixture's opened counter.
    QList<QUrl> opened;
    // Desktop opening is intercepted and reported as successful, so nothing is launched.
    SetDesktopOpenHook([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Help is asked for twice, once by the button and once by the Help2 action, so two identical
    // URLs are expected.
    TTrender::SetAnswerHook([](TTrender& window) {
        window.HelpButton->click();
        window.Help2->trigger();
        window.CloseButton->click();
    });
    f.Command(QStringLiteral("TrendRecorder"))->trigger();
    // Removed right after the trigger, because the hook holds a reference to the local list.
    SetDesktopOpenHook({});
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(topic.fileName()),
                                   QUrl::fromLocalFile(topic.fileName())}));
}

} // namespace
