/*
 * Tests the project-file commands of the main window: Save As, Save, Open, New, Restore Defaults,
 * loading a backup, trend files, missing files and a file named on the command line. Each test
 * starts the main form through ProjectFixture. It queues message-box answers in a MessageAnswers
 * and file names in the fixture's `dialogs` before it triggers a command. It then checks the
 * questions asked, the file dialogs requested and shared program state such as ProjectFileName,
 * ProjectName, ParametersModified and the window title. Answers are pushed in the order the
 * program asks its questions, so that order is part of what each test checks. The state is global,
 * so tests reset it themselves, for example with RebuildDeviceTables(1) or by clearing the names.
 */
#include "BackstageView.h"
#include "CtrlSel.h"
#include "Loading.h"
#include "ProjectFixture.h"

#include <QAction>
#include <QFileInfo>
#include <QTest>

namespace {

// Asked after each Save As that gets as far as writing; the tests answer it No. Texts are compared
// whole, so any rewording breaks the checks.
const QString InfoQuestion = QStringLiteral(
    "Would you like to change or view the project information before saving this file?");
// Shown as a warning when the chosen name ends in another extension; the name is then written with
// ".KX-ZEN60S" instead.
const QString ExtensionWarning = QStringLiteral(
    "The Extension specified does not match the program's file extension, the program will "
    "automatically update the specified extension to the correct extension.");
const QString SaveQuestion = QStringLiteral("Save KX-ZEN60 active parameter settings?");

// The program's own overwrite question, with "\r" between its two sentences; for
// path("old.KX-ZEN60S") it reads "<dir>/old.KX-ZEN60S already exists!\rDo you want to replace
// it?".
QString replaceQuestion(const QString& fileName) {
    return fileName + QStringLiteral(" already exists!\rDo you want to replace it?");
}

} // namespace

// ---------------------------------------------------------------- save as and open

TEST_F(ProjectFixture, SaveAsCorrectsTheExtensionAndOpeningRestoresEveryValue) {
    TMainForm& f = startProject();
    // Edits the values and returns them, so currentValues() can later be compared against what was
    // saved.
    const auto saved = changeSavedValues();
    ProjectName = QStringLiteral("Pump house");

    MessageAnswers answers;
    answers.push(mrOk); // the extension warning
    answers.push(mrNo); // no look at the project information
    // The dialog answers "p.txt", whose extension does not match: the warning comes first, then
    // the information question, and the file is written as "p.KX-ZEN60S".
    dialogs.push(path("p.txt"));
    ASSERT_TRUE(commands->SaveProjectAs());
    ASSERT_EQ(dialogs.requests().size(), 1);
    const TFileDialogRequest& save = dialogs.requests()[0];
    EXPECT_EQ(save.kind, TFileDialogRequest::Kind::Save);
    EXPECT_EQ(save.title, QStringLiteral("Save KX-ZEN60 File"));
    EXPECT_EQ(save.filter, QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S)|*.KX-ZEN60S|"));
    // With ProjectFileName still empty, the dialog proposes the project name as the file name.
    EXPECT_EQ(save.fileName, QStringLiteral("Pump house")); // no file yet: the project name
    EXPECT_EQ(answers.texts(), (QStringList{ExtensionWarning, InfoQuestion}));
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    const QString written = path("p.KX-ZEN60S");
    EXPECT_TRUE(QFileInfo(written).isFile());
    EXPECT_FALSE(QFileInfo::exists(path("p.txt")));
    EXPECT_EQ(ProjectFileName, written);
    // A successful save clears the unsaved mark.
    EXPECT_EQ(ParametersModified, 0);

    // Everything back to the defaults, then the file through "&Open".
    RebuildDeviceTables(1);
    // Cleared so that only the file can bring "Pump house" back.
    ProjectName.clear();
    // Guards the later check: if the rebuild left the saved values in place, the load would prove
    // nothing.
    ASSERT_NE(currentValues(), saved);
    ProjectFileName.clear();
    dialogs.clear();
    dialogs.push(written);
    // "&Open" goes through an open dialog whose filter takes both program (.KX-ZEN60S) and trend
    // (.KX-ZEN60O) files.
    f.Command("LoadDrivefile1")->trigger();
    ASSERT_EQ(dialogs.requests().size(), 1);
    const TFileDialogRequest& open = dialogs.requests()[0];
    EXPECT_EQ(open.kind, TFileDialogRequest::Kind::Open);
    EXPECT_EQ(open.title, QStringLiteral("Open KX-ZEN60 File"));
    EXPECT_EQ(open.filter, QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S;*.KX-ZEN60O)|"
                                          "*.KX-ZEN60S;*.KX-ZEN60O|"));
    EXPECT_EQ(currentValues(), saved);
    EXPECT_EQ(ProjectName, QStringLiteral("Pump house"));
    EXPECT_EQ(ProjectFileName, written);
    // Opened through the dialog, the title carries the longer prefix; opened as a recent project,
    // it carries the shorter one.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Series Zolan Software: p.KX-ZEN60S"));

    // The same file as a recent project names it with the shorter prefix.
    RebuildDeviceTables(1);
    EXPECT_TRUE(commands->OpenFile(written));
    EXPECT_EQ(currentValues(), saved);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: p.KX-ZEN60S"));
}

