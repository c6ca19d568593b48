// Combo boxes and edits bound to parameter rows, driven offscreen as a user
// would, and the signal choices.

#include "ParameterControls.h"
#include "MessageAnswers.h"
#include "SignalCombos.h"
#include "ValuesFixture.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using ParameterControlsTest = ValuesFixture;

namespace {

// Sends a FocusOut with the Tab reason straight to the edit. An offscreen edit never holds real
// focus, so sending the event is how the handler's exit path is reached, as if the user had tabbed
// on.
void leave(QLineEdit* edit) {
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(edit, &focusOut);
}

// Collects each entry's text and its data read as an int, in box order, so whole lists can be
// compared at once.
std::vector<std::pair<QString, int>> itemsOf(const QComboBox& box) {
    std::vector<std::pair<QString, int>> items;
    for (int i = 0; i < box.count(); ++i)
        items.emplace_back(box.itemText(i), box.itemData(i).toInt());
    return items;
}

} // namespace

TEST_F(ParameterControlsTest, AComboHoldsTheEnabledItemsAndStoresTheChoice) {
    const int row = parameterRow(QStringLiteral("Relay 2 Setting")); // 1..19, value 9
    PRM_REC& rec = parameter(row);
    // Of the 19 items in the list, this one is switched off for mode 0, so the filled box should
    // hold 18.
    rec.ValueSTR.Items[3].Enable[0] = false; // "RTD Failure Alarm" not offered in mode 0
    QComboBox box;
    SetControlTag(&box, row);
    // The handler is connected before filling, so the spy below can show that filling the box
    // fires no index change.
    ConnectParameterCombo(&box, ParameterTable, 0);
    QSignalSpy changes(&box, &QComboBox::currentIndexChanged);

    // iemPrmToEdit fills the box from the row's items enabled in mode 0 and selects the entry
    // whose data equals the value held in column 0.
    BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
    std::vector<std::pair<QString, int>> expected;
    for (const TDescItem& item : rec.ValueSTR.Items)
        if (item.Enable[0])
            expected.emplace_back(item.Text, item.TrValue);
    EXPECT_EQ(itemsOf(box), expected);
    EXPECT_EQ(box.count(), 18);
    EXPECT_EQ(box.currentText(), QStringLiteral("Any Alarm"));
    EXPECT_EQ(box.currentData().toInt(), 9);
    EXPECT_EQ(box.toolTip(), QStringLiteral("Any Alarm"));
    // A long list is capped at 8 visible entries. The two-item list below shows that a short list
    // gets its own count instead.
    EXPECT_EQ(box.maxVisibleItems(), 8);
    EXPECT_TRUE(box.isEnabled());
    EXPECT_EQ(changes.count(), 0); // filling is no choice
    EXPECT_EQ(ParametersModified, 0);

    // The user chooses "Any Trip" (19).
    const int position = box.findData(19);
    // setCurrentIndex alone does not emit activated. Emitting it by hand stands in for a user's
    // pick, which the connected handler stores in column 0 and counts as one modification.
    box.setCurrentIndex(position);
    emit box.activated(position);
    EXPECT_EQ(rec.Value_Index[0], F(19));
    EXPECT_EQ(ParametersModified, 1);

    // In the working column nothing is marked modified.
    ParametersModified = 0;
    box.setCurrentIndex(box.findData(2));
    // iemEditToPrm copies the box's current data into the given column. Column 9 is the working
    // column, and storing there leaves ParametersModified at 0.
    BindParameterCombo(ParameterTable, 9, &box, iemEditToPrm);
    EXPECT_EQ(rec.Value_Index[9], F(2));
    EXPECT_EQ(ParametersModified, 0);
}

