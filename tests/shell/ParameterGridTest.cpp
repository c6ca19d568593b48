// The parameter grid and the group tree of the Parameters page: the rows and
// texts after start-up, the groups, the filters, the colours, editing, and
// the refresh after a rebuild of the device tables.

#include "ParameterPageFixture.h"
#include "ReportPanel.h"
#include "ValueAccess.h"

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <set>

using ParameterGridTest = ParameterPageFixture;

namespace {

// The firmware-list index of a firmware number.
int firmwareIndex(int number) {
    // Linear scan over the FlashCount entries, skipping null ones; the first entry whose FlashNum
    // matches wins, and -1 means the number is not in the list.
    for (int i = 0; i < FlashCount; ++i)
        if (FlashList[static_cast<std::size_t>(i)] &&
            FlashList[static_cast<std::size_t>(i)]->FlashNum == number)
            return i;
    return -1;
}

// The parameter numbers of a group as the tables hold them, without the
// advanced rows unless allowed.
QStringList groupMembers(int group, bool withAdvanced) {
    // Table rows are 1-based, so the loop runs 1..ParameterCount and never reads entry 0. Group 0
    // stands for the root and takes every group. Rows with ADVANCED >= 1 are dropped unless
    // withAdvanced is set.
    QStringList numbers;
    for (int r = 1; r <= ParameterCount; ++r) {
        const PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(r)];
        if ((group == 0 || rec.intTreeMainIndex == group) && (withAdvanced || rec.ADVANCED < 1))
            numbers << rec.PARAMETER_ID;
    }
    return numbers;
}

// An invalid variant, as for a cell with no colour set, yields an invalid QColor.
QColor colour(const QModelIndex& index, int role) {
    return index.data(role).value<QColor>();
}

} // namespace

// ---------------------------------------------------------------- rows

TEST_F(ParameterGridTest, StartUpListsEveryParameterWithItsTexts) {
    // One model row per parameter; the start-up firmware has 100 of them.
    ASSERT_EQ(model().rowCount(), ParameterCount);
    ASSERT_EQ(ParameterCount, 100);
    struct Expected {
        const char* number;
        const char* address;
        const char* title;
        const char* setting; // value and unit
        const char* info;
        const char* defaults;
        const char* displayFlag;
    };
    // The address shows the register in decimal and in hex, e.g. 1001 = 03E9h. The rows with
    // display flag 2 (F086, F104) show "--" as their default.
    const Expected rows[] = {
        {"F001", "1001 (03E9h)", "Stator Phase A1 Type", "0", "Off", "0", "1"},
        {"F003", "1003 (03EBh)", "Stator Phase A1 Alarm Temperature", "Off", "", "Off", "1"},
        {"F052", "1052 (041Ch)", "Digital Input 1 Time Delay", "1 sec", "", "1 sec", "1"},
        {"F074", "1074 (0432h)", "Unit Internal Alarm Temperature", "50 °C", "", "50 °C", "1"},
        {"F081", "1081 (0439h)", "Differential CT Secondary", "5 A", "5", "5 A", "1"},
        {"F084", "1084 (043Ch)", "Relay 3 Setting", "13", "Digital Input #1 Trip", "13", "1"},
        {"F086", "1086 (043Eh)", "Baud Rate", "1", "9.6", "--", "2"},
        {"F104", "1104 (0450h)", "ZEN60 Revision #", "0", "", "--", "2"},
    };
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.number);
        const ParameterGridRow& r = row(QString::fromUtf8(e.number));
        EXPECT_EQ(r[pgcPrmAddressInfo], QString::fromUtf8(e.address));
        EXPECT_EQ(r[pgcTitle], QString::fromUtf8(e.title));
        EXPECT_EQ(r[pgcWORKVALUE], QString::fromUtf8(e.setting));
        EXPECT_EQ(r[pgcDescription], QString::fromUtf8(e.info));
        EXPECT_EQ(r[pgcDEFAULTSETTING], QString::fromUtf8(e.defaults));
        EXPECT_EQ(r[pgcPRMDISPLAYFLAG], QString::fromUtf8(e.displayFlag));
        EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DEF], QStringLiteral("0"));
        // pgcPRMNUM holds the row's table position as text.
        EXPECT_EQ(r[pgcPRMNUM].toInt(), tableRow(QString::fromUtf8(e.number)));
    }
    // Reserved registers have no row; advanced rows are marked "F".
    EXPECT_EQ(row(QStringLiteral("F099")).tableRow + 1, row(QStringLiteral("F103")).tableRow);
    EXPECT_EQ(row(QStringLiteral("F103"))[pgcCTRLMODE0], QStringLiteral("F"));
    EXPECT_EQ(row(QStringLiteral("F001"))[pgcCTRLMODE0], QStringLiteral("4"));
    EXPECT_EQ(row(QStringLiteral("F103"))[pgcCTRLMODE7], QStringLiteral("4"));
}

