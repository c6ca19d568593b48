/*
 * Tests for the main shell window, driven through ShellFixture. They cover the start-up state, the
 * firmware chosen from the options, what show() starts, the background update check, the network
 * bar, the ribbon widgets against RibbonTable(), shortcut uniqueness, the active-view commands,
 * the backstage save flow, Welcome hot-spot placement and the close confirmation. Tests that must
 * replace hooks in f.services or f.link use create() and call show() themselves, so the hooks are
 * in place before show runs. Globals such as OptionShowWelcome and ParametersModified are shared,
 * so looped cases set them before each form and reset the form afterwards. MessageAnswers and
 * FileDialogAnswers queue the answers that later dialogs receive, in order.
 */
#include "BackstageView.h"
#include "CommandGroup.h"
#include "Commands.h"
#include "CustomRegistry.h"
#include "DeviceState.h"
#include "FileDialogAnswers.h"
#include "ProgramVersion.h"
#include "ShellFixture.h"
#include "StatusPanel.h"
#include "WaitRecorder.h"
#include "WelcomePage.h"

#include "Lamp.h"
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

QString setupValue(const QString& section, const QString& name) {
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    return reg.ReadString(section, name, QStringLiteral("<none>"));
}

} // namespace

// ---------------------------------------------------------------- start-up

TEST_F(ShellFixture, StartsOnWelcomeWithStatusStripAndRecordsInstallation) {
    // start() gives a form that has already gone through its start-up. The checks below describe
    // the offline, single-device default.
    TMainForm& f = start();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Series Zolan Software"));
    EXPECT_EQ(f.MainPageControl->currentIndex(), 0);
    EXPECT_FALSE(f.BackstageShown());
    EXPECT_EQ(f.RibbonMenu->tabText(f.RibbonMenu->currentIndex()), QStringLiteral("HOME"));
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral(" OFFLINE, SINGLE"));
    EXPECT_EQ(f.StatusPanel2->text(), QStringLiteral(" KX-ZEN60"));
    EXPECT_EQ(f.StatusPanel2->toolTip(), QStringLiteral("KX-ZEN60 (Click to change)"));
    EXPECT_EQ(f.StatusPanel3->text(), QStringLiteral(" Firmware: STD"));
    EXPECT_FALSE(f.STATUSPANEL4->isVisible());
    EXPECT_FALSE(f.NetworkBar->isVisible());
    EXPECT_FALSE(f.HEARTBEAT->isVisible()); // offline: lamps reset

    // Start-up writes the program version and install folder into the PROGRAM section of the setup
    // settings. The last check confirms that the settings file exists on disk.
    EXPECT_EQ(setupValue("PROGRAM", "VERSION"), QStringLiteral(ZOLAN_PROGRAM_VERSION));
    EXPECT_EQ(setupValue("PROGRAM", "INSTALLPATH"), ProgramFolder);
    EXPECT_FALSE(ProgramFolder.isEmpty());
    EXPECT_TRUE(QFileInfo(settings.settingsFile()).isFile());

    // Default options: the Welcome page stays, no connect sequence.
    EXPECT_EQ(StartupConnectDone, 1);
    // With default options Timer1 stays idle because no connect sequence runs, while Timer2 runs
    // every 2500 ms.
    EXPECT_FALSE(f.Timer1.isActive());
    EXPECT_TRUE(f.Timer2.isActive());
    EXPECT_EQ(f.Timer2.interval(), 2500);
}