TEST_F(ProjectFixture, SaveAsGivesEveryNameTheProjectExtension) {
    startProject();
    // A folder whose name contains a dot checks that only the file name's last part counts as its
    // extension.
    QDir(dir.path()).mkdir(QStringLiteral("v1.2"));
    struct Case {
        QString chosen;
        QString written;
        bool warned;
    };
    // Only the last suffix is replaced ("two.dots.txt" becomes "two.dots.KX-ZEN60S"), and
    // "lower.kx-zen60s" is warned about because the comparison is case-sensitive.
    const Case cases[] = {
        {"plain", "plain.KX-ZEN60S", false},           {"p.txt", "p.KX-ZEN60S", true},
        {"lower.kx-zen60s", "lower.KX-ZEN60S", true}, // the comparison heeds letter case
        {"right.KX-ZEN60S", "right.KX-ZEN60S", false}, {"two.dots.txt", "two.dots.KX-ZEN60S", true},
        {"v1.2/inner", "v1.2/inner.KX-ZEN60S", false}, // a dot in the folder is no extension
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        MessageAnswers answers;
        // The warning's answer is queued ahead of the information question's because the program
        // asks it first.
        if (c.warned)
            answers.push(mrOk);
        answers.push(mrNo);
        dialogs.push(path(c.chosen));
        ASSERT_TRUE(commands->SaveProjectAs());
        // contains() rather than a full list, so the information question need not be matched
        // here.
        EXPECT_EQ(answers.texts().contains(ExtensionWarning), c.warned);
        EXPECT_EQ(ProjectFileName, path(c.written));
        EXPECT_TRUE(QFileInfo(path(c.written)).isFile());
    }
}

// ---------------------------------------------------------------- faults mended

// Answering No to "replace" writes nothing and is no save: the close keeps
// the window and its unsaved values.
TEST_F(ProjectFixture, ReplaceAnsweredNoIsNoSaveAndTheCloseStops) {
    TMainForm& f = startProject();
    const QString existing = path("old.KX-ZEN60S");
    // Known bytes, so any overwrite would show.
    writeBytes(existing, "keep me");
    changeSavedValues();

    MessageAnswers answers;
    answers.push(mrNo); // replace?
    dialogs.push(existing);
    // No to "replace" makes Save As return false; nothing is written, the name stays empty and the
    // values stay marked unsaved.
    EXPECT_FALSE(commands->SaveProjectAs());
    EXPECT_EQ(answers.texts(), QStringList{replaceQuestion(existing)});
    // The program's question is the only one: the dialog does not ask too.
    ASSERT_EQ(dialogs.requests().size(), 1);
    // The program asks about replacing itself, so the dialog request must not ask as well.
    EXPECT_FALSE(DialogAsksToReplace(dialogs.requests()[0]));
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.shown()[0].buttons, mbYesNo);
    EXPECT_EQ(bytesOf(existing), QByteArray("keep me"));
    EXPECT_TRUE(ProjectFileName.isEmpty());
    EXPECT_EQ(ParametersModified, 1);

    // Through the close questions.
    answers.clear();
    // The close asks "End Software?" (OK), then whether to save (Yes), then opens Save As on the
    // existing file, where No to "replace" makes the close refuse.
    answers.push(mrOk);  // End Software?
    answers.push(mrYes); // save?
    answers.push(mrNo);  // replace?
    dialogs.push(existing);
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(bytesOf(existing), QByteArray("keep me"));

    // Yes replaces.
    answers.clear();
    answers.push(mrYes); // replace?
    answers.push(mrNo);  // information?
    dialogs.push(existing);
    EXPECT_TRUE(commands->SaveProjectAs());
    // The replaced file now starts with a project file's "[FILE INFO]" header.
    EXPECT_TRUE(bytesOf(existing).startsWith("[FILE INFO]"));
    EXPECT_EQ(ProjectFileName, existing);
}