TEST_F(ParameterGridTest, TheServiceAccessCodeAppearsInNoCell) {
    // The loop below covers every column, hidden ones too, so the code must not be hidden anywhere
    // in the row.
    const QString code = QString::number(ServiceAccessCode());
    const ParameterGridRow& r = row(QStringLiteral("F103"));
    EXPECT_EQ(r[pgcTitle], QStringLiteral("Level 3 Password"));
    EXPECT_EQ(r[pgcWORKVALUE], MaskedServiceAccessText());
    for (int c = 0; c < ParameterGridColumnCount; ++c)
        EXPECT_FALSE(r[c].contains(code)) << ParameterGridColumnName(c).toStdString();
    // Not even a search for the code finds it.
    OptionFactoryMode = 1;
    // Factory access makes the advanced F103 listable, so only the search text itself can keep it
    // out of the result.
    QTest::keyClicks(page().SearchEdit, code);
    EXPECT_FALSE(listed().contains(QStringLiteral("F103")));
}

TEST_F(ParameterGridTest, ShowsTheGridColumnsInOrder) {
    const QTableView& grid = *page().PRMGRID;
    QStringList shown;
    // Walks visual positions and maps each to its logical column, so the order checked is the
    // on-screen order; hidden columns are skipped.
    for (int visual = 0; visual < ParameterGridColumnCount; ++visual) {
        const int c = grid.horizontalHeader()->logicalIndex(visual);
        if (!grid.isColumnHidden(c))
            shown << grid.model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown,
              QStringList({"No.", "Parameter", "Program Setting", "Info (Program)", "Default"}));
    EXPECT_EQ(grid.toolTip(), QStringLiteral("Double click to edit parameter"));
    EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid.selectionMode(), QAbstractItemView::ExtendedSelection);
    // No inline editing: values change only through the parameter window opened by double click.
    EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);

    // The overview adds the device value and device info columns; the conversion column stays
    // hidden.
    page().Show_drive_setting_overview();
    EXPECT_FALSE(grid.isColumnHidden(pgcDriveSetting));
    EXPECT_FALSE(grid.isColumnHidden(pgcDescription2));
    EXPECT_TRUE(grid.isColumnHidden(pgcConversionSetting));
    EXPECT_EQ(grid.model()->headerData(pgcDriveSetting, Qt::Horizontal).toString(),
              QStringLiteral("KX-ZEN60 Setting"));
    EXPECT_EQ(grid.model()->headerData(pgcDescription2, Qt::Horizontal).toString(),
              QStringLiteral("Info (KX-ZEN60)"));
    // Comparison mode and a visible ReportSelection are set up first, so Clear can be seen undoing
    // all three: the view mode, the device columns and the report selection.
    MainViewMode = mvmComparison;
    page().ReportSelection->show();
    page().Clear_drive_setting_overview();
    EXPECT_EQ(MainViewMode, mvmProgram);
    EXPECT_TRUE(grid.isColumnHidden(pgcDriveSetting));
    EXPECT_TRUE(grid.isColumnHidden(pgcDescription2));
    EXPECT_FALSE(page().ReportSelection->isVisible());
}

// ---------------------------------------------------------------- tree