// Each case maps the two options to the flash entry picked at start. The standard-software setting
// overrides the latest-standard flag, and only the flag on its own moves to index 14, number 202.
TEST_F(ShellFixture, InitialFirmwareFollowsTheOptions) {
    struct Case {
        const char* name;
        bool standardSetting; // PRG\L1A
        quint8 latestAtStart; // L32 flag
        int index;
        quint16 number;
    };
    const Case cases[] = {
        {"neither option", false, 0, 0, 0},
        {"standard software", true, 0, 0, 0},
        {"standard wins over latest", true, 1, 0, 0},
        {"latest standard", false, 1, 14, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets the device description before each case, so one case's choice does not leak into
        // the next.
        InitializeDeviceDescription();
        TReg reg;
        reg.SetPath(SetupSettingsPath);
        reg.WriteBoolean(QStringLiteral("PRG"), QStringLiteral("L1A"), c.standardSetting);
        OptionLatestStandardAtStart = c.latestAtStart;
        // Presetting 5, which no case expects, proves that start-up overwrites the index rather
        // than leaving it alone.
        SelectedFlashIndex = 5;
        TMainForm& f = start();
        EXPECT_EQ(SelectedFlashIndex, c.index);
        EXPECT_EQ(FlashNumber, c.number);
        EXPECT_EQ(f.StatusPanel3->text(),
                  QStringLiteral(" Firmware: ") + FlashList[c.index]->FlashVersionDisplay);
        // Destroys the form so that the next start() builds a fresh one with the new options.
        form.reset();
    }
    // Restores the shared option so later tests start from the default.
    OptionLatestStandardAtStart = 0;
}

// Rules checked: a command-line file is opened and suppresses the connect timer whatever
// OptionShowWelcome says. Without a file, showWelcome=1 starts nothing and 0 starts Timer1.
// StartupConnectDone is 0 only when a file was opened.
TEST_F(ShellFixture, ShowStartsExactlyOneOfOpenWelcomeOrConnectTimer) {
    QTemporaryFile project;
    // open() creates the temporary file, so its name refers to a real file on disk.
    ASSERT_TRUE(project.open());
    struct Case {
        const char* name;
        bool commandLineFile;
        quint8 showWelcome;
        bool opened;
        bool timer;
    };
    const Case cases[] = {
        {"welcome option", false, 1, false, false},
        {"connect at start", false, 0, false, true},
        {"file wins over welcome", true, 1, true, false},
        {"file wins over connect", true, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InitializeDeviceDescription();
        OptionShowWelcome = c.showWelcome;
        CommandLineFile = c.commandLineFile ? project.fileName() : QString();
        QStringList opened;
        TMainForm& f = create();
        // Records the names passed to the open hook instead of loading a project.
        f.services.openProjectFile = [&](const QString& name) { opened << name; };
        f.show();
        EXPECT_EQ(opened.size(), c.opened ? 1 : 0);
        if (c.opened) {
            EXPECT_EQ(opened.value(0), project.fileName());
        }
        EXPECT_EQ(f.Timer1.isActive(), c.timer);
        EXPECT_EQ(StartupConnectDone, c.opened ? 0 : 1);
        if (c.timer) {
            // One tick only.
            EXPECT_EQ(f.Timer1.interval(), 500);
            // Timer1 fires every 500 ms, so it going inactive within 20 s shows that it ran a
            // single tick.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f.Timer1.isActive(); }, 20000));
        }
        form.reset();
    }
}

// The update check receives a callback. Capturing it lets the test answer later, which shows that
// show() does not wait for it.
TEST_F(ShellFixture, UpdateAvailableOnlyWhenTheBackgroundCheckSaysSo) {
    std::function<void(bool)> report;
    TMainForm& f = create();
    f.services.checkForUpdateAuto = [&](std::function<void(bool)> r) { report = std::move(r); };
    f.show();
    ASSERT_TRUE(report);
    EXPECT_FALSE(f.STATUSPANEL4->isVisible()); // the show does not wait for the answer
    report(true);
    EXPECT_TRUE(f.STATUSPANEL4->isVisible());
    EXPECT_EQ(f.STATUSPANEL4->text(), QStringLiteral("Update Available"));
    // A later false answer hides the panel again, so the panel follows each answer rather than
    // latching.
    report(false);
    EXPECT_FALSE(f.STATUSPANEL4->isVisible());
    // An answer after the window is gone is dropped.
    form.reset();
    // Called after the form is destroyed. The test passes as long as the callback does not touch
    // the deleted widgets.
    report(true);
}

TEST_F(ShellFixture, NetworkBarAndStatusFollowTheLinkKind) {
    TMainForm& f = create();
    bool multiDrop = true;
    // Captured by reference, so flipping multiDrop below changes the link kind the form reports.
    f.link.isMultiDrop = [&] { return multiDrop; };
    f.show();
    EXPECT_TRUE(f.NetworkBar->isVisible());
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral(" OFFLINE, NETWORK"));
    EXPECT_EQ(f.Network->currentText(), QStringLiteral("KX-ZEN60 Network"));

    // Going online through the status panel runs the communication setup.
    int setups = 0;
    // The hook sets OnlineFlag, which is what the form reads afterwards to treat the link as up.
    f.link.runCommunicationSetup = [&] {
        ++setups;
        OnlineFlag = 1;
    };
    // Online on a network that was never scanned: the scan is offered.
    MessageAnswers answers;
    // Declines the scan offer, so only the going-online path runs.
    answers.push(mrNo);
    QTest::mouseClick(f.StatusPanel1, Qt::LeftButton);
    EXPECT_EQ(setups, 1);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.lastText().startsWith(QStringLiteral("Network has not been scanned!")));
    EXPECT_TRUE(f.Command("OLN")->isChecked());
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral(" ONLINE, NETWORK"));
    // The busy counter must be back to zero once the sequence completes.
    EXPECT_EQ(BusyCounter, 0);

    // And offline again closes the link and hides the bar.
    int closes = 0;
    f.link.closeCommunications = [&] {
        ++closes;
        OnlineFlag = 0;
    };
    f.Command("OLN")->trigger();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(f.NetworkBar->isVisible());
    EXPECT_FALSE(f.Command("OLN")->isChecked());
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral(" OFFLINE, NETWORK"));
    multiDrop = false;
    // The panel text is refreshed only by this call; changing multiDrop alone does not update it.
    f.UpdateStatusPanels();
    EXPECT_EQ(f.StatusPanel1->text(), QStringLiteral(" OFFLINE, SINGLE"));
}

