// Project files that cannot be trusted: a save cut short by a full disk, and
// a file that was itself cut short before it is opened.

#include "FileSizeLimit.h"
#include "ProjectFixture.h"

#include <QAction>
#include <QFileInfo>

namespace {

const QString InfoQuestion = QStringLiteral(
    "Would you like to change or view the project information before saving this file?");
const QString SaveQuestion = QStringLiteral("Save KX-ZEN60 active parameter settings?");
const QString IncompleteQuestion =
    QStringLiteral("The file ends in the middle of a line and may be incomplete. Open it anyway?");

} // namespace

// ---------------------------------------------------------------- a full disk

// The save does not fit: the old file keeps every byte, the user sees why,
// and the values stay unsaved, so the caption stays as it was and closing
// still asks to save.
TEST_F(ProjectFixture, ASaveOntoAFullDiskKeepsTheOldFileAndTheValuesUnsaved) {
    TMainForm& f = startProject();
    const QString project = writeProject("project.KX-ZEN60S");
    const QByteArray before = bytesOf(project);
    ASSERT_GT(before.size(), 2000);
    {
        MessageAnswers answers;
        ASSERT_TRUE(commands->OpenFile(project));
    }
    const QString caption = f.windowTitle();
    changeSavedValues();
    ASSERT_EQ(ParametersModified, 1);
    // Room for half the file.
    const auto room = static_cast<rlim_t>(before.size() / 2);

    MessageAnswers answers;
    answers.push(mrNo); // no look at the project information
    bool saved = true;
    {
        FileSizeLimit limit(room);
        if (!limit.active())
            GTEST_SKIP() << "the file size limit cannot be set here";
        saved = commands->Saveproject(false);
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[0].text, InfoQuestion);
    EXPECT_EQ(answers.shown()[1].kind, TMsgDlgType::mtError);
    EXPECT_TRUE(answers.shown()[1].text.startsWith(
        QStringLiteral("Unable to write the file \"%1\": ").arg(project)));
    EXPECT_TRUE(answers.shown()[1].text.endsWith(
        QStringLiteral("\rThe previous file was kept unchanged.")));
    EXPECT_EQ(bytesOf(project), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("project.KX-ZEN60S")});
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(ProjectFileName, project);
    EXPECT_EQ(f.windowTitle(), caption);

    // Closing asks to save; the save fails again, so the window stays.
    answers.clear();
    answers.push(mrOk);  // End Software?
    answers.push(mrYes); // save?
    answers.push(mrYes); // replace?
    answers.push(mrNo);  // information?
    dialogs.push(project);
    {
        FileSizeLimit limit(room);
        EXPECT_FALSE(f.close());
    }
    EXPECT_TRUE(f.isVisible());
    ASSERT_GE(answers.texts().size(), 2);
    EXPECT_EQ(answers.texts()[1], SaveQuestion);
    EXPECT_EQ(answers.shown().back().kind, TMsgDlgType::mtError);
    EXPECT_EQ(bytesOf(project), before);
    EXPECT_EQ(ParametersModified, 1);

    // With room again the same save goes through.
    answers.clear();
    answers.push(mrNo);
    EXPECT_TRUE(commands->Saveproject(false));
    EXPECT_NE(bytesOf(project), before);
    EXPECT_EQ(ParametersModified, 0);
}

// ---------------------------------------------------------------- a file cut short