TEST_F(ParameterGridTest, TreeListsTheGroupsInOrderWithModifiedLast) {
    QTreeWidgetItem* root = tree().Root();
    ASSERT_NE(root, nullptr);
    // A single root item with state index 0, expanded so that the groups show.
    EXPECT_EQ(tree().topLevelItemCount(), 1);
    EXPECT_EQ(root->text(0), QStringLiteral("KX-ZEN60 Parameters"));
    EXPECT_EQ(TParameterGroupTree::StateIndex(root), 0);
    EXPECT_TRUE(root->isExpanded());
    const QStringList expected = {"RTD Settings",
                                  "Digital Inputs",
                                  "Analog Inputs and Output",
                                  "Device Setting",
                                  "Differential CTs",
                                  "Relay Settings",
                                  "Communication",
                                  "Real Time Clock",
                                  "Display",
                                  "Relay Configuration",
                                  "System Settings",
                                  "Revision",
                                  "Modified"};
    // Twelve groups carry state indexes 1..12; the last child, Modified, carries 29999 instead.
    ASSERT_EQ(root->childCount(), expected.size());
    for (int i = 0; i < root->childCount(); ++i) {
        EXPECT_EQ(root->child(i)->text(0), expected[i]);
        EXPECT_EQ(TParameterGroupTree::StateIndex(root->child(i)),
                  i + 1 == root->childCount() ? 29999 : i + 1);
    }
    // The first group is chosen: the grid lists it, in the program view.
    EXPECT_EQ(tree().currentItem(), root->child(0));
    // Without factory access, listing group 1 leaves out its advanced rows.
    EXPECT_EQ(MainViewMode, mvmProgram);
    EXPECT_EQ(listed(), groupMembers(1, false));
    EXPECT_TRUE(page().Edit_Parameter->isEnabled());
}

TEST_F(ParameterGridTest, ChoosingAGroupListsExactlyItsRows) {
    // Runs every numbered group and the root (0), both with and without factory access; the
    // listing must match the table's group field exactly.
    for (bool factory : {false, true}) {
        OptionFactoryMode = factory ? 1 : 0;
        for (int group = 0; group <= 12; ++group) {
            SCOPED_TRACE(testing::Message() << "group " << group << " factory " << factory);
            choose(group);
            EXPECT_EQ(MainViewMode, mvmProgram);
            EXPECT_EQ(listed(), groupMembers(group, factory));
        }
    }
    // Without factory access "System Settings" holds only the advanced
    // service access row, so it lists nothing; the root lists all others.
    OptionFactoryMode = 0;
    // Group 11 is System Settings.
    choose(11);
    EXPECT_TRUE(listed().isEmpty());
    choose(0);
    // 98 of the 100 rows means two rows are advanced; F103 and F104 are the ones this file treats
    // as advanced.
    EXPECT_EQ(listed().size(), 98);
}

TEST_F(ParameterGridTest, ClickingANodeRefillsInItsView) {
    // 7 differs from F052's default of 1 sec, so F052 counts as modified.
    StoreParameterValue(ParameterTable, tableRow("F052"), 0, true, F(7));
    QTreeWidgetItem* modified = tree().Node(ModifiedStateIndex);
    tree().setCurrentItem(modified);
    MainViewMode = mvmSearch; // a stale view is replaced by the click
    // The click handler reads the view from the current node: the Modified node selects
    // mvmModified whatever mode was set before.
    page().ParameterGroupTreeClick();
    EXPECT_EQ(MainViewMode, mvmModified);
    EXPECT_EQ(listed(), QStringList{"F052"});
    FormsCreated = 0; // before the forms exist the tree changes nothing
    // Group 2 would list the Digital Inputs rows; the listing stays on the modified one.
    choose(2);
    EXPECT_EQ(listed(), QStringList{"F052"});
}

// ---------------------------------------------------------------- modified

