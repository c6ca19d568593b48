// The Program Properties window and the program options: reading them into
// their flags at start, the window's show, Accept and Cancel, its notes and
// the node-count edit, the way it reaches the update settings, and the
// start-up following the stored options.

#include "BackstageView.h"
#include "CustomRegistry.h"
#include "DeviceState.h"
#include "Link.h"
#include "OnlineCommands.h"
#include "PSetup.h"
#include "ProgramOptionSettings.h"
#include "ProjectCommands.h"
#include "ShellFixture.h"
#include "StatusPanel.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <ostream>

namespace {

QString storedValue(const QString& name) {
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    return reg.ReadString(QStringLiteral("PRG"), name, QStringLiteral("<none>"));
}

// Writes the raw string, so tests can store values the window itself never writes, such as "-5",
// "abc" or "1.5".
void store(const QString& name, const QString& value) {
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    reg.WriteString(QStringLiteral("PRG"), name, value);
}

// Gives an empty array when the file cannot be opened. Callers must guard against comparing two
// empty reads.
QByteArray bytesOf(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The program as it starts: the main window first, then the properties
// window of the creation list, which reads the options. open() runs the
// "Properties" command with the test working the window.
class ProgramProperties : public ShellFixture {
protected:
    void TearDown() override {
        // The hook is cleared first because a hook from open() may capture this test's locals. The
        // window is then destroyed, and the global PSetup is reset so it does not point at the
        // freed window.
        TPSetup::SetAnswerHook({});
        window.reset();
        PSetup = nullptr;
        ShellFixture::TearDown();
    }

    // Order matters: the main window is built first, and the TPSetup constructor then reads the
    // stored options into the global flags. showSelection is replaced by a counter, so offering
    // the model selection only increments selectionsShown.
    TPSetup& createWindows() {
        create();
        form->ProjectCommands->showSelection = [this] { ++selectionsShown; };
        window = std::make_unique<TPSetup>();
        PSetup = window.get();
        return *window;
    }

    // The hook runs `work` when the "Programsetup1" command shows the window; every `work` here
    // ends by clicking CtrlOK or Cancel. The hook is removed after trigger() returns, and the
    // count proves the window was shown exactly once per call.
    void open(const std::function<void(TPSetup&)>& work) {
        int shown = 0;
        TPSetup::SetAnswerHook([&](TPSetup& w) {
            ++shown;
            work(w);
        });
        form->Command(QStringLiteral("Programsetup1"))->trigger();
        TPSetup::SetAnswerHook({});
        ASSERT_EQ(shown, 1);
    }

    // Looks up an option box on the current window by its name.
    QCheckBox* box(const char* name) const { return window->Box(QString::fromLatin1(name)); }

    // Queued answers (push) for the message boxes raised during a test, with a record of those
    // shown (shown, texts).
    MessageAnswers answers;
    std::unique_ptr<TPSetup> window;
    // Incremented by the replaced showSelection, so tests can count how often the model selection
    // was offered.
    int selectionsShown = 0;
};

// ---------------------------------------------------------------- options into flags

struct StoredOptionCase {
    // value is the settings key, flag is the global that creation fills from it, and defaultValue
    // is that flag's value when the key is absent.
    const char* value;
    quint8* flag;
    bool defaultValue;
};

// Prints the case as its key name in failure messages.
void PrintTo(const StoredOptionCase& c, std::ostream* os) {
    *os << c.value;
}

class StoredOption : public ProgramProperties,
                     public ::testing::WithParamInterface<StoredOptionCase> {};

// Empty settings give the default; the stored opposite wins at creation; the
// box shows the stored value and Accept writes it back unchanged.
TEST_P(StoredOption, IsReadAtCreationShownAndWrittenBack) {
    const StoredOptionCase& c = GetParam();
    // Kept only for the failure message, so a flag left set by an earlier test can be seen.
    const quint8 startValue = *c.flag;
    createWindows();
    EXPECT_EQ(*c.flag, c.defaultValue ? 1 : 0) << "start value " << int(startValue);

    // The options are read at construction, so the first window is dropped, the opposite value is
    // stored, and a new window reads it.
    window.reset();
    store(QString::fromLatin1(c.value), c.defaultValue ? QStringLiteral("0") : QStringLiteral("1"));
    window = std::make_unique<TPSetup>();
    PSetup = window.get();
    EXPECT_EQ(*c.flag, c.defaultValue ? 0 : 1);

    // Option L1A is shown by the box named L1; every other option's box shares its key name.
    const char* boxName = qstrcmp(c.value, "L1A") == 0 ? "L1" : c.value;
    open([&](TPSetup& w) {
        EXPECT_EQ(w.Box(QString::fromLatin1(boxName))->isChecked(), !c.defaultValue);
        // Accept writes the shown value back, so both the stored key and the flag keep the
        // non-default value.
        w.CtrlOK->click();
    });
    EXPECT_EQ(storedValue(QString::fromLatin1(c.value)),
              c.defaultValue ? QStringLiteral("0") : QStringLiteral("1"));
    EXPECT_EQ(*c.flag, c.defaultValue ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, StoredOption,
    ::testing::Values(StoredOptionCase{"L1A", &OptionStandardSoftware, false},
                      StoredOptionCase{"L2", &OptionConfirmTransmit, false},
                      StoredOptionCase{"L3", &OptionAutoScanAfterOnline, false},
                      StoredOptionCase{"L4", &OptionShowWelcome, true},
                      StoredOptionCase{"L5", &OptionStartupQuestions, false},
                      StoredOptionCase{"L6", &OptionVisualSetupFirst, false},
                      StoredOptionCase{"L7", &OptionOverviewAfterRead, true},
                      StoredOptionCase{"L8", &OptionUserInfoAfterLoad, true},
                      StoredOptionCase{"L12", &OptionShowScanResults, true},
                      StoredOptionCase{"L13", &OptionOverviewAfterLoad, true},
                      StoredOptionCase{"L15", &OptionFactoryMode, false},
                      StoredOptionCase{"L16", &OptionKeypadConfirmations[0], false},
                      StoredOptionCase{"L20", &OptionConfirmProgramChange, false},
                      StoredOptionCase{"L22", &OptionIgnoreCommErrors, false},
                      StoredOptionCase{"L26", &OptionBackupAfterOnline, true},
                      StoredOptionCase{"L27", &OptionCheckLimitsOnRead, false},
                      StoredOptionCase{"L28", &OptionKeypadWarning, true},
                      StoredOptionCase{"L30", &OptionCustomMode, false},
                      StoredOptionCase{"L31", &OptionTestMode, false},
                      StoredOptionCase{"L32", &OptionLatestStandardAtStart, true}),
    [](const ::testing::TestParamInfo<StoredOptionCase>& info) {
        // The key becomes the test name suffix, e.g. "L16".
        return std::string(info.param.value);
    });

// L17 to L19, L23 and L24 are stored as 1, L21 as 0, and the flags are preset to the opposite of
// what creation must give. Creation then sets the keypad confirmations to 0,
// OptionConfirmKeypadClose to 1 and OptionMotor50Hz to 0, whatever the settings hold.
TEST_F(ProgramProperties, FixedOptionsIgnoreTheSettingsAndAreNeverWritten) {
    for (const char* name : {"L17", "L18", "L19", "L23", "L24"})
        store(QString::fromLatin1(name), QStringLiteral("1"));
    store(QStringLiteral("L21"), QStringLiteral("0"));
    OptionKeypadConfirmations.fill(1);
    OptionConfirmKeypadClose = 0;
    OptionMotor50Hz = 1;
    createWindows();
    EXPECT_EQ(OptionKeypadConfirmations, (std::array<quint8, 5>{0, 0, 0, 0, 0}));
    EXPECT_EQ(OptionConfirmKeypadClose, 1);
    EXPECT_EQ(OptionMotor50Hz, 0);

    open([&](TPSetup& w) {
        // The boxes show these fixed states, not the stored values: L17, L18, L19 and L23
        // unchecked; L21 and L25 checked; L24 unchecked.
        for (const char* name : {"L17", "L18", "L19", "L23"})
            EXPECT_FALSE(box(name)->isChecked()) << name;
        EXPECT_TRUE(box("L21")->isChecked());
        EXPECT_TRUE(w.L25->isChecked());
        EXPECT_FALSE(w.L24->isChecked());
        // Even a changed box is not stored.
        box("L17")->setChecked(true);
        w.CtrlOK->click();
    });
    // After Accept, every stored value is still what the test wrote, and the flags still hold
    // their fixed values.
    for (const char* name : {"L17", "L18", "L19", "L23", "L24"})
        EXPECT_EQ(storedValue(QString::fromLatin1(name)), QStringLiteral("1")) << name;
    EXPECT_EQ(storedValue(QStringLiteral("L21")), QStringLiteral("0"));
    EXPECT_EQ(OptionKeypadConfirmations[1], 0);
    EXPECT_EQ(OptionConfirmKeypadClose, 1);
}

// ---------------------------------------------------------------- node count

struct ScanNodesCase {
    // With nullptr, NSC is never stored.
    const char* stored; // nullptr: no value
    int expected;
};

void PrintTo(const ScanNodesCase& c, std::ostream* os) {
    *os << (c.stored ? c.stored : "<none>");
}

class StoredScanNodes : public ProgramProperties,
                        public ::testing::WithParamInterface<ScanNodesCase> {};

TEST_P(StoredScanNodes, AreKeptWithinTheNetwork) {
    const ScanNodesCase& c = GetParam();
    if (c.stored)
        store(QStringLiteral("NSC"), QString::fromLatin1(c.stored));
    // 99 is a value no case expects, so an unchanged MaxScanNodes would fail.
    MaxScanNodes = 99;
    createWindows();
    EXPECT_EQ(MaxScanNodes, c.expected);
    EXPECT_EQ(window->SCANNODE->text(), QString::number(c.expected));
    // The flag is reset to 99 before showing, so the check after Cancel proves that showing the
    // window sets MaxScanNodes from the edit's value.
    MaxScanNodes = 99;
    open([&](TPSetup& w) {
        EXPECT_EQ(w.SCANNODE->text(), QString::number(c.expected));
        w.Cancel->click();
    });
    EXPECT_EQ(MaxScanNodes, c.expected) << "the show puts the value back";
}

// A missing or non-whole value ("abc", "1.5") falls back to 16. Values below 1 become 1, values
// above 254 become 254, and 200 and 254 are kept.
INSTANTIATE_TEST_SUITE_P(Nsc, StoredScanNodes,
                         ::testing::Values(ScanNodesCase{nullptr, 16}, ScanNodesCase{"0", 1},
                                           ScanNodesCase{"-5", 1}, ScanNodesCase{"1", 1},
                                           ScanNodesCase{"200", 200}, ScanNodesCase{"254", 254},
                                           ScanNodesCase{"300", 254}, ScanNodesCase{"abc", 16},
                                           ScanNodesCase{"1.5", 16}));

// SCANNODEExit raises empty, "0" and "-5" to 1 and cuts "300" to 254. It rewrites whole numbers
// without leading zeros or '+' ("007" to "7", "+9" to "9"). Text that is not a whole number, such
// as "1.5" or "-", is left as typed.
TEST_F(ProgramProperties, LeavingTheNodeEditKeepsItWithinTheNetwork) {
    TPSetup& w = createWindows();
    const struct {
        const char* typed;
        const char* left;
    } cases[] = {{"", "1"},    {"0", "1"},     {"-5", "1"}, {"300", "254"}, {"254", "254"},
                 {"42", "42"}, {"1.5", "1.5"}, {"-", "-"},  {"007", "7"},   {"+9", "9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w.SCANNODE->setText(QString::fromLatin1(c.typed));
        w.SCANNODEExit();
        EXPECT_EQ(w.SCANNODE->text(), QString::fromLatin1(c.left));
    }

    // Typed keys: only digits, "-" and "." reach the edit, three at most.
    w.SCANNODE->clear();
    // Trace: 'x' is refused, then '1', '-' and '.' are taken. After that, maxLength 3 refuses '9',
    // '2' and '7', while 'a' and the space are refused by the filter.
    QTest::keyClicks(w.SCANNODE, QStringLiteral("x1a-.9 27"));
    EXPECT_EQ(w.SCANNODE->text(), QStringLiteral("1-."));

    // The focus leaving the edit normalises it.
    w.show();
    // The focus-out normalisation needs the window shown and active, so it is activated and the
    // test waits for the edit to actually hold focus.
    QApplication::setActiveWindow(&w);
    w.SCANNODE->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.SCANNODE->hasFocus(); }, 20000));
    w.SCANNODE->setText(QStringLiteral("999"));
    w.CtrlOK->setFocus();
    // Moving focus to CtrlOK normalises "999" to "254". The change arrives through events, so the
    // check polls.
    QTRY_COMPARE_WITH_TIMEOUT(w.SCANNODE->text(), QStringLiteral("254"), 20000);
    w.hide();
}

// The cases run in order and build on each other: "300" stores 254. "x1" and "1.5" are not whole
// numbers, so they keep the 254 already stored. "0" becomes 1, "35" is kept, and "" then keeps 35
// — unlike leaving the edit, which would turn "" into 1.
TEST_F(ProgramProperties, AcceptStoresOnlyAWholeNodeCountClamped) {
    store(QStringLiteral("NSC"), QStringLiteral("20"));
    createWindows();
    const struct {
        const char* text;
        const char* stored;
        int flag;
    } cases[] = {{"300", "254", 254}, {"x1", "254", 254}, {"1.5", "254", 254},
                 {"0", "1", 1},       {"35", "35", 35},   {"", "35", 35}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // As typed or pasted, the button pressed without leaving the edit.
        open([&](TPSetup& w) {
            w.SCANNODE->setText(QString::fromLatin1(c.text));
            w.CtrlOK->click();
        });
        EXPECT_EQ(storedValue(QStringLiteral("NSC")), QString::fromLatin1(c.stored));
        EXPECT_EQ(MaxScanNodes, c.flag);
    }
}

// ---------------------------------------------------------------- show

TEST_F(ProgramProperties, OpensOnEmptySettingsWithTheDefaults) {
    createWindows();
    // On empty settings both the command and the backstage Properties button are enabled.
    EXPECT_TRUE(form->Command(QStringLiteral("Programsetup1"))->isEnabled());
    EXPECT_TRUE(form->BackstageView->dxbtnProperties->isEnabled());
    open([&](TPSetup& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Program Properties"));
        // The window opens on GROUP1, and only three of its tabs are visible.
        EXPECT_EQ(w.SetupTabs->currentWidget(), w.GROUP1);
        QStringList visibleTabs;
        for (int i = 0; i < w.SetupTabs->count(); ++i)
            if (w.SetupTabs->isTabVisible(i))
                visibleTabs << w.SetupTabs->tabText(i);
        EXPECT_EQ(visibleTabs, (QStringList{"KX-ZEN60 Software/Network", "Program Startup",
                                            "Parameter Edit/Overview"}));
        for (const char* name : {"L4", "L7", "L8", "L12", "L13", "L26", "L32"})
            EXPECT_TRUE(box(name)->isChecked()) << name;
        for (const char* name : {"L1", "L2", "L3", "L5", "L6", "L20", "L22", "L27"})
            EXPECT_FALSE(box(name)->isChecked()) << name;
        EXPECT_EQ(w.SCANNODE->text(), QStringLiteral("16"));
        EXPECT_EQ(w.SCANNODE->maxLength(), 3);
        // The options that stay in the settings only.
        for (const char* name : {"L9", "L14", "L15", "L30", "L31"})
            EXPECT_TRUE(box(name)->isHidden()) << name;
        // L14 is hidden yet checked by default, and L9 stays disabled while L1 is unchecked.
        EXPECT_TRUE(box("L14")->isChecked());
        EXPECT_FALSE(box("L9")->isEnabled()) << "only with standard software";
        EXPECT_TRUE(w.L24->isHidden());
        EXPECT_TRUE(w.L25->isHidden());
        EXPECT_EQ(box("L32")->text(),
                  QStringLiteral("Default to lastest standard software on startup"));
        EXPECT_EQ(box("L5")->text(),
                  QStringLiteral("Startup questions (e.g. KX-ZEN60 connected, etc.)"));
        EXPECT_EQ(w.URL->text(), QStringLiteral("Use Proxy Server"));
        w.Cancel->click();
    });
    // Opening on defaults and cancelling raises no message box.
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ProgramProperties, ShowWritesBackStandardSoftwareTheSelectionCleared) {
    store(QStringLiteral("L1A"), QStringLiteral("1"));
    createWindows();
    ASSERT_EQ(OptionStandardSoftware, 1);
    // The flag is cleared after creation read 1, so it differs from the stored key. Showing the
    // window displays the flag and writes 0 to L1A even though Cancel closes it.
    OptionStandardSoftware = 0; // as the selection window does for some firmware
    open([&](TPSetup& w) {
        EXPECT_FALSE(box("L1")->isChecked());
        w.Cancel->click();
    });
    EXPECT_EQ(storedValue(QStringLiteral("L1A")), QStringLiteral("0"));
}

// Next walks TabSheet1, TabSheet2, GROUP1 and wraps back to TabSheet1; Back runs the same three
// pages in reverse. Only the visible pages take part.
TEST_F(ProgramProperties, PageButtonsWalkTheVisiblePagesRoundAndRound) {
    TPSetup& w = createWindows();
    const QList<QWidget*> forward = {w.TabSheet1, w.TabSheet2, w.GROUP1, w.TabSheet1};
    for (QWidget* page : forward) {
        w.NextStepButton->click();
        EXPECT_EQ(w.SetupTabs->currentWidget(), page);
    }
    const QList<QWidget*> back = {w.GROUP1, w.TabSheet2, w.TabSheet1, w.GROUP1};
    for (QWidget* page : back) {
        w.BackStepButton->click();
        EXPECT_EQ(w.SetupTabs->currentWidget(), page);
    }
}

// ---------------------------------------------------------------- notes

TEST_F(ProgramProperties, StartupOptionsWarnWhileTheWelcomeScreenIsOn) {
    // A note appears only when L5 or L6 becomes checked while L4 is checked; the second click
    // unchecks the box and adds nothing. Both notes are information boxes.
    const QString questionsNote =
        QStringLiteral("Uncheck the welcome screen option for the startup questions to work!");
    const QString visualNote =
        QStringLiteral("Please uncheck the welcome screen option for this option to work!");
    const struct {
        const char* name;
        bool welcome;
        const char* clicked;
        QStringList notes;
    } cases[] = {
        {"questions with welcome", true, "L5", {questionsNote}},
        {"questions without welcome", false, "L5", {}},
        {"visual setup with welcome", true, "L6", {visualNote}},
        {"visual setup without welcome", false, "L6", {}},
    };
    createWindows();
    // One window serves all cases, and the answers are cleared before each so that only that
    // case's notes are compared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        open([&](TPSetup& w) {
            box("L4")->setChecked(c.welcome);
            box(c.clicked)->click(); // checks it
            box(c.clicked)->click(); // unchecks it: no note
            w.Cancel->click();
        });
        EXPECT_EQ(answers.texts(), c.notes);
        for (const MessageRequest& r : answers.shown())
            EXPECT_EQ(r.kind, TMsgDlgType::mtInformation);
    }

    // Loading stored boxes shows no note.
    store(QStringLiteral("L5"), QStringLiteral("1"));
    store(QStringLiteral("L6"), QStringLiteral("1"));
    answers.clear();
    open([&](TPSetup& w) { w.Cancel->click(); });
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(ProgramProperties, ChangedStandardSoftwareOffersTheModelSelection) {
    const struct {
        const char* name;
        bool change;
        int answer;
        QStringList questions;
        int selections;
    } cases[] = {
        {"unchanged", false, mrNone, {}, 0},
        {"changed, No", true, mrNo, {StandardSoftwareChangedQuestion}, 0},
        {"changed back, Yes", true, mrYes, {StandardSoftwareChangedQuestion}, 1},
    };
    createWindows();
    bool expected = false;
    // The cases run in order on one window, and `expected` tracks L1 across them: the second case
    // turns it on, the third turns it back off. Each change on Accept asks a Yes/No warning; only
    // Yes offers the model selection.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        if (c.change)
            answers.push(c.answer);
        selectionsShown = 0;
        open([&](TPSetup& w) {
            if (c.change)
                box("L1")->click();
            // L9 is enabled exactly while L1 is checked, including right after the click.
            EXPECT_EQ(box("L9")->isEnabled(), box("L1")->isChecked());
            w.CtrlOK->click();
        });
        if (c.change)
            expected = !expected;
        EXPECT_EQ(answers.texts(), c.questions);
        if (!answers.shown().isEmpty()) {
            EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
            EXPECT_EQ(answers.shown()[0].buttons, mbYesNo);
        }
        EXPECT_EQ(selectionsShown, c.selections);
        // The new value stays, whatever the answer.
        EXPECT_EQ(storedValue(QStringLiteral("L1A")), expected ? "1" : "0");
        EXPECT_EQ(OptionStandardSoftware, expected ? 1 : 0);
    }
}

