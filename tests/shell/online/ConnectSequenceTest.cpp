// The start-up connect sequence and the online switch, against the simulator.

#include "OnlineFixture.h"

#include "ConnectedWindow.h"
#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "StatusPanel.h"

#include <QAction>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

namespace {

// Questions needs both this caption and DeviceConnectedQuestion's text to recognise the connected
// box.
const QString ConnectedCaption = QStringLiteral("KX-ZEN60 Connected?");
const QString BackupQuestion = QStringLiteral(
    "Would you like to make a backup copy of the KX-ZEN60 parameters before continuing?");

// The texts of the boxes shown, each named by what it asks.
QStringList Questions(const MessageAnswers& answers) {
    // Boxes that match no known question keep their full text, so an unexpected box shows up word
    // for word in a failed comparison.
    QStringList names;
    for (const MessageRequest& r : answers.shown()) {
        if (r.caption == ConnectedCaption && r.text == DeviceConnectedQuestion)
            names << QStringLiteral("connected?");
        else if (r.text == BackupQuestion)
            names << QStringLiteral("backup?");
        else if (r.text == QuickSetupQuestion)
            names << QStringLiteral("quick?");
        else
            names << r.text;
    }
    return names;
}

} // namespace

using ConnectSequence = OnlineFixture;

// createForm(false) leaves the form unshown, which is what lets the test see Timer1 still stopped
// before show() starts it.
TEST_F(ConnectSequence, AsksWhetherTheDeviceIsConnectedHalfASecondAfterTheShow) {
    OptionShowWelcome = 0;
    OptionStartupQuestions = 1;
    TMainForm& f = createForm(false);
    EXPECT_EQ(f.Timer1.interval(), 500);
    EXPECT_FALSE(f.Timer1.isActive()) << "disabled until the show";
    // Answers are used in the order the boxes come: first the connected question, then quick
    // setup.
    answers.push(mrNo); // not connected
    answers.push(mrNo); // no quick setup
    QElapsedTimer clock;
    clock.start();
    f.show();
    EXPECT_TRUE(f.Timer1.isActive());
    EXPECT_EQ(f.Timer1.interval(), 500) << "as the show starts it";
    EXPECT_TRUE(answers.shown().isEmpty());
    // The timer fires from the event loop, so the test waits up to 20 s for the first box instead
    // of checking at once.
    QTRY_VERIFY_WITH_TIMEOUT(!answers.shown().isEmpty(), 20000);
    // A backstop: a coarse timer may fire up to 5% early. No upper bound: one
    // a correct 500 ms keeps under load (500 + 350) is not one a doubled
    // delay clearly breaks; the interval as the program sets it decides.
    EXPECT_GE(clock.elapsed(), 450);
    const MessageRequest& first = answers.shown().front();
    EXPECT_EQ(first.caption, ConnectedCaption);
    EXPECT_EQ(first.text,
              QStringLiteral("Is your KX-ZEN60 connected to this computer?\r\rMake sure the "
                             "following has been done:\r\r* Serial cable connected to the "
                             "KX-ZEN60\r* Main power supply connected and turned ON\r* "
                             "Communication parameters setup correctly?"));
    // The quick-setup box comes only after the connected box has its answer, so this waits for the
    // count to reach two.
    QTRY_COMPARE_WITH_TIMEOUT(answers.shown().size(), 2, 20000);
    EXPECT_EQ(Questions(answers), (QStringList{"connected?", "quick?"}));
    EXPECT_FALSE(f.Timer1.isActive()) << "runs once";
    // The device was reported not connected, so setup never ran and the busy counter is back at
    // zero.
    EXPECT_EQ(setupRuns, 0);
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(ConnectSequence, WithoutStartupQuestionsOnlyTheStatusStripIsRefreshed) {
    OptionShowWelcome = 0;
    OptionStartupQuestions = 0;
    TMainForm& f = createForm();
    ASSERT_TRUE(f.Timer1.isActive());
    // Calling the tick handler directly runs one tick at once; with OptionStartupQuestions at 0 it
    // must show no box and leave the strip reading offline.
    f.Timer1Timer();
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(setupRuns, 0);
    EXPECT_EQ(statusText(), QStringLiteral(" OFFLINE, SINGLE"));
}

TEST_F(ConnectSequence, FollowsTheAnswers) {
    struct Case {
        const char* name;
        std::vector<int> answers; // in the order the boxes come
        bool deviceSilent;
        quint8 backupOption;
        quint8 selectionCancels;
        QStringList expected;
        int setupRuns;
        int selections;
        // True when FlashNumber ends at 136 after the sequence.
        bool identified; // the program took the device's firmware (136)
    };
    // The first case traces as yes, yes, no, no, giving connected?, connected?, backup?, quick?,
    // with one setup run and identification; the second case has backupOption 0 and never shows
    // backup?.
    const std::vector<Case> cases = {
        {"connected twice, backup declined",
         {mrYes, mrYes, mrNo, mrNo},
         false,
         1,
         0,
         {"connected?", "connected?", "backup?", "quick?"},
         1,
         0,
         true},
        {"second question closed counts as yes",
         {mrYes, mrCancel, mrNo},
         false,
         0,
         0,
         {"connected?", "connected?", "quick?"},
         1,
         0,
         true},
        {"not connected the second time, selection accepted",
         {mrYes, mrNo, mrNo},
         false,
         1,
         0,
         {"connected?", "connected?", "quick?"},
         1,
         1,
         false},
        {"not connected the second time, selection cancelled ends it",
         {mrYes, mrNo},
         false,
         1,
         1,
         {"connected?", "connected?"},
         1,
         1,
         false},
        {"identification fails, selection cancelled ends it",
         {mrYes, mrYes},
         true,
         1,
         1,
         {"connected?", "connected?"},
         1,
         1,
         false},
        {"not connected at all", {mrNo, mrNo}, false, 1, 0, {"connected?", "quick?"}, 0, 0, false},
    };
    // Every case resets the device and selection state and closes a connection the previous case
    // left open, because the fixture is shared across iterations.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitializeDeviceDescription();
        InitializeSelectionState();
        if (OnlineFlag)
            setup->Close_Communications();
        sim->clearFaults();
        // Silent cases inject a simulator fault, so the device does not answer when the program
        // tries to identify it.
        if (c.deviceSilent)
            fault("silence#1104-1104");
        OptionShowWelcome = 0;
        OptionStartupQuestions = 1;
        OptionBackupAfterOnline = c.backupOption;
        selectionCancels = c.selectionCancels;
        setupRuns = 0;
        selectionsShown = 0;
        answers.clear();
        for (int a : c.answers)
            answers.push(a);
        // A fresh form per case, destroyed at the end, so one case's timer and state never reach
        // the next.
        TMainForm& f = createForm();
        ASSERT_TRUE(f.Timer1.isActive());
        f.Timer1Timer();
        EXPECT_EQ(Questions(answers), c.expected);
        EXPECT_EQ(setupRuns, c.setupRuns);
        EXPECT_EQ(selectionsShown, c.selections);
        EXPECT_EQ(FlashNumber == 136, c.identified);
        EXPECT_EQ(BusyCounter, 0) << "given back on every way out";
        EXPECT_FALSE(f.Timer1.isActive());
        // The strip reads ONLINE only in cases where setup ran.
        EXPECT_EQ(statusText(), c.setupRuns ? QStringLiteral(" ONLINE, SINGLE")
                                            : QStringLiteral(" OFFLINE, SINGLE"));
        destroyForm();
    }
}