TEST_F(ParameterGridTest, AModifiedValueIsRedAndListedUnderModified) {
    // The grid texts are rebuilt only by the refill, so it must follow the store.
    StoreParameterValue(ParameterTable, tableRow("F052"), 0, true, F(5));
    page().RefillSelectedGroup();
    const ParameterGridRow& r = row(QStringLiteral("F052"));
    EXPECT_EQ(r[pgcWORKVALUE], QStringLiteral("5 sec"));
    EXPECT_EQ(r[pgcDEFAULTSETTING], QStringLiteral("1 sec"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DEF], QStringLiteral("1"));
    // The search text joins the number, title and setting, ending with a space.
    EXPECT_EQ(r[pgcPRMSEARCH], QStringLiteral("F052 Digital Input 1 Time Delay 5 sec "));

    choose(ModifiedStateIndex);
    EXPECT_EQ(MainViewMode, mvmModified);
    EXPECT_EQ(listed(), QStringList{"F052"});
    const QModelIndex value = viewIndex(QStringLiteral("F052"), pgcWORKVALUE);
    // Only the program value cell is red with white text; the other cells have no background.
    EXPECT_EQ(colour(value, Qt::BackgroundRole), QColor(255, 0, 0));
    EXPECT_EQ(colour(value, Qt::ForegroundRole), QColor(255, 255, 255));
    for (int c : {pgcParameterNumber, pgcTitle, pgcDescription, pgcDEFAULTSETTING})
        EXPECT_FALSE(viewIndex(QStringLiteral("F052"), c).data(Qt::BackgroundRole).isValid());

    // The view paints it: the cell's background is red on screen.
    page().PRMGRID->clearSelection();
    // Selection and current cell are cleared so that no highlight covers the red. The pixel is
    // taken 3 in from the right edge at mid height, clear of the text.
    page().PRMGRID->setCurrentIndex(QModelIndex());
    const QRect cell = page().PRMGRID->visualRect(value);
    const QImage shot = page().PRMGRID->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(cell.right() - 3, cell.center().y())), QColor(255, 0, 0));

    // Back to the default: no longer modified.
    StoreParameterValue(ParameterTable, tableRow("F052"), 0, true, F(1));
    page().RefillSelectedGroup();
    // Still in the Modified view, the refill drops F052 once it equals its default again.
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ParameterGridTest, AModifiedAdvancedRowIsListedOnlyUnderModified) {
    // An advanced row that is not read-only, made so for the test.
    parameter("F052").ADVANCED = 1;
    StoreParameterValue(ParameterTable, tableRow("F052"), 0, true, F(9));
    choose(2);
    EXPECT_FALSE(listed().contains(QStringLiteral("F052")));
    // This click selects the Modified node, switches the page control to index 1 and lists
    // modified rows, advanced ones included.
    page().ModifiedParametersClick();
    EXPECT_EQ(tree().currentItem(), tree().Node(ModifiedStateIndex));
    EXPECT_EQ(MainViewMode, mvmModified);
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(listed(), QStringList{"F052"});
    // The search replaces the modified listing. F052's title also matches, but as an advanced row
    // it is left out, so only F051 remains.
    QTest::keyClicks(page().SearchEdit, QStringLiteral("Digital Input 1"));
    EXPECT_EQ(listed(), QStringList{"F051"});
}

TEST_F(ParameterGridTest, ReadOnlyRowsAreGreyAndNeverModified) {
    OptionFactoryMode = 1;
    // Value 3 differs from F086's value at start-up, and its info text moves from 9.6 to 38.4. All
    // three modified flags must still stay "0", because F086 is read-only.
    StoreParameterValue(ParameterTable, tableRow("F086"), 0, true, F(3));
    choose(7); // Communication
    const ParameterGridRow& r = row(QStringLiteral("F086"));
    EXPECT_EQ(r[pgcWORKVALUE], QStringLiteral("3"));
    EXPECT_EQ(r[pgcDescription], QStringLiteral("38.4"));
    EXPECT_EQ(r[pgcDEFAULTSETTING], QStringLiteral("--"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DEF], QStringLiteral("0"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_DRV_DEF], QStringLiteral("0"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DRV], QStringLiteral("0"));
    // Number, title and value of a read-only row are grey (128) with no background; its info cell
    // gets no foreground colour.
    for (int c : {pgcParameterNumber, pgcTitle, pgcWORKVALUE}) {
        const QModelIndex cell = viewIndex(QStringLiteral("F086"), c);
        EXPECT_EQ(colour(cell, Qt::ForegroundRole), QColor(128, 128, 128)) << c;
        EXPECT_FALSE(cell.data(Qt::BackgroundRole).isValid()) << c;
    }
    EXPECT_FALSE(
        viewIndex(QStringLiteral("F086"), pgcDescription).data(Qt::ForegroundRole).isValid());
    choose(ModifiedStateIndex);
    EXPECT_TRUE(listed().isEmpty());
}

