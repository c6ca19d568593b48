// The main window's device commands against the simulator: the offline
// paths, read with the selection following the device, write with its
// firmware checks, the comparison in the grid, factory reset and the clock.

#include "DeviceFixture.h"

#include "ClockDialog.h"
#include "FileDialogAnswers.h"
#include "FileDrive.h"
#include "InitMode.h"
#include "NwT.h"
#include "OnlineCommands.h"
#include "ParameterFilterProxy.h"
#include "ParameterGroupTree.h"
#include "ParameterReport.h"
#include "ReportCommands.h"
#include "ReportOutput.h"
#include "StatusPanel.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

namespace {

using DeviceCommands = DeviceFixture;

// Images go to the folder named in ZOLAN_SCREENSHOTS, or to the system temp directory when that
// variable is unset or empty.
QString screenshotFolder() {
    const QByteArray dir = qgetenv("ZOLAN_SCREENSHOTS");
    return dir.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(dir);
}

// ---------------------------------------------------------------- offline

struct OfflineCase {
    // Each case holds a command's object name and the offline message expected from it. The
    // message is held by reference to the named text, not copied.
    const char* command;
    const QString& text;
};

// With the third argument false, each command runs the setup once and then shows only its own
// offline text. BusyCounter back at zero shows that no busy state is left behind.
TEST_F(DeviceCommands, OfflineWithTheSetupCancelledEachCommandSaysWhyAndSendsNothing) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202, false));
    const OfflineCase cases[] = {
        {"dxBarLargeButton6", ReadOfflineText},
        {"dxBarLargeButton7", WriteOfflineText},
        {"dxBarButton20", CompareOfflineText},
    };
    for (const OfflineCase& c : cases) {
        SCOPED_TRACE(c.command);
        // The answers and setupRuns are reset for each case, so every count belongs to one
        // command.
        answers.clear();
        setupRuns = 0;
        form->Command(QString::fromLatin1(c.command))->trigger();
        EXPECT_EQ(setupRuns, 1);
        EXPECT_EQ(answers.texts(), QStringList{c.text});
        EXPECT_EQ(BusyCounter.load(), 0);
    }
    // The memory view opens no setup of its own.
    answers.clear();
    setupRuns = 0;
    form->Command(QStringLiteral("dxBarButton34"))->trigger();
    EXPECT_EQ(setupRuns, 0);
    EXPECT_EQ(answers.texts(), QStringList{ReadShowOfflineText});
    // An empty simulator log shows that none of the four commands sent any traffic.
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(DeviceCommands, ResetAndClockOfflineOfferToGoOnlineAndThenEnd) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202, true));
    for (const char* command : {"dxBarButton11", "SetTimeDateButton"}) {
        SCOPED_TRACE(command);
        // Each pass must start offline. The previous pass went online, and without closing
        // communications the go-online question would not be asked.
        if (OnlineFlag)
            setup->Close_Communications();
        answers.clear();
        setupRuns = 0;
        // The queued mrYes answers GoOnlineQuestion. The setup then runs once and leaves
        // OnlineFlag set, but the command stops there.
        answers.push(mrYes);
        form->Command(QString::fromLatin1(command))->trigger();
        EXPECT_EQ(answers.texts(), QStringList{GoOnlineQuestion});
        EXPECT_EQ(setupRuns, 1);
        EXPECT_TRUE(OnlineFlag);
        // Going online ends the command: nothing is written.
        EXPECT_TRUE(writes().empty());
    }
}

// ---------------------------------------------------------------- read