TEST_F(ParameterControlsTest, ComboEdgeCases) {
    const int relay = parameterRow(QStringLiteral("Relay 2 Setting"));
    const int secondary = parameterRow(QStringLiteral("Differential CT Secondary")); // 1, 5
    const int readOnly = parameterRow(QStringLiteral("Baud Rate"));
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a value no enabled item has warns and selects the first item",
         [&] {
             MessageAnswers answers;
             // Item 8 holds value 9, the value the row currently has. With it disabled, binding
             // finds no entry to select, shows the warning, and falls back to index 0.
             parameter(relay).ValueSTR.Items[8].Enable[0] = false; // 9, the value held
             QComboBox box;
             SetControlTag(&box, relay);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
             EXPECT_EQ(answers.texts(),
                       QStringList{QStringLiteral("Parameter setting disabled: Relay 2 Setting")});
             EXPECT_EQ(box.currentIndex(), 0);
         }},
        {"a short list shows all its items in the drop-down",
         [&] {
             QComboBox box;
             SetControlTag(&box, secondary);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
             EXPECT_EQ(itemsOf(box), (std::vector<std::pair<QString, int>>{
                                         {QStringLiteral("1"), 1}, {QStringLiteral("5"), 5}}));
             EXPECT_EQ(box.currentText(), QStringLiteral("5"));
             EXPECT_EQ(box.maxVisibleItems(), 2);
         }},
        {"an inactive row shows - with tag -1 and stores nothing",
         [&] {
             // Turning off Visible_M1 for mode 0 makes the row inactive. The box then gets a
             // single "-" entry with data -1 and is disabled, and reading it back leaves the value
             // at 9.
             parameter(relay).Visible_M1[0] = false;
             QComboBox box;
             SetControlTag(&box, relay);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
             ASSERT_EQ(box.count(), 1);
             EXPECT_EQ(box.currentText(), QStringLiteral("-"));
             EXPECT_EQ(box.currentData().toInt(), -1);
             EXPECT_FALSE(box.isEnabled());
             BindParameterCombo(ParameterTable, 0, &box, iemEditToPrm);
             EXPECT_EQ(parameter(relay).Value_Index[0], F(9));
         }},
        {"a read-only row is shown disabled and never stored",
         [&] {
             QComboBox box;
             SetControlTag(&box, readOnly);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
             EXPECT_FALSE(box.isEnabled());
             EXPECT_EQ(box.currentText(), QStringLiteral("9.6"));
             // Choosing another entry and running the change handler on a read-only row must keep
             // the stored 1 and leave the modification count alone.
             box.setCurrentIndex(2);
             ParameterComboChange(ParameterTable, 0, &box);
             EXPECT_EQ(parameter(readOnly).Value_Index[0], F(1));
             EXPECT_EQ(ParametersModified, 0);
         }},
        {"a missing box does nothing",
         [&] { BindParameterCombo(ParameterTable, 0, nullptr, iemPrmToEdit); }},
    };
    // Each case starts from freshDevice, so item and visibility changes made by one case do not
    // carry into the next. SCOPED_TRACE labels any failure with the case name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDevice();
        c.check();
    }
}

// A control whose Tag names no suitable row ends the program with a fixed text.
TEST_F(ParameterControlsTest, UnsuitableTagsEndTheProgram) {
    const int list = parameterRow(QStringLiteral("Relay 2 Setting"));
    const int number = parameterRow(QStringLiteral("Modbus Address"));
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* text;
    };
    const Case cases[] = {
        {"combo on a number row",
         [&] {
             QComboBox box;
             SetControlTag(&box, number);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
         },
         "Combo tag number is invalid."},
        {"combo without a tag",
         [&] {
             QComboBox box;
             // The combo slot of TPrmEdit is filled but the box was never tagged, so the binding
             // has no row to look up.
             BindParameterControl(ParameterTable, 0, TPrmEdit{&box, nullptr, 0, {}, nullptr}, false,
                                  iemEditToPrm);
         },
         "Combo tag number is invalid."},
        {"edit on a list row",
         [&] {
             QLineEdit edit;
             SetControlTag(&edit, list);
             BindParameterEdit(ParameterTable, 0, &edit, true, iemPrmToEdit);
         },
         "Edit tag number is invalid."},
        {"edit on a row past the table",
         [&] {
             QLineEdit edit;
             // ParameterCount + 1 is one past the last row in use.
             SetControlTag(&edit, ParameterCount + 1);
             BindParameterControl(ParameterTable, 0, TPrmEdit{nullptr, &edit, 0, {}, nullptr},
                                  false, iemPrmToEdit);
         },
         "Edit tag number is invalid."},
        {"a list with no item enabled in the mode",
         [&] {
             for (TDescItem& item : parameter(list).ValueSTR.Items)
                 item.Enable[0] = false;
             QComboBox box;
             SetControlTag(&box, list);
             BindParameterCombo(ParameterTable, 0, &box, iemPrmToEdit);
         },
         "No enabled items in list."},
    };
    for (const Case& c : cases) {
        freshDevice();
        MessageAnswers answers;
        try {
            c.act();
            // Reaching this line means the action returned normally instead of throwing.
            ADD_FAILURE() << c.name << ": the program went on";
        } catch (const FatalErrorException& e) {
            EXPECT_EQ(e.message, QLatin1String(c.text)) << c.name;
        }
        // The box before the end shows the same text.
        ASSERT_EQ(answers.shown().size(), 1) << c.name;
        EXPECT_EQ(answers.shown()[0].text, QLatin1String(c.text)) << c.name;
    }
}