TEST_F(ParameterGridTest, ADeviceValueThatDiffersIsYellowInTheComparison) {
    const int relay = tableRow("F083");
    // A false fourth argument with TransferColumn stores a device value for relay row F083, not a
    // program value.
    StoreParameterValue(ParameterTable, relay, TransferColumn, false, F(10));
    page().Show_drive_setting_overview();
    MainViewMode = mvmComparison;
    // Group 6 is Relay Settings, listed here in the comparison view.
    page().Update_Parameter_Table(6, 1, mvmComparison, true);
    EXPECT_EQ(listed(), groupMembers(6, false));
    const ParameterGridRow& r = row(QStringLiteral("F083"));
    EXPECT_EQ(r[pgcDriveSetting], QStringLiteral("10"));
    EXPECT_EQ(r[pgcDescription2], QStringLiteral("Stator RTD Trip"));
    // Program vs device and device vs default differ, while program vs default agree. Only the
    // device cell is marked: yellow with black text.
    EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DRV], QStringLiteral("1"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_DRV_DEF], QStringLiteral("1"));
    EXPECT_EQ(r[pgcMODIFIED_FLAG_PRM_DEF], QStringLiteral("0"));
    const QModelIndex device = viewIndex(QStringLiteral("F083"), pgcDriveSetting);
    EXPECT_EQ(colour(device, Qt::BackgroundRole), QColor(255, 255, 0));
    EXPECT_EQ(colour(device, Qt::ForegroundRole), QColor(0, 0, 0));
    // Equal device values stay plain; the program value is not red.
    EXPECT_FALSE(
        viewIndex(QStringLiteral("F084"), pgcDriveSetting).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(
        viewIndex(QStringLiteral("F083"), pgcWORKVALUE).data(Qt::BackgroundRole).isValid());
}

TEST_F(ParameterGridTest, ARefreshWithoutRebuildFollowsValuesWithoutTheirRefreshMark) {
    // The unit of temperature changes the unit of the temperature rows,
    // which carry no refresh mark of their own.
    StoreParameterValue(ParameterTable, tableRow("F095"), 0, true, F(1));
    // F095 is set to 1 and its own refresh mark cleared, yet the refill must still redo F095's
    // info and the unit in F074.
    ParameterTable[static_cast<std::size_t>(tableRow("F095"))]->Refresh_Prm = false;
    page().RefillSelectedGroup();
    EXPECT_EQ(row(QStringLiteral("F095"))[pgcDescription], QStringLiteral("°F Fahrenheit"));
    EXPECT_TRUE(row(QStringLiteral("F074"))[pgcWORKVALUE].endsWith(QStringLiteral("°F")))
        << row(QStringLiteral("F074"))[pgcWORKVALUE].toStdString();
}

// ---------------------------------------------------------------- overview command

TEST_F(ParameterGridTest, ParametersCommandReturnsToTheFirstGroup) {
    // Leaves the page in comparison view on the Modified node. The welcome screen then hides the
    // page, so the command must undo all of it: mode, node, columns and page index.
    page().Show_drive_setting_overview();
    page().ModifiedParametersClick();
    form->ShowWelcomeScreen();
    form->Command(QStringLiteral("MemorySettings1"))->trigger();
    EXPECT_EQ(MainViewMode, mvmProgram);
    EXPECT_EQ(tree().currentItem(), tree().Node(1));
    EXPECT_TRUE(page().PRMGRID->isColumnHidden(pgcDriveSetting));
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(listed(), groupMembers(1, false));
}

// ---------------------------------------------------------------- editing