TEST_F(DeviceCommands, ReadFollowsTheDeviceFirmwareAndShowsItsValues) {
    ASSERT_NO_FATAL_FAILURE(startDevice(145, 202));
    // The device holds other values than the defaults the program starts with.
    selectFirmware(145);
    std::vector<int> changedRows;
    for (int row = 1; row <= ParameterCount; ++row)
        if (changeable(row)) {
            bank().setValue(rec(row).PRMADDR, ToRegister16(otherValue(row)));
            changedRows.push_back(row);
        }
    ASSERT_FALSE(changedRows.empty());
    selectFirmware(202);
    // The program is marked modified, yet no message is expected below, so the read asks nothing
    // in that state.
    ParametersModified = 1;
    // With this option set, the read is expected to end on page 1 rather than the welcome screen.
    // It is reset straight after, so later tests are not affected.
    OptionOverviewAfterRead = 1;
    form->ShowWelcomeScreen();

    form->Command(QStringLiteral("dxBarLargeButton6"))->trigger();
    OptionOverviewAfterRead = 0;

    EXPECT_TRUE(answers.texts().isEmpty()) << qPrintable(answers.texts().join('|'));
    // After the read, FlashNumber, the selected flash entry and ScannedFlashIndex all follow the
    // device's firmware, 145, instead of the program's 202.
    EXPECT_EQ(FlashNumber, 145);
    ASSERT_GE(SelectedFlashIndex, 0);
    EXPECT_EQ(FlashList[static_cast<std::size_t>(SelectedFlashIndex)]->FlashNum, 145);
    EXPECT_EQ(ScannedFlashIndex, SelectedFlashIndex);
    EXPECT_EQ(form->StatusPanel3->text(), QStringLiteral(" Firmware: 1.45"));
    EXPECT_TRUE(form->StatusPanel1->text().contains(QStringLiteral("ONLINE")));
    EXPECT_EQ(BusyCounter.load(), 0);
    // Every value the program writes is the device's now, and the grid shows
    // it as the program's setting.
    EXPECT_TRUE(differences().empty());
    const ParameterGridModel& grid = *form->cxTabSheet2->GridModel;
    // Rows that have no grid row (GridRowOf below zero) are skipped. Every other changed row must
    // show the same work value that a freshly built grid row would.
    for (int row : changedRows) {
        const int gridRow = grid.GridRowOf(row);
        if (gridRow < 0)
            continue;
        EXPECT_EQ(grid.Row(gridRow)[pgcWORKVALUE], MakeParameterGridRow(row)[pgcWORKVALUE]);
    }
    const int sample = changedRows.front();
    PRM_REC& r = rec(sample);
    // For one sample row, the value the program would send for ControlMode equals the register the
    // device holds.
    EXPECT_EQ(ParameterValueForDevice(table(), sample, ControlMode), bank().value(r.PRMADDR));
    EXPECT_TRUE(form->cxTabSheet2->PRMGRID->isColumnHidden(pgcDriveSetting));
    EXPECT_EQ(MainViewMode, mvmProgram);
    // The overview after a read.
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
}