// A write that fails keeps the values marked unsaved and the name unchanged.
TEST_F(ProjectFixture, AFailedWriteLeavesTheValuesUnsaved) {
    TMainForm& f = startProject();
    const QString project = writeProject("project.KX-ZEN60S");
    const QByteArray before = bytesOf(project);
    // With a file name already set, Saveproject(false) writes there without a dialog.
    ProjectFileName = project;
    changeSavedValues();
    // The writer refuses values of a model it does not know.
    const int model = ModelNumber;
    // An unknown model makes the writer fail; the real number is put back at the end.
    ModelNumber = 99999;

    MessageAnswers answers;
    // One error message, no change to the file on disk, and the unsaved mark kept.
    EXPECT_FALSE(commands->Saveproject(false));
    EXPECT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtError);
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(bytesOf(project), before);

    answers.clear();
    dialogs.push(path("other.KX-ZEN60S"));
    // Save As fails the same way: no new file, and the project keeps its old name.
    EXPECT_FALSE(commands->SaveProjectAs());
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(ProjectFileName, project);
    EXPECT_FALSE(QFileInfo::exists(path("other.KX-ZEN60S")));

    // So the close still asks, and stays.
    answers.clear();
    // End Software OK, save Yes, then the failing Save As, so close() returns false.
    answers.push(mrOk);
    answers.push(mrYes);
    dialogs.push(path("other.KX-ZEN60S"));
    EXPECT_FALSE(f.close());
    ModelNumber = model;
}

TEST_F(ProjectFixture, SaveWritesTheProjectFileAndFallsBackToSaveAs) {
    startProject();
    const QString project = writeProject("project.KX-ZEN60S");
    ProjectFileName = project;
    const auto values = changeSavedValues();

    MessageAnswers answers;
    answers.push(mrNo);
    // Goes straight to ProjectFileName, so no dialog is requested.
    EXPECT_TRUE(commands->Saveproject(false));
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(ParametersModified, 0);

    // The file was deleted meanwhile: "Save" asks for a name.
    ASSERT_TRUE(QFile::remove(project));
    answers.push(mrNo);
    dialogs.push(path("again"));
    EXPECT_TRUE(commands->Saveproject(false));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].fileName, project); // proposed: the old name
    EXPECT_EQ(ProjectFileName, path("again.KX-ZEN60S"));

    RebuildDeviceTables(1);
    // Round trip: reopening the fallback file gives back the values edited at the start.
    EXPECT_TRUE(commands->OpenFile(ProjectFileName));
    EXPECT_EQ(currentValues(), values);
}