// Typing into an edit of a stepped row and leaving it rounds to the step,
// warns with the fixed text, shows and stores the rounded value.
TEST_F(ParameterControlsTest, AnEditOfASteppedRowRoundsToTheStep) {
    const int row = parameterRow(QStringLiteral("Differential CT Primary")); // 5..2000 step 5
    QLineEdit edit;
    SetControlTag(&edit, row);
    // Install adds the key and focus handling. Binding then shows the held value, which is the
    // row's disabled value, so the edit reads "Off". The hint writes the maximum with the
    // thousands separator.
    TParameterEditHandler::Install(&edit, ParameterTable, 0, true);
    BindParameterEdit(ParameterTable, 0, &edit, true, iemPrmToEdit);
    EXPECT_EQ(edit.text(), QStringLiteral("Off"));
    EXPECT_EQ(edit.toolTip(), QStringLiteral("5 to 2,000 A or Off"));

    MessageAnswers answers;
    edit.clear();
    // keyClicks goes through the installed handler, so the digits are accepted as typed.
    QTest::keyClicks(&edit, QStringLiteral("12"));
    EXPECT_EQ(edit.text(), QStringLiteral("12"));
    // On leaving, 12 is not a multiple of the step 5, so it becomes 10. A warning box is shown,
    // the edit shows 10, and the stored value changes, counting one modification.
    leave(&edit);
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("Parameter has to be set in increments of 5, the value "
                                         "entered will be automatically adjusted.")});
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(edit.text(), QStringLiteral("10"));
    EXPECT_EQ(parameter(row).Value_Index[0], F(10));
    EXPECT_EQ(ParametersModified, 1);

    // A value on the step passes without a word.
    answers.clear();
    // Under the ',' thousands separator, "1,995" reads as 1995, which is a multiple of 5, so it is
    // stored with no warning.
    edit.setText(QStringLiteral("1,995"));
    leave(&edit);
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(parameter(row).Value_Index[0], F(1995));
}