// ---------------------------------------------------------------- accept, cancel

TEST_F(ProgramProperties, AcceptWritesTheOptionsAndReadsTheFlagsAgain) {
    // L15 comes from the settings alone; its box is hidden, and Accept must keep it at 1.
    store(QStringLiteral("L15"), QStringLiteral("1")); // factory mode, from the settings only
    createWindows();
    ASSERT_EQ(OptionFactoryMode, 1);
    open([&](TPSetup& w) {
        EXPECT_TRUE(box("L15")->isChecked());
        box("L2")->click();
        box("L22")->click();
        box("L4")->click();
        box("L32")->click();
        w.CtrlOK->click();
    });
    const QStringList written = {"L1A", "L2",  "L3",  "L4",  "L5",  "L6",  "L7",  "L8",
                                 "L9",  "L12", "L13", "L14", "L15", "L16", "L20", "L22",
                                 "L26", "L27", "L28", "L30", "L31", "L32"};
    // The ones are the defaults L7, L8, L12, L13, L26 and L28, the hidden-but-checked L14, the
    // stored L15, and the clicked L2 and L22. L4 and L32 were on by default and were clicked off.
    const QStringList ones = {"L2", "L7", "L8", "L12", "L13", "L14", "L15", "L22", "L26", "L28"};
    for (const QString& name : written)
        EXPECT_EQ(storedValue(name), ones.contains(name) ? "1" : "0") << qPrintable(name);
    for (const char* name : {"L17", "L18", "L19", "L21", "L23", "L24"})
        EXPECT_EQ(storedValue(QString::fromLatin1(name)), QStringLiteral("<none>")) << name;
    EXPECT_EQ(storedValue(QStringLiteral("NSC")), QStringLiteral("16"));
    EXPECT_EQ(OptionConfirmTransmit, 1);
    EXPECT_EQ(OptionIgnoreCommErrors, 1);
    EXPECT_EQ(OptionShowWelcome, 0);
    EXPECT_EQ(OptionLatestStandardAtStart, 0);
    EXPECT_EQ(OptionFactoryMode, 1);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Raw bytes are compared, so any write at all — even of unchanged values — would show up as a
// difference.
TEST_F(ProgramProperties, CancelLeavesTheSettingsFileByteIdentical) {
    store(QStringLiteral("L2"), QStringLiteral("1"));
    store(QStringLiteral("NSC"), QStringLiteral("40"));
    createWindows();
    const QByteArray before = bytesOf(settings.settingsFile());
    ASSERT_FALSE(before.isEmpty());
    open([&](TPSetup& w) {
        for (const char* name : {"L1", "L2", "L3", "L4", "L7", "L12", "L27", "L32"})
            box(name)->click();
        w.SCANNODE->setText(QStringLiteral("3"));
        // Leaving the edit turns it to "3", but Cancel still leaves MaxScanNodes at the stored 40.
        w.SCANNODEExit();
        w.Cancel->click();
    });
    EXPECT_EQ(bytesOf(settings.settingsFile()), before);
    EXPECT_EQ(OptionConfirmTransmit, 1);
    EXPECT_EQ(OptionShowWelcome, 1);
    EXPECT_EQ(MaxScanNodes, 40);
    EXPECT_EQ(answers.texts(), QStringList{}) << "L4 unchecked before any note";

    // The next showing loads the stored values again.
    open([&](TPSetup& w) {
        EXPECT_TRUE(box("L2")->isChecked());
        EXPECT_FALSE(box("L1")->isChecked());
        EXPECT_EQ(w.SCANNODE->text(), QStringLiteral("40"));
        w.Cancel->click();
    });
}

// ---------------------------------------------------------------- update settings

TEST_F(ProgramProperties, UpdateSettingsGoThroughTheUpdateDialog) {
    // Before the update services are set, the link leaves L60 unchecked, and clicking L60 then
    // Accept must still complete.
    createWindows();
    // Before the update dialog exists: the link does nothing, the box shows
    // the notification as it is and Accept leaves it.
    open([&](TPSetup& w) {
        EXPECT_FALSE(w.L60->isChecked());
        w.URL->Click();
        EXPECT_FALSE(w.L60->isChecked());
        w.L60->click();
        w.CtrlOK->click();
    });

    bool notification = true;
    int proxyShown = 0;
    QList<bool> set;
    // The services are replaced by lambdas that share `notification`, so the test controls what
    // L60 shows and sees each value set.
    form->services.updateNotificationEnabled = [&] { return notification; };
    form->services.setUpdateNotification = [&](bool enabled) {
        set << enabled;
        notification = enabled;
    };
    form->services.showProxySettingDialog = [&] {
        ++proxyShown;
        notification = false; // changed on the update dialog's pages
    };
    // Showing reads L60 from updateNotificationEnabled. After the proxy dialog, L60 is read again
    // and follows the changed state. Accept with L60 clicked back on sets true once.
    open([&](TPSetup& w) {
        EXPECT_TRUE(w.L60->isChecked());
        w.URL->Click();
        EXPECT_EQ(proxyShown, 1);
        EXPECT_FALSE(w.L60->isChecked()) << "follows the update dialog";
        w.L60->click();
        w.CtrlOK->click();
    });
    EXPECT_EQ(set, QList<bool>{true});
    open([&](TPSetup& w) { w.Cancel->click(); });
    EXPECT_EQ(set, QList<bool>{true}) << "Cancel sets nothing";
}

TEST_F(ProgramProperties, CommandWorksBeforeTheWindowExistsAndRefreshesTheStrip) {
    // With no properties window yet (PSetup null), the command must still show it and apply the
    // answer.
    create();
    ASSERT_EQ(PSetup, nullptr);
    int shown = 0;
    TPSetup::SetAnswerHook([&](TPSetup& w) {
        ++shown;
        w.Box(QStringLiteral("L2"))->click();
        w.CtrlOK->click();
    });
    form->StatusPanel3->setText(QStringLiteral("stale"));
    form->Command(QStringLiteral("Programsetup1"))->trigger();
    TPSetup::SetAnswerHook({});
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(storedValue(QStringLiteral("L2")), QStringLiteral("1"));
    // After Accept, the status panel's "stale" text is replaced.
    EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral(" Firmware: STD"));
}

// ---------------------------------------------------------------- start-up

TEST_F(ProgramProperties, StartupQuestionsFollowTheStoredOptions) {
    // Welcome is off and startup questions are on, so two questions follow show(). They are
    // answered No in turn, and the first must not appear before 450 ms have passed.
    store(QStringLiteral("L4"), QStringLiteral("0"));
    store(QStringLiteral("L5"), QStringLiteral("1"));
    createWindows();
    answers.push(mrNo); // not connected
    answers.push(mrNo); // no quick setup
    QElapsedTimer clock;
    clock.start();
    form->show();
    // Timer1 is running right after show(), and the first question is awaited by polling.
    ASSERT_TRUE(form->Timer1.isActive());
    QTRY_VERIFY_WITH_TIMEOUT(!answers.shown().isEmpty(), 20000);
    EXPECT_GE(clock.elapsed(), 450);
    EXPECT_EQ(answers.shown()[0].caption, QStringLiteral("KX-ZEN60 Connected?"));
    QTRY_COMPARE_WITH_TIMEOUT(answers.shown().size(), 2, 20000);
    EXPECT_EQ(answers.shown()[1].text, QuickSetupQuestion);
}
