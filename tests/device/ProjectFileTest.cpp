// Writing project files: the exact layout against a hand-written file, the
// round trip for every firmware, the project information, the warnings of the
// value-list rows, and failures that must leave the previous file intact.

#include "ProjectFileFixture.h"
#include "ServiceAccess.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using ProjectFileTest = ProjectFileFixture;

namespace {

void holdGoldenInformation() {
    ProjectName = QStringLiteral("Pump Station 4");
    UserName = QStringLiteral("J. Smith");
    ProjectInfo[0].LINE = QStringLiteral("Bearing RTDs checked at 40 °C");
    ProjectInfo[2].LINE = QStringLiteral("Commissioned 2024");
}

} // namespace

// The fixture's fixed date and US locale make the DATE line of the head the same on every run, so
// the default tables can be compared with the stored file byte for byte.
TEST_F(ProjectFileTest, DefaultTablesGiveTheHandWrittenFileByteForByte) {
    holdGoldenInformation();
    // writeProject answers No to the information question, so the window never opens and the held
    // information goes into the file unchanged.
    const QString written = writeProject(QStringLiteral("default.KX-ZEN60S"));
    const QByteArray expected = readBytes(dataFile(QStringLiteral("DefaultProject.KX-ZEN60S")));
    // readBytes gives an empty array when the file cannot be opened, so this stops the test at a
    // missing data file instead of reporting a flood of line differences.
    ASSERT_FALSE(expected.isEmpty());
    const QByteArray actual = readBytes(written);
    // Line by line first, so that a difference names its line.
    const QList<QByteArray> want = fileLines(expected);
    const QList<QByteArray> got = fileLines(actual);
    // Only the lines both lists have are compared, so a missing or extra line never indexes past
    // the shorter list; the size check after the loop reports the count.
    for (int i = 0; i < qMin(want.size(), got.size()); ++i)
        EXPECT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
    EXPECT_EQ(got.size(), want.size());
    // The whole bytes are still compared, because fileLines strips the CR and the line loop alone
    // would pass a file whose line ends differ.
    EXPECT_EQ(actual, expected);
    // The degree sign is the single byte 0xB0, every line ends in CR LF.
    EXPECT_TRUE(actual.contains("465;          \xB0"
                                "C     Stator Phase A1 Alarm Temperature\r\n"));
    // A bare LF anywhere would make the count of '\n' larger than the count of "\r\n", so equal
    // counts mean every line ends in CR LF.
    EXPECT_EQ(actual.count("\r\n"), actual.count('\n'));
}

TEST_F(ProjectFileTest, ReadingTheHandWrittenFileReproducesEveryValue) {
    // A fixed seed, so the random starting values are the same on every run.
    std::mt19937 rng(1311);
    // Column 7 starts from other valid values, so every default must come
    // from the file.
    const std::vector<int> rows = savedRows();
    // The number of rows the writer saves under the standard firmware; a change in the tables
    // shows up here before any value is compared.
    ASSERT_EQ(rows.size(), 89u);
    // Each row starts from some other valid value, so a row the reader skipped would most likely
    // not match its default.
    randomizeSavedRows(TransferColumn, rng);

    MessageAnswers answers;
    const QString golden = dataFile(QStringLiteral("DefaultProject.KX-ZEN60S"));
    // Apply 1 stores what is read into the transfer column; without it only the head and the
    // information would be taken.
    ASSERT_TRUE(ReadProjectFile(golden, ParameterTable, 1)) << str(answers.texts().join("|"));
    // No box at all: the file raises no line error and no out-of-range warning.
    EXPECT_TRUE(answers.shown().isEmpty());
    // Compared with the default column because the file was written from the default tables.
    for (int row : rows)
        EXPECT_EQ(parameter(row).Value_Index[TransferColumn],
                  parameter(row).Value_Index[DefaultColumn])
            << str(parameter(row).SaveId);
    // The fixture sets FileModelNumber to -1, so 0 here shows that the model line was read and
    // recognised.
    EXPECT_EQ(FileModelNumber, 0);
    EXPECT_EQ(FileFlashNumber, 0);
    EXPECT_EQ(ProjectName, QStringLiteral("Pump Station 4"));
    EXPECT_EQ(UserName, QStringLiteral("J. Smith"));
    // Three lines, not two: the empty line between the two texts counts as an information line.
    EXPECT_EQ(FileInfoLineCount, 3);
    EXPECT_EQ(ProjectInfo[0].LINE, QStringLiteral("Bearing RTDs checked at 40 °C"));
    EXPECT_EQ(ProjectInfo[1].LINE, QString());
    EXPECT_EQ(ProjectInfo[2].LINE, QStringLiteral("Commissioned 2024"));
    // Reading never marks the parameters modified.
    EXPECT_EQ(ParametersModified, 0);
}

