// Reading project files: every message of the reader from a small hand-made
// file, the parameter-line grammar, the section rules and the limits of the
// project information.

#include "ProjectFileFixture.h"

using ProjectReaderTest = ProjectFileFixture;

namespace {

const QByteArray Head = "[KX-ZEN60 TYPE]\r\nKX-ZEN60\r\n[FLASH NO.]\r\n136\r\n";
const QByteArray Parameters = "[PARAMETERS KX-ZEN60]\r\n";

struct ReadCase {
    const char* name;
    QByteArray text;
    quint16 apply;
    // Pushed before the read; a box beyond the pushed answers gets OK.
    QList<int> answers; // to the boxes in order; OK for any further box
    bool result;
    QStringList messages;
};

} // namespace

TEST_F(ProjectReaderTest, EveryMessageFromASmallFile) {
    const ReadCase cases[] = {
        {"type missing",
         "[FLASH NO.]\r\n0\r\n",
         0,
         {},
         false,
         {"KX-ZEN60 TYPE INFORMATION MISSING!"}},
        {"firmware missing",
         "[KX-ZEN60 TYPE]\r\nKX-ZEN60\r\n",
         0,
         {},
         false,
         {" Firmware Version MISSING!"}},
        {"neither", "", 0, {}, false, {"KX-ZEN60 TYPE INFORMATION MISSING!"}},
        {"parameters before firmware",
         "[KX-ZEN60 TYPE]\r\nKX-ZEN60\r\n" + Parameters + "X=1;\r\n",
         0,
         {},
         false,
         {"Firmware Version information must be set before parameter section. File read aborted."}},
        {"parameters before type",
         "[FLASH NO.]\r\n136\r\n" + Parameters,
         0,
         {},
         false,
         {"KX-ZEN60 type information must be set before parameter section. File read aborted."}},
        {"parameters before both",
         Parameters,
         0,
         {},
         false,
         {"Firmware Version information must be set before parameter section. File read aborted.",
          "KX-ZEN60 type information must be set before parameter section. File read aborted."}},
        {"other model",
         "[KX-ZEN60 TYPE]\r\nKX-ZEN61\r\n",
         0,
         {},
         false,
         {"KX-ZEN60 type line error. File read aborted."}},
        {"model written as unknown",
         "[KX-ZEN60 TYPE]\r\nUNKNOWN\r\n[FLASH NO.]\r\n0\r\n",
         0,
         {},
         false,
         {"KX-ZEN60 type line error. File read aborted."}},
        {"control mode",
         Head + "[CONTROL MODE]\r\nV/F Control\r\nvector control\r\n\r\nTORQUE\r\n",
         0,
         {},
         false,
         {"Control mode line error. File read aborted."}},
        {"firmware of seven digits",
         "[FLASH NO.]\r\n1360000\r\n",
         0,
         {},
         false,
         {"Software version line error. File read aborted."}},
        {"firmware beyond 16 bits",
         "[FLASH NO.]\r\n70000\r\n",
         0,
         {},
         false,
         {"Software version line error. File read aborted."}},
        {"faulty line, OK",
         Head + Parameters + "Rtd1_AlmTmp=12x;\r\n",
         0,
         {},
         true,
         {"Error in line: 6."}},
        {"faulty line, Cancel",
         Head + Parameters + "\r\nRtd1_AlmTmp=;\r\nRtd1_AlmTmp=x;\r\n",
         0,
         {mrCancel},
         false,
         {"Error in line: 7."}},
        {"out of range, OK",
         Head + Parameters + "Rtd1_AlmTmp=300;\r\nRtd1_TrpTmp=241;\r\n",
         1,
         {},
         true,
         {"Parameter \"Stator Phase A1 Alarm Temperature\" out of range.\r\rParameter will be "
          "skipped.",
          "Parameter \"Stator Phase A1 Trip Temperature\" out of range.\r\rParameter will be "
          "skipped."}},
        {"out of range, Cancel",
         Head + Parameters + "Rtd1_AlmTmp=300;\r\nRtd1_TrpTmp=241;\r\n",
         1,
         {mrCancel},
         false,
         {"Parameter \"Stator Phase A1 Alarm Temperature\" out of range.\r\rParameter will be "
          "skipped."}},
        {"out of range without apply", Head + Parameters + "Rtd1_AlmTmp=300;\r\n", 0, {}, true, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh tables for each case, so values stored by one case do not carry into the next.
        resetTables();
        const QString fileName = writeFile(QStringLiteral("case.KX-ZEN60S"), c.text);
        MessageAnswers answers;
        for (int answer : c.answers)
            answers.push(answer);
        EXPECT_EQ(ReadProjectFile(fileName, ParameterTable, c.apply), c.result);
        EXPECT_EQ(answers.texts(), c.messages);
        // Line errors ask for confirmation and range warnings warn, both with OK and Cancel;
        // everything else is an error box.
        for (const MessageRequest& shown : answers.shown()) {
            if (shown.text.startsWith(QStringLiteral("Error in line"))) {
                EXPECT_EQ(shown.kind, TMsgDlgType::mtConfirmation);
                EXPECT_EQ(shown.buttons, mbOKCancel);
            } else if (shown.text.startsWith(QStringLiteral("Parameter \""))) {
                EXPECT_EQ(shown.kind, TMsgDlgType::mtWarning);
                EXPECT_EQ(shown.buttons, mbOKCancel);
            } else {
                EXPECT_EQ(shown.kind, TMsgDlgType::mtError);
            }
        }
        // The shared file is closed again whatever the result.
        EXPECT_FALSE(ProjectTextFile.isOpen());
    }
}

TEST_F(ProjectReaderTest, MissingFileIsReported) {
    MessageAnswers answers;
    EXPECT_FALSE(ReadProjectFile(path(QStringLiteral("none.KX-ZEN60S")), ParameterTable, 1));
    // Only the open failure is reported; nothing else is read.
    EXPECT_EQ(answers.texts(), QStringList{"Unable to open file for read access."});
}

TEST_F(ProjectReaderTest, OutOfRangeValueFallsBackToTheCurrentSetting) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    parameter(row).Value_Index[0] = F(100);
    const QString fileName = writeFile(QStringLiteral("r.KX-ZEN60S"),
                                       Head + Parameters + "Rtd1_AlmTmp=300;\r\nUntTmp=1;\r\n");
    MessageAnswers answers;
    // With Fahrenheit in the file 300 is in range (32..464).
    EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 1));
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], F(300));

    resetTables();
    // 100 is set only in column 0, not in the transfer column.
    parameter(row).Value_Index[0] = F(100);
    const QString celsius =
        writeFile(QStringLiteral("c.KX-ZEN60S"), Head + Parameters + "Rtd1_AlmTmp=300;\r\n");
    EXPECT_TRUE(ReadProjectFile(celsius, ParameterTable, 1));
    // The same answers object: the first read raised nothing, so this one message comes from the
    // Celsius read.
    EXPECT_EQ(answers.texts().size(), 1);
    // The skipped value is replaced from column 0, not left at the default the reset put into the
    // transfer column.
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], F(100));
}