// A file that is refused or fails to read changes nothing: not the values,
// not the file "Save" writes to, not the unsaved mark, not the caption.
TEST_F(ProjectFixture, AFileThatIsNotLoadedChangesNothing) {
    TMainForm& f = startProject();
    changeSavedValues(1);
    const QString good = writeProject("good.KX-ZEN60S");
    const QByteArray goodBytes = bytesOf(good);
    QByteArray refusedBytes = goodBytes;
    // Flash number 999 makes the firmware version unsupported.
    refusedBytes.replace("[FLASH NO.]\r\n\r\n0\r\n", "[FLASH NO.]\r\n\r\n999\r\n");
    ASSERT_NE(refusedBytes, goodBytes);
    const QString refused = path("refused.KX-ZEN60S");
    writeBytes(refused, refusedBytes);
    const QString broken = path("broken.KX-ZEN60S");
    // An unknown model on the type line aborts the read.
    writeBytes(broken, "[FILE INFO]\r\n[KX-ZEN60 TYPE]\r\nNO SUCH MODEL\r\n");
    // A value out of range, answered Cancel, aborts the second pass.
    QByteArray outOfRangeBytes = goodBytes;
    // Finds the end of the "[PARAMETERS" header line, then the first "=" after it and the ";"
    // after that. The value between them is replaced, so "X=5;" becomes "X=99999999;".
    const int line = outOfRangeBytes.indexOf("\r\n", outOfRangeBytes.indexOf("[PARAMETERS"));
    const int eq = outOfRangeBytes.indexOf('=', line);
    const int semi = outOfRangeBytes.indexOf(';', eq);
    outOfRangeBytes.replace(eq + 1, semi - eq - 1, "99999999");
    const QString outOfRange = path("range.KX-ZEN60S");
    writeBytes(outOfRange, outOfRangeBytes);

    struct Case {
        QString file;
        QString firstMessage;
        int answer;
    };
    // The range case's message text is left unchecked; its questions are answered Cancel through
    // the default answer.
    const Case cases[] = {
        {refused, QStringLiteral("Firmware Version not supported by program."), mrOk},
        {broken, QStringLiteral("KX-ZEN60 type line error. File read aborted."), mrOk},
        {outOfRange, QString(), mrCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // The project in memory: another file, edited since.
        ProjectFileName = good;
        ProjectName = QStringLiteral("Mine");
        SelectedFlashIndex = 3;
        FlashNumber = static_cast<quint16>(FlashList[3]->FlashNum);
        RebuildDeviceTables(1);
        const auto edited = changeSavedValues();
        f.setWindowTitle(QStringLiteral("KX-ZEN60 Software: good.KX-ZEN60S"));

        MessageAnswers answers;
        // Every question in this open gets the case's answer.
        answers.setDefaultAnswer(c.answer);
        dialogs.push(c.file);
        commands->OpenProject();
        ASSERT_FALSE(answers.texts().isEmpty());
        if (!c.firstMessage.isEmpty()) {
            EXPECT_EQ(answers.texts().first(), c.firstMessage);
        }
        EXPECT_EQ(ProjectFileName, good);
        EXPECT_EQ(ParametersModified, 1);
        EXPECT_EQ(currentValues(), edited);
        EXPECT_EQ(SelectedFlashIndex, 3);
        EXPECT_EQ(ProjectName, QStringLiteral("Mine"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: good.KX-ZEN60S"));

        // "Save" goes to the project's own file, never the refused one.
        const QByteArray notLoaded = bytesOf(c.file);
        answers.clear();
        answers.setDefaultAnswer(mrNo);
        EXPECT_TRUE(commands->Saveproject(false));
        EXPECT_EQ(bytesOf(c.file), notLoaded);
    }
}

TEST_F(ProjectFixture, OpeningAStandardFirmwareFileSelectsTheFirstEntry) {
    startProject();
    // The file is written with the standard firmware (index 0, flash 0), then the selection moves
    // to entry 5 with StandardFlashIndex 1; opening must reset all four back to 0.
    SelectedFlashIndex = 0;
    FlashNumber = 0;
    RebuildDeviceTables(1);
    const QString file = writeProject("std.KX-ZEN60S");
    SelectedFlashIndex = 5;
    FlashNumber = static_cast<quint16>(FlashList[5]->FlashNum);
    StandardFlashIndex = 1;
    RebuildDeviceTables(1);
    EXPECT_TRUE(commands->OpenFile(file));
    EXPECT_EQ(SelectedFlashIndex, 0);
    EXPECT_EQ(ScannedFlashIndex, 0);
    EXPECT_EQ(StandardFlashIndex, 0);
    EXPECT_EQ(FlashNumber, 0);
}

// ---------------------------------------------------------------- new

TEST_F(ProjectFixture, NewAsksToSaveAndStopsWhenTheSaveDidNotHappen) {
    struct Case {
        const char* name;
        int answer;
        QString chosen; // the Save As dialog's answer; "-" none asked
        bool goesOn;
    };
    // "-" means no Save As dialog is expected; "" answers that dialog with an empty name, a
    // cancel, so the save does not happen and New stops.
    const Case cases[] = {
        {"abort", mrAbort, "-", false},
        {"save cancelled", mrYes, "", false},
        {"saved", mrYes, "saved", true},
        {"not saved", mrNo, "-", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm& f = startProject();
        ProjectFileName = path("earlier.KX-ZEN60S");
        ProjectName = QStringLiteral("Earlier");
        const auto edited = changeSavedValues();
        f.ShowParameterScreen();

        MessageAnswers answers;
        answers.push(c.answer);
        answers.push(mrNo); // information question of the save
        // A dialog answer is queued only when the save question leads to Save As.
        if (c.chosen != QLatin1String("-"))
            dialogs.push(c.chosen.isEmpty() ? QString() : path(c.chosen));
        f.Command("New")->trigger();
        ASSERT_FALSE(answers.texts().isEmpty());
        EXPECT_EQ(answers.texts().first(), SaveQuestion);
        // The save question offers Yes, No and Abort.
        EXPECT_EQ(answers.shown()[0].buttons, mbYes | mbNo | mbAbort);
        if (c.goesOn) {
            EXPECT_EQ(ParametersModified, 0);
            EXPECT_NE(currentValues(), edited);
            EXPECT_TRUE(ProjectName.isEmpty());
            EXPECT_TRUE(ProjectFileName.isEmpty());
            // Going on shows the project information once as editable, then the selection, then
            // page 1.
            EXPECT_EQ(informationShown, 1);
            EXPECT_EQ(ProjectInfoViewOnly, 0);
            EXPECT_EQ(selectionShown, 1);
            EXPECT_EQ(f.MainPageControl->currentIndex(), 1); // the program-memory overview
        } else {
            EXPECT_EQ(ParametersModified, 1);
            EXPECT_EQ(currentValues(), edited);
            EXPECT_EQ(ProjectName, QStringLiteral("Earlier"));
            EXPECT_EQ(ProjectFileName, path("earlier.KX-ZEN60S"));
            EXPECT_EQ(informationShown, 0);
        }
        // Drops the form so the next case starts fresh; the fixture's counters are zeroed by hand.
        form.reset();
        informationShown = selectionShown = 0;
    }
}

TEST_F(ProjectFixture, NewWithoutChangesCancelledInformationShowsNoSelection) {
    TMainForm& f = startProject();
    // With no changes there is no save question; a cancelled information dialog ends New before
    // the selection.
    informationCancelled = true;
    MessageAnswers answers;
    f.Command("New")->trigger();
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(informationShown, 1);
    EXPECT_EQ(selectionShown, 0);
    EXPECT_EQ(f.MainPageControl->currentIndex(), 0); // stays on Welcome
}

// ---------------------------------------------------------------- restore and backup

TEST_F(ProjectFixture, RestoreAsksAndOffersTheDownloadOnlyOnline) {
    TMainForm& f = startProject();
    int writes = 0;
    // Counts device writes instead of performing them.
    f.services.writeParametersToDevice = [&] { ++writes; };
    const QString question =
        QStringLiteral("Restore program parameters to factory default values, are you sure?");
    const QString download =
        QStringLiteral("Would you like to download default parameters to the KX-ZEN60?");
    struct Case {
        const char* name;
        quint8 online;
        QList<int> answers;
        QStringList texts;
        bool restored;
        int writes;
    };
    // The download question follows a Yes only while OnlineFlag is nonzero.
    const Case cases[] = {
        {"no", 0, {mrNo}, {question}, false, 0},
        {"offline", 0, {mrYes}, {question}, true, 0},
        {"online, no download", 1, {mrYes, mrNo}, {question, download}, true, 0},
        {"online, download", 1, {mrYes, mrYes}, {question, download}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RebuildDeviceTables(1);
        const auto defaults = currentValues();
        const auto edited = changeSavedValues();
        OnlineFlag = c.online;
        writes = 0;
        MessageAnswers answers;
        for (int a : c.answers)
            answers.push(a);
        f.Command("RestoreDefault")->trigger();
        EXPECT_EQ(answers.texts(), c.texts);
        EXPECT_EQ(currentValues(), c.restored ? defaults : edited);
        // Restored defaults count as saved.
        EXPECT_EQ(ParametersModified, c.restored ? 0 : 1);
        EXPECT_EQ(writes, c.writes);
    }
}

TEST_F(ProjectFixture, BackupFileLoadsWithoutBecomingTheProject) {
    TMainForm& f = startProject();
    const auto values = changeSavedValues();
    // The backup holds the edited values; the rebuild then returns to defaults, so the load must
    // bring them back.
    const QString backup = writeProject("site.KX-ZEN60B");
    RebuildDeviceTables(1);
    ProjectFileName = path("project.KX-ZEN60S");
    int setups = 0;
    int writes = 0;
    // Counts communication-setup runs; this stub does not connect, so the offline load writes
    // nothing.
    f.link.runCommunicationSetup = [&] { ++setups; };
    f.services.writeParametersToDevice = [&] { ++writes; };

    // Offline, and the setup does not connect: nothing is written.
    MessageAnswers answers;
    answers.push(mrYes);
    dialogs.push(backup);
    f.ShowBackstage(true);
    f.BackstageView->SetActiveTab(QStringLiteral("bvtsOpen"));
    QListWidget* locations = f.BackstageView->bvgcLocations;
    // Row 2 of the locations list is the backup entry; the click lands on its centre.
    const QRect backupItem = locations->visualItemRect(locations->item(2));
    QTest::mouseClick(locations->viewport(), Qt::LeftButton, {}, backupItem.center());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].title, QStringLiteral("Open KX-ZEN60 Backup File"));
    EXPECT_EQ(dialogs.requests()[0].filter,
              QStringLiteral("KX-ZEN60 Recovery Backup Files (*.KX-ZEN60B)|*.KX-ZEN60B|"));
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral(
                  "Would you like to download the backup parameters to the KX-ZEN60?")});
    EXPECT_FALSE(f.BackstageShown());
    EXPECT_EQ(locations->currentRow(), 0); // "Recent Projects" stays checked
    EXPECT_EQ(currentValues(), values);
    // The backup does not become the project: no file name, values marked unsaved and no
    // recent-list entry, though the title names the backup.
    EXPECT_TRUE(ProjectFileName.isEmpty());
    EXPECT_EQ(ParametersModified, 1); // the values are in no project file
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: site.KX-ZEN60B"));
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(f.FRecentDocumentsController->documents().entries().isEmpty());

    // Online: written.
    OnlineFlag = 1;
    // Online, the setup is not run again and the values are written once.
    answers.push(mrYes);
    dialogs.push(backup);
    EXPECT_TRUE(commands->LoadBackupfile1Click());
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(writes, 1);

    // Cancelled: false, and the backstage stays.
    dialogs.push(QString());
    f.ShowBackstage(true);
    QTest::mouseClick(locations->viewport(), Qt::LeftButton, {}, backupItem.center());
    EXPECT_TRUE(f.BackstageShown());
}

// ---------------------------------------------------------------- trend and missing files

TEST_F(ProjectFixture, TrendFilesGoToTheTrendRecorder) {
    TMainForm& f = startProject();
    // A lower-case trend extension is still routed to the trend recorder.
    const QString trend = path("run.kx-zen60o");
    writeBytes(trend, "not a project");
    QStringList trends;
    f.services.openTrendFile = [&](const QString& name) { trends << name; };
    MessageAnswers answers;
    dialogs.push(trend);
    EXPECT_TRUE(commands->OpenProject());
    EXPECT_TRUE(commands->OpenFile(trend));
    // Both routes hand the name to the trend recorder, with no message, and the recent list holds
    // it once although it was opened twice.
    EXPECT_EQ(trends, (QStringList{trend, trend}));
    EXPECT_TRUE(answers.texts().isEmpty());
    ASSERT_EQ(f.FRecentDocumentsController->documents().entries().size(), 1);
    EXPECT_EQ(f.FRecentDocumentsController->documents().entries()[0].path, trend);
}

TEST_F(ProjectFixture, AMissingFileIsReportedAndNothingElse) {
    startProject();
    MessageAnswers answers;
    // OpenFile returns false; both calls show the same information message and set no file name.
    EXPECT_FALSE(commands->OpenFile(path("gone.KX-ZEN60S")));
    commands->OpenProjectFile(path("gone.KX-ZEN60S"));
    EXPECT_EQ(answers.texts(),
              QStringList(2, QStringLiteral("The file you are trying to load does not exist!")));
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtInformation);
    EXPECT_TRUE(ProjectFileName.isEmpty());
}

