// The parameter window "KX-ZEN60 Parameters": its page for each kind of row,
// Save and Cancel on program memory (with the change of the unit of
// temperature and Default), the write to the simulator with the rows it
// depends on, its refusals, print, and its look.

#include "DeviceFixture.h"
#include "UserInput.h"

#include "DesktopOpen.h"
#include "DeviceHooks.h"
#include "GroupPrm2.h"
#include "ParameterControls.h"
#include "WindowHelpers.h"

#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cctype>
#include <ostream>

namespace {

// A whole number as a Fixed4 value, so F(60) compares with stored parameter values.
constexpr Fixed4 F(qint64 whole) {
    return IntToFixed4(whole);
}

// Screenshots go to the folder named in ZOLAN_SCREENSHOTS, or to the system temporary folder when
// the variable is unset or empty.
QString screenshotFolder() {
    const QByteArray dir = qgetenv("ZOLAN_SCREENSHOTS");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// Every column but the working copy, of every row, and the modified mark:
// what Cancel must leave as it was.
struct ProgramMemory {
    // One array per row, rows 1 to ParameterCount, so columns[0] is row 1. It holds the columns
    // below WorkingColumn.
    std::vector<std::array<Fixed4, WorkingColumn>> columns;
    quint8 modified = 0;

    // Copies the values out, so a later take can be compared with this one after the window has
    // run.
    static ProgramMemory take() {
        ProgramMemory m;
        for (int row = 1; row <= ParameterCount; ++row) {
            std::array<Fixed4, WorkingColumn> values{};
            for (int c = 0; c < WorkingColumn; ++c)
                values[static_cast<std::size_t>(c)] =
                    ParameterTable[static_cast<std::size_t>(row)]->Value_Index[c];
            m.columns.push_back(values);
        }
        m.modified = ParametersModified;
        return m;
    }
    // The defaulted comparison is equal only when every column of every row and the modified mark
    // match.
    bool operator==(const ProgramMemory&) const = default;
};

class GroupWindow : public DeviceFixture {
protected:
    // Both confirmation options are off, so Save and Write ask nothing unless a test turns them
    // on. The device and the program both run firmware 202, and the program starts offline. The
    // global GroupPrm2 points at the window under test.
    void SetUp() override {
        DeviceFixture::SetUp();
        m_oldConfirmTransmit = OptionConfirmTransmit;
        m_oldConfirmChange = OptionConfirmProgramChange;
        OptionConfirmTransmit = 0;
        OptionConfirmProgramChange = 0;
        ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
        window = std::make_unique<TGroupPrm2>();
        GroupPrm2 = window.get();
        ParametersModified = 0;
    }

    // The hooks are cleared and the global pointer reset before the window is destroyed, so
    // nothing left over can reach it. The options are restored and factory mode cleared before the
    // base tears down the device.
    void TearDown() override {
        TGroupPrm2::SetAnswerHook({});
        TGroupPrm2::SetPrinterChooser({});
        GroupPrm2 = nullptr;
        window.reset();
        OptionConfirmTransmit = m_oldConfirmTransmit;
        OptionConfirmProgramChange = m_oldConfirmChange;
        OptionFactoryMode = 0;
        DeviceFixture::TearDown();
    }

    // Returns the first row with exactly this title. An unknown title fails the test and returns
    // 0, which is no row.
    static int rowTitled(const QString& title) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (rec(row).Title == title)
                return row;
        ADD_FAILURE() << "no parameter " << title.toStdString();
        return 0;
    }
    // The unit of temperature row comes from the dependency map, not from its title.
    static int unitRow() { return DependencyRow(deiTemperatureUnits); }
    static int alarmRow() { return rowTitled(QStringLiteral("Stator Phase A1 Alarm Temperature")); }
    static int tripRow() { return rowTitled(QStringLiteral("Stator Phase A1 Trip Temperature")); }
    static int delayRow() { return rowTitled(QStringLiteral("Digital Input 1 Time Delay")); }
    // memory is the column ControlMode selects, which Save and Cancel act on; working is the
    // window's working copy of the same row.
    static Fixed4 memory(int row) { return rec(row).Value_Index[ControlMode]; }
    static Fixed4 working(int row) { return rec(row).Value_Index[WorkingColumn]; }
    static void setMemory(int row, Fixed4 value) { rec(row).Value_Index[ControlMode] = value; }

    // Fills the window for the row and shows it; act plays the user.
    int run(int row, const std::function<void(TGroupPrm2&)>& act) {
        // The answer hook is set last, just before exec. exec's result shows whether act ended the
        // window with Save (Accepted) or with Cancel (Rejected).
        window->FillControls(row, false);
        window->ParameterTabs->setCurrentIndex(0);
        TGroupPrm2::SetAnswerHook(act);
        return window->exec();
    }

    // For a number row EditBox is set, and for a list row ComboBox; the tests expect only the
    // matching one to be there.
    QLineEdit* edit() { return window->GroupEditEntry.EditBox; }
    QComboBox* list() { return window->GroupEditEntry.ComboBox; }

    // The register and count of every write request, in order.
    std::vector<std::pair<int, int>> writeRequests() const {
        // The start register and register count of each write request in the simulator's log, in
        // the order sent.
        std::vector<std::pair<int, int>> out;
        for (const zen60sim::LogEntry& e : writes())
            out.emplace_back(e.start, e.count);
        return out;
    }

    std::unique_ptr<TGroupPrm2> window;

private:
    quint8 m_oldConfirmTransmit = 0;
    quint8 m_oldConfirmChange = 0;
};

// ---------------------------------------------------------------- the page

struct PageCase {
    const char* name;
    const char* title;
    const char* group; // object name of the page
    const char* caption;
    const char* editor; // "Edt_" or "Cmb_"
    int width;
    int maxLength;     // edits only
    const char* unit;  // edits only
    const char* shown; // the editor's text
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupWindowPage : public GroupWindow, public ::testing::WithParamInterface<PageCase> {};

TEST_P(GroupWindowPage, ShowsTheRowOnItsGroupsPage) {
    const PageCase& c = GetParam();
    const int row = rowTitled(QString::fromUtf8(c.title));
    window->FillControls(row, false);

    ASSERT_EQ(window->ParameterTabs->count(), 1);
    QWidget* page = window->ParameterTabs->widget(0);
    EXPECT_EQ(page->objectName(), QString::fromLatin1(c.group));
    EXPECT_EQ(window->ParameterTabs->tabText(0), QString::fromUtf8(c.caption));
    // The page's scroll area shares the page's suffix: mid(6) drops "GROUP_", so GROUP_A1 needs
    // SCROLLBOX_A1.
    EXPECT_NE(page->findChild<QScrollArea*>(QStringLiteral("SCROLLBOX_") +
                                            QString::fromLatin1(c.group).mid(6)),
              nullptr);
    // The title label shows the parameter id, a space, then the title.
    const QString titleText = rec(row).PARAMETER_ID + QLatin1Char(' ') + rec(row).Title;
    bool titled = false;
    for (const QLabel* label : page->findChildren<QLabel*>())
        titled = titled || label->text() == titleText;
    EXPECT_TRUE(titled) << titleText.toStdString();

    // An editor's object name is its prefix plus the row number. The same row number is the
    // editor's tag and the Write button's tag.
    const QString name = QString::fromLatin1(c.editor) + QString::number(row);
    QWidget* editor = window->findChild<QWidget*>(name);
    ASSERT_NE(editor, nullptr) << name.toStdString();
    EXPECT_EQ(editor->width(), c.width);
    EXPECT_EQ(ControlTag(editor), row);
    EXPECT_EQ(window->GroupEditCount, 1);
    EXPECT_EQ(window->GroupEditEntry.Index, row);
    EXPECT_EQ(ControlTag(window->WriteToDrive), row);
    // An edit shows the number alone and its unit in a separate Ext_ label. A list shows the
    // chosen entry and has one item per entry of the row's value list.
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        EXPECT_EQ(e->maxLength(), c.maxLength);
        EXPECT_EQ(e->text(), QString::fromUtf8(c.shown));
        auto* unit = window->findChild<QLabel*>(QStringLiteral("Ext_") + QString::number(row));
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->text(), QString::fromUtf8(c.unit));
    } else {
        auto* box = qobject_cast<QComboBox*>(editor);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(box->count(), rec(row).ValueSTR.TOTAL());
    }
    // The working copy starts as program memory.
    EXPECT_EQ(working(row), memory(row));
}