TEST_F(ParameterControlsTest, EditEdgeCases) {
    const int alarm = parameterRow(QStringLiteral("Analog Input 1 Alarm Level")); // 1..9999, Off
    struct Case {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"typing o into an Analog Input 1 Alarm Level edit shows Off; a digit then clears it",
         [&] {
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             TParameterEditHandler::Install(&edit, ParameterTable, 0, false);
             edit.setText(QStringLiteral("250"));
             // Typing 'o' replaces the whole text with "Off". The next digit replaces "Off" with
             // itself, 'x' is refused, and '5' is appended, giving 75.
             QTest::keyClicks(&edit, QStringLiteral("o"));
             EXPECT_EQ(edit.text(), QStringLiteral("Off"));
             QTest::keyClicks(&edit, QStringLiteral("7"));
             EXPECT_EQ(edit.text(), QStringLiteral("7"));
             QTest::keyClicks(&edit, QStringLiteral("x5"));
             EXPECT_EQ(edit.text(), QStringLiteral("75"));
             leave(&edit);
             EXPECT_EQ(parameter(alarm).Value_Index[0], F(75));
         }},
        {"leaving an edit with 99999 for a row of range 1..9999 shows 9,999 (locale form)",
         [&] {
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             TParameterEditHandler::Install(&edit, ParameterTable, 0, false);
             // 99999 is above the row's maximum of 9999, so it is clamped and shown in the
             // locale's grouped form.
             edit.setText(QStringLiteral("99999"));
             leave(&edit);
             EXPECT_EQ(edit.text(), QStringLiteral("9,999"));
             EXPECT_EQ(parameter(alarm).Value_Index[0], F(9999));
         }},
        {"leaving an edit that holds no number falls back to 0, clamped to the minimum",
         [&] {
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             // ParameterEditExit is called directly, with no handler installed. "--" gives no
             // number, so it falls back to 0, which is then raised to the row's minimum of 1.
             edit.setText(QStringLiteral("--"));
             ParameterEditExit(ParameterTable, 0, &edit, false);
             EXPECT_EQ(edit.text(), QStringLiteral("1"));
             EXPECT_EQ(parameter(alarm).Value_Index[0], F(1));
         }},
        {"leaving an edit that shows Off stores the disabled value",
         [&] {
             // 40 is stored first, so that leaving with "Off" stores the disabled value 0 as a
             // real change, and the count becomes 1.
             StoreParameterValue(ParameterTable, alarm, 0, false, F(40));
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             edit.setText(QStringLiteral("Off"));
             ParameterEditExit(ParameterTable, 0, &edit, false);
             EXPECT_EQ(edit.text(), QStringLiteral("Off"));
             EXPECT_EQ(parameter(alarm).Value_Index[0], F(0));
             EXPECT_EQ(ParametersModified, 1);
         }},
        {"Enter is swallowed and accepts the edit",
         [&] {
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             QObject* accepted = nullptr;
             // The callback receives the edit as sender on Enter. The returnPressed spy staying at
             // 0 shows the key is swallowed before QLineEdit handles it.
             TParameterEditHandler::Install(&edit, ParameterTable, 0, false,
                                            [&accepted](QObject* sender) { accepted = sender; });
             QSignalSpy returns(&edit, &QLineEdit::returnPressed);
             QTest::keyClick(&edit, Qt::Key_Return);
             EXPECT_EQ(accepted, &edit);
             EXPECT_EQ(returns.count(), 0);
         }},
        {"a hint names the range of the unit in force",
         [&] {
             const int rtd = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
             QLineEdit edit;
             SetControlTag(&edit, rtd);
             BindParameterEdit(ParameterTable, 0, &edit, true, iemPrmToEdit);
             EXPECT_EQ(edit.toolTip(), QStringLiteral("0 to 240 °C or Off"));
             // After setUnit(1, 0) the hint takes the row's second range. 0..240 °C is given as
             // 32..464 °F, since 240 °C equals 464 °F.
             setUnit(1, 0);
             BindParameterEdit(ParameterTable, 0, &edit, true, iemPrmToEdit);
             EXPECT_EQ(edit.toolTip(), QStringLiteral("32 to 464 °F or Off"));
             // ParameterHintText builds the same hint without a control. A row with no Off value
             // has no "or Off" suffix.
             EXPECT_EQ(ParameterHintText(ParameterTable,
                                         parameterRow(QStringLiteral("Modbus Address")), 0),
                       QStringLiteral("1 to 247"));
         }},
        {"an inactive row shows - and stores nothing",
         [&] {
             parameter(alarm).Visible_M1[0] = false;
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             BindParameterEdit(ParameterTable, 0, &edit, false, iemPrmToEdit);
             EXPECT_EQ(edit.text(), QStringLiteral("-"));
             EXPECT_FALSE(edit.isEnabled());
             BindParameterEdit(ParameterTable, 0, &edit, false, iemEditToPrm);
             // Reading back from the inactive row stores nothing, so the value stays at its
             // default of 0.
             EXPECT_EQ(parameter(alarm).Value_Index[0], F(0));
         }},
        {"a time-of-day edit reads its own text back",
         [&] {
             PRM_REC& rec = parameter(alarm);
             // The row is turned into a time-of-day row with range 0..2359. "930" is shown as
             // "09:30" and stored as 930. Leaving a second time must read its own "09:30" back as
             // the same value.
             rec.EDIT_TYPE = etTimeOfDay;
             rec.Range_Step.Ranges[0] = TPrmRange{F(0), F(2359), QString()};
             QLineEdit edit;
             SetControlTag(&edit, alarm);
             edit.setText(QStringLiteral("930"));
             ParameterEditExit(ParameterTable, 0, &edit, false);
             EXPECT_EQ(edit.text(), QStringLiteral("09:30"));
             ParameterEditExit(ParameterTable, 0, &edit, false); // left a second time
             EXPECT_EQ(edit.text(), QStringLiteral("09:30"));
             EXPECT_EQ(rec.Value_Index[0], F(930));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDevice();
        c.check();
    }
}

TEST_F(ParameterControlsTest, TextRowsTakeTheDeviceCharacterSet) {
    // Makes rows 1..3 one text item. It holds two characters per row, the first in the low byte,
    // as the checks below show.
    makeItem(1, 3, etText);
    QLineEdit edit;
    SetControlTag(&edit, 1);
    TParameterEditHandler::Install(&edit, ParameterTable, 0, true);
    // While typing, letters are upper-cased and ',' and '/' are dropped.
    QTest::keyClicks(&edit, QStringLiteral("pump,1/a"));
    EXPECT_EQ(edit.text(), QStringLiteral("PUMP1A"));
    // setText bypasses the key filter. On leaving, the ';' is turned into a space and the text is
    // stored, with the unused third row set to 0.
    edit.setText(QStringLiteral("ab;c"));
    leave(&edit);
    EXPECT_EQ(edit.text(), QStringLiteral("AB C"));
    EXPECT_EQ(parameter(1).Value_Index[0], F('A' | ('B' << 8)));
    EXPECT_EQ(parameter(2).Value_Index[0], F(' ' | ('C' << 8)));
    EXPECT_EQ(parameter(3).Value_Index[0], F(0));
    EXPECT_EQ(ParametersModified, 1);
    edit.clear();
    // Binding again reads the characters back out of rows 1..3.
    BindParameterEdit(ParameterTable, 0, &edit, true, iemPrmToEdit);
    EXPECT_EQ(edit.text(), QStringLiteral("AB C"));
    EXPECT_TRUE(edit.toolTip().isEmpty()); // text rows get no range hint
}

TEST_F(ParameterControlsTest, FillSignalCombos) {
    QComboBox first, second;
    MessageAnswers answers;
    // The return value is the total number of entries added across the boxes, and the null pointer
    // is skipped. With false, the "Relay" signals are left out, giving 35 per box.
    EXPECT_EQ(FillSignalCombos({&first, nullptr, &second}, false), 2 * 35);
    ASSERT_EQ(first.count(), 35);
    EXPECT_EQ(itemsOf(first), itemsOf(second));
    EXPECT_EQ(first.itemText(0), QStringLiteral("NOT USED"));
    EXPECT_EQ(first.itemData(1).toInt(), 2);
    for (int i = 0; i < first.count(); ++i)
        EXPECT_FALSE(first.itemText(i).startsWith(QStringLiteral("Relay")));

    // With true, the three "Relay" signals are added at the end, giving 38.
    EXPECT_EQ(FillSignalCombos({&first}, true), 38);
    EXPECT_EQ(first.itemText(37), QStringLiteral("Relay #3 Status"));

    // Read-only and continuation rows, and rows of other firmware, are left out.
    signal(2).MONITOR_ONLY = true;
    signal(3).IsContinuation = true;
    signal(4).FLASHNO_INDEX.reset();
    EXPECT_EQ(FillSignalCombos({&first}, true), 35);
    EXPECT_TRUE(answers.shown().isEmpty());

    // A legacy order puts the numbered signals first.
    signal(10).LegacyIndex = 0;
    std::vector<int> order = BuildLegacyOrder();
    ASSERT_EQ(order.size(), 38u);
    EXPECT_EQ(order[0], 10);
    EXPECT_EQ(order[1], 1);

    // With every signal hidden in mode 0, both boxes are left empty and the "No signals" message
    // is shown once.
    for (int row = 1; row <= SignalCount; ++row)
        signal(row).Visible_M1[0] = false;
    EXPECT_EQ(FillSignalCombos({&first, &second}, true), 0);
    EXPECT_EQ(first.count(), 0);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("No signals are available.")});
}