TEST_F(DeviceCommands, MemoryViewReadsAndShowsTheProgramOverview) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // This finds the first row the test can change; the assertion below fails when there is none.
    int row = 1;
    while (row <= ParameterCount && !changeable(row))
        ++row;
    ASSERT_LE(row, ParameterCount);
    bank().setValue(rec(row).PRMADDR, ToRegister16(otherValue(row)));
    OptionOverviewAfterRead = 1;
    form->ShowWelcomeScreen();
    form->Command(QStringLiteral("dxBarButton34"))->trigger();
    OptionOverviewAfterRead = 0;
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(ParameterValueForDevice(table(), row, ControlMode), bank().value(rec(row).PRMADDR));
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(DeviceCommands, ReadOfAnUnsupportedDeviceFirmwareKeepsTheProgramAsItWas) {
    ASSERT_NO_FATAL_FAILURE(startDevice(150, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // Row 1's values are saved so that the comparison after the command shows the program table
    // was left untouched.
    const auto before = ParameterTable[1]->Value_Index;
    form->Command(QStringLiteral("dxBarLargeButton6"))->trigger();
    // Identification refuses the firmware with its own message first.
    ASSERT_FALSE(answers.texts().isEmpty());
    EXPECT_EQ(answers.lastText(), UnableToCommunicateText);
    // FlashNumber stays at the program's 202 after device firmware 150 is refused.
    EXPECT_EQ(FlashNumber, 202);
    EXPECT_EQ(ParameterTable[1]->Value_Index, before);
    // No log entry may start in 1001 to 1087, so no read of that block was sent after the refusal.
    for (const zen60sim::LogEntry& entry : sim->log())
        EXPECT_FALSE(entry.start >= 1001 && entry.start < 1088) << entry.start;
}

// ---------------------------------------------------------------- write

TEST_F(DeviceCommands, WriteOnMatchingFirmwareMakesTheDeviceHoldTheProgramsTable) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    int changed = 0;
    for (int row = 1; row <= ParameterCount; ++row)
        if (changeable(row)) {
            // Every changeable row is given its otherValue in ControlMode, so the program now
            // differs from the bank and the write has something to change.
            StoreParameterValue(table(), row, ControlMode, true, otherValue(row));
            ++changed;
        }
    ASSERT_GT(changed, 0);
    ASSERT_FALSE(differences().empty());
    answers.push(mrYes); // "Overwrite KX-ZEN60 settings?"

    form->Command(QStringLiteral("dxBarLargeButton7"))->trigger();

    ASSERT_FALSE(answers.texts().isEmpty());
    EXPECT_EQ(answers.texts().front(), OverwriteQuestion);
    // The overwrite question offers only Yes and Abort.
    EXPECT_EQ(answers.shown().front().buttons, mbYes | mbAbort);
    // After the write, no difference between the program and the device is left.
    EXPECT_TRUE(differences().empty());
    EXPECT_FALSE(writes().empty());
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(DeviceCommands, WriteServiceWritesThroughTheCommand) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    answers.push(mrAbort);
    // The service path leads to the same overwrite question. Answering mrAbort ends it before any
    // traffic.
    form->services.writeParametersToDevice();
    EXPECT_EQ(answers.texts(), QStringList{OverwriteQuestion});
    EXPECT_TRUE(sim->log().empty());
}

// Describes one write attempt: device and program firmware, the answer queued for the firmware
// message box, the text expected in that box, and how many selection windows should open.
struct MismatchCase {
    int device;
    quint16 program;
    int answer;       // to the firmware box
    QString expected; // the firmware box's text
    int selection;    // selection windows shown
};

TEST_F(DeviceCommands, WriteOnMismatchingFirmwareAsksOrStopsAndWritesNothing) {
    const QString stop = FirmwareMismatchText + FirmwareMustMatchText;
    const QString proceed = FirmwareMismatchText + ProceedAnywayText;
    const MismatchCase cases[] = {
        {136, 202, mrOk, stop, 0},    // older device
        {201, 200, mrOk, stop, 0},    // beyond 200
        {148, 140, mrNo, proceed, 1}, // newer device, the user declines
    };
    // TearDown and SetUp rebuild the fixture by hand, so each case starts from a fresh simulator
    // and fresh globals.
    for (const MismatchCase& c : cases) {
        SCOPED_TRACE(c.device);
        TearDown();
        SetUp();
        answers.clear();
        selectionShown = 0;
        ASSERT_NO_FATAL_FAILURE(startDevice(c.device, c.program));
        ASSERT_NO_FATAL_FAILURE(goOnline());
        // The first answer, mrYes, goes to the overwrite question. The case's own answer goes to
        // the firmware box that follows.
        answers.push(mrYes);
        answers.push(c.answer);
        form->Command(QStringLiteral("dxBarLargeButton7"))->trigger();
        EXPECT_EQ(answers.texts(), (QStringList{OverwriteQuestion, c.expected}));
        // Only the case of a newer device declined with mrNo opens the selection window, once.
        // Both "stop" cases open none.
        EXPECT_EQ(selectionShown, c.selection);
        EXPECT_TRUE(writes().empty());
        // FlashNumber stays at the program's firmware in every case, so the refusal changes
        // nothing.
        EXPECT_EQ(FlashNumber, c.program);
    }
}

TEST_F(DeviceCommands, WriteToANewerDeviceGoesOnWhenTheUserProceeds) {
    ASSERT_NO_FATAL_FAILURE(startDevice(148, 140));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    answers.push(mrYes);
    answers.push(mrYes);
    // The second mrYes answers the proceed question. WriteAllParameters then returns true and
    // writes reach the device.
    EXPECT_TRUE(commands->WriteAllParameters());
    EXPECT_EQ(answers.texts().value(1), FirmwareMismatchText + ProceedAnywayText);
    EXPECT_FALSE(writes().empty());
}

// ---------------------------------------------------------------- compare

class CompareCommands : public DeviceFixture {
protected:
    // Program and device alike (the clock held still), then one program
    // value changed; the row changed.
    int prepare() {
        startDevice(202, 202);
        // Each register from 1088 to 1093 is pinned at its current value. Those registers are the
        // clock fields that the clock test writes as year through second, so they cannot change
        // between the read and the compare and be marked.
        for (int reg = 1088; reg <= 1093; ++reg)
            bank().pin(reg, bank().value(reg));
        goOnline();
        // Reading first makes the program equal to the device, and no messages are expected.
        form->Command(QStringLiteral("dxBarLargeButton6"))->trigger();
        EXPECT_TRUE(answers.texts().isEmpty()) << qPrintable(answers.texts().join('|'));
        for (int row = 1; row <= ParameterCount; ++row) {
            const int gridRow = form->cxTabSheet2->GridModel->GridRowOf(row);
            // The first changeable row that has a grid row and is not a value list is changed and
            // returned. The result is -1 when no row qualifies.
            if (changeable(row) && gridRow >= 0 && !IsValueListParameter(table(), row)) {
                StoreParameterValue(table(), row, ControlMode, true, otherValue(row));
                return row;
            }
        }
        return -1;
    }
    // The ParameterTable rows the grid marks as differing from the device.
    std::vector<int> markedRows() const {
        // A row counts as marked when its drive-setting cell has DeviceDifferenceBackground as its
        // background. The result lists ParameterTable rows through tableRow, not grid positions.
        const ParameterGridModel& grid = *form->cxTabSheet2->GridModel;
        std::vector<int> rows;
        for (int i = 0; i < grid.rowCount(); ++i) {
            const QColor background =
                grid.data(grid.index(i, pgcDriveSetting), Qt::BackgroundRole).value<QColor>();
            if (background == DeviceDifferenceBackground)
                rows.push_back(grid.Row(i).tableRow);
        }
        return rows;
    }
};

TEST_F(CompareCommands, CompareShowsTheDeviceValuesAndMarksExactlyTheChangedRow) {
    const int changed = prepare();
    ASSERT_GT(changed, 0);
    // Clearing the log means later log checks see only the compare's traffic.
    sim->clearLog();

    form->Command(QStringLiteral("dxBarButton20"))->trigger();

    EXPECT_TRUE(answers.texts().isEmpty()) << qPrintable(answers.texts().join('|'));
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(MainViewMode, mvmComparison);
    QTableView* view = form->cxTabSheet2->PRMGRID;
    EXPECT_FALSE(view->isColumnHidden(pgcDriveSetting));
    EXPECT_FALSE(view->isColumnHidden(pgcDescription2));
    EXPECT_EQ(form->MainPageControl->currentIndex(), 1);
    EXPECT_EQ(markedRows(), std::vector<int>{changed});
    // The device column holds what the device holds; the program keeps its
    // own, changed value.
    const int reg = rec(changed).PRMADDR;
    // The transfer column now holds the device register's value. ControlMode still holds the
    // program's changed value, so the two differ.
    EXPECT_EQ(ParameterValueForDevice(table(), changed, TransferColumn), bank().value(reg));
    EXPECT_NE(ParameterValueForDevice(table(), changed, ControlMode), bank().value(reg));
    const ParameterGridModel& grid = *form->cxTabSheet2->GridModel;
    const ParameterGridRow& row = grid.Row(grid.GridRowOf(changed));
    EXPECT_NE(row[pgcDriveSetting], row[pgcWORKVALUE]);

    // The page's "&Preview" shows the comparison report: the device's value
    // beside the program's, on yellow where they differ.
    ASSERT_TRUE(form->cxTabSheet2->PreviewButton->isEnabled());
    EXPECT_EQ(form->ReportCommands->ReportMode(), prmComparison);
    QString previewTitle;
    // The hook records the preview dialog's title instead of showing it. It is cleared right after
    // the click so later previews behave normally.
    SetReportPreviewHook([&](QPrintPreviewDialog& dialog) { previewTitle = dialog.windowTitle(); });
    form->cxTabSheet2->PreviewButton->click();
    SetReportPreviewHook({});
    EXPECT_EQ(previewTitle, QStringLiteral("Parameters Comparison"));
    const TReportContent report = form->ReportCommands->PrepareReport();
    const QString changedTitle = rec(changed).PARAMETER_ID + QLatin1Char(' ') + rec(changed).Title;
    std::vector<int> differing;
    for (const TReportLine& line : report.lines) {
        ASSERT_FALSE(line.cells.empty());
        // A differing line is one whose last cell starts with DeviceDifferenceStart. Its index is
        // found from its position in report.lines.
        if (line.cells.back().startsWith(DeviceDifferenceStart)) {
            differing.push_back(static_cast<int>(&line - report.lines.data()));
            EXPECT_TRUE(line.cells.back().contains(row[pgcDriveSetting].toHtmlEscaped()));
            // The second cell begins with the escaped first 32 characters of "ID Title".
            EXPECT_TRUE(line.cells[1].startsWith(changedTitle.left(32).toHtmlEscaped()));
        }
    }
    EXPECT_EQ(differing.size(), 1u);

    // The window is resized, the tree expanded and events processed so that layout is finished
    // before the page is grabbed.
    form->resize(1200, 800);
    form->ShowParameterScreen();
    EXPECT_GT(form->cxTabSheet2->ParameterGroupTree->NodeCount(), 2);
    form->cxTabSheet2->ParameterGroupTree->expandAll();
    QCoreApplication::processEvents();
    const QString file = QDir(screenshotFolder()).filePath(QStringLiteral("compare-grid.png"));
    EXPECT_TRUE(form->cxTabSheet2->grab().save(file));
}

TEST_F(CompareCommands, CompareFileLoadsTheFileThenComparesItWithTheDevice) {
    const int changed = prepare();
    ASSERT_GT(changed, 0);
    // The file holds the changed value; the program is then set back.
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("changed.KX-ZEN60S"));
    {
        // This answer queue exists only while the file is written. It answers mrNo to any question
        // the save shows.
        MessageAnswers infoAnswer;
        infoAnswer.push(mrNo);
        ASSERT_TRUE(WriteProjectFile(ParameterTable, fileName));
    }
    // The program back to the device's values before the file is compared.
    form->Command(QStringLiteral("dxBarLargeButton6"))->trigger();
    ASSERT_TRUE(markedRows().empty());
    // A different project name is set first, so that the check for an empty name after the command
    // has meaning.
    ProjectFileName = QStringLiteral("/somewhere/else.KX-ZEN60S");
    FileDialogAnswers dialogs;
    dialogs.push(fileName);
    sim->clearLog();

    form->Command(QStringLiteral("dxBarButton21"))->trigger();

    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().front().title, CompareFileTitle);
    EXPECT_EQ(dialogs.requests().front().filter, CompareFileFilter);
    EXPECT_TRUE(ProjectFileName.isEmpty());
    // The file's value is marked; so are the rows no file carries (the clock,
    // the read-only ones), which the load left at their defaults.
    const std::vector<int> marked = markedRows();
    EXPECT_NE(std::find(marked.begin(), marked.end(), changed), marked.end());
    // Any marked row other than the changed one must be a row that ProjectParameterLine leaves
    // empty, meaning a row no file carries.
    for (int row : marked) {
        if (row != changed) {
            EXPECT_TRUE(ProjectParameterLine(ParameterTable, row).isEmpty()) << row;
        }
    }
    EXPECT_TRUE(writes().empty());
    ProjectFileName.clear();
}

