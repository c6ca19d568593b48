// The "Data Transfer" progress window (its bar, its abort flag, the question
// when the user turns to another window) and the "Error Detected" window.

#include "ErrForm.h"
#include "MessageAnswers.h"
#include "SetupFixture.h"
#include "StatusWin.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class TransferWindow : public ::testing::Test {
protected:
    void SetUp() override {
        TransferAbort = false;
        TransferWindowHidden = 0;
        TransferStepCount = 0;
        StatusWin = new TStatusWin;
    }
    void TearDown() override {
        delete StatusWin;
        StatusWin = nullptr;
    }
    static void activate(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The user clicks another window (which may lose the focus again at once).
    static void turnTo(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        QCoreApplication::processEvents();
    }
    MessageAnswers answers;
};

// A step is painted at the next event pass (inside the transfer's next
// wait), not while the transfer goes on to its next request.
TEST_F(TransferWindow, StepIsPaintedAtTheNextEventPass) {
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    StatusWin->SetStatusMinMax(8);
    StatusWin->SetBar(0);
    ShowStatusWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(StatusWin));
    QCoreApplication::processEvents();
    StatusWin->ProgressBAR1->installEventFilter(&counter);
    StatusWin->SetBar(4);
    EXPECT_EQ(StatusWin->ProgressBAR1->value(), 50);
    EXPECT_EQ(counter.paints, 0);
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    StatusWin->ProgressBAR1->removeEventFilter(&counter);
    HideStatusWindow();
}

TEST_F(TransferWindow, BarShowsTheStepAsAPercentage) {
    struct Case {
        quint16 steps;
        quint16 bar;
        int shown;
    };
    // Halves go to the even neighbour; no step count leaves the bar alone.
    const Case cases[] = {{3, 1, 33},  {3, 2, 67},  {8, 1, 12},  {8, 3, 38},
                          {8, 8, 100}, {0, 5, 100}, {200, 1, 0}, {200, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bar << "/" << c.steps);
        StatusWin->SetStatusMinMax(c.steps);
        StatusWin->SetBar(c.bar);
        EXPECT_EQ(StatusWin->ProgressBAR1->value(), c.shown);
    }
    StatusWin->SetInfo(QStringLiteral("Reading Parameters"));
    EXPECT_EQ(StatusWin->Transfer_Label->text(), "Reading Parameters");
    EXPECT_EQ(StatusWin->windowTitle(), "Data Transfer");
    EXPECT_EQ(StatusWin->Cancel->text(), "&Abort");
    EXPECT_FALSE(StatusWin->isModal());
    EXPECT_TRUE(StatusWin->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(TransferWindow, TurningToAnotherWindowAsksWhetherToAbort) {
    ShowStatusWindow();
    ASSERT_NO_FATAL_FAILURE(activate(StatusWin));
    QWidget other;
    answers.push(mrNo);
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    ASSERT_EQ(answers.texts(), QStringList{"Abort Data Transfer?"});
    EXPECT_EQ(answers.shown().front().buttons, mbYesNo);
    EXPECT_FALSE(TransferAbort);
    EXPECT_TRUE(StatusWin->isVisible());

    answers.clear();
    ASSERT_NO_FATAL_FAILURE(activate(StatusWin));
    answers.push(mrYes);
    turnTo(&other);
    EXPECT_EQ(answers.texts(), QStringList{"Abort Data Transfer?"});
    EXPECT_TRUE(TransferAbort);
    EXPECT_FALSE(StatusWin->isVisible());
    EXPECT_EQ(TransferWindowHidden, 0);
}

TEST_F(TransferWindow, NoQuestionForTheTransfersOwnDialogsNorAfterTheEnd) {
    ShowStatusWindow();
    ASSERT_NO_FATAL_FAILURE(activate(StatusWin));
    // A modal dialog of the transfer ("Error Detected", a skipped parameter)
    // takes the focus.
    QDialog modal;
    modal.setModal(true);
    ASSERT_NO_FATAL_FAILURE(activate(&modal));
    modal.hide();
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_FALSE(TransferAbort);

    // Hidden at the end of the transfer: nothing is asked any more.
    ASSERT_NO_FATAL_FAILURE(activate(StatusWin));
    HideStatusWindow();
    EXPECT_EQ(TransferWindowHidden, 1);
    QWidget other;
    ASSERT_NO_FATAL_FAILURE(activate(&other));
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TransferWindow, ClosingTheWindowAbortsTheTransfer) {
    ShowStatusWindow();
    StatusWin->close();
    EXPECT_TRUE(TransferAbort);
    EXPECT_EQ(answers.texts(), QStringList{"Data Transfer Aborted"});
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(answers.beeps(), 1);
}

// A run of block reads as a transfer makes them, against the simulator.
class TransferRun : public SetupFixture {
protected:
    void SetUp() override {
        SetupFixture::SetUp();
        TransferAbort = false;
        StatusWin = new TStatusWin;
        ASSERT_NO_FATAL_FAILURE(startSimulator());
        ASSERT_NO_FATAL_FAILURE(openLink());
        sim->clearLog();
    }
    void TearDown() override {
        delete StatusWin;
        StatusWin = nullptr;
        SetupFixture::TearDown();
    }
    // Up to steps reads of 18 registers; the steps done.
    int run(int steps) {
        StatusWin->SetStatusMinMax(static_cast<quint16>(steps));
        ShowStatusWindow();
        int done = 0;
        for (int k = 1; k <= steps && !TransferAbort; ++k) {
            QList<quint16> values(18, 0);
            if (!setup->ReadHoldingRegisters(1, 1001, values, wmoAllowIgnoreError, &TransferAbort))
                break;
            done = k;
            StatusWin->SetBar(static_cast<quint16>(k));
        }
        HideStatusWindow();
        return done;
    }
};

TEST_F(TransferRun, ProgressFollowsTheRun) {
    QList<int> seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout,
                     [&] { seen.append(StatusWin->ProgressBAR1->value()); });
    watch.start(0);
    EXPECT_EQ(run(4), 4);
    watch.stop();
    EXPECT_EQ(StatusWin->ProgressBAR1->value(), 100);
    // The window showed the steps as they came (25 % after the first read).
    EXPECT_TRUE(seen.contains(25)) << seen.size();
    EXPECT_TRUE(seen.contains(75));
    EXPECT_EQ(sim->logSize(), 4u);
    EXPECT_FALSE(StatusWin->isVisible());
}

TEST_F(TransferRun, AbortStopsTheCallerAtItsNextRequest) {
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (sim->logSize() >= 3)
            StatusWin->Cancel->click();
    });
    watch.start(0);
    EXPECT_EQ(run(10), 3);
    watch.stop();
    EXPECT_TRUE(TransferAbort);
    EXPECT_EQ(StatusWin->ProgressBAR1->value(), 30);
    EXPECT_EQ(sim->logSize(), 3u); // the fourth request was never sent
    EXPECT_TRUE(errorWindows.empty());
}