// Three rounds for each firmware, each with fresh random values and information, written from
// column 0 and read back into the transfer column.
TEST_F(ProjectFileTest, EveryFirmwareReadsBackWhatWasWritten) {
    // A fixed seed keeps the values and the file names the same on every run.
    std::mt19937 rng(20240305);
    for (int firmware = 0; firmware < FlashCount; ++firmware) {
        SCOPED_TRACE(firmware);
        selectFirmware(firmware);
        // The head takes its firmware line from FlashNumber, so it must name the selected firmware
        // for the reader's FileFlashNumber to match.
        FlashNumber = static_cast<quint16>(FlashList[firmware]->FlashNum);
        for (int round = 0; round < 3; ++round) {
            // Column 0 is the one the writer reads the values from.
            const std::map<int, Fixed4> values = randomizeSavedRows(0, rng);
            clearProjectInformation();
            ProjectName = QStringLiteral("Project %1/%2").arg(firmware).arg(round);
            // A trailing blank and a Latin-1 letter check that the user name is neither trimmed
            // nor changed on the way through the file.
            UserName = QStringLiteral("User ü ");
            // From 0 to 20 lines, never more than the reader keeps, each up to 79 characters of
            // its own letter, so no line reaches the 80-character cut.
            const int infoLines = static_cast<int>(rng() % 21);
            for (int i = 0; i < infoLines; ++i)
                ProjectInfo[i].LINE = QString(static_cast<int>(rng() % 80), QLatin1Char('a' + i));
            // A copy, because clearProjectInformation below wipes the globals before the read.
            const auto heldInfo = ProjectInfo;
            const QString fileName = writeProject(QStringLiteral("round.KX-ZEN60B"));

            // The tables back to their defaults, as the open command does.
            RebuildDeviceTables(1);
            clearProjectInformation();
            MessageAnswers answers;
            // The first read, without apply, only checks the head; the second stores the values.
            // Both run under the same answers, so a box from either would fail the check below.
            ASSERT_TRUE(ReadProjectFile(fileName, ParameterTable, 0));
            EXPECT_EQ(FileFlashNumber, FlashList[firmware]->FlashNum);
            EXPECT_EQ(FileModelNumber, 0);
            ASSERT_TRUE(ReadProjectFile(fileName, ParameterTable, 1));
            EXPECT_TRUE(answers.shown().isEmpty()) << str(answers.texts().join("|"));
            for (const auto& [row, value] : values)
                ASSERT_EQ(parameter(row).Value_Index[TransferColumn], value)
                    << str(parameter(row).SaveId) << " round " << round;
            EXPECT_EQ(ProjectName, QStringLiteral("Project %1/%2").arg(firmware).arg(round));
            EXPECT_EQ(UserName, QStringLiteral("User ü "));
            // All lines are compared, including the empty ones after the last written line, so the
            // reader must leave those empty.
            for (int i = 0; i < ProjectInfoLines; ++i)
                EXPECT_EQ(ProjectInfo[i].LINE, heldInfo[i].LINE) << i;
        }
    }
}