// ---------------------------------------------------------------- command line

TEST_F(ProjectFixture, CommandLineFileWithABlankOpensWithoutConnecting) {
    // The first call sets up tables to edit and save; the second returns them to defaults so the
    // command-line load is visible.
    InitializeDeviceDescription();
    const auto values = changeSavedValues();
    const QString file = writeProject("my project.KX-ZEN60S");
    InitializeDeviceDescription();
    OptionShowWelcome = 0; // without the file the connect sequence would start
    // A name with a blank arrives as two arguments; ReadCommandLine joins them, "<dir>/my" and
    // "project.KX-ZEN60S" giving "<dir>/my project.KX-ZEN60S".
    ReadCommandLine({QStringLiteral("/opt/zolan/zolan"), dir.path() + QStringLiteral("/my"),
                     QStringLiteral("project.KX-ZEN60S")});
    ASSERT_EQ(CommandLineFile, file);

    TMainForm& f = startProject();
    // With a file given, the connect timer never starts and the start-up connect is not marked
    // done; the file is loaded and CommandLineFileGiven is reset.
    EXPECT_FALSE(f.Timer1.isActive());
    EXPECT_EQ(StartupConnectDone, 0);
    EXPECT_EQ(currentValues(), values);
    EXPECT_EQ(ProjectFileName, file);
    EXPECT_EQ(CommandLineFileGiven, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: my project.KX-ZEN60S"));
}
