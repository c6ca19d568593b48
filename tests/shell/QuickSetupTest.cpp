// The start-up wizard: its pages and navigation, the controls filled from
// program memory, the change of the unit of temperature (converted, and put
// back when the wizard closes without a transfer), the two "GO" roads to the
// simulator and to a file, the checks on what is typed, print, and its look.

#include "DeviceFixture.h"
#include "FileDialogAnswers.h"
#include "UserInput.h"

#include "ParameterControls.h"
#include "ProjectCommands.h"
#include "QuickSetup.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <ostream>

namespace {

// Whole numbers as Fixed4, to keep the expected values short.
constexpr Fixed4 F(qint64 whole) {
    return IntToFixed4(whole);
}

// The value the wizard shows as "Off" for an alarm temperature (see the SP1_003 fill case); typing
// "o" stores it, and a change of unit leaves it as it is.
constexpr Fixed4 Off = 465 * Fixed4One;

// Screenshots go to the folder named by ZOLAN_SCREENSHOTS, or to the temporary folder when that is
// unset or empty.
QString screenshotFolder() {
    const QByteArray dir = qgetenv("ZOLAN_SCREENSHOTS");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

class Wizard : public DeviceFixture {
protected:
    // Each test starts with the device, a new wizard set as the global QuickSetup, the unit of
    // temperature at 0 (Celsius in the tests below) and nothing marked modified, so a test can
    // tell its own changes apart.
    void SetUp() override {
        DeviceFixture::SetUp();
        m_oldConfirmTransmit = OptionConfirmTransmit;
        OptionConfirmTransmit = 0;
        ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
        window = std::make_unique<TQuickSetup>();
        QuickSetup = window.get();
        setMemory(unitRow(), F(0));
        ParametersModified = 0;
    }

    // The hooks and the printer chooser are cleared so none outlives the test; the global pointer
    // is cleared before the window is destroyed.
    void TearDown() override {
        TQuickSetup::SetAnswerHook({});
        TQuickSetup::SetPrinterChooser({});
        QuickSetup = nullptr;
        window.reset();
        OptionConfirmTransmit = m_oldConfirmTransmit;
        DeviceFixture::TearDown();
    }

    static int row(TDependencyIndex item) { return DependencyRow(item); }
    static int unitRow() { return row(deiTemperatureUnits); }
    static int tripRow() { return row(deiRTD01FLT); }
    static int alarmRow() { return row(deiRTD01ALM); }
    static int delayRow() { return row(deiINP01DLY); }
    // A temperature setting the wizard does not show.
    static int bearingAlarmRow() {
        for (int r = 1; r <= ParameterCount; ++r)
            if (rec(r).Title == QStringLiteral("Front Bearing Alarm Temperature"))
                return r;
        ADD_FAILURE() << "no front bearing alarm";
        return 0;
    }
    // The control-mode column is what the tests call program memory.
    static Fixed4 memory(int r) { return rec(r).Value_Index[ControlMode]; }
    static void setMemory(int r, Fixed4 value) { rec(r).Value_Index[ControlMode] = value; }

    // The hook runs once the modal window is shown and has to close it for exec to return; the
    // return value is the dialog's result code.
    int run(const std::function<void(TQuickSetup&)>& act) {
        TQuickSetup::SetAnswerHook(act);
        return window->exec();
    }

    // The check does not stop the test; a missing or other kind of control gives null.
    QLineEdit* edit(const char* name) {
        auto* e = qobject_cast<QLineEdit*>(window->Setting(QString::fromLatin1(name)));
        EXPECT_NE(e, nullptr) << name;
        return e;
    }
    QComboBox* list(const char* name) {
        auto* b = qobject_cast<QComboBox*>(window->Setting(QString::fromLatin1(name)));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QString label(const QString& name) {
        auto* l = window->findChild<QLabel*>(name);
        return l ? l->text() : QStringLiteral("<none>");
    }

    void chooseFahrenheit() {
        ASSERT_NO_FATAL_FAILURE(ChooseItem(window->SP1_000, QStringLiteral("°F Fahrenheit")));
    }

    std::unique_ptr<TQuickSetup> window;

private:
    quint8 m_oldConfirmTransmit = 0;
};

// ---------------------------------------------------------------- pages

TEST_F(Wizard, ShowsFivePagesAndHoldsTheLinkWhileOpen) {
    // Collected inside the hook and checked after exec returns.
    struct Seen {
        QStringList captions, pages;
        std::vector<bool> nextVisible;
        int busy = -1;
        int afterBackOnFirst = -1;
    } seen;
    const int result = run([&](TQuickSetup& w) {
        // Read while the window is open; it must be 1 then and 0 after.
        seen.busy = BusyCounter;
        // Back on the first page leaves it on page 0.
        w.BackStepButton->click();
        seen.afterBackOnFirst = w.WizardPages->currentIndex();
        // One Next per page: the caption, page name and Next button's visibility are taken before
        // each click; the fifth click, on the last page, stays there, since the Back after the
        // loop shows Step 4.
        for (int i = 0; i < w.WizardPages->count(); ++i) {
            seen.captions << w.WizardPages->tabText(w.WizardPages->currentIndex());
            seen.pages << w.WizardPages->currentWidget()->objectName();
            seen.nextVisible.push_back(!w.NextStepButton->isHidden());
            w.NextStepButton->click();
        }
        w.BackStepButton->click();
        seen.captions << w.WizardPages->tabText(w.WizardPages->currentIndex());
        w.F3OK->click();
    });
    // Closing with F3OK rejects the dialog.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Start-up Wizard"));
    EXPECT_EQ(seen.busy, 1);
    EXPECT_EQ(BusyCounter.load(), 0);
    EXPECT_EQ(seen.afterBackOnFirst, 0);
    EXPECT_EQ(seen.captions,
              (QStringList{"Step 1", "Step 2", "Step 3", "Step 4", "Step 5", "Step 4"}));
    EXPECT_EQ(seen.pages, (QStringList{"cxTabSheet3", "cxTabSheet4", "cxTabSheet5", "cxTabSheet6",
                                       "cxTabSheet1"}));
    EXPECT_EQ(seen.nextVisible, (std::vector<bool>{true, true, true, true, false}));
    // Each page's header and its line.
    const char* headers[] = {"RTD Setup", "Digital Inputs", "Analog Inputs / Analog Output",
                             "Differential CT / Relays Outputs", "Confirmation"};
    // Every page holds its header; the first four also hold the line pointing to Next Step, and
    // the confirmation page is not checked for it.
    for (int i = 0; i < 5; ++i) {
        QStringList texts;
        for (const QLabel* l : window->WizardPages->widget(i)->findChildren<QLabel*>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(QString::fromLatin1(headers[i]))) << headers[i];
        if (i < 4) {
            EXPECT_TRUE(texts.contains(QStringLiteral("Click on \"Next Step\" to proceed.")));
        }
    }
    // The next show starts on the first page again.
    run([&](TQuickSetup& w) {
        seen.afterBackOnFirst = w.WizardPages->currentIndex();
        w.reject();
    });
    EXPECT_EQ(seen.afterBackOnFirst, 0);
}

// ---------------------------------------------------------------- filling

struct FillCase {
    // Object name of the control in the wizard.
    const char* control;
    TDependencyIndex item;
    qint64 value; // in program memory
    const char* shown;
    const char* unit; // edits only
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.control;
}

class WizardFill : public Wizard, public ::testing::WithParamInterface<FillCase> {};

// The working column is set to -1 first, so finding the memory value there afterwards shows that
// opening the wizard copies memory into it.
TEST_P(WizardFill, ShowsProgramMemoryWithTheRowsTitleAndUnit) {
    const FillCase& c = GetParam();
    const int r = row(c.item);
    ASSERT_GT(r, 0);
    setMemory(r, F(c.value));
    rec(r).Value_Index[WorkingColumn] = F(-1);
    QString shown;
    QString title;
    QString unit;
    run([&](TQuickSetup& w) {
        QWidget* control = w.Setting(QString::fromLatin1(c.control));
        ASSERT_NE(control, nullptr);
        // Each control's tag is its parameter row.
        EXPECT_EQ(ControlTag(control), r);
        if (auto* e = qobject_cast<QLineEdit*>(control)) {
            shown = e->text();
            // Edits take at most 6 characters.
            EXPECT_EQ(e->maxLength(), 6);
        } else {
            shown = qobject_cast<QComboBox*>(control)->currentText();
        }
        // The title and unit labels are found by the control's name plus "Label" and "Ext".
        title = label(QString::fromLatin1(c.control) + QStringLiteral("Label"));
        unit = label(QString::fromLatin1(c.control) + QStringLiteral("Ext"));
        w.F3OK->click();
    });
    EXPECT_EQ(shown, QString::fromUtf8(c.shown));
    EXPECT_EQ(title, rec(r).PARAMETER_ID + QLatin1Char(' ') + rec(r).Title);
    if (c.unit) {
        EXPECT_EQ(unit, QString::fromUtf8(c.unit));
    }
    EXPECT_EQ(rec(r).Value_Index[WorkingColumn], F(c.value)) << "the working copy";
    EXPECT_EQ(memory(r), F(c.value));
    // Only showing the wizard marks nothing as modified.
    EXPECT_EQ(ParametersModified, 0);
}

// Two edits with units, an alarm holding 465 shown as "Off", and two lists that show the item text
// for the value.
INSTANTIATE_TEST_SUITE_P(
    Controls, WizardFill,
    ::testing::Values(FillCase{"SP1_004", deiRTD01FLT, 130, "130", "°C"},
                      FillCase{"SP1_003", deiRTD01ALM, 465, "Off", "°C"},
                      FillCase{"SP1_021", deiRTD06, 1, "100 Ohm Pt", nullptr},
                      FillCase{"SP2_002", deiINP01DLY, 12, "12", "sec"},
                      FillCase{"SP4_009", deiRelay03, 19, "Any Trip", nullptr}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.control); });

// With the row mapping set to -1, the CT primary's control is disabled, keeps its design title, is
// left out of the entries and, after a save to memory, leaves memory as it was.
TEST_F(Wizard, AnItemWithoutRowKeepsItsDesignTextsAndTakesNoInput) {
    const int primary = row(deiCT01_PRIMARY);
    ASSERT_GT(primary, 0);
    const Fixed4 before = memory(primary);
    DependencyMap[deiCT01_PRIMARY] = -1;
    bool enabled = true;
    QString title;
    run([&](TQuickSetup& w) {
        enabled = w.Setting(QStringLiteral("SP4_005"))->isEnabled();
        title = label(QStringLiteral("SP4_005Label"));
        // The answers for the save road are pushed inside the hook, after the window is open: to
        // memory Yes, file No, exit Yes.
        answers.push(mrYes); // to program memory
        answers.push(mrNo);  // no file
        answers.push(mrYes); // exit
        w.BitBtn4->click();
    });
    EXPECT_FALSE(enabled);
    EXPECT_EQ(title, QStringLiteral("Differential CT Primary"));
    // The count kept by the window matches its list of entries.
    EXPECT_EQ(window->WizardEntryCount, static_cast<int>(window->WizardEntries.size()));
    for (const TPrmEdit& entry : window->WizardEntries)
        EXPECT_NE(entry.Name, QStringLiteral("SP4_005"));
    EXPECT_EQ(memory(primary), before);
}

// ---------------------------------------------------------------- unit of temperature

struct CloseCase {
    const char* name;
    bool online;
    // Ends the run; it may push answers before closing.
    std::function<void(TQuickSetup&, MessageAnswers&)> close;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class WizardUnit : public Wizard, public ::testing::WithParamInterface<CloseCase> {};

// Choosing Fahrenheit converts every temperature in memory at once: 130 °C gives 130 × 9 / 5 + 32
// = 266 °F, 110 gives 230, 100 gives 212, and Off stays 465; each way of closing without a
// completed transfer puts all of it back and clears the modified flag.
TEST_P(WizardUnit, ConvertsTheTemperaturesAndClosingPutsThemBack) {
    // Online so that GO for the device reaches its first question, the one cancelled; offline it
    // would offer the setup instead.
    if (GetParam().online) {
        ASSERT_NO_FATAL_FAILURE(goOnline());
    }
    setMemory(tripRow(), F(130));
    setMemory(alarmRow(), F(110));
    const int rtd2Alarm = row(deiRTD02ALM);
    setMemory(rtd2Alarm, Off);
    const int bearing = bearingAlarmRow();
    setMemory(bearing, F(100));
    ParametersModified = 0;

    struct During {
        Fixed4 unit = 0, trip = 0, alarm = 0, off = 0, bearing = 0;
        QString tripText, tripUnit;
        quint8 modified = 0;
    } during;
    run([&](TQuickSetup& w) {
        chooseFahrenheit();
        // Read inside the hook, between the change of unit and the close.
        during = {memory(unitRow()),
                  memory(tripRow()),
                  memory(alarmRow()),
                  memory(rtd2Alarm),
                  memory(bearing),
                  edit("SP1_004")->text(),
                  label(QStringLiteral("SP1_004Ext")),
                  ParametersModified};
        GetParam().close(w, answers);
    });
    EXPECT_EQ(during.unit, F(1));
    EXPECT_EQ(during.trip, F(266)) << "130 °C";
    EXPECT_EQ(during.alarm, F(230)) << "110 °C";
    EXPECT_EQ(during.off, Off) << "Off stays Off";
    EXPECT_EQ(during.bearing, F(212)) << "every temperature setting, shown or not";
    EXPECT_EQ(during.tripText, QStringLiteral("266"));
    EXPECT_EQ(during.tripUnit, QStringLiteral("°F"));
    // The conversion marks the values modified while the window is open.
    EXPECT_EQ(during.modified, 1);

    EXPECT_EQ(memory(unitRow()), F(0));
    EXPECT_EQ(memory(tripRow()), F(130));
    EXPECT_EQ(memory(alarmRow()), F(110));
    EXPECT_EQ(memory(rtd2Alarm), Off);
    EXPECT_EQ(memory(bearing), F(100));
    EXPECT_EQ(ParametersModified, 0);
    EXPECT_EQ(BusyCounter.load(), 0);
    EXPECT_TRUE(writes().empty());
}

// Three plain closes; a GO for the device whose first question is cancelled; a GO for the file
// cancelled the same way; the last two are then closed with F3OK.
INSTANTIATE_TEST_SUITE_P(
    CloseWays, WizardUnit,
    ::testing::Values(
        CloseCase{"CloseButton", false, [](TQuickSetup& w, MessageAnswers&) { w.F3OK->click(); }},
        CloseCase{"CloseBox", false, [](TQuickSetup& w, MessageAnswers&) { w.close(); }},
        CloseCase{"Escape", false,
                  [](TQuickSetup& w, MessageAnswers&) { QTest::keyClick(&w, Qt::Key_Escape); }},
        CloseCase{"WriteCancelled", true,
                  [](TQuickSetup& w, MessageAnswers& a) {
                      a.push(mrCancel);
                      w.BitBtn3->click();
                      w.F3OK->click();
                  }},
        CloseCase{"SaveCancelled", false,
                  [](TQuickSetup& w, MessageAnswers& a) {
                      a.push(mrCancel);
                      w.BitBtn4->click();
                      w.F3OK->click();
                  }}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Choosing the unit already set keeps the typed 7; choosing another one refills the pages from
// memory, so the delay shows 1 again and memory keeps 1.
TEST_F(Wizard, ChangingTheUnitDiscardsValuesTypedOnThePages) {
    setMemory(delayRow(), F(1));
    QString afterSameUnit;
    QString afterNewUnit;
    run([&](TQuickSetup& w) {
        TypeInto(edit("SP2_002"), QStringLiteral("7"));
        ChooseItem(w.SP1_000, QStringLiteral("°C Celsius"));
        afterSameUnit = edit("SP2_002")->text();
        chooseFahrenheit();
        afterNewUnit = edit("SP2_002")->text();
        w.F3OK->click();
    });
    EXPECT_EQ(afterSameUnit, QStringLiteral("7")) << "the same unit again changes nothing";
    EXPECT_EQ(afterNewUnit, QStringLiteral("1"));
    EXPECT_EQ(memory(delayRow()), F(1));
}

// ---------------------------------------------------------------- GO: device

TEST_F(Wizard, GoOfflineOffersTheSetupAndTransfersNothing) {
    // Offline, GO asks a Yes/No question: No does nothing more, Yes runs the setup once and then
    // tells the user to click GO again.
    struct Case {
        int answer;
        int setupRuns;
        QStringList texts;
    };
    const Case cases[] = {
        {mrNo, 0, {WizardOfflineQuestion}},
        {mrYes, 1, {WizardOfflineQuestion, WizardClickGoAgainText}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A Yes in the previous case left the link open; it is closed so each case starts offline.
        if (OnlineFlag)
            setup->Close_Communications();
        setupRuns = 0;
        answers.clear();
        setMemory(delayRow(), F(1));
        sim->clearLog();
        run([&](TQuickSetup& w) {
            TypeInto(edit("SP2_002"), QStringLiteral("9"));
            answers.push(c.answer);
            w.BitBtn3->click();
            w.F3OK->click();
        });
        EXPECT_EQ(answers.texts(), c.texts);
        EXPECT_EQ(answers.shown().front().buttons, mbYesNo);
        EXPECT_EQ(setupRuns, c.setupRuns);
        // Online exactly when the setup ran.
        EXPECT_EQ(OnlineFlag, c.setupRuns);
        // Neither answer stores the typed 9 or writes it.
        EXPECT_EQ(memory(delayRow()), F(1));
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(Wizard, GoOnlineWritesTheWizardsValuesToTheDevice) {
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // Every run of writes needs its own unlock.
    zen60sim::UnlockConfig strict;
    strict.strict = true;
    strict.expiryWrites = 1;
    sim->setUnlock(strict);
    setMemory(tripRow(), F(130));
    setMemory(delayRow(), F(1));
    const int tripReg = rec(tripRow()).PRMADDR;
    const int unitReg = rec(unitRow()).PRMADDR;
    const int delayReg = rec(delayRow()).PRMADDR;
    // The trip register must not already hold 266, the Fahrenheit value written below.
    ASSERT_NE(bank().value(tripReg), 266);

    answers.push(mrYes); // to program memory
    answers.push(mrYes); // to the device
    answers.push(mrYes); // overwrite the device's settings
    answers.push(mrYes); // exit
    // Fahrenheit and a delay of 7, then GO for the device from the last page.
    const int result = run([&](TQuickSetup& w) {
        chooseFahrenheit();
        TypeInto(edit("SP2_002"), QStringLiteral("7"));
        w.WizardPages->setCurrentIndex(4);
        w.BitBtn3->click();
    });

    EXPECT_EQ(answers.texts(), (QStringList{WizardTransferQuestion, WizardWriteQuestion,
                                            OverwriteQuestion, WizardExitQuestion}));
    // The transfer question warns with Yes and Cancel, the write question is Yes/No, and the exit
    // question is a confirmation.
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.shown()[0].buttons, mbYes | mbCancel);
    EXPECT_EQ(answers.shown()[1].buttons, mbYesNo);
    EXPECT_EQ(answers.shown()[3].kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(bank().value(unitReg), 1);
    EXPECT_EQ(bank().value(tripReg), 266);
    EXPECT_EQ(bank().value(delayReg), 7);
    // Each run of writes comes right after its unlock.
    const auto log = sim->log();
    int runs = 0;
    for (std::size_t i = 0; i < log.size(); ++i) {
        const zen60sim::LogEntry& e = log[i];
        // Only write requests (function 16) other than those starting at 1103 are counted; each
        // must be answered and come straight after an entry at 1103.
        if (e.function != 16 || e.start == 1103)
            continue;
        ++runs;
        EXPECT_EQ(e.answer, zen60sim::Answer::Reply) << zen60sim::Describe(e);
        ASSERT_GT(i, 0u);
        EXPECT_EQ(log[i - 1].start, 1103) << "before " << zen60sim::Describe(e);
    }
    // More than one run shows the unlock was repeated, not given once for all.
    EXPECT_GT(runs, 1);
    // A confirmed transfer stays.
    EXPECT_EQ(memory(unitRow()), F(1));
    EXPECT_EQ(memory(tripRow()), F(266));
    EXPECT_EQ(memory(delayRow()), F(7));
    EXPECT_EQ(BusyCounter.load(), 0);
}

// ---------------------------------------------------------------- GO: file

TEST_F(Wizard, GoSaveStoresTheValuesAndSavesTheProjectUnderAChosenName) {
    // The file dialog answers with a path in a temporary folder.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("wizard.KX-ZEN60S"));
    FileDialogAnswers files;
    files.push(file);
    setMemory(delayRow(), F(1));
    answers.push(mrYes); // to program memory
    answers.push(mrYes); // save to disk
    // No keeps the wizard open after the save.
    answers.push(mrNo);  // stay in the wizard
    bool openAfterSave = false;
    const int result = run([&](TQuickSetup& w) {
        chooseFahrenheit();
        TypeInto(edit("SP2_002"), QStringLiteral("8"));
        w.BitBtn4->click();
        // Not yet Accepted: the window is still open after saving, and F3OK then closes it.
        openAfterSave = w.result() != QDialog::Accepted;
        w.F3OK->click();
    });
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(result, QDialog::Rejected);
    // The transfer and save questions come first, the exit question last.
    EXPECT_EQ(answers.texts().mid(0, 2),
              (QStringList{WizardSaveTransferQuestion, WizardSaveQuestion}));
    EXPECT_EQ(answers.lastText(), WizardExitQuestion);
    EXPECT_EQ(files.requests().size(), 1);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(memory(delayRow()), F(8));
    EXPECT_EQ(memory(unitRow()), F(1)) << "the transfer was confirmed: no restore";
    // The file road writes nothing to the device.
    EXPECT_TRUE(writes().empty());
}

// What is typed reaches program memory checked, even when the edit was never
// left before "GO".
struct TypedCase {
    const char* name;
    const char* typed;
    Fixed4 stored;
};

void PrintTo(const TypedCase& c, std::ostream* os) {
    *os << c.name;
}

class WizardTyped : public Wizard, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(WizardTyped, ReachesProgramMemoryWithinTheRange) {
    const TypedCase& c = GetParam();
    setMemory(tripRow(), F(130));
    answers.push(mrYes); // to program memory
    answers.push(mrNo);  // no file
    answers.push(mrYes); // exit
    run([&](TQuickSetup& w) {
        // Typed without leaving the edit, then GO for the file at once.
        TypeInto(edit("SP1_004"), QString::fromUtf8(c.typed), false);
        w.BitBtn4->click();
    });
    EXPECT_EQ(memory(tripRow()), c.stored);
}

// 999 is cut to the range's top of 240, -5 to its bottom of 0, "o" gives Off, and the letters in
// "1x2y5" are dropped to leave 125.
INSTANTIATE_TEST_SUITE_P(Texts, WizardTyped,
                         ::testing::Values(TypedCase{"AboveTheRange", "999", F(240)},
                                           TypedCase{"BelowTheRange", "-5", F(0)},
                                           TypedCase{"OffByItsLetter", "o", Off},
                                           TypedCase{"LettersDropped", "1x2y5", F(125)}),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- print

TEST_F(Wizard, PrintsThePageInLandscapeWithoutTheButtonBar) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    // The chooser prints to a PDF and asks for portrait; the page still has to come out landscape,
    // so the wizard sets the orientation itself.
    TQuickSetup::SetPrinterChooser([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(QPageLayout::Portrait);
        return TPrinterChoice::Chosen;
    });
    bool barShownAfter = false;
    run([&](TQuickSetup& w) {
        w.BitBtn1->click();
        // The button bar is shown again once printing is done.
        barShownAfter = !w.ButtonMenu->isHidden();
        w.F3OK->click();
    });
    EXPECT_TRUE(barShownAfter);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join('|'));
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess info;
    // pdfinfo reports the page size as width x height; a larger width means landscape.
    info.start(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromLocal8Bit(info.readAllStandardOutput());
    const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)"));
    const auto match = size.match(out);
    ASSERT_TRUE(match.hasMatch()) << out.toStdString();
    EXPECT_GT(match.captured(1).toDouble(), match.captured(2).toDouble()) << "landscape";
}

TEST_F(Wizard, AMissingPrinterIsReported) {
    // A printer reported as unavailable gives this one message.
    TQuickSetup::SetPrinterChooser([](QPrinter&, QWidget*) { return TPrinterChoice::Unavailable; });
    run([&](TQuickSetup& w) {
        w.BitBtn1->click();
        w.F3OK->click();
    });
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("The selected printer is currently unavailable.")});
}

// ---------------------------------------------------------------- look

TEST_F(Wizard, EveryPageFitsTheWindow) {
    setMemory(tripRow(), F(130));
    run([&](TQuickSetup& w) {
        w.show();
        // Each page is shown in turn; every visible widget on it must lie inside the page, labels
        // and lists must be at least as wide as their minimum size hint, and a screenshot of the
        // window is saved for each page.
        for (int page = 0; page < w.WizardPages->count(); ++page) {
            w.WizardPages->setCurrentIndex(page);
            QCoreApplication::processEvents();
            QWidget* shown = w.WizardPages->currentWidget();
            // Nothing on the page is cut off or squeezed below its own size.
            for (QWidget* child : shown->findChildren<QWidget*>()) {
                if (!child->isVisible())
                    continue;
                // The child's rectangle in the page's coordinates, however deeply it is nested.
                const QRect inPage(child->mapTo(shown, QPoint(0, 0)), child->size());
                EXPECT_TRUE(shown->rect().contains(inPage))
                    << page << " " << child->objectName().toStdString();
                if (qobject_cast<QLabel*>(child) || qobject_cast<QComboBox*>(child)) {
                    EXPECT_GE(child->width(), child->minimumSizeHint().width())
                        << page << " " << child->objectName().toStdString();
                }
            }
            w.grab().save(screenshotFolder() + QStringLiteral("/wizard-step%1.png").arg(page + 1));
        }
        w.hide();
        w.F3OK->click();
    });
    // The window is 1000 by 595 after every page was shown.
    EXPECT_EQ(window->size(), QSize(1000, 595));
}

} // namespace