TEST_F(ParameterGridTest, SelectingARowRemembersItsParameter) {
    choose(2);
    const QModelIndex cell = viewIndex(QStringLiteral("F053"), pgcTitle);
    // A real click at the centre of the cell; SelectedParameterRow takes the table row, not the
    // view row.
    QTest::mouseClick(page().PRMGRID->viewport(), Qt::LeftButton, {},
                      page().PRMGRID->visualRect(cell).center());
    EXPECT_EQ(SelectedParameterRow, tableRow("F053"));
    page().PRMGRID->setCurrentIndex(viewIndex(QStringLiteral("F055"), pgcTitle));
    EXPECT_EQ(SelectedParameterRow, tableRow("F055"));
    // No current index gives -1.
    page().PRMGRID->setCurrentIndex(QModelIndex());
    EXPECT_EQ(SelectedParameterRow, -1);
}

TEST_F(ParameterGridTest, EditingRefusesWhatCannotBeEdited) {
    MessageAnswers answers;
    struct Case {
        const char* name;
        int selected; // SelectedParameterRow; 0 = none
        bool factory;
        const char* message;
    };
    // Each case must give exactly one information message. With factory access the advanced F104
    // still fails, as a read-only row.
    const Case cases[] = {
        {"no row chosen", 0, false, "Please select parameter from overview."},
        {"advanced row without factory access", tableRow("F103"), false,
         "The selected parameter requires factory access."},
        {"read-only row", tableRow("F086"), false,
         "The selected parameter is read-only and cannot be modified."},
        {"read-only advanced row with factory access", tableRow("F104"), true,
         "The selected parameter is read-only and cannot be modified."},
    };
    int filled = 0;
    // fillControls only counts, and showModal opens nothing. filled staying 0 shows that every
    // refusal comes before the window is filled.
    page().parameterWindow.fillControls = [&filled](int) { ++filled; };
    page().parameterWindow.showModal = [] {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        OptionFactoryMode = c.factory ? 1 : 0;
        SelectedParameterRow = c.selected;
        page().Edit_ParameterClick();
        ASSERT_EQ(answers.shown().size(), 1);
        EXPECT_EQ(answers.lastText(), QString::fromUtf8(c.message));
        EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtInformation);
    }
    EXPECT_EQ(filled, 0);
}

TEST_F(ParameterGridTest, DoubleClickOpensTheParameterWindowAndRefillsAfterwards) {
    MessageAnswers answers;
    int filledRow = 0;
    page().parameterWindow.fillControls = [&filledRow](int row) { filledRow = row; };
    // The window changes the value; the grid shows it once the window closes.
    page().parameterWindow.showModal = [&filledRow] {
        // Stores 30 into the row that fillControls was given, as an edit in the window would.
        StoreParameterValue(ParameterTable, filledRow, 0, true, F(30));
    };
    choose(2);
    // Double-clicking the value cell fills the window for F054's table row and raises no message.
    doubleClick(viewIndex(QStringLiteral("F054"), pgcWORKVALUE));
    EXPECT_EQ(filledRow, tableRow("F054"));
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_EQ(viewIndex(QStringLiteral("F054"), pgcWORKVALUE).data().toString(),
              QStringLiteral("30 sec"));
    // After the window closes, the grid is refilled: 30 sec, and red since it differs from the
    // default.
    EXPECT_EQ(colour(viewIndex(QStringLiteral("F054"), pgcWORKVALUE), Qt::BackgroundRole),
              QColor(255, 0, 0));

    // A read-only row answers with its message and opens nothing.
    filledRow = 0;
    choose(7);
    doubleClick(viewIndex(QStringLiteral("F087"), pgcTitle));
    EXPECT_EQ(filledRow, 0);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("The selected parameter is read-only and cannot be modified."));
}

TEST_F(ParameterGridTest, WithoutTheParameterWindowEditingOpensNothing) {
    MessageAnswers answers;
    // This test sets neither parameterWindow hook, so editing an editable row opens nothing and
    // shows no message.
    SelectedParameterRow = tableRow("F054");
    page().Edit_ParameterClick();
    EXPECT_TRUE(answers.shown().isEmpty());
}

// ---------------------------------------------------------------- rebuild