// The fixed date in US short form gives the DATE line; the extra lines go in right after it, and
// an empty line separates them from the type section.
TEST_F(ProjectFileTest, HeadTakesExtraLinesBeforeItsFifthLine) {
    const QStringList head =
        FileHeadLines({QStringLiteral("Signal 1 : x"), QStringLiteral("Node 1 : 1")});
    // Two extra lines give fifteen, so the head has thirteen lines without any.
    ASSERT_EQ(head.size(), 15);
    EXPECT_EQ(head[3], QStringLiteral("DATE       : 3/5/24"));
    EXPECT_EQ(head[4], QStringLiteral("Signal 1 : x"));
    EXPECT_EQ(head[5], QStringLiteral("Node 1 : 1"));
    EXPECT_EQ(head[6], QString());
    EXPECT_EQ(head[7], QStringLiteral("[KX-ZEN60 TYPE]"));
    FlashNumber = 147;
    // Called without extra lines, so the firmware number as plain decimal sits at index 11; with
    // the two extra lines above it would be at 13.
    EXPECT_EQ(FileHeadLines().at(11), QStringLiteral("147"));
}

// The key takes more room than the padding allows; the columns after it move right and the key is
// written whole.
TEST_F(ProjectFileTest, LongSaveKeysAndValuesPushTheColumnsButNeverCut) {
    const int row = parameterRow(QStringLiteral("Analog Input 1 Alarm Time Delay"));
    parameter(row).SaveId = QStringLiteral("A_Very_Long_Save_Key_Of_30_Ch");
    parameter(row).Value_Index[0] = F(12);
    EXPECT_EQ(
        ProjectParameterLine(ParameterTable, row),
        QStringLiteral("A_Very_Long_Save_Key_Of_30_Ch=12;sec    Analog Input 1 Alarm Time Delay"));
    // Negative values and decimals in the invariant form.
    parameter(row).Range_Step.Divisor = F(100);
    parameter(row).Value_Index[0] = -12345;
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, row)
                    .startsWith(QStringLiteral("A_Very_Long_Save_Key_Of_30_Ch=-1.23;sec    ")));
}

TEST_F(ProjectFileTest, RowsLeftOutOfTheFile) {
    // The row of the service access code, found through the dependency map rather than by title.
    const int pin = DependencyMap[deiLevel3Password];
    ASSERT_GT(pin, 0);
    const int monitorOnly = parameterRow(QStringLiteral("Modbus Address"));
    // A row without a save key; like the access-code and monitor-only rows, it gets an empty line.
    const int noKey = parameterRow(QStringLiteral("ZEN60 Revision #"));
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, pin).isEmpty());
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, monitorOnly).isEmpty());
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, noKey).isEmpty());

    // The service access code stays out even if its row lost its read-only
    // flag: no file ever holds it.
    parameter(pin).MONITOR_ONLY = false;
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, pin).isEmpty());
    const QByteArray bytes = readBytes(writeProject(QStringLiteral("pin.KX-ZEN60S")));
    // Neither the save key nor the digits of the access code appear anywhere in the written file.
    EXPECT_FALSE(bytes.contains("Lev3Pwd"));
    EXPECT_FALSE(bytes.contains(QByteArray::number(ServiceAccessCode())));

    // A row outside the selected firmware.
    const int unit = unitRow();
    // Clearing entry 0 takes the row out of the standard firmware the fixture selects, so the
    // writer leaves it out.
    parameter(unit).FLASHNO_INDEX.reset(0);
    EXPECT_TRUE(ProjectParameterLine(ParameterTable, unit).isEmpty());
}