// Describes one compare attempt. Each case gives the queued answers, whether the selection window
// is cancelled, the expected messages and selection count, and whether parameters are read.
struct CompareFirmwareCase {
    int device;
    quint16 program;
    std::vector<int> answers; // to the firmware messages
    bool selectionCancelled;  // when the selection window is shown
    QStringList texts;        // the messages shown
    int selection;            // selection windows shown
    bool read;                // the device's values were read
};

TEST_F(DeviceCommands, CompareChecksTheFirmwareBeforeReading) {
    const CompareFirmwareCase cases[] = {
        {202, 202, {}, false, {}, 0, true},
        {145, 140, {mrYes}, false, {CompareFirmwareNewerQuestion}, 0, true},
        // No, then Accept in the selection window: still read and compared.
        {145, 140, {mrNo}, false, {CompareFirmwareNewerQuestion}, 1, true},
        {145, 140, {mrNo}, true, {CompareFirmwareNewerQuestion}, 1, false},
        {136, 202, {mrOk}, false, {CompareFirmwareOlderText}, 1, true},
        {136, 202, {mrOk}, true, {CompareFirmwareOlderText}, 1, false},
        {201, 200, {mrOk}, false, {CompareFirmwareRefusedText}, 0, false},
    };
    for (const CompareFirmwareCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.device << " vs " << c.program << " "
                                        << c.answers.size() << c.selectionCancelled);
        TearDown();
        SetUp();
        answers.clear();
        selectionShown = 0;
        ASSERT_NO_FATAL_FAILURE(startDevice(c.device, c.program));
        ASSERT_NO_FATAL_FAILURE(goOnline());
        // The selection window is replaced. It counts how often it is shown, sets
        // SelectionCancelled, and on accept selects the device's firmware.
        commands->showSelection = [this, &c] {
            ++selectionShown;
            SelectionCancelled = c.selectionCancelled ? 1 : 0;
            // Accept: the user picked the device's firmware.
            if (!c.selectionCancelled)
                selectFirmware(static_cast<quint16>(c.device));
        };
        for (int answer : c.answers)
            answers.push(answer);
        // As an example, take case 145 against 140 with mrNo and a cancelled selection. The
        // newer-firmware question gets No, the selection window opens once and is cancelled, and
        // CompareWithDevice returns false with no read at 1001.
        EXPECT_EQ(commands->CompareWithDevice(), c.read);
        EXPECT_EQ(answers.texts(), c.texts);
        EXPECT_EQ(selectionShown, c.selection);
        bool parametersRead = false;
        // A log entry with function 3 that starts at 1001 counts as the parameter read.
        for (const zen60sim::LogEntry& entry : sim->log())
            parametersRead = parametersRead || (entry.function == 3 && entry.start == 1001);
        EXPECT_EQ(parametersRead, c.read);
        EXPECT_TRUE(writes().empty());
    }
}

