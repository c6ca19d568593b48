// The one way the program chooses a file: the hook that tests answer, the
// filter conversion, and the platform dialog as a request sets it up.

#include "FileDialogs.h"
#include "FileDialogAnswers.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// QtFileFilter reads the '|' string as description and pattern pairs and joins one Qt filter per
// pair with ";;". A description without parentheses gets its pattern added in them, as "Backups"
// shows. Semicolons between patterns become blanks, the trailing '|' adds no empty filter, and a
// null input gives a null result.
TEST(FileDialogFilter, PairsBecomeQtFilters) {
    EXPECT_EQ(QtFileFilter("KX-ZEN60 Program Files (*.KX-ZEN60S;*.KX-ZEN60O)|"
                           "*.KX-ZEN60S;*.KX-ZEN60O|"),
              QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S *.KX-ZEN60O)"));
    EXPECT_EQ(QtFileFilter("Backups|*.KX-ZEN60B|All files (*.*)|*.*|"),
              QStringLiteral("Backups (*.KX-ZEN60B);;All files (*.*)"));
    EXPECT_EQ(QtFileFilter(QString()), QString());
}

// One listing case: empty files made in a fresh folder, and the names FileDialogListing must
// return for them. The name becomes the test's name.
struct ListingCase {
    const char* name;
    const char* filter;
    QStringList files;  // in the folder
    QStringList listed; // what the dialog shows
};

// Lets gtest print a case by its name alone instead of dumping both string lists.
void PrintTo(const ListingCase& c, std::ostream* os) {
    *os << c.name;
}

class FileDialogListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(FileDialogListingTest, TheDialogListsTheFilesItsFilterNames) {
    const ListingCase& c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const QString& name : c.files) {
        QFile file(folder.filePath(name));
        // Opening for writing creates the empty file, and the QFile closes it when it goes out of
        // scope.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // Only the kind, filter and starting folder are set, and every other field keeps its default.
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Open;
    request.filter = QString::fromUtf8(c.filter);
    request.initialFolder = folder.path();
    EXPECT_EQ(FileDialogListing(request), c.listed);
}

// The third case shows that only the first of several filters decides the listing, so "*.*" does
// not bring in c.txt.
INSTANTIATE_TEST_SUITE_P(Cases, FileDialogListingTest,
                         ::testing::Values(
                             // Qt separates patterns by blanks: "*.html;*.htm" as one pattern
                             // would match no file at all.
                             ListingCase{"TwoPatterns",
                                         "HTML Files (*.html;*.htm)|*.html;*.htm|",
                                         {"x.htm", "y.html", "z.txt"},
                                         {"x.htm", "y.html"}},
                             ListingCase{"OnePattern",
                                         "KX-ZEN60 Monitor Files (*.KX-ZEN60M)|*.KX-ZEN60M|",
                                         {"m.KX-ZEN60M", "m.KX-ZEN60O"},
                                         {"m.KX-ZEN60M"}},
                             ListingCase{"FirstOfTwoFilters",
                                         "Backups|*.KX-ZEN60B|All files (*.*)|*.*|",
                                         {"b.KX-ZEN60B", "c.txt"},
                                         {"b.KX-ZEN60B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A save asks about replacing an existing file unless the request says its caller asks. An open
// request sets the dialog to accept the opening of one existing file.
TEST(FileDialogSetUp, OnlyASaveWhoseCallerAsksLeavesTheReplaceQuestionOut) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    EXPECT_TRUE(DialogAsksToReplace(request)) << "nobody else asks";
    request.callerAsksToReplace = true;
    EXPECT_FALSE(DialogAsksToReplace(request));

    QFileDialog open;
    request.kind = TFileDialogRequest::Kind::Open;
    SetUpFileDialog(open, request);
    EXPECT_EQ(open.acceptMode(), QFileDialog::AcceptOpen);
    EXPECT_EQ(open.fileMode(), QFileDialog::ExistingFile);
}

TEST(FileDialogSetUp, StartsInTheFolderWithTheProposedNameAndNeverProposesAPattern) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save File");
    request.fileName = folder.filePath(QStringLiteral("plant.KX-ZEN60O"));
    QFileDialog save;
    // Qt's own widget dialog is used so that directory() and selectedFiles() read back what
    // SetUpFileDialog set.
    save.setOption(QFileDialog::DontUseNativeDialog);
    SetUpFileDialog(save, request);
    EXPECT_EQ(save.windowTitle(), "Save File");
    // Both sides go through canonicalPath because the temporary folder's path may reach it through
    // a symbolic link.
    EXPECT_EQ(QDir(save.directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    ASSERT_EQ(save.selectedFiles().size(), 1);
    EXPECT_EQ(QFileInfo(save.selectedFiles()[0]).fileName(), "plant.KX-ZEN60O");

    request.kind = TFileDialogRequest::Kind::Open;
    request.initialFolder = folder.path();
    // This is an open whose fileName is a pattern, so none of the selected files may hold the '*'.
    request.fileName = QStringLiteral("*.KX-ZEN60Log");
    QFileDialog open;
    open.setOption(QFileDialog::DontUseNativeDialog);
    SetUpFileDialog(open, request);
    for (const QString& selected : open.selectedFiles())
        EXPECT_FALSE(selected.contains(QLatin1Char('*'))) << selected.toStdString();
}

} // namespace