// List rows write their value as an item text after " - "; a value that matches no enabled item is
// reported and written as "Unknown setting".
TEST_F(ProjectFileTest, ListValuesThatAreNoEnabledItemAreWrittenAsUnknown) {
    const int row = parameterRow(QStringLiteral("Relay 2 Setting"));
    const QString id = parameter(row).PARAMETER_ID;
    // Each case gives the messages in the order they must appear and the text expected after the
    // title.
    struct Case {
        const char* name;
        Fixed4 value;
        bool disableItem;
        QStringList messages;
        const char* setting;
    } cases[] = {
        {"an item", F(9), false, {}, "Any Alarm"},
        {"9.5 rounds to 10", F(9) + 5000, false, {}, "Stator RTD Trip"},
        {"8.5 rounds to 8", F(8) + 5000, false, {}, "Differential Current Alarm"},
        {"no item",
         F(77),
         false,
         {"Parameter setting 77 not found for Relay 2 Setting"},
         "Unknown setting"},
        {"disabled item",
         F(9),
         true,
         {QStringLiteral("Parameter Setting Disabled: ") + id + QStringLiteral(", #%1").arg(row),
          "Parameter setting 9 not found for Relay 2 Setting"},
         "Unknown setting"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh tables for each case, so an item disabled in one case does not stay disabled in
        // the next.
        resetTables();
        parameter(row).Value_Index[0] = c.value;
        if (c.disableItem)
            for (TDescItem& item : parameter(row).ValueSTR.Items)
                if (item.TrValue == 9)
                    item.Enable[0] = false;
        MessageAnswers answers;
        const QString line = ProjectParameterLine(ParameterTable, row);
        EXPECT_EQ(answers.texts(), c.messages);
        // Each message comes with exactly one beep.
        EXPECT_EQ(answers.beeps(), c.messages.size());
        EXPECT_TRUE(line.endsWith(QStringLiteral("Relay 2 Setting                - ") +
                                  QLatin1String(c.setting)))
            << str(line);
    }
}

TEST_F(ProjectFileTest, ProjectInformationSectionsFollowTheAnswer) {
    const auto sectionsOf = [](const QByteArray& bytes) {
        // Everything from the blank line before [PROJECT NAME] to the end; empty when the file has
        // no project sections.
        const qsizetype at = bytes.indexOf("\r\n\r\n[PROJECT NAME]");
        return at < 0 ? QByteArray() : bytes.mid(at);
    };
    // Nothing held and No: no sections at all.
    EXPECT_TRUE(sectionsOf(readBytes(writeProject(QStringLiteral("a.KX-ZEN60S")))).isEmpty());

    // Held information and No: written all the same (a quick save keeps it).
    ProjectName = QStringLiteral("Name");
    ProjectInfo[1].LINE = QStringLiteral("second");
    EXPECT_EQ(sectionsOf(readBytes(writeProject(QStringLiteral("b.KX-ZEN60S")))),
              QByteArray("\r\n\r\n[PROJECT NAME]\r\nName\r\n[USER NAME]\r\n\r\n\r\n[INFO]\r\n"
                         "\r\nsecond\r\n"));

    // Yes, then Accept in the window: the window's whole memo, more than the
    // twenty lines the reader keeps.
    QStringList memo;
    for (int i = 1; i <= 22; ++i)
        memo << QStringLiteral("line %1").arg(i);
    // The timer fires only once an event loop runs, which is the one of the window opened inside
    // WriteProjectFile, so the lambda works on the open window.
    QTimer::singleShot(0, [&] {
        TUserInformation& window = UserInformationWindow();
        ASSERT_TRUE(window.isVisible());
        // The window opens with the information held before the question.
        EXPECT_EQ(window.ProjectName->text(), QStringLiteral("Name"));
        window.ProjectName->setText(QStringLiteral("New name"));
        window.username->setText(QStringLiteral("Someone"));
        window.USERBLOCK->setPlainText(memo.join('\n'));
        window.F3OK->click();
    });
    {
        MessageAnswers answers;
        answers.push(mrYes);
        // Yes answers the information question; the window itself is answered by the timer above.
        ASSERT_TRUE(WriteProjectFile(ParameterTable, path(QStringLiteral("c.KX-ZEN60S"))));
        EXPECT_EQ(answers.texts(),
                  QStringList{"Would you like to change or view the project information before "
                              "saving this file?"});
    }
    EXPECT_EQ(sectionsOf(readBytes(path(QStringLiteral("c.KX-ZEN60S")))),
              "\r\n\r\n[PROJECT NAME]\r\nNew name\r\n[USER NAME]\r\nSomeone\r\n\r\n[INFO]\r\n" +
                  memo.join("\r\n").toLatin1() + "\r\n");
    EXPECT_EQ(ProjectName, QStringLiteral("New name"));
    // The globals keep only twenty lines, so the 21st and 22nd lines in the file came from the
    // window's memo, not from ProjectInfo.
    EXPECT_EQ(ProjectInfo[19].LINE, QStringLiteral("line 20"));

    // Yes, then Cancel: the information held, unchanged by the window.
    QTimer::singleShot(0, [] {
        // Text typed before Cancel must not reach the globals or the file.
        UserInformationWindow().USERBLOCK->setPlainText(QStringLiteral("not taken"));
        UserInformationWindow().ESCCANCEL->click();
    });
    {
        MessageAnswers answers;
        answers.push(mrYes);
        ASSERT_TRUE(WriteProjectFile(ParameterTable, path(QStringLiteral("d.KX-ZEN60S"))));
    }
    // Cancel leaves the flag at 1, as set when the window opened.
    EXPECT_EQ(ProjectInfoCancelled, 1);
    const QByteArray d = sectionsOf(readBytes(path(QStringLiteral("d.KX-ZEN60S"))));
    EXPECT_TRUE(d.startsWith("\r\n\r\n[PROJECT NAME]\r\nNew name\r\n")) << d.toStdString();
    EXPECT_FALSE(d.contains("not taken"));
    EXPECT_TRUE(d.endsWith("line 20\r\n"));
}

TEST_F(ProjectFileTest, UnknownModelIsRefusedBeforeAnythingIsWritten) {
    // Model number 5 is one the writer does not know.
    ModelNumber = 5;
    const QString fileName = writeFile(QStringLiteral("old.KX-ZEN60S"), "old content");
    MessageAnswers answers;
    // No answer is queued: the refusal comes before the information question, so the single box
    // shown is the error.
    EXPECT_FALSE(WriteProjectFile(ParameterTable, fileName));
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtError);
    EXPECT_EQ(readBytes(fileName), QByteArray("old content"));
}