namespace {

struct CutCase {
    const char* name;
    // Where the copy ends: a share of the file, moved back to the nearest
    // byte that is not just after a line end; a negative share counts that
    // many bytes from the end.
    double share;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutProjectFile : public ProjectFixture, public ::testing::WithParamInterface<CutCase> {
protected:
    static qsizetype cutPoint(const QByteArray& bytes, double share) {
        qsizetype cut = share < 0
                            ? bytes.size() + static_cast<qsizetype>(share)
                            : static_cast<qsizetype>(static_cast<double>(bytes.size()) * share);
        while (cut > 1 && (bytes.at(cut - 1) == '\r' || bytes.at(cut - 1) == '\n'))
            --cut;
        return cut;
    }
};

} // namespace

// A copy that ends inside a line asks before anything is applied; "No" (the
// default) changes nothing at all.
TEST_P(CutProjectFile, AsksAndNoChangesNothing) {
    TMainForm& f = startProject();
    changeSavedValues();
    const QString whole = writeProject("whole.KX-ZEN60S");
    const QByteArray bytes = bytesOf(whole);
    const QString cut = path("cut.KX-ZEN60S");
    writeBytes(cut, bytes.left(cutPoint(bytes, GetParam().share)));

    // The project in memory: another one, edited since.
    RebuildDeviceTables(1);
    ProjectName = QStringLiteral("Mine");
    ProjectFileName = path("mine.KX-ZEN60S");
    const auto edited = changeSavedValues(1);
    f.setWindowTitle(QStringLiteral("KX-ZEN60 Software: mine.KX-ZEN60S"));

    MessageAnswers answers;
    answers.push(mrNo);
    EXPECT_TRUE(commands->OpenFile(cut));
    dialogs.push(cut);
    answers.push(mrNo);
    EXPECT_TRUE(commands->OpenProject());
    ASSERT_EQ(answers.shown().size(), 2);
    for (const MessageRequest& shown : answers.shown()) {
        EXPECT_EQ(shown.text, IncompleteQuestion);
        EXPECT_EQ(shown.kind, TMsgDlgType::mtConfirmation);
        EXPECT_EQ(shown.buttons, mbYesNo);
        EXPECT_EQ(shown.defaultButton, mbNo);
    }
    EXPECT_EQ(currentValues(), edited);
    EXPECT_EQ(ParametersModified, 1);
    EXPECT_EQ(ProjectName, QStringLiteral("Mine"));
    EXPECT_EQ(ProjectFileName, path("mine.KX-ZEN60S"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: mine.KX-ZEN60S"));
    EXPECT_TRUE(f.FRecentDocumentsController->documents().entries().isEmpty());

    // A file to compare with the device: "No" ends the comparison.
    answers.clear();
    answers.push(mrNo);
    EXPECT_FALSE(commands->LoadCompareFile(cut));
    EXPECT_EQ(answers.texts(), QStringList{IncompleteQuestion});
    EXPECT_EQ(currentValues(), edited);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, CutProjectFile,
    ::testing::Values(CutCase{"InTheHead", 0.02}, CutCase{"EarlyInTheParameters", 0.3},
                      CutCase{"InTheMiddle", 0.5}, CutCase{"LateInTheParameters", 0.8},
                      CutCase{"OneByteShort", -1}, CutCase{"OnlyTheLastLineEndMissing", -2}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// "Yes" loads the file as any other, so a hand-edited file without its last
// line end still opens; a complete file opens without the question.
TEST_F(ProjectFixture, AFileWithoutItsLastLineEndOpensOnYesAndACompleteOneWithoutAsking) {
    startProject();
    const auto saved = changeSavedValues();
    const QString whole = writeProject("whole.KX-ZEN60S");
    QByteArray bytes = bytesOf(whole);
    ASSERT_TRUE(bytes.endsWith("\r\n"));
    const QString bare = path("bare.KX-ZEN60S");
    writeBytes(bare, bytes.chopped(2));

    RebuildDeviceTables(1);
    ASSERT_NE(currentValues(), saved);
    MessageAnswers answers;
    answers.push(mrYes);
    EXPECT_TRUE(commands->OpenFile(bare));
    EXPECT_EQ(answers.texts(), QStringList{IncompleteQuestion});
    EXPECT_EQ(currentValues(), saved);
    EXPECT_EQ(ProjectFileName, bare);

    RebuildDeviceTables(1);
    answers.clear();
    EXPECT_TRUE(commands->OpenFile(whole));
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(currentValues(), saved);
    EXPECT_EQ(ProjectFileName, whole);
}