// ---------------------------------------------------------------- factory reset

struct ResetCase {
    // Each case gives a radio button's object name, the answer to its confirmation question, and
    // the command codes it should add.
    const char* choice;
    int confirm;               // answer to the choice's question
    std::vector<int> commands; // written to the command register
};

TEST_F(DeviceCommands, FactoryResetSendsTheConfirmedChoiceOnly) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    const ResetCase cases[] = {
        {"S0", mrOk, {}},   {"S1", mrNo, {}},   {"S1", mrYes, {1}},
        {"S2", mrYes, {2}}, {"S3", mrYes, {3}}, {"S4", mrYes, {4}},
    };
    // The expected codes build up across cases, because bank().commands() is never cleared. For
    // example, after S1 yes and then S2 yes, the list is {1, 2}.
    std::vector<int> expected;
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(std::string(c.choice) + (c.confirm == mrYes ? " yes" : " no"));
        answers.clear();
        QString question;
        // The hook checks that S0 is checked by default, then checks the case's choice. It builds
        // the expected question from the radio text plus "?" and accepts.
        TInitMode::SetAnswerHook([&](TInitMode& dlg) {
            EXPECT_TRUE(dlg.S0->isChecked());
            auto* radio = dlg.findChild<QRadioButton*>(QString::fromLatin1(c.choice));
            radio->setChecked(true);
            question = radio->text() + QLatin1Char('?');
            dlg.Accept->click();
        });
        // S0 asks no confirmation, so no answer is queued for it.
        if (QLatin1String(c.choice) != QLatin1String("S0"))
            answers.push(c.confirm);
        form->Command(QStringLiteral("dxBarButton11"))->trigger();
        TInitMode::SetAnswerHook({});
        if (QLatin1String(c.choice) == QLatin1String("S0"))
            EXPECT_TRUE(answers.texts().isEmpty());
        else
            EXPECT_EQ(answers.texts(), QStringList{question});
        expected.insert(expected.end(), c.commands.begin(), c.commands.end());
        EXPECT_EQ(bank().commands(), expected);
    }
    // Cancel leaves no choice.
    TInitMode::SetAnswerHook([](TInitMode& dlg) {
        dlg.S3->setChecked(true);
        dlg.ESCCANCEL->click();
    });
    form->Command(QStringLiteral("dxBarButton11"))->trigger();
    TInitMode::SetAnswerHook({});
    EXPECT_EQ(bank().commands(), expected);
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(DeviceCommands, FactoryResetThatFailsIsReported) {
    // The fault string is passed as given to startOnlineWithFault.
    ASSERT_NO_FATAL_FAILURE(startOnlineWithFault("exception:4#1101-1101"));
    TInitMode::SetAnswerHook([](TInitMode& dlg) {
        dlg.S4->setChecked(true);
        dlg.Accept->click();
    });
    answers.push(mrYes);
    form->Command(QStringLiteral("dxBarButton11"))->trigger();
    TInitMode::SetAnswerHook({});
    // Two messages are shown, the confirmation and the failure text, and no command code reaches
    // the bank.
    ASSERT_EQ(answers.texts().size(), 2);
    EXPECT_EQ(answers.texts().at(1),
              QStringLiteral("The factory reset command could not be sent to the KX-ZEN60."));
    EXPECT_TRUE(bank().commands().empty());
}