// ---------------------------------------------------------------- "Error Detected"

class ErrorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ErrorRetryChosen = 0;
        ErrorIgnoreChosen = 0;
    }
    TErrForm form;
    MessageAnswers answers;
};

TEST_F(ErrorWindow, ButtonsAndTexts) {
    EXPECT_EQ(form.windowTitle(), "Error Detected");
    EXPECT_EQ(form.Title->text(), "Communication Error");
    EXPECT_EQ(form.RetryB->text(), "&Retry");
    EXPECT_EQ(form.RetryB->toolTip(), "Send command again");
    EXPECT_EQ(form.Ignore->text(), "&Ignore");
    EXPECT_EQ(form.Ignore->toolTip(), "Ignore error and continue");
    EXPECT_EQ(form.AbortB->text(), "&Abort");
    EXPECT_EQ(form.AbortB->toolTip(), "Abort transmission");
}

TEST_F(ErrorWindow, EscapeIsAbort) {
    form.show();
    ErrorRetryChosen = 1;
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_EQ(ErrorRetryChosen, 0);
    EXPECT_EQ(ErrorIgnoreChosen, 0);
    EXPECT_FALSE(form.isVisible());
}

// Without an answer hook the question reaches the message hook, so a test
// that forgot to answer fails instead of blocking.
TEST_F(ErrorWindow, UnhookedWindowAsksThroughTheMessageHook) {
    form.ErrMes2->setText(QStringLiteral("No response received."));
    form.Ignore->setEnabled(false);
    answers.push(mrIgnore); // the button is disabled: no answer
    form.exec();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].caption, "Error Detected");
    EXPECT_EQ(answers.shown()[0].text, "No response received.");
    EXPECT_EQ(answers.shown()[0].buttons, TMsgDlgButtons(mbRetry | mbAbort));
    EXPECT_EQ(ErrorIgnoreChosen, 0);

    form.Ignore->setEnabled(true);
    answers.push(mrIgnore);
    form.exec();
    EXPECT_EQ(answers.shown()[1].buttons, TMsgDlgButtons(mbRetry | mbAbort | mbIgnore));
    EXPECT_EQ(ErrorIgnoreChosen, 1);
}

} // namespace