// The three rows cover a list row, a plain number row and a temperature row that shows Off.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GroupWindowPage,
    ::testing::Values(PageCase{"ListRow", "Unit of Temperature", "GROUP_I1", " Display ", "Cmb_",
                               400, 0, "", "°C Celsius"},
                      PageCase{"NumberRow", "Digital Input 1 Time Delay", "GROUP_B1",
                               " Digital Inputs ", "Edt_", 100, 6, "sec", "1"},
                      PageCase{"TemperatureRow", "Stator Phase A1 Alarm Temperature", "GROUP_A1",
                               " RTD Settings ", "Edt_", 100, 6, "°C", "Off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupWindow, HighlightMakesTheTitleRed) {
    // Fills the window anew on each call and returns the text colour of the row's title label.
    const auto titleColour = [this](bool highlight) {
        window->FillControls(delayRow(), highlight);
        const QString text =
            rec(delayRow()).PARAMETER_ID + QLatin1Char(' ') + rec(delayRow()).Title;
        for (const QLabel* label : window->ParameterTabs->widget(0)->findChildren<QLabel*>())
            if (label->text() == text)
                return label->palette().color(QPalette::WindowText);
        ADD_FAILURE() << "no title";
        return QColor();
    };
    EXPECT_EQ(titleColour(true), QColor(Qt::red));
    EXPECT_NE(titleColour(false), QColor(Qt::red));
}

TEST_F(GroupWindow, TheListTakesNoTypedCharacters) {
    window->FillControls(unitRow(), false);
    // Typed characters leave the list as it was. Only the Down key moves it to Fahrenheit, which
    // puts 1 in the working copy while memory keeps 0.
    QTest::keyClicks(list(), QStringLiteral("F°f"));
    EXPECT_EQ(list()->currentText(), QStringLiteral("°C Celsius"));
    // The cursor keys choose.
    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_EQ(list()->currentText(), QStringLiteral("°F Fahrenheit"));
    EXPECT_EQ(working(unitRow()), F(1));
    EXPECT_EQ(memory(unitRow()), F(0));
}

TEST_F(GroupWindow, TheEditIsCheckedWhenTheUserMovesOnNotWhenAnotherWindowTakesTheFocus) {
    window->FillControls(delayRow(), false);
    // With false, the focus stays in the edit, so the value has not been checked yet.
    TypeInto(edit(), QStringLiteral("99"), false);
    // A message box or another program takes the focus: nothing yet.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent away(QEvent::FocusOut, reason);
        QCoreApplication::sendEvent(edit(), &away);
        EXPECT_EQ(edit()->text(), QStringLiteral("99"));
        EXPECT_EQ(working(delayRow()), F(1));
    }
    // A focus change by mouse runs the check: 99 becomes 60 in both the edit and the working copy,
    // while memory keeps 1.
    QFocusEvent onward(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(edit(), &onward);
    EXPECT_EQ(edit()->text(), QStringLiteral("60"));
    EXPECT_EQ(working(delayRow()), F(60));
    EXPECT_EQ(memory(delayRow()), F(1));
}

TEST_F(GroupWindow, ARowNotActiveGivesNoPageAndNothingToWrite) {
    window->FillControls(delayRow(), false);
    ASSERT_EQ(ControlTag(window->WriteToDrive), delayRow());
    // The level 3 password is advanced: without factory access it is not
    // active, and Write must not fall back on the row filled before.
    const int advanced = rowTitled(QStringLiteral("Level 3 Password"));
    // The second fill replaces the first. An inactive row clears the pages, the edit count and the
    // Write tag, so the TRClick below has no row and sends nothing.
    window->FillControls(advanced, false);
    EXPECT_EQ(window->ParameterTabs->count(), 0);
    EXPECT_EQ(window->GroupEditCount, 0);
    EXPECT_EQ(ControlTag(window->WriteToDrive), 0);
    window->TRClick(window->WriteToDrive);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(GroupWindow, OfflineOffersSaveOnlineWriteAndHoldsTheLinkWhileShown) {
    // The same window runs offline first, then online. BusyCounter reads 1 while the window is
    // shown and 0 after it closes.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        if (online) {
            ASSERT_NO_FATAL_FAILURE(goOnline());
        }
        bool saveShown = false, writeShown = false;
        int busy = 0;
        run(delayRow(), [&](TGroupPrm2& w) {
            saveShown = !w.SavePrmButton->isHidden();
            writeShown = !w.WriteToDrive->isHidden();
            busy = BusyCounter.load();
            w.ESCCANCEL->click();
        });
        EXPECT_EQ(saveShown, !online);
        EXPECT_EQ(writeShown, online);
        EXPECT_EQ(busy, 1);
        EXPECT_EQ(BusyCounter.load(), 0);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("KX-ZEN60 Parameters"));
    }
}