// ---------------------------------------------------------------- clock

TEST_F(DeviceCommands, ClockSetsTheDeviceClockAndSaysSo) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    const QDateTime moment(QDate(2031, 5, 17), QTime(13, 45, 20));
    TInitMode2::SetAnswerHook([&](TInitMode2& dlg) {
        // Shown with the computer's clock.
        EXPECT_EQ(dlg.Date1->date(), QDate::currentDate());
        dlg.Date1->setDate(moment.date());
        dlg.Time1->setTime(moment.time());
        dlg.Accept->click();
    });
    form->Command(QStringLiteral("SetTimeDateButton"))->trigger();
    TInitMode2::SetAnswerHook({});

    EXPECT_EQ(answers.texts(), QStringList{ClockSetText});
    // The bank's clock keeps running after it is set. A drift of 0 to 2 seconds from the chosen
    // moment is allowed.
    const qint64 drift = moment.secsTo(bank().clock());
    EXPECT_GE(drift, 0);
    EXPECT_LE(drift, 2);
    std::vector<std::pair<int, int>> written;
    for (const zen60sim::LogEntry& entry : writes())
        written.emplace_back(entry.start, entry.values.empty() ? -1 : entry.values.front());
    // Six writes of one value each are expected: 2031, 5, 17, 13, 45 and 20 to registers 1088
    // through 1093, in that order.
    const std::vector<std::pair<int, int>> expected = {{1088, 2031}, {1089, 5},  {1090, 17},
                                                       {1091, 13},   {1092, 45}, {1093, 20}};
    EXPECT_EQ(written, expected);
}