TEST_F(ProjectReaderTest, ParameterLineGrammar) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const Fixed4 before = F(33);
    struct Case {
        const char* line;
        bool faulty;
        Fixed4 value; // in column 7 afterwards
    } cases[] = {
        {"Rtd1_AlmTmp=120;", false, F(120)},
        {"rtd1_almtmp=120.5;", false, 1205000},
        {"Rtd1_AlmTmp:120;", false, F(120)},
        {"Rtd1_AlmTmp,120;", false, F(120)},
        {"  Rtd1_AlmTmp=7;   °C  some title", false, F(7)},
        {"Rtd1_AlmTmp=120.00005;", false, 1200000},
        {"Rtd1_AlmTmp=120.00015;", false, 1200002},
        {"Rtd1_AlmTmp = 120;", true, before},
        {"Rtd1_AlmTmp=120", true, before},
        {"Rtd1_AlmTmp=;", true, before},
        {"Rtd1_AlmTmp=12;3;", false, F(12)},
        {"Rtd1_AlmTmp", true, before},
        // Values that are no number are faulty lines, never a silent 0.
        {"Rtd1_AlmTmp=-;", true, before},
        {"Rtd1_AlmTmp=1.2.3;", true, before},
        {"Rtd1_AlmTmp=--5;", true, before},
        {"Rtd1_AlmTmp=99999999999999999;", true, before},
        // The ";" as 30th character is read, as 31st it is not.
        {"Rtd1_AlmTmp=00000000000000120;", false, F(120)},
        {"Rtd1_AlmTmp=000000000000000120;", true, before},
        // Ignored: no such row, too short, starting with a separator.
        {"Rtd9x=5;", false, before},
        {"Rt=5;", false, before},
        {"=Rtd1_AlmTmp=5;", false, before},
        {":abc", false, before},
        {"abc", false, before},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts the row from the same value, so an ignored or faulty line shows as that
        // value.
        parameter(row).Value_Index[TransferColumn] = before;
        const QString fileName = writeFile(QStringLiteral("g.KX-ZEN60S"),
                                           Head + Parameters + QByteArray(c.line) + "\r\n");
        MessageAnswers answers;
        // No answer is pushed, so each error box gets OK and the read goes on to its end.
        EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 1));
        EXPECT_EQ(answers.texts(), c.faulty ? QStringList{"Error in line: 6."} : QStringList{});
        // One beep for each faulty line, none for a line that is ignored.
        EXPECT_EQ(answers.beeps(), c.faulty ? 1 : 0);
        EXPECT_EQ(parameter(row).Value_Index[TransferColumn], c.value);
    }
}

TEST_F(ProjectReaderTest, WithoutApplyNothingIsStored) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const Fixed4 before = parameter(row).Value_Index[TransferColumn];
    const QString fileName =
        writeFile(QStringLiteral("n.KX-ZEN60S"), Head + Parameters + "Rtd1_AlmTmp=120;\r\n");
    MessageAnswers answers;
    // Without apply the head is still read and recorded; only the values stay out of the tables.
    EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 0));
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], before);
    EXPECT_EQ(FileFlashNumber, 136);
    EXPECT_EQ(FileModelNumber, 0);
}