// ---------------------------------------------------------------- save and cancel

TEST_F(GroupWindow, SavingFahrenheitConvertsTheTemperaturesButOff) {
    // 100 °C converts to 212 °F (100 × 9/5 + 32). The trip row holds its disabled value, which
    // must stay as it is.
    setMemory(alarmRow(), F(100));
    setMemory(tripRow(), rec(tripRow()).DisabledValue);
    const int result = run(unitRow(), [&](TGroupPrm2& w) {
        ChooseItem(list(), QStringLiteral("°F Fahrenheit"));
        w.SavePrmButton->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(memory(unitRow()), F(1));
    EXPECT_EQ(memory(alarmRow()), F(212));
    EXPECT_EQ(memory(tripRow()), rec(tripRow()).DisabledValue);
    EXPECT_EQ(ParametersModified, 1);
    // The grid shows the converted value as modified.
    const ParameterGridRow grid = MakeParameterGridRow(alarmRow());
    // The grid's working value column shows the converted number with the new unit.
    EXPECT_EQ(grid[pgcWORKVALUE], QStringLiteral("212 °F"));
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join('|'));
}

struct CancelCase {
    const char* name;
    bool unitRow; // else the alarm temperature
    bool pressDefault;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class GroupWindowCancel : public GroupWindow, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(GroupWindowCancel, LeavesProgramMemoryAsItWas) {
    const CancelCase& c = GetParam();
    setMemory(alarmRow(), F(100));
    // The snapshot is taken after memory is set and before the window runs. Any change from
    // typing, from the unit change with its conversion, or from Default would show as a
    // difference.
    const ProgramMemory before = ProgramMemory::take();
    const int result = run(c.unitRow ? unitRow() : alarmRow(), [&](TGroupPrm2& w) {
        if (c.unitRow)
            ChooseItem(list(), QStringLiteral("°F Fahrenheit"));
        else
            TypeInto(edit(), QStringLiteral("120"));
        if (c.pressDefault)
            w.btnDefault->click();
        w.ESCCANCEL->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(ProgramMemory::take() == before);
}

INSTANTIATE_TEST_SUITE_P(Edits, GroupWindowCancel,
                         ::testing::Values(CancelCase{"UnitChanged", true, false},
                                           CancelCase{"UnitChangedThenDefault", true, true},
                                           CancelCase{"TemperatureTyped", false, false},
                                           CancelCase{"TemperatureTypedThenDefault", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GroupWindow, DefaultGoesIntoTheWorkingCopyUntilSaved) {
    setMemory(delayRow(), F(30));
    run(delayRow(), [&](TGroupPrm2& w) {
        // Default puts the row's default, 1, into the edit and the working copy only. Save then
        // copies it into memory.
        w.btnDefault->click();
        EXPECT_EQ(edit()->text(), QStringLiteral("1"));
        EXPECT_EQ(working(delayRow()), F(1));
        EXPECT_EQ(memory(delayRow()), F(30));
        w.SavePrmButton->click();
    });
    EXPECT_EQ(memory(delayRow()), F(1));

    // A unit changed and then set back by Default converts nothing.
    setMemory(alarmRow(), F(100));
    run(unitRow(), [&](TGroupPrm2& w) {
        ChooseItem(list(), QStringLiteral("°F Fahrenheit"));
        // Default sets the list back to Celsius, which equals memory, so Save sees no unit change
        // and the alarm keeps 100.
        w.btnDefault->click();
        EXPECT_EQ(list()->currentText(), QStringLiteral("°C Celsius"));
        w.SavePrmButton->click();
    });
    EXPECT_EQ(memory(unitRow()), F(0));
    EXPECT_EQ(memory(alarmRow()), F(100));
}

TEST_F(GroupWindow, DefaultTemperatureFollowsTheUnitInUse) {
    // 50 C by default; the program works in Fahrenheit. Firmware before 1.44
    // sets this alarm as a temperature.
    SelectedFlashIndex = 1;
    RebuildDeviceTables(1);
    const int internal = rowTitled(QStringLiteral("Unit Internal Alarm Temperature"));
    ASSERT_TRUE(IsRangeListParameter(table(), internal));
    setMemory(unitRow(), F(1));
    setMemory(internal, F(200));
    // The unit row holds 1, so the 50 °C default shows as 122 °F (50 × 9/5 + 32), and Save stores
    // 122.
    run(internal, [&](TGroupPrm2& w) {
        w.btnDefault->click();
        EXPECT_EQ(edit()->text(), QStringLiteral("122"));
        w.SavePrmButton->click();
    });
    EXPECT_EQ(memory(internal), F(122));
}

TEST_F(GroupWindow, SaveTakesTheTypedValueCheckedEvenWithoutLeavingTheEdit) {
    // The button's shortcut leaves the focus in the edit.
    run(alarmRow(), [&](TGroupPrm2& w) {
        // SavePrmButtonClick is called while the edit still has the focus. Save itself checks the
        // typed 999 and stores 240.
        TypeInto(edit(), QStringLiteral("999"), false);
        w.SavePrmButtonClick();
    });
    EXPECT_EQ(memory(alarmRow()), F(240));
    EXPECT_EQ(ParametersModified, 1);
}

TEST_F(GroupWindow, SaveAsksFirstWithTheConfirmationOption) {
    // With the option on, each Save asks first. Answers are queued before each click: Cancel keeps
    // the window open with memory unchanged, and Yes then saves 7.
    OptionConfirmProgramChange = 1;
    answers.push(mrCancel);
    int shownAfterCancel = -1;
    run(delayRow(), [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("7"));
        w.SavePrmButton->click();
        shownAfterCancel = w.result();
        EXPECT_EQ(memory(delayRow()), F(1));
        answers.push(mrYes);
        w.SavePrmButton->click();
    });
    EXPECT_EQ(shownAfterCancel, QDialog::Rejected); // still open, nothing decided
    EXPECT_EQ(answers.texts(), (QStringList{ConfirmProgramChangeText, ConfirmProgramChangeText}));
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.shown().front().buttons, mbYes | mbCancel);
    EXPECT_EQ(memory(delayRow()), F(7));
}

// ---------------------------------------------------------------- write

class GroupWindowWrite : public GroupWindow {
protected:
    void SetUp() override {
        GroupWindow::SetUp();
        // A fatal failure in the base setup leaves nothing to set up.
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(goOnline());
        // Every write needs its own unlock.
        zen60sim::UnlockConfig strict;
        // The strict unlock expires after one write, so every write must follow its own unlock.
        strict.strict = true;
        strict.expiryWrites = 1;
        sim->setUnlock(strict);
    }

    // Writes and their unlocks in pairs: each write right after an unlock.
    void expectWrites(const std::vector<int>& registers) {
        // The expected requests alternate an unlock of register 1103 (count 1) with a write of one
        // register (count 1).
        std::vector<std::pair<int, int>> expected;
        for (int reg : registers) {
            expected.emplace_back(1103, 1);
            expected.emplace_back(reg, 1);
        }
        EXPECT_EQ(writeRequests(), expected);
        // Every write must have had a normal reply, not an exception.
        for (const zen60sim::LogEntry& e : writes())
            EXPECT_EQ(e.answer, zen60sim::Answer::Reply) << zen60sim::Describe(e);
    }
};

TEST_F(GroupWindowWrite, ATemperatureGoesAfterTheUnitAndStaysInMemory) {
    // A comparison left the device's values in the transfer column.
    const int other = delayRow();
    // An unrelated row's transfer column holds 42, to show that Write leaves other rows' transfer
    // values alone.
    rec(other).Value_Index[TransferColumn] = F(42);
    // Memory already holds Fahrenheit, so the unit row is written before the alarm, giving two
    // unlock-and-write pairs.
    setMemory(unitRow(), F(1));
    run(alarmRow(), [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("300"));
        w.WriteToDrive->click();
    });
    expectWrites({rec(unitRow()).PRMADDR, rec(alarmRow()).PRMADDR});
    EXPECT_EQ(bank().value(rec(unitRow()).PRMADDR), 1);
    EXPECT_EQ(bank().value(rec(alarmRow()).PRMADDR), 300);
    EXPECT_EQ(memory(alarmRow()), F(300));
    EXPECT_EQ(ParametersModified, 1);
    // The comparison's values stay; the written rows are what the device holds.
    EXPECT_EQ(rec(other).Value_Index[TransferColumn], F(42));
    EXPECT_EQ(rec(alarmRow()).Value_Index[TransferColumn], F(300));
    EXPECT_TRUE(window->WriteToDrive->isEnabled());
    EXPECT_TRUE(window->ESCCANCEL->isEnabled());
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(GroupWindowWrite, TheMotorCurrentGoesAfterTheRowsItsRangeDependsOn) {
    // The device's table has no motor rows: ordinary rows stand in for them.
    const int fla = rowTitled(QStringLiteral("Analog Output 20 mA"));
    const std::pair<TDependencyIndex, const char*> leading[] = {
        {deiCtValue, "Digital Input 3 Time Delay"},
        {deiFrameRating, "Analog Input 1 Alarm Time Delay"},
        {deiNumberOfTurnsThroughCt, "Digital Input 1 Time Delay"},
        {deiServiceFactor, "Analog Input 2 Trip Time Delay"},
    };
    std::vector<int> registers;
    for (const auto& [item, title] : leading) {
        const int row = rowTitled(QString::fromLatin1(title));
        DependencyMap[static_cast<std::size_t>(item)] = row;
        setMemory(row, otherValue(row));
        registers.push_back(rec(row).PRMADDR);
    }
    DependencyMap[deiMotorFla] = fla;
    registers.push_back(rec(fla).PRMADDR);

    run(fla, [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("5000"));
        w.WriteToDrive->click();
    });
    expectWrites(registers);
    EXPECT_EQ(bank().value(rec(fla).PRMADDR), 5000);
    for (const auto& [item, title] : leading) {
        const int row = DependencyRow(item);
        EXPECT_EQ(bank().value(rec(row).PRMADDR),
                  ParameterValueForDevice(table(), row, ControlMode))
            << title;
    }
}

TEST_F(GroupWindowWrite, ARefusedWriteStopsTheRestAndIsReported) {
    // The fault covers only the unit register. A refused unit write must stop the alarm write that
    // follows it.
    const auto rule =
        zen60sim::ParseFault("exception:4/16#" + std::to_string(rec(unitRow()).PRMADDR) + "-" +
                             std::to_string(rec(unitRow()).PRMADDR));
    ASSERT_TRUE(rule);
    sim->addFault(*rule);
    const Fixed4 deviceBefore = bank().value(rec(alarmRow()).PRMADDR);
    run(alarmRow(), [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("150"));
        w.WriteToDrive->click();
    });
    // The refusal reaches the error window, whose fixture hook records the text and presses Abort.
    ASSERT_FALSE(errorTexts.empty());
    for (const auto& [reg, count] : writeRequests())
        EXPECT_NE(reg, rec(alarmRow()).PRMADDR);
    EXPECT_EQ(bank().value(rec(alarmRow()).PRMADDR), deviceBefore);
    // Program memory keeps the saved value; the window closed usable.
    EXPECT_EQ(memory(alarmRow()), F(150));
    EXPECT_TRUE(window->WriteToDrive->isEnabled());
    EXPECT_TRUE(window->SavePrmButton->isEnabled());
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(GroupWindowWrite, RowsThatCannotBeWrittenAreRefusedWithoutARequest) {
    struct Case {
        const char* name;
        const char* title;
        quint8 advanced; // the row made advanced
        const QString& text;
    };
    const Case cases[] = {
        {"read-only row", "Modbus Address", 0, ReadOnlyParameterText},
        {"advanced row without factory access", "Relay Test", 1, AdvancedParameterText},
    };
    OptionFactoryMode = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const int row = rowTitled(QString::fromLatin1(c.title));
        // Setting Write's tag directly skips FillControls. Each refusal is an information message,
        // and no request reaches the simulator.
        rec(row).ADVANCED = c.advanced;
        SetControlTag(window->WriteToDrive, row);
        window->TRClick(window->WriteToDrive);
        EXPECT_EQ(answers.texts(), QStringList{c.text});
        EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtInformation);
    }
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(GroupWindow, WriteOfflineGoesOnlineWithoutAskingWhenTheDeviceAnswers) {
    // Offline, Write first tries a silent open. The device answers, so no question is asked, the
    // setup hook never runs, and 9 reaches the bank.
    ASSERT_FALSE(OnlineFlag);
    run(delayRow(), [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("9"));
        w.WriteToDriveClick();
    });
    EXPECT_TRUE(OnlineFlag);
    EXPECT_FALSE(answers.texts().contains(GoOnlineQuestion));
    EXPECT_EQ(setupRuns, 0);
    EXPECT_EQ(bank().value(rec(delayRow()).PRMADDR), 9);
}

TEST_F(GroupWindow, WriteOfflineAsksToGoOnlineAndNoWritesNothing) {
    // The silent open finds no device.
    sim->stop();
    // With the simulator stopped, the silent open fails. No to the question writes nothing, but
    // memory keeps the typed 9 and the window stays usable.
    answers.setDefaultAnswer(mrNo);
    run(delayRow(), [&](TGroupPrm2& w) {
        TypeInto(edit(), QStringLiteral("9"));
        w.WriteToDriveClick();
    });
    EXPECT_TRUE(answers.texts().contains(GoOnlineQuestion))
        << qPrintable(answers.texts().join('|'));
    EXPECT_EQ(setupRuns, 0);
    EXPECT_TRUE(sim->log().empty());
    EXPECT_TRUE(window->WriteToDrive->isEnabled());
    EXPECT_TRUE(window->ESCCANCEL->isEnabled());
    EXPECT_EQ(memory(delayRow()), F(9));

    // Yes runs the communication setup (which finds no device either).
    answers.clear();
    // Queued answers are used in order: Ok for the failed open's message, then Yes to going
    // online. Any other message gets Ok.
    answers.setDefaultAnswer(mrOk);
    answers.push(mrOk); // the failed open
    answers.push(mrYes);
    run(delayRow(), [&](TGroupPrm2& w) { w.WriteToDriveClick(); });
    EXPECT_EQ(setupRuns, 1) << qPrintable(answers.texts().join('|'));
    EXPECT_TRUE(sim->log().empty());
}

// ---------------------------------------------------------------- help and print

TEST_F(GroupWindow, BothHelpButtonsOpenTheEditParametersTopic) {
    // Makes the help folder with an empty topic file and points the main window's help at it, so
    // both buttons resolve the same path.
    const QString folder = settings.path() + QStringLiteral("/data/VINTARO/KX-ZEN60/ZEN60_32");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile topic(folder + QStringLiteral("/Edit_Parameters.htm"));
    ASSERT_TRUE(topic.open(QIODevice::WriteOnly));
    topic.close();
    form->hlpHelp.SetChmFile(QStringLiteral("ZEN60_32.hlp"));
    QList<QUrl> opened;
    SetDesktopOpenHook([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    window->Help_Button->click();
    window->BitBtn2->click();
    SetDesktopOpenHook({});
    // Each click opens the same topic file once.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(topic.fileName()),
                                   QUrl::fromLocalFile(topic.fileName())}));
}