// ---------------------------------------------------------------- ribbon

TEST_F(ShellFixture, EveryTabShowsItsGroupsAndCommands) {
    // Compares every tab in RibbonTable() with the widgets that were built: caption, visibility,
    // group order and button order.
    TMainForm& f = start();
    for (const RibbonTabDef& tab : RibbonTable()) {
        SCOPED_TRACE(tab.name.toStdString());
        QWidget* page = f.RibbonMenu->findChild<QWidget*>(tab.name);
        ASSERT_NE(page, nullptr);
        const int index = f.RibbonMenu->indexOf(page);
        EXPECT_EQ(f.RibbonMenu->tabText(index), tab.caption);
        EXPECT_EQ(f.RibbonMenu->isTabVisible(index), tab.visible);

        const QList<CommandGroup*> groups =
            page->findChildren<CommandGroup*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(groups.size(), static_cast<qsizetype>(tab.groups.size()));
        // Only visible tabs are made current. Buttons on a tab that is not shown are never
        // visible, which is why the visibility check below also depends on tab.visible.
        if (tab.visible)
            f.RibbonMenu->setCurrentIndex(index);
        for (std::size_t g = 0; g < tab.groups.size(); ++g) {
            const RibbonGroupDef& group = tab.groups[g];
            SCOPED_TRACE(group.caption.toStdString());
            EXPECT_EQ(groups[g]->Caption(), group.caption);
            const QList<QToolButton*>& buttons = groups[g]->Buttons();
            ASSERT_EQ(buttons.size(), static_cast<qsizetype>(group.items.size()));
            for (std::size_t i = 0; i < group.items.size(); ++i) {
                const CommandDef* def = FindCommand(group.items[i].command);
                ASSERT_NE(def, nullptr);
                SCOPED_TRACE(def->name.toStdString());
                QAction* action = buttons[i]->defaultAction();
                // Each button's default action must be the very QAction registered for the
                // command, not a copy.
                ASSERT_EQ(action, f.Command(def->name)); // one action per command
                EXPECT_EQ(action->objectName(), def->name);
                // ExpandDeviceName fills the %p1% placeholder with the device name. The next check
                // proves no placeholder survives.
                EXPECT_EQ(action->text(), ExpandDeviceName(def->caption));
                EXPECT_FALSE(action->text().contains(QStringLiteral("%p1%")));
                EXPECT_EQ(action->shortcut(),
                          QKeySequence(def->shortcut, QKeySequence::PortableText));
                EXPECT_FALSE(action->toolTip().isEmpty());
                // No "&" reaches a button: no mnemonic competes with a shortcut.
                EXPECT_FALSE(buttons[i]->text().contains(QLatin1Char('&')));
                if (tab.visible) {
                    EXPECT_EQ(buttons[i]->isVisible(), !def->hidden);
                }
            }
        }
    }
}