TEST_F(ParameterGridTest, ARebuildForAnotherFirmwareRefreshesGridAndTree) {
    const int fw144 = firmwareIndex(144);
    // The rebuild below needs firmware 144 in the list.
    ASSERT_GE(fw144, 0);
    StoreParameterValue(ParameterTable, tableRow("F052"), 0, true, F(5));
    page().Show_drive_setting_overview();
    page().ModifiedParametersClick();
    // The page starts in comparison view with a modified row listed, so the rebuild must reset all
    // of it.
    ASSERT_EQ(listed(), QStringList{"F052"});

    SelectedFlashIndex = fw144;
    // The rebuild for firmware 144 replaces the grid and tree: 99 rows with no F074, program view,
    // no selected row (0), device column hidden, and 13 nodes (root, 11 groups, Modified) with
    // group 4 renamed.
    RebuildDeviceTables(1);
    EXPECT_EQ(model().rowCount(), 99);
    EXPECT_EQ(model().rowCount(), ParameterCount);
    std::set<QString> numbers;
    for (int r = 0; r < model().rowCount(); ++r) {
        const ParameterGridRow& gr = model().Row(r);
        numbers.insert(gr[pgcParameterNumber]);
        // Every row is the current one of its table position.
        EXPECT_EQ(gr[pgcTitle], ParameterTable[static_cast<std::size_t>(gr.tableRow)]->Title);
        // After the rebuild no row is marked modified.
        EXPECT_EQ(gr[pgcMODIFIED_FLAG_PRM_DEF], QStringLiteral("0"));
    }
    EXPECT_EQ(numbers.size(), 99u);
    EXPECT_EQ(numbers.count(QStringLiteral("F074")), 0u);
    EXPECT_EQ(MainViewMode, mvmProgram);
    EXPECT_EQ(SelectedParameterRow, 0);
    EXPECT_TRUE(page().PRMGRID->isColumnHidden(pgcDriveSetting));
    EXPECT_EQ(tree().Node(4)->text(0), QStringLiteral("Differential CTs"));
    EXPECT_EQ(tree().NodeCount(), 1 + 11 + 1);
    EXPECT_EQ(tree().currentItem(), tree().Node(1));
    EXPECT_EQ(listed(), groupMembers(1, false));
    choose(4);
    EXPECT_EQ(listed(), groupMembers(4, false));
    // In this firmware, group 4 (Differential CTs) begins with F076.
    EXPECT_EQ(listed().first(), QStringLiteral("F076"));

    SelectedFlashIndex = 0;
    // Rebuilding for list index 0 brings back 100 rows and group 4's first name.
    RebuildDeviceTables(1);
    EXPECT_EQ(model().rowCount(), 100);
    EXPECT_EQ(tree().Node(4)->text(0), QStringLiteral("Device Setting"));
}

// ---------------------------------------------------------------- look

TEST_F(ParameterGridTest, PageAt1280x800ShowsEveryTextWhole) {
    form->resize(1280, 800);
    // Events are processed so the resize is laid out before any width is measured.
    QCoreApplication::processEvents();
    const QTableView& grid = *page().PRMGRID;
    const QFontMetrics fm(grid.font());
    for (int group = 0; group <= 12; ++group) {
        choose(group);
        for (int r = 0; r < grid.model()->rowCount(); ++r)
            for (int c :
                 {pgcParameterNumber, pgcTitle, pgcWORKVALUE, pgcDescription, pgcDEFAULTSETTING}) {
                const QString text = grid.model()->index(r, c).data().toString();
                // Every text in the five visible columns of every group must fit its column with 8
                // pixels to spare.
                EXPECT_LE(fm.horizontalAdvance(text) + 8, grid.columnWidth(c))
                    << text.toStdString();
            }
    }
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
    // Each button must be at least as wide as its size hint, so no label is cut.
    for (QPushButton* b : {page().PrintButton, page().PreviewButton, page().Edit_Parameter})
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    // ZOLAN_SCREENSHOT_DIR asks for a picture of the page to look at.
    const QByteArray folder = qgetenv("ZOLAN_SCREENSHOT_DIR");
    // Group 1 is chosen for the picture. When the variable is empty, nothing is saved.
    choose(1);
    if (!folder.isEmpty())
        form->grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/parameters.png"));
}