TEST_F(GroupWindow, PrintDrawsTheWindowOnTheChosenPrinter) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("window.pdf"));
    // The chooser sends the page to a PDF file instead of a printer, and Chosen stands for an
    // accepted choice.
    TGroupPrm2::SetPrinterChooser([&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return TPrinterChoice::Chosen;
    });
    window->FillControls(delayRow(), false);
    window->BitBtn1->click();
    EXPECT_TRUE(answers.shown().isEmpty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF header and more than 10000 bytes show that the page holds the drawn window.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    // The picture makes the page: far more than an empty page.
    EXPECT_GT(file.size(), 10000);

    // A cancelled choice prints nothing and shows no message.
    TGroupPrm2::SetPrinterChooser([](QPrinter&, QWidget*) { return TPrinterChoice::Cancelled; });
    window->BitBtn1->click();
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(GroupWindow, PrintFailureSaysThePrinterIsUnavailable) {
    // An output path in a missing folder makes printing fail. That case and an Unavailable choice
    // both give the printer-unavailable message.
    const auto chooseUnprintable = [](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QStringLiteral("/nonexistent-folder/x/window.pdf"));
        return TPrinterChoice::Chosen;
    };
    for (const TPrinterChooser& chooser :
         {TPrinterChooser(chooseUnprintable),
          TPrinterChooser([](QPrinter&, QWidget*) { return TPrinterChoice::Unavailable; })}) {
        answers.clear();
        TGroupPrm2::SetPrinterChooser(chooser);
        window->Print_ButtonClick();
        EXPECT_EQ(answers.texts(), QStringList{PrinterUnavailableText});
    }
}