TEST_F(DeviceCommands, ClockRefusesYearsOutsideItsRangeAndKeepsTheWindowOpen) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // The years 1999 and 2048 lie just outside the allowed range of 2000 to 2047.
    for (int year : {1999, 2048}) {
        SCOPED_TRACE(year);
        answers.clear();
        bool stayedOpen = false;
        TInitMode2::SetAnswerHook([&](TInitMode2& dlg) {
            dlg.Date1->setDate(QDate(year, 1, 1));
            dlg.Accept->click();
            // After Accept the dialog's result is still Rejected and ClockCancelled is set,
            // meaning it stayed open. ESCCANCEL then closes it.
            stayedOpen = dlg.result() == QDialog::Rejected && ClockCancelled;
            dlg.ESCCANCEL->click();
        });
        form->Command(QStringLiteral("SetTimeDateButton"))->trigger();
        TInitMode2::SetAnswerHook({});
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(answers.texts(),
                  QStringList{QStringLiteral("The year selected falls outside the specified range "
                                             "(2000 - 2047). Please select a different year.")});
        EXPECT_TRUE(writes().empty());
    }
}

TEST_F(DeviceCommands, ClockThatFailsIsReportedAndNotCalledSet) {
    ASSERT_NO_FATAL_FAILURE(startOnlineWithFault("exception:4#1090-1090"));
    TInitMode2::SetAnswerHook([](TInitMode2& dlg) {
        dlg.Date1->setDate(QDate(2030, 1, 2));
        dlg.Accept->click();
    });
    form->Command(QStringLiteral("SetTimeDateButton"))->trigger();
    TInitMode2::SetAnswerHook({});
    // A write that fails must show some message, but never the clock-set text.
    EXPECT_FALSE(answers.texts().contains(ClockSetText));
    EXPECT_FALSE(answers.texts().isEmpty());
}

// ---------------------------------------------------------------- multi-drop and transfers

class NetworkCommands : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // Network nodes 1 through MaxNetworkNodes are cleared. Node 7 is then the only one
        // present, with firmware 202.
        for (int i = 1; i <= MaxNetworkNodes; ++i)
            NetworkNodes[i] = STAT_REC{};
        NetworkNodes[7] = STAT_REC{true, 202, QStringLiteral("KX-ZEN60")};
        NwT = new TNwT;
        extraDevices = {7};
        startDevice(202, 202);
        goOnline();
        // The link reports multi-drop, and a scan only increases scans, so no real scan traffic is
        // sent.
        form->link.isMultiDrop = [] { return true; };
        commands->scanNetwork = [this] { ++scans; };
    }
    void TearDown() override {
        // Hooks are cleared and the tree is deleted before NetworkScanned is reset. The base
        // teardown comes last.
        TNwT::SetAnswerHook({});
        TInitMode2::SetAnswerHook({});
        delete NwT;
        NwT = nullptr;
        NetworkScanned = 0;
        DeviceFixture::TearDown();
    }
    static void setClockTo2030(TInitMode2& dlg) {
        dlg.Date1->setDate(QDate(2030, 1, 2));
        dlg.Accept->click();
    }
    int scans = 0;
};