TEST_F(ConnectSequence, OnlineSwitchIdentifiesAndGoesOfflineAgain) {
    OptionBackupAfterOnline = 0;
    TMainForm& f = createForm();
    answers.push(mrYes); // connected
    sim->clearLog();
    // A click on the status panel goes the same way as the online command; with yes to the
    // connected question it sets up and identifies the device.
    emit f.StatusPanel1->clicked();
    EXPECT_EQ(setupRuns, 1);
    EXPECT_EQ(Questions(answers), QStringList{"connected?"});
    EXPECT_FALSE(revisionReads().empty()) << "the device was identified";
    EXPECT_EQ(FlashNumber, 136);
    EXPECT_TRUE(f.Command(QStringLiteral("OLN"))->isChecked());
    EXPECT_EQ(statusText(), QStringLiteral(" ONLINE, SINGLE"));
    EXPECT_EQ(BusyCounter, 0);

    answers.clear();
    // Triggered a second time, the command goes offline without showing any box.
    f.Command(QStringLiteral("OLN"))->trigger();
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(OnlineFlag, 0);
    EXPECT_FALSE(f.Command(QStringLiteral("OLN"))->isChecked());
    EXPECT_EQ(statusText(), QStringLiteral(" OFFLINE, SINGLE"));
    EXPECT_EQ(BusyCounter, 0);
}

TEST_F(ConnectSequence, OnlineSwitchStopsWhenTheQuestionIsClosed) {
    TMainForm& f = createForm();
    answers.push(mrCancel); // the close box
    sim->clearLog();
    // With the close box as the answer, OnlineFlag still ends at 1, but no revision is read and no
    // selection is shown.
    f.OLNClick();
    EXPECT_EQ(OnlineFlag, 1);
    EXPECT_TRUE(revisionReads().empty()) << "no identification";
    EXPECT_EQ(selectionsShown, 0);
    EXPECT_EQ(BusyCounter, 0);
}

TEST(ConnectedWindow, ButtonsAndCloseBoxGiveTheirAnswers) {
    TConnectedWindow window;
    ConnectedQuestion = QStringLiteral("Q\rline");
    ConnectedNote = QStringLiteral("-");
    struct Case {
        const char* press;
        int answer;
    };
    // Yes gives 2, Cancel 1, and the close box 0; ConnectedAnswer is preset to 7 so that an
    // unchanged value shows.
    for (const Case& c : {Case{"YesBtn", 2}, Case{"CancelBtn", 1}, Case{"close", 0}}) {
        SCOPED_TRACE(c.press);
        ConnectedAnswer = 7;
        TConnectedWindow::SetAnswerHook([&c](TConnectedWindow& w) {
            // The \r in ConnectedQuestion is shown as a line break \n.
            EXPECT_EQ(w.Comment->text(), QStringLiteral("Q\nline"));
            EXPECT_EQ(w.Comment2->text(), QStringLiteral("-"));
            if (QString::fromLatin1(c.press) == QLatin1String("close"))
                w.reject();
            else
                w.findChild<QPushButton*>(QString::fromLatin1(c.press))->click();
        });
        window.exec();
        EXPECT_EQ(ConnectedAnswer, c.answer);
    }
    // Clearing the hook keeps later windows from running this lambda, which refers to a loop
    // variable that no longer exists.
    TConnectedWindow::SetAnswerHook({});
}