TEST_F(GroupWindow, PrintWithoutAnyPrinterSaysSo) {
    // Runs only on a machine with no printer at all.
    if (PrinterReady())
        GTEST_SKIP() << "this machine has a printer";
    window->Print_ButtonClick();
    EXPECT_EQ(answers.texts(), QStringList{PrinterUnavailableText});
}

// ---------------------------------------------------------------- look

class GroupWindowLook : public GroupWindow, public ::testing::WithParamInterface<const char*> {
protected:
    // The title, the editor and the unit on one line, whole and in sight;
    // every button shows its whole caption inside the window.
    void expectWholeAndInLine(int row) {
        // Whichever editor the row filled: the edit, or else the list.
        QWidget* editor = window->GroupEditEntry.EditBox
                              ? static_cast<QWidget*>(window->GroupEditEntry.EditBox)
                              : window->GroupEditEntry.ComboBox;
        ASSERT_NE(editor, nullptr);
        QWidget* box = editor->parentWidget();
        const QString titleText = rec(row).PARAMETER_ID + QLatin1Char(' ') + rec(row).Title;
        QLabel* title = nullptr;
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == titleText)
                title = label;
        ASSERT_NE(title, nullptr);
        // On one line, side by side, whole and in sight.
        EXPECT_LE(std::abs(title->geometry().center().y() - editor->geometry().center().y()), 1);
        EXPECT_LT(title->geometry().right(), editor->geometry().left());
        std::vector<QWidget*> parts{title, editor};
        if (QLabel* unit = window->GroupEditEntry.Units) {
            EXPECT_GT(unit->geometry().left(), editor->geometry().right());
            EXPECT_LE(std::abs(unit->geometry().center().y() - editor->geometry().center().y()), 1);
            parts.push_back(unit);
        }
        for (QWidget* part : parts) {
            if (qobject_cast<QLabel*>(part)) {
                // A label at least as wide as its preferred size shows its whole text. A visible
                // region equal to the whole rectangle means nothing covers or clips the part.
                EXPECT_GE(part->width(), part->sizeHint().width());
            }
            EXPECT_TRUE(part->visibleRegion().boundingRect() == part->rect())
                << part->objectName().toStdString() << " is not in sight as a whole";
        }
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // Hidden buttons are skipped, since only one of Save and Write shows at a time.
            if (!button->isVisible())
                continue;
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString();
            EXPECT_TRUE(window->rect().contains(button->geometry()))
                << button->objectName().toStdString();
        }
    }
};