TEST_F(NetworkCommands, NeverScannedAndTheScanDeclinedEndsWithoutAMessage) {
    NetworkScanned = 0;
    // mrNo declines the scan question. The test expects only that question, no scan, and no
    // traffic.
    answers.push(mrNo);
    form->Command(QStringLiteral("dxBarLargeButton6"))->trigger();
    EXPECT_EQ(answers.texts(), QStringList{NetworkNotScannedQuestion});
    EXPECT_EQ(scans, 0);
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(NetworkCommands, TheChosenNodeIsTheOneTalkedTo) {
    NetworkScanned = 1;
    TNwT::SetAnswerHook([](TNwT& tree) {
        // The first child of the first top-level item is chosen. With node 7 the only one present,
        // DeviceAddress becomes 7 and every write goes to address 7.
        tree.NETWORKMouseDown(tree.NETWORK->topLevelItem(0)->child(0));
        tree.SelectDriveClick();
    });
    TInitMode2::SetAnswerHook(setClockTo2030);
    form->Command(QStringLiteral("SetTimeDateButton"))->trigger();
    EXPECT_EQ(DeviceAddress, 7);
    EXPECT_EQ(answers.texts(), QStringList{ClockSetText});
    ASSERT_FALSE(writes().empty());
    for (const zen60sim::LogEntry& entry : writes())
        EXPECT_EQ(entry.address, 7);

    // No node chosen: the command ends silently.
    sim->clearLog();
    answers.clear();
    // Cancelling the node choice ends the command with no message and no traffic.
    TNwT::SetAnswerHook([](TNwT& tree) { tree.CANCELSCANClick(); });
    form->Command(QStringLiteral("SetTimeDateButton"))->trigger();
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(DeviceCommands, CommandsAreRefusedWhileATransferRuns) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    // The transfer's closing wait handles window messages: a command asked
    // for then must not start.
    ParameterTransferTiming.EndWait = 150;
    bool triedDuringTransfer = false;
    std::size_t logBefore = 0;
    std::size_t logAfter = 0;
    QTimer probe;
    probe.setInterval(1);
    // The probe does nothing until TransferRunning is true. It then stops itself, triggers five
    // commands plus WriteAllParameters, and records the log size before and after.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (!TransferRunning())
            return;
        probe.stop();
        triedDuringTransfer = true;
        logBefore = sim->log().size();
        TInitMode2::SetAnswerHook([](TInitMode2& dlg) { dlg.Accept->click(); });
        for (const char* name : {"dxBarLargeButton6", "dxBarLargeButton7", "dxBarButton20",
                                 "SetTimeDateButton", "dxBarButton11"})
            form->Command(QString::fromLatin1(name))->trigger();
        EXPECT_FALSE(commands->WriteAllParameters());
        TInitMode2::SetAnswerHook({});
        logAfter = sim->log().size();
    });
    probe.start();
    // mrYes answers the overwrite question of the write that the probe interrupts.
    answers.push(mrYes);
    form->Command(QStringLiteral("dxBarLargeButton7"))->trigger();
    probe.stop();
    ASSERT_TRUE(triedDuringTransfer);
    EXPECT_EQ(logAfter, logBefore);
    // Only the write's own question was asked.
    EXPECT_EQ(answers.texts(), QStringList{OverwriteQuestion});
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST(ClockDialog, Picture) {
    TInitMode2 dlg;
    // FormShow runs before the date and time are set, so the fixed values replace whatever it
    // fills in.
    dlg.FormShow();
    dlg.Date1->setDate(QDate(2031, 5, 17));
    dlg.Time1->setTime(QTime(13, 45, 20));
    dlg.adjustSize();
    const QString file = QDir(screenshotFolder()).filePath(QStringLiteral("clock-dialog.png"));
    EXPECT_TRUE(dlg.grab().save(file));
    // The reset dialog is grabbed in its initial state, with no choice changed.
    TInitMode reset;
    reset.adjustSize();
    EXPECT_TRUE(
        reset.grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("reset-dialog.png"))));
}

} // namespace