TEST_F(ProjectFileTest, FileThatCannotBeCreatedIsReported) {
    MessageAnswers answers;
    // No answers the information question, so the failure comes from creating the file in a folder
    // that does not exist.
    answers.push(mrNo);
    EXPECT_FALSE(WriteProjectFile(ParameterTable, path(QStringLiteral("missing/x.KX-ZEN60S"))));
    EXPECT_EQ(answers.lastText(), QStringLiteral("Unable to open file for write access."));
    // The shared file object is closed again after the failure, so a later read or write does not
    // meet an open file.
    EXPECT_FALSE(ProjectTextFile.isOpen());
}

TEST_F(ProjectFileTest, FailedSaveKeepsThePreviousFileAndTheProgramRunning) {
    // The folder moves away while the file is being written (the warning of
    // an unknown setting comes in the middle of the writing): the new file
    // cannot replace the old one, and the old one is untouched.
    QDir(dir.path()).mkdir(QStringLiteral("projects"));
    const QString fileName = writeFile(QStringLiteral("projects/p.KX-ZEN60S"), "previous project");
    // Value 77 is no item of this list row, so the writer raises a warning while it writes; the
    // hook uses that moment to move the folder.
    parameter(parameterRow(QStringLiteral("Relay 2 Setting"))).Value_Index[0] = F(77);

    QStringList texts;
    SetMessageHook([&](const MessageRequest& request) {
        // Requests without text get no answer and are not recorded.
        if (request.text.isEmpty())
            return static_cast<int>(mrNone);
        texts << request.text;
        if (request.text.startsWith(QStringLiteral("Parameter setting 77"))) {
            EXPECT_TRUE(
                QDir(dir.path()).rename(QStringLiteral("projects"), QStringLiteral("moved")));
        }
        // No for any box that offers No, the information question here, and OK for the rest.
        return static_cast<int>(request.buttons & mbNo ? mrNo : mrOk);
    });
    const bool written = WriteProjectFile(ParameterTable, fileName);
    // Back to the fixture's hook, so any later message fails the test.
    SetMessageHook(UnexpectedMessage);

    EXPECT_FALSE(written);
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().startsWith(QStringLiteral("Unable to write the file")))
        << str(texts.last());
    EXPECT_EQ(readBytes(path(QStringLiteral("moved/p.KX-ZEN60S"))), QByteArray("previous project"));
    // Hidden files are counted too, so a temporary file left behind by the failed save would make
    // the count 2.
    EXPECT_EQ(QDir(path(QStringLiteral("moved"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_FALSE(ProjectTextFile.isOpen());
}

TEST_F(ProjectFileTest, SavingReplacesAnExistingFileWhole) {
    // The old file is much longer than a project file, so anything left of it after the save would
    // show as a run of x's.
    const QString fileName = writeFile(QStringLiteral("p.KX-ZEN60S"), QByteArray(20000, 'x'));
    writeProject(QStringLiteral("p.KX-ZEN60S"));
    const QByteArray bytes = readBytes(fileName);
    EXPECT_TRUE(bytes.startsWith("[FILE INFO]\r\n"));
    // Eleven x's in a row would be a remnant of the old contents.
    EXPECT_FALSE(bytes.contains('x' + QByteArray(10, 'x')));
}

// ---------------------------------------------------------------- information window

TEST_F(ProjectFileTest, InformationWindowLoadsAcceptsAndCancels) {
    ProjectName = QStringLiteral("P");
    UserName = QStringLiteral("U");
    ProjectInfo[0].LINE = QStringLiteral("first");
    ProjectInfo[19].LINE = QStringLiteral("last");
    TUserInformation& window = UserInformationWindow();
    window.show();
    // Opening the window sets the flag to 1 before any button is pressed.
    EXPECT_EQ(ProjectInfoCancelled, 1);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Project Information"));
    // The memo holds all twenty info lines, the empty ones included, so it splits into twenty
    // parts.
    const QStringList memo = window.memoText().split('\n');
    ASSERT_EQ(memo.size(), 20);
    EXPECT_EQ(memo[0], QStringLiteral("first"));
    EXPECT_EQ(memo[19], QStringLiteral("last"));
    // The cursor starts at the beginning of the memo.
    EXPECT_EQ(window.USERBLOCK->textCursor().position(), 0);
    EXPECT_TRUE(window.F3OK->isVisible());
    EXPECT_TRUE(window.ESCCANCEL->isVisible());
    EXPECT_FALSE(window.CloseB->isVisible());

    window.USERBLOCK->setPlainText(QStringLiteral("a\nb"));
    window.ProjectName->setText(QStringLiteral("P2"));
    window.ESCCANCEL->click();
    // Cancel leaves the flag at 1 and takes nothing from the window.
    EXPECT_EQ(ProjectInfoCancelled, 1);
    EXPECT_EQ(ProjectName, QStringLiteral("P"));
    EXPECT_EQ(ProjectInfo[19].LINE, QStringLiteral("last"));

    window.show();
    window.USERBLOCK->setPlainText(QStringLiteral("a\nb"));
    window.username->setText(QStringLiteral("U2"));
    window.F3OK->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ProjectInfoCancelled, 0);
    EXPECT_EQ(UserName, QStringLiteral("U2"));
    EXPECT_EQ(ProjectInfo[0].LINE, QStringLiteral("a"));
    EXPECT_EQ(ProjectInfo[1].LINE, QStringLiteral("b"));
    // Accept rewrites all twenty lines from the memo; lines after the memo's last line become
    // empty.
    EXPECT_EQ(ProjectInfo[19].LINE, QString());

    ProjectInfoViewOnly = 1;
    window.show();
    EXPECT_FALSE(window.F3OK->isVisible());
    EXPECT_FALSE(window.ESCCANCEL->isVisible());
    // In view-only mode Close replaces both Accept and Cancel; afterwards the flag reads 0.
    EXPECT_TRUE(window.CloseB->isVisible());
    window.CloseB->click();
    EXPECT_EQ(ProjectInfoCancelled, 0);
}

// Project and backup files stay Windows-1252 for the installations they are
// exchanged with: Accept names the characters they would turn into "?" and
// lets the user go back; text that fits is taken without a word.
TEST_F(ProjectFileTest, InformationTheFileCannotKeepIsNamedBeforeAccept) {
    ProjectName = QStringLiteral("P");
    TUserInformation& window = UserInformationWindow();
    MessageAnswers answers;
    window.show();
    // Some characters in these texts are not in Windows-1252 and some are.
    window.ProjectName->setText(QStringLiteral("\u041D\u0430\u0441\u043E\u0441 3"));
    window.username->setText(QStringLiteral("M\u00FCller \u20AC"));
    window.USERBLOCK->setPlainText(QStringLiteral("\u6E29\u5EA6 95\u00B0C\nsecond"));
    answers.push(mrNo);
    window.F3OK->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_EQ(answers.shown()[0].buttons, mbYesNo);
    EXPECT_EQ(answers.shown()[0].defaultButton, mbNo);
    // The question lists each character that will not fit once, in order of first appearance,
    // across name, user and memo; a character repeated in the name appears only once.
    EXPECT_EQ(answers.lastText(),
              ProjectInfoLossText.arg(QStringLiteral("\u041D\u0430\u0441\u043E\u6E29\u5EA6")));
    // No keeps the window open and takes nothing.
    EXPECT_TRUE(window.isVisible()) << "No goes back to the text";
    EXPECT_EQ(ProjectInfoCancelled, 1);
    EXPECT_EQ(ProjectName, QStringLiteral("P"));

    answers.push(mrYes);
    window.F3OK->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ProjectInfoCancelled, 0);
    EXPECT_EQ(ProjectName, QStringLiteral("\u041D\u0430\u0441\u043E\u0441 3"))
        << "the program keeps the text whole";
    // The file holds what the question said it would.
    const QByteArray bytes = readBytes(writeProject(QStringLiteral("ru.KX-ZEN60S")));
    // Each character that does not fit becomes one '?'; the letters that fit are written as their
    // single Windows-1252 bytes.
    EXPECT_TRUE(bytes.contains("[PROJECT NAME]\r\n????? 3\r\n[USER NAME]\r\nM\xFCller \x80\r\n"))
        << str(QString::fromLatin1(bytes));
    EXPECT_TRUE(bytes.contains("[INFO]\r\n?? 95\xB0"
                               "C\r\nsecond\r\n"));

    // Western European text is accepted without a question.
    MessageAnswers western;
    window.show();
    // The typographic quotes are in Windows-1252, so they raise no question.
    window.ProjectName->setText(QStringLiteral("Pumpe \u00C4 \u201C3\u201D"));
    window.USERBLOCK->setPlainText(QStringLiteral("95\u00B0C \u00E9t\u00E9"));
    window.F3OK->click();
    EXPECT_TRUE(western.shown().isEmpty());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ProjectName, QStringLiteral("Pumpe \u00C4 \u201C3\u201D"));
}

TEST_F(ProjectFileTest, InformationMemoHoldsAtMost1600Characters) {
    TUserInformation& window = UserInformationWindow();
    window.USERBLOCK->setPlainText(QString(1700, QLatin1Char('m')));
    // 1700 characters are cut to the limit.
    EXPECT_EQ(window.memoText().size(), ProjectInfoMemoLimit);
    window.USERBLOCK->setPlainText(QString(1600, QLatin1Char('m')));
    // 1600 stay whole, so the cut does not fall below 1600.
    EXPECT_EQ(window.memoText().size(), 1600);
}