TEST_P(GroupWindowLook, LabelsLineUpAndNothingIsClipped) {
    const int row = rowTitled(QString::fromUtf8(GetParam()));
    setMemory(alarmRow(), F(100));
    // Offline with Save, online with the longer Write.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        if (online) {
            ASSERT_NO_FATAL_FAILURE(goOnline());
        }
        // FormShow, show and processEvents come before measuring, so the layout is in place.
        // FormClose ends each pass, so the next pass fills the window anew.
        window->FillControls(row, false);
        window->FormShow();
        window->show();
        QCoreApplication::processEvents();
        ASSERT_NO_FATAL_FAILURE(expectWholeAndInLine(row));
        const QString file = screenshotFolder() + QStringLiteral("/group-window-") +
                             QString::number(row) + (online ? "-online" : "-offline") +
                             QStringLiteral(".png");
        EXPECT_TRUE(window->grab().save(file));
        window->hide();
        window->FormClose();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, GroupWindowLook,
                         ::testing::Values("Unit of Temperature", "Digital Input 1 Time Delay",
                                           "Stator Phase A1 Alarm Temperature"),
                         [](const auto& info) {
                             // Keeps only letters and digits, since gtest names take no spaces:
                             // "Unit of Temperature" becomes UnitofTemperature.
                             std::string name;
                             for (const char* p = info.param; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

} // namespace
