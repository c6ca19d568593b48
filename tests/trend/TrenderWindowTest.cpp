// The trend recorder window around its chart: the trigger lamp and the
// blinking colour shapes while a trigger waits, the clock and the link state
// in the status bar, help and minimising, the colour commands, and the size
// it opens at on small screens.

#include "TrenderFixture.h"

#include "ColorChoice.h"
#include "Lamp.h"
#include "SigColor.h"
#include "TrendChartDisplay.h"
#include "TrenderPlayback.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <ostream>
#include <vector>

namespace {

// Fixture for the window tests: it finds a channel's colour swatch and its chart shape by channel
// number, and it clears the colour-window answer hook after every test.
class TrenderWindowTest : public TrenderFixture {
protected:
    void TearDown() override {
        // Clears the hook that a test may have set with a lambda capturing its own locals by
        // reference, so a later colour window is not answered through a dangling capture.
        TSigColor::SetAnswerHook({});
        TrenderFixture::TearDown();
    }

    // Looks the swatch up by object name: n = 2 searches for "SWATCH2", and the result is null
    // when the window has no child of that name.
    QWidget* swatch(int n) const {
        return form->findChild<QWidget*>(QStringLiteral("SWATCH%1").arg(n));
    }
    // Indexed by channel number, as the loops from 1 to TrendChannelCount below expect.
    QWidget* shape(int n) const { return form->Display->SIGCOLOR[n]; }
};

// ---------------------------------------------------------------- trigger lamp

TEST_F(TrenderWindowTest, WaitingTriggerBlinksTheLampAndItsChannelsShape) {
    goOnline();
    showWindow();
    selectSixSignals();
    form->MainPageControl->setCurrentIndex(1);
    // Index 2 is the channel whose shape and swatch the ticks below expect to blink, while channel
    // 1 stays solid.
    form->Triggerchannel->setCurrentIndex(2);
    // Far above anything the device gives: the trigger keeps waiting.
    form->TRIGGERLEV->setText(QStringLiteral("99999"));
    // One sample of the lamp and outline states, taken after each timer tick.
    struct Tick {
        bool lamp;
        bool shape1, shape2, swatch2;
    };
    std::vector<Tick> ticks;
    // The ticks run inside cycle 2, while the run is active and the trigger is still waiting, and
    // Stop then ends the run after that cycle.
    onCycle = [&](int cycle) {
        if (cycle != 2)
            return;
        for (int i = 0; i < 4; ++i) {
            // Calling the timer slot directly gives exactly one blink step per call, independent
            // of the real timer interval.
            form->Playback->Timer1Timer();
            ticks.push_back({form->TRGLED->IsLit(), ShapeOutlined(shape(1)),
                             ShapeOutlined(shape(2)), ShapeOutlined(swatch(2))});
        }
        form->STOP1->click();
    };
    form->StartBClick();
    ASSERT_EQ(ticks.size(), 4u);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        // Tick 0 has nothing to compare with; from tick 1 on, the lamp must alternate, so four
        // ticks see two lit and two dark states.
        if (i > 0) {
            EXPECT_NE(ticks[i].lamp, ticks[i - 1].lamp) << "tick " << i;
        }
        // Channel 2's outline is there exactly while the lamp is lit.
        EXPECT_EQ(ticks[i].shape2, ticks[i].lamp) << "tick " << i;
        EXPECT_EQ(ticks[i].swatch2, ticks[i].lamp) << "tick " << i;
        // Channel 1 is not the trigger channel, so its outline never drops.
        EXPECT_TRUE(ticks[i].shape1) << "tick " << i;
    }
    // The run is over: the lamp goes dark and every outline is solid.
    form->Playback->Timer1Timer();
    form->Playback->Timer1Timer();
    EXPECT_FALSE(form->TRGLED->IsLit());
    for (int n = 1; n <= TrendChannelCount; ++n) {
        EXPECT_TRUE(ShapeOutlined(shape(n))) << n;
        EXPECT_TRUE(ShapeOutlined(swatch(n))) << n;
    }
}