TEST_F(ProjectReaderTest, ValuesStoredBeforeAnAbortStay) {
    const int alarm = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    const int trip = parameterRow(QStringLiteral("Stator Phase A1 Trip Temperature"));
    const QString fileName =
        writeFile(QStringLiteral("a.KX-ZEN60S"),
                  Head + Parameters + "Rtd1_AlmTmp=120;\r\nbad line;\r\nRtd1_TrpTmp=130;\r\n");
    MessageAnswers answers;
    answers.push(mrCancel);
    EXPECT_FALSE(ReadProjectFile(fileName, ParameterTable, 1));
    // The alarm value, read before the faulty line, stays in the transfer column after the abort.
    EXPECT_EQ(parameter(alarm).Value_Index[TransferColumn], F(120));
    EXPECT_EQ(parameter(trip).Value_Index[TransferColumn], parameter(trip).Value_Index[8]);
    EXPECT_TRUE(FileReadAborted);
}

TEST_F(ProjectReaderTest, HeadersAndFirmwareLines) {
    struct Case {
        const char* name;
        QByteArray text;
        int flash;
    } cases[] = {
        {"lower case, blanks around",
         "  [kx-zen60 type]\t\r\n  kx-zen60 \r\n [flash no.] \r\n136\r\n", 136},
        {"blanks between digits", Head + "[FLASH NO.]\r\n1 3 6\r\n", 136},
        {"leading digits only", Head + "[FLASH NO.]\r\n147abc\r\n", 147},
        {"no digits", Head + "[FLASH NO.]\r\nabc\r\n", 0},
        {"six digits within 16 bits", Head + "[FLASH NO.]\r\n065535\r\n", 65535},
        {"empty firmware line ignored",
         "[FLASH NO.]\r\n   \r\n202\r\n[KX-ZEN60 TYPE]\r\n\r\nKX-ZEN60\r\n", 202},
        {"LF and lone CR end lines too", "[FLASH NO.]\n201\r[KX-ZEN60 TYPE]\nKX-ZEN60", 201},
        {"file information ignored", "[FILE INFO]\r\nanything : here\r\n" + Head, 136},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString fileName = writeFile(QStringLiteral("h.KX-ZEN60S"), c.text);
        MessageAnswers answers;
        EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 0));
        EXPECT_TRUE(answers.texts().isEmpty()) << str(answers.texts().join("|"));
        EXPECT_EQ(FileFlashNumber, c.flash);
        EXPECT_EQ(FileModelNumber, 0);
    }
}

TEST_F(ProjectReaderTest, ModelAndFirmwareWithoutParameterSectionReadAsTrue) {
    const int row = parameterRow(QStringLiteral("Stator Phase A1 Alarm Temperature"));
    parameter(row).Value_Index[TransferColumn] = F(12);
    const QString fileName = writeFile(QStringLiteral("h.KX-ZEN60S"), Head);
    MessageAnswers answers;
    // A head alone is a valid file: true, and no value is touched.
    EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 1));
    EXPECT_EQ(parameter(row).Value_Index[TransferColumn], F(12));
}

TEST_F(ProjectReaderTest, ProjectInformationLimits) {
    QByteArray text = Head +
                      "[PROJECT NAME]\r\n\r\n First\r\n Second \r\n   \r\n[USER NAME]\r\nU\r\n"
                      "[INFO]\r\n";
    // Three blanks and 97 letters make 100 characters; 80 are kept, the leading blanks among them.
    const QByteArray longLine = "   " + QByteArray(97, 'L');
    text += longLine + "\r\n";
    text += "\r\n"; // a blank line counts
    for (int i = 3; i <= 21; ++i)
        text += "info " + QByteArray::number(i) + "\r\n";
    ProjectName = QStringLiteral("old");
    const QString fileName = writeFile(QStringLiteral("i.KX-ZEN60S"), text);
    MessageAnswers answers;
    EXPECT_TRUE(ReadProjectFile(fileName, ParameterTable, 0));
    // The last line in the name section that is not blank is taken, and kept with its blanks.
    EXPECT_EQ(ProjectName, QStringLiteral(" Second "));
    EXPECT_EQ(UserName, QStringLiteral("U"));
    EXPECT_EQ(FileInfoLineCount, 20);
    EXPECT_EQ(ProjectInfo[0].LINE, QString::fromLatin1(longLine.left(80)));
    EXPECT_EQ(ProjectInfo[1].LINE, QString());
    EXPECT_EQ(ProjectInfo[19].LINE, QStringLiteral("info 20"));

    // Every read starts from empty information.
    const QString bare = writeFile(QStringLiteral("b.KX-ZEN60S"), Head);
    // The earlier name and info lines are gone after a read of a file without any project
    // sections.
    EXPECT_TRUE(ReadProjectFile(bare, ParameterTable, 0));
    EXPECT_EQ(ProjectName, QString());
    EXPECT_EQ(FileInfoLineCount, 0);
    EXPECT_EQ(ProjectInfo[0].LINE, QString());
}