// Spot checks of captions, tooltips and shortcuts. "&" in a caption marks a mnemonic on the
// action, which the ribbon buttons must not show.
TEST_F(ShellFixture, CaptionsHintsAndShortcutsOfTheWindowCommands) {
    TMainForm& f = start();
    struct Case {
        const char* name;
        const char* text;
        const char* hint;
        const char* keys;
    };
    const Case cases[] = {
        {"dxBarLargeButton6", "&Read from KX-ZEN60", "Read all parameters from the KX-ZEN60", "F5"},
        {"dxBarLargeButton7", "&Write to KX-ZEN60", "Write all parameters to the KX-ZEN60", "F6"},
        {"dxBarLargeButton4", "KX-ZEN60 Version", "Select KX-ZEN60 Firmware Version", ""},
        {"dxBarButton11", "KX-ZEN60 Factory reset", "KX-ZEN60 Factory reset", ""},
        {"SetTimeDateButton", "KX-ZEN60 set Time and Date", "KX-ZEN60 set Time and Date", ""},
        {"dxBarButton34", "Parameters (KX-ZEN60 memory)", "Parameters (KX-ZEN60 memory)",
         "Ctrl+Alt+V"},
        {"Exit", "Exit", "End the program", "Alt+X"},
        {"OLN", "OFFLINE", "Go online or offline", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QAction* a = f.Command(c.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(a->toolTip(), QString::fromUtf8(c.hint));
        // An empty keys string gives an empty QKeySequence, so those commands must have no
        // shortcut.
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(c.keys)));
    }
    // Quick access, in order.
    const QList<QAction*> quick = f.QuickAccess->actions();
    // The quick-access bar holds exactly Open, Save and Project Info, in that order.
    ASSERT_EQ(quick.size(), 3);
    EXPECT_EQ(quick[0]->text(), QStringLiteral("&Open"));
    EXPECT_EQ(quick[1]->text(), QStringLiteral("&Save"));
    EXPECT_EQ(quick[2]->text(), QStringLiteral("Project &Info"));
    EXPECT_EQ(quick[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST_F(ShellFixture, NoTwoCommandsShareAShortcut) {
    TMainForm& f = start();
    // Maps each shortcut to the first command that claimed it. A second claim fails and names both
    // commands.
    QHash<QKeySequence, QString> owner;
    for (QAction* a : f.actions()) {
        if (a->shortcut().isEmpty())
            continue;
        EXPECT_FALSE(owner.contains(a->shortcut()))
            << a->shortcut().toString().toStdString() << " on " << a->objectName().toStdString()
            << " and " << owner.value(a->shortcut()).toStdString();
        owner.insert(a->shortcut(), a->objectName());
    }
}

// For each command visited, its page comes from ActiveViewCommands(). That page must be current,
// its own command disabled and every other view command enabled.
TEST_F(ShellFixture, OnEachPageExactlyItsOwnActiveViewCommandIsDisabled) {
    TMainForm& f = start();
    // Visit the pages in an order that leaves every command disabled once.
    for (const char* name :
         {"btnParameterOverview", "VisualSetupBtn", "btnHelpPanel", "btnWelcome"}) {
        SCOPED_TRACE(name);
        f.Command(name)->trigger();
        // Stays -1 if the command is missing from the table, which makes the currentIndex check
        // fail.
        int shownPage = -1;
        for (const ActiveViewCommand& view : ActiveViewCommands())
            if (view.command == QLatin1String(name))
                shownPage = view.page;
        EXPECT_EQ(f.MainPageControl->currentIndex(), shownPage);
        for (const ActiveViewCommand& view : ActiveViewCommands())
            EXPECT_EQ(f.Command(view.command)->isEnabled(), view.page != shownPage)
                << view.command.toStdString();
    }
}

// ---------------------------------------------------------------- backstage

TEST_F(ShellFixture, FileOpensTheBackstageAndSaveThereSavesAndReturnsOnSaveAs) {
    TMainForm& f = start();
    QTest::mouseClick(f.FileButton, Qt::LeftButton);
    ASSERT_TRUE(f.BackstageShown());
    // The backstage opens on the Open tab the first time.
    EXPECT_EQ(f.BackstageView->ActiveTab(), QStringLiteral("bvtsOpen"));
    QToolButton* saveTab = f.BackstageView->Tab(QStringLiteral("bvtsSave"));
    ASSERT_TRUE(saveTab->isEnabled());

    // A new project has no file yet: "Save" asks for a name, here cancelled.
    FileDialogAnswers dialogs;
    // An empty file name answers the save dialog as cancelled.
    dialogs.push(QString());
    QTest::mouseClick(saveTab, Qt::LeftButton);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Save KX-ZEN60 File"));
    // The backstage closes even though the save was cancelled.
    EXPECT_FALSE(f.BackstageShown());

    QTest::mouseClick(f.FileButton, Qt::LeftButton);
    // Reopening after a save attempt lands on Save As instead of Open.
    EXPECT_EQ(f.BackstageView->ActiveTab(), QStringLiteral("bvtsSaveAs"));
    QTest::keyClick(f.BackstageView, Qt::Key_Escape);
    EXPECT_FALSE(f.BackstageShown());
    EXPECT_EQ(f.BackstageView->lblVersion01->text(), QStringLiteral(ZOLAN_PROGRAM_VERSION));
}

// ---------------------------------------------------------------- Welcome page

TEST(WelcomeHotSpots, PositionRoundsHalvesToEven) {
    // Expected values equal offset plus half of (extent minus picture), rounded half to even. For
    // example 1003, 1000, 669 gives 669 + 1.5 = 670.5, which becomes 670, and 0, 3, 0 gives -1.5,
    // which becomes -2.
    struct Case {
        int extent, picture, offset, expected;
    };
    const Case cases[] = {
        {1000, 1000, 669, 669}, {1001, 1000, 669, 670}, {1003, 1000, 669, 670},
        {1280, 1000, 669, 809}, {590, 590, 177, 177},   {591, 590, 233, 234},
        {999, 1000, 669, 668},  {997, 1000, 669, 668},  {0, 3, 0, -2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotSpotPosition(c.extent, c.picture, c.offset), c.expected)
            << c.extent << " " << c.offset;
}

TEST_F(ShellFixture, HotSpotsSitOnThePictureButtons) {
    TMainForm& f = start();
    TWelcomePage* page = f.WelcomePage;
    // This size matches the picture, so each hot spot sits at its unshifted offset.
    page->resize(1000, 590);
    EXPECT_EQ(page->HotSpot_NewProject->pos(), QPoint(669, 177));
    EXPECT_EQ(page->HotSpot_OpenProject->pos(), QPoint(669, 233));
    EXPECT_EQ(page->HotSpot_ParameterOverview->pos(), QPoint(669, 286));
    EXPECT_EQ(page->HotSpot_HelpDoc->pos(), QPoint(669, 346));
    page->resize(1201, 701);
    // 669 + 201/2 and 177 + 111/2, rounded half to even.
    EXPECT_EQ(page->HotSpot_NewProject->pos(), QPoint(770, 232)); // 769.5 -> 770, 232.5 -> 232

    QTest::mouseClick(page->HotSpot_HelpDoc, Qt::LeftButton);
    // The help hot spot switches the main pages to index 3.
    EXPECT_EQ(f.MainPageControl->currentIndex(), 3);
}

// ---------------------------------------------------------------- close

TEST_F(ShellFixture, AltXAsksToEndAndCancelKeepsTheWindow) {
    TMainForm& f = start();
    // The window must be active for the Alt+X key click to reach it.
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    MessageAnswers answers;
    answers.push(mrCancel);
    // Records every wait the form makes while closing.
    const WaitRecorder waits;
    QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
    ASSERT_EQ(answers.texts(), QStringList{QStringLiteral("End Software?")});
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(answers.shown()[0].buttons, mbOKCancel);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(waits.Waits().empty()) << "a close refused ends at once";

    answers.clear();
    answers.push(mrOk);
    int saved = 0;
    f.link.saveConnectionSettings = [&] { ++saved; };
    // The search text is saved on close and read back from FHIS/SF below.
    SearchText = QStringLiteral("RTD");
    QTest::keyClick(&f, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("End Software?")});
    EXPECT_FALSE(f.isVisible());
    // Pending messages get 100 ms before the window goes.
    EXPECT_EQ(waits.Waits(), std::vector<quint16>{100});
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(setupValue("FHIS", "SF"), QStringLiteral("RTD"));
}

// Each case queues an OK to the End Software question, then an answer to the save question. The
// window closes unless the user asked to save and the save did not succeed.
TEST_F(ShellFixture, ModifiedParametersAreOnlyLeftBehindWhenSaved) {
    struct Case {
        const char* name;
        int saveAnswer;
        bool saveSucceeds;
        bool closes;
    };
    const Case cases[] = {
        {"not saved on purpose", mrNo, false, true},
        {"saved", mrYes, true, true},
        {"save cancelled or failed", mrYes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = start();
        ParametersModified = 1;
        int saveCalls = 0;
        f.services.saveProjectAs = [&] {
            ++saveCalls;
            return c.saveSucceeds;
        };
        bool linkOpened = true;
        int closes = 0;
        // The link is reported open, so a close that goes through must call closeCommunications
        // once.
        f.link.isLinkOpened = [&] { return linkOpened; };
        f.link.closeCommunications = [&] { ++closes; };
        MessageAnswers answers;
        answers.push(mrOk);
        answers.push(c.saveAnswer);
        // close() returns whether the window actually closed.
        EXPECT_EQ(f.close(), c.closes);
        EXPECT_EQ(answers.texts(),
                  (QStringList{QStringLiteral("End Software?"),
                               QStringLiteral("Save KX-ZEN60 active parameter settings?")}));
        EXPECT_EQ(saveCalls, c.saveAnswer == mrYes ? 1 : 0);
        EXPECT_EQ(closes, c.closes ? 1 : 0);
        form.reset();
        // Clears the shared flag so the next case, and later tests, start unmodified.
        ParametersModified = 0;
    }
}