TEST_F(TrenderWindowTest, RunWithoutTriggerLeavesTheLampDark) {
    goOnline();
    showWindow();
    selectSixSignals();
    bool litOnce = false;
    bool outlineGone = false;
    onCycle = [&](int cycle) {
        // Three ticks each cycle give a blink that was wrongly armed more than one chance to show
        // a lit lamp or a missing outline.
        for (int i = 0; i < 3; ++i) {
            form->Playback->Timer1Timer();
            litOnce = litOnce || form->TRGLED->IsLit();
            for (int n = 1; n <= TrendChannelCount; ++n)
                outlineGone = outlineGone || !ShapeOutlined(shape(n));
        }
        if (cycle == 2)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_EQ(cycles, 2);
    EXPECT_FALSE(litOnce);
    EXPECT_FALSE(outlineGone);
}

// ---------------------------------------------------------------- clock and status

TEST_F(TrenderWindowTest, ClockFollowsTheTwelveHourBox) {
    showWindow();
    // The twelve-hour form takes hours 01 to 12 with a suffix, e.g. "07:05:09 pm"; the day form
    // takes hours 00 to 23 with none, e.g. "19:05:09".
    const QRegularExpression twelve(QStringLiteral("^(0[1-9]|1[0-2]):[0-5]\\d:[0-5]\\d (am|pm)$"));
    const QRegularExpression day(QStringLiteral("^([01]\\d|2[0-3]):[0-5]\\d:[0-5]\\d$"));
    // Both ways round, whichever the settings chose.
    for (int i = 0; i < 2; ++i) {
        form->Display->AMPM->click();
        form->Playback->Timer1Timer();
        const QString shown = form->Timedisplay->text();
        const bool amPm = form->Display->AMPM->isChecked();
        EXPECT_TRUE((amPm ? twelve : day).match(shown).hasMatch())
            << qPrintable(shown) << (amPm ? " with" : " without") << " am/pm";
    }
}

TEST_F(TrenderWindowTest, StatusBarShowsTheLinkStateEveryHalfSecond) {
    showWindow();
    // qWaitFor processes events, so the half-second status timer can fire; the 20 s limit only
    // bounds a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->StatusPanel1->text() == "OFFLINE"; }, 20000))
        << qPrintable(form->StatusPanel1->text());
    goOnline();
    // The status timer notices on its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->StatusPanel1->text() == "ONLINE"; }, 20000))
        << qPrintable(form->StatusPanel1->text());
}

// ---------------------------------------------------------------- help and minimising

TEST_F(TrenderWindowTest, HelpButtonAndMenuShowTheTrendRecorderTopic) {
    QStringList topics;
    // The hook records the requested topic in place of opening help.
    form->hooks.showHelp = [&](const QString& topic) { topics << topic; };
    showWindow();
    form->HelpButton->click();
    form->Help2->trigger();
    EXPECT_EQ(topics,
              (QStringList{QStringLiteral("Trend_Recorder"), QStringLiteral("Trend_Recorder")}));
}

TEST_F(TrenderWindowTest, MinimisingTheModalWindowMinimisesTheProgram) {
    // The visible main window is what the modal form's minimising must take down with it.
    QMainWindow main;
    main.show();
    form->setWindowModality(Qt::ApplicationModal);
    showWindow();
    form->showMinimized();
    EXPECT_TRUE(main.isMinimized());
    // Restoring the form must restore the main window as well.
    form->showNormal();
    EXPECT_FALSE(main.isMinimized());
    EXPECT_FALSE(form->isMinimized());
}

// ---------------------------------------------------------------- colours

TEST_F(TrenderWindowTest, SignalColorsOpensFromBothButtonsAndTheMenu) {
    int opened = 0;
    // Cancelling each window as it opens counts every opening once and leaves none open.
    TSigColor::SetAnswerHook([&](TSigColor& window) {
        ++opened;
        window.CancelBtn->click();
    });
    showWindow();
    // The menu action and two buttons, one on the window and one on its chart display, must each
    // open the colour window.
    form->SignalColors1->trigger();
    form->BitBtn3->click();
    form->Display->BitBtn1->click();
    EXPECT_EQ(opened, 3);
}

TEST_F(TrenderWindowTest, SignalChoiceEnablesTheChannelsValueLabel) {
    goOnline();
    showWindow();
    selectSignal(3, rowInBlock(1));
    EXPECT_TRUE(form->SC[3]->isEnabled());
    EXPECT_TRUE(form->SCC[3]->isEnabled());
    // Going back to index 0 must disable both the label and the check box again.
    form->Signal[3]->setCurrentIndex(0); // "No Signal Selected"
    EXPECT_FALSE(form->SC[3]->isEnabled());
    EXPECT_FALSE(form->SCC[3]->isEnabled());
    selectSignal(3, rowInBlock(2));
    EXPECT_TRUE(form->SC[3]->isEnabled());
    // A fresh choice after a reset ticks the channel's check box again.
    EXPECT_TRUE(form->SCC[3]->isChecked());
}

// ---------------------------------------------------------------- size on small screens

struct ScreenCase {
    const char* name;
    // The usable screen area that the window's frame and every button must fit inside.
    QRect available;
    // Whether the test goes online before the window is shown.
    bool online;
};

void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

// Derives from the window fixture, so its TearDown clears the colour hook here too.
class TrenderScreenTest : public TrenderWindowTest,
                          public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TrenderScreenTest, EveryButtonLiesOnTheScreen) {
    const ScreenCase& c = GetParam();
    if (c.online)
        goOnline();
    showWindow();
    // As the first showing does on a screen of that size.
    form->FitToScreen(c.available);
    // The status texts arrive with the status timer.
    form->Playback->Timer2Timer();
    QTest::qWait(50);
    // Frame geometry includes the window decoration, so the title bar must fit on the screen as
    // well.
    const QRect window = form->frameGeometry();
    EXPECT_TRUE(c.available.contains(window))
        << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
    // With ZOLAN_SCREENSHOTS set, a picture of each page.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    for (int page = 0; page < form->MainPageControl->count(); ++page) {
        form->MainPageControl->setCurrentIndex(page);
        QTest::qWait(10);
        if (!shots.isEmpty()) {
            const QString base = QString::fromLocal8Bit(shots) +
                                 QStringLiteral("/trender-%1-%2").arg(c.name).arg(page);
            form->grab().save(base + QStringLiteral(".png"));
            // The whole screen, as a user sees it (on a real display).
            if (QScreen* screen = form->screen())
                screen->grabWindow(0).save(base + QStringLiteral("-screen.png"));
        }
        for (QAbstractButton* b : form->findChildren<QAbstractButton*>()) {
            // isVisibleTo skips buttons on pages not shown and buttons hidden by the layout; check
            // boxes are skipped as well.
            if (!b->isVisibleTo(form.get()) || qobject_cast<QCheckBox*>(b))
                continue;
            // The button must lie inside the form and, mapped to global coordinates, inside the
            // available area; in the panels case a button left of x = 60 fails.
            const QRect onScreen(form->mapToGlobal(b->mapTo(form.get(), QPoint(0, 0))), b->size());
            const QRect inWindow(b->mapTo(form.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(form->rect().contains(inWindow) && c.available.contains(onScreen))
                << "page " << page << ": " << qPrintable(b->objectName()) << " \""
                << qPrintable(b->text()) << "\" at " << onScreen.x() << "," << onScreen.y();
            // Not squeezed below what its caption needs.
            EXPECT_GE(b->height(), b->minimumSizeHint().height()) << qPrintable(b->objectName());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TrenderScreenTest,
    ::testing::Values(ScreenCase{"Wide1280x800Offline", QRect(0, 0, 1280, 800), false},
                      ScreenCase{"Wide1280x800Online", QRect(0, 0, 1280, 800), true},
                      ScreenCase{"Small1024x768Offline", QRect(0, 0, 1024, 768), false},
                      ScreenCase{"Small1024x768Online", QRect(0, 0, 1024, 768), true},
                      // A panel on the left and at the top.
                      ScreenCase{"Panels1024x768Online", QRect(60, 28, 964, 740), true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
