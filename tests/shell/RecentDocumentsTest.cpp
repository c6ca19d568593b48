/*
 * Tests the recent-documents feature end to end: the gallery and folder lists in the backstage
 * view, the ordering and pin rules of TRecentList, the INI file that carries both lists to the
 * next start, and what a click on a recent item or folder opens. The ProjectFixture tests start a
 * main form and write project files into the fixture's folder dir. They queue answers for file
 * dialogs in dialogs and check the lists through FRecentDocumentsController against the widgets of
 * TBackstageView. Only the RecentList test works on a bare TRecentList, with no form.
 */
#include "BackstageView.h"
#include "ProjectFixture.h"
#include "RecentItemDelegate.h"

#include <QPushButton>

#include <QApplication>
#include <QSettings>
#include <QTest>

namespace {

// Returns the centre of the pin area that RecentPinRect cuts from a row's visual rectangle. The
// point is in viewport coordinates, so a click there lands on the pin rather than the body of the
// item.
QPoint pinOf(QListWidget* gallery, int row) {
    return RecentPinRect(gallery->visualItemRect(gallery->item(row))).center();
}

// Reduces a list to its paths in list order, so a whole list can be compared in one EXPECT_EQ.
QStringList pathsOf(const TRecentList& list) {
    QStringList paths;
    for (const TRecentEntry& entry : list.entries())
        paths << entry.path;
    return paths;
}

} // namespace

// Ten entries are the most the list keeps, and the oldest goes first even when pinned. Pins and
// order must survive a restart, while a project deleted in between is dropped.
TEST_F(ProjectFixture, TenRecentProjectsNewestFirstKeptToTheNextStart) {
    TMainForm& f = startProject();
    QStringList files;
    // Eleven files, p0 to p10. Only the first ten are opened now; the eleventh pushes the list
    // past its limit later.
    for (int i = 0; i < 11; ++i)
        files << writeProject(QStringLiteral("p%1.KX-ZEN60S").arg(i));

    TBackstageView* view = f.BackstageView;
    QListWidget* gallery = view->bvgcRecentDocuments;
    // Each OpenProject takes the next queued dialog answer. p0 is opened first and p9 last, so p9
    // sits at row 0 and p0 at row 9.
    for (int i = 0; i < 10; ++i) {
        dialogs.push(files[i]);
        ASSERT_TRUE(commands->OpenProject());
    }
    // Pin the oldest and the sixth newest, through their pins.
    f.ShowBackstage(true);
    ASSERT_EQ(gallery->count(), 10);
    EXPECT_EQ(gallery->item(9)->text(), QStringLiteral("p0.KX-ZEN60S"));
    // Row 9 holds p0 and row 5 holds p4, counting down from p9 at row 0.
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, pinOf(gallery, 9));
    QTest::mouseClick(gallery->viewport(), Qt::LeftButton, {}, pinOf(gallery, 5));
    // One request was queued for each of the ten OpenProject calls. A count still at ten shows
    // that neither click on a pin asked to open a file.
    EXPECT_TRUE(dialogs.requests().size() == 10) << "a pin opens nothing";
    EXPECT_TRUE(f.FRecentDocumentsController->documents().entries()[5].pinned);

    // The eleventh drops the oldest, pinned or not.
    dialogs.push(files[10]);
    ASSERT_TRUE(commands->OpenProject());
    QStringList newestFirst;
    for (int i = 10; i >= 1; --i)
        newestFirst << files[i];
    const TRecentList& documents = f.FRecentDocumentsController->documents();
    EXPECT_EQ(pathsOf(documents), newestFirst);
    for (int i = 0; i < documents.entries().size(); ++i)
        EXPECT_EQ(documents.entries()[i].pinned, i == 6) << i; // p4, pinned, moved down one
    // Every project lives in dir, so the recent-folder list holds that one folder, however many
    // files were opened from it.
    EXPECT_EQ(pathsOf(f.FRecentDocumentsController->paths()), QStringList{dir.path()});
    EXPECT_EQ(gallery->item(0)->text(), QStringLiteral("p10.KX-ZEN60S"));
    // The caption shows the file name and the tooltip shows the full path.
    EXPECT_EQ(gallery->item(0)->toolTip(), files[10]);

    // The next start: a deleted project is gone, the rest keep order and pins.
    form.reset();
    QSettings ini(RecentDocumentsFileName(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("RecentDocuments/Count").toString(), QStringLiteral("10"));
    EXPECT_EQ(ini.value("RecentDocuments/0").toString(), files[10]);
    EXPECT_EQ(ini.value("RecentDocuments/6Pinned").toString(), QStringLiteral("1"));
    EXPECT_EQ(ini.value("RecentDocuments/0Pinned").toString(), QStringLiteral("0"));
    EXPECT_EQ(ini.value("RecentPaths/0").toString(), dir.path());
    // p7, at index 3, is deleted before the restart. The list is loaded without it, so the pinned
    // p4 moves up from index 6 to 5.
    ASSERT_TRUE(QFile::remove(files[7]));
    TMainForm& again = startProject();
    newestFirst.removeOne(files[7]);
    const TRecentList& reloaded = again.FRecentDocumentsController->documents();
    EXPECT_EQ(pathsOf(reloaded), newestFirst);
    EXPECT_TRUE(reloaded.entries()[5].pinned); // p4, one place up
    EXPECT_EQ(again.BackstageView->bvgcRecentDocuments->count(), 9);
    EXPECT_EQ(again.BackstageView->bvgcRecentPaths->count(), 1);
    EXPECT_EQ(again.BackstageView->SaveAsRecentPaths->count(), 1);
}

// Adding a path that is already listed moves that entry to the front with its pin. Whether a
// different letter case names the same file follows the platform: on Windows it is the same entry,
// elsewhere a third.
TEST(RecentList, SamePathMovesUpAndLetterCaseMakesAnotherFile) {
    TRecentList list;
    list.add("/data/a.KX-ZEN60S");
    list.add("/data/b.KX-ZEN60S");
    list.setPinned(1, true);
    list.add("/data/a.KX-ZEN60S");
    ASSERT_EQ(list.entries().size(), 2);
    EXPECT_EQ(list.entries()[0].path, QStringLiteral("/data/a.KX-ZEN60S"));
    EXPECT_TRUE(list.entries()[0].pinned); // the entry moved with its mark
    list.add("/data/A.KX-ZEN60S");
#ifdef Q_OS_WIN
    EXPECT_EQ(list.entries().size(), 2);
#else
    EXPECT_EQ(list.entries().size(), 3);
#endif
    // The caption is the last path component, even for a folder. The description joins the
    // components with " » " and has no leading separator.
    EXPECT_EQ(RecentCaption("/data/site/a.KX-ZEN60S"), QStringLiteral("a.KX-ZEN60S"));
    EXPECT_EQ(RecentDescription("/data/site/a.KX-ZEN60S"),
              QStringLiteral("data \u00BB site \u00BB a.KX-ZEN60S"));
    EXPECT_EQ(RecentCaption("/data/site"), QStringLiteral("site"));
}

// Each unusable entry is skipped at load, and the entries that can be read are kept. A Count far
// beyond the keys is survived, as are an empty path and a file that does not exist, and the kept
// entry keeps its pin. A Count that is not a number leaves the folder list empty, although key 0
// is present.
TEST_F(ProjectFixture, DamagedIniGivesWhatItHolds) {
    const QString kept = writeProject("kept.KX-ZEN60S");
    {
        // The INI file's folder is created first so the settings can be written there. The inner
        // block ends the QSettings object, which flushes the file before startProject reads it.
        QDir().mkpath(QFileInfo(RecentDocumentsFileName()).path());
        QSettings ini(RecentDocumentsFileName(), QSettings::IniFormat);
        // A count far beyond the keys, an empty key and a missing file.
        ini.setValue("RecentDocuments/Count", "2000000000");
        ini.setValue("RecentDocuments/0", kept);
        ini.setValue("RecentDocuments/0Pinned", "1");
        ini.setValue("RecentDocuments/1", "");
        ini.setValue("RecentDocuments/2", path("missing.KX-ZEN60S"));
        ini.setValue("RecentPaths/Count", "x");
        ini.setValue("RecentPaths/0", dir.path());
    }
    TMainForm& f = startProject();
    const TRecentList& documents = f.FRecentDocumentsController->documents();
    ASSERT_EQ(pathsOf(documents), QStringList{kept});
    EXPECT_TRUE(documents.entries()[0].pinned);
    EXPECT_TRUE(f.FRecentDocumentsController->paths().entries().isEmpty());
}

// A click on a recent project opens it and closes the backstage. A click on a recent folder starts
// the Open or Save As dialog in that folder once, and the next Browse starts with no folder set.
TEST_F(ProjectFixture, RecentItemsOpenAndRecentFoldersStartTheDialogThere) {
    TMainForm& f = startProject();
    // The values returned here must match currentValues after the recent project opens.
    const auto values = changeSavedValues();
    const QString project = writeProject("site.KX-ZEN60S");
    commands->AddRecentDocument(project);
    commands->AddRecentDocument(path("never written.KX-ZEN60S")); // not a file: not added
    RebuildDeviceTables(1);
    TBackstageView* view = f.BackstageView;
    ASSERT_EQ(view->bvgcRecentDocuments->count(), 1);

    // A recent project opens at a click and the backstage closes.
    f.ShowBackstage(true);
    QListWidget* documents = view->bvgcRecentDocuments;
    // This click goes to the centre of the item, not its pin, so the project opens.
    QTest::mouseClick(documents->viewport(), Qt::LeftButton, {},
                      documents->visualItemRect(documents->item(0)).center());
    EXPECT_FALSE(f.BackstageShown());
    EXPECT_EQ(currentValues(), values);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("KX-ZEN60 Software: site.KX-ZEN60S"));

    // A recent folder on "Open": the open dialog starts there, once.
    f.ShowBackstage(true);
    view->SetActiveTab(QStringLiteral("bvtsOpen"));
    view->bvgcLocations->setCurrentRow(1); // "Computer"
    QListWidget* folders = view->bvgcRecentPaths;
    ASSERT_EQ(folders->count(), 1);
    // An empty answer cancels the dialog. Only the request itself is checked here.
    dialogs.push(QString());
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {},
                      folders->visualItemRect(folders->item(0)).center());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].kind, TFileDialogRequest::Kind::Open);
    EXPECT_EQ(dialogs.requests()[0].initialFolder, dir.path());
    dialogs.push(QString());
    QTest::mouseClick(view->OpenBrowse, Qt::LeftButton);
    // The recent folder applied to one dialog only. A plain Browse afterwards has no initial
    // folder.
    EXPECT_TRUE(dialogs.requests()[1].initialFolder.isEmpty());

    // On "Save As": the save dialog, and the view stays when nothing was saved.
    f.ShowBackstage(true);
    view->SetActiveTab(QStringLiteral("bvtsSaveAs"));
    QListWidget* saveFolders = view->SaveAsRecentPaths;
    dialogs.push(QString());
    QTest::mouseClick(saveFolders->viewport(), Qt::LeftButton, {},
                      saveFolders->visualItemRect(saveFolders->item(0)).center());
    ASSERT_EQ(dialogs.requests().size(), 3);
    EXPECT_EQ(dialogs.requests()[2].kind, TFileDialogRequest::Kind::Save);
    EXPECT_EQ(dialogs.requests()[2].initialFolder, dir.path());
    // The save was cancelled, so the backstage stays shown.
    EXPECT_TRUE(f.BackstageShown());
    MessageAnswers answers;
    answers.push(mrNo);
    // The chosen name has no extension. The saved file gets .KX-ZEN60S appended, and the backstage
    // closes once something is saved.
    dialogs.push(path("copy"));
    QTest::mouseClick(view->SaveAsBrowse, Qt::LeftButton);
    EXPECT_TRUE(dialogs.requests()[3].initialFolder.isEmpty());
    EXPECT_FALSE(f.BackstageShown());
    EXPECT_TRUE(QFileInfo(path("copy.KX-ZEN60S")).isFile());
}

// The "Open" page as a user sees it; with ZOLAN_SCREENSHOT_DIR set the
// picture is kept for a look.
TEST_F(ProjectFixture, OpenPageShowsNamesWholeBesideTheirPins) {
    // Nested folders and names of different lengths are used so the layout check covers long and
    // short captions.
    TMainForm& f = startProject();
    QDir(dir.path()).mkpath(QStringLiteral("Pump station/North"));
    const QStringList names = {"Pump station/North/Feed pump 2.KX-ZEN60S",
                               "Pump station/North/Feed pump 1.KX-ZEN60S",
                               "Conveyor main drive.KX-ZEN60S", "Compressor.KX-ZEN60S"};
    for (const QString& name : names)
        commands->AddRecentDocument(writeProject(name));
    f.FRecentDocumentsController->setDocumentPinned(1, true);
    // A fixed window size keeps the gallery geometry the same on every run. processEvents lets the
    // layout settle before any rectangle is read.
    f.resize(1280, 800);
    f.ShowBackstage(true);
    f.BackstageView->SetActiveTab(QStringLiteral("bvtsOpen"));
    f.BackstageView->bvgcLocations->setCurrentRow(0);
    QApplication::processEvents();

    QListWidget* gallery = f.BackstageView->bvgcRecentDocuments;
    ASSERT_TRUE(gallery->isVisible());
    ASSERT_EQ(gallery->count(), 4);
    QFont bold = gallery->font();
    bold.setBold(true);
    for (int row = 0; row < gallery->count(); ++row) {
        const QRect item = gallery->visualItemRect(gallery->item(row));
        const QRect pin = RecentPinRect(item);
        EXPECT_TRUE(gallery->viewport()->rect().contains(pin)) << row;
        // Picture, name and pin side by side with room to spare.
        EXPECT_LT(QFontMetrics(bold).horizontalAdvance(gallery->item(row)->text()) + 60,
                  pin.left() - item.left())
            << row;
        EXPECT_GE(item.height(), 2 * QFontMetrics(bold).height());
    }
    const QImage picture = f.grab().toImage();
    EXPECT_FALSE(picture.isNull());
    // Pictures are saved only when the variable names a folder. The Computer location and the Save
    // As page are captured as well.
    const QString folder = qEnvironmentVariable("ZOLAN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/backstage-open.png")));
        f.BackstageView->bvgcLocations->setCurrentRow(1);
        EXPECT_TRUE(f.grab().save(folder + QStringLiteral("/backstage-computer.png")));
        f.BackstageView->SetActiveTab(QStringLiteral("bvtsSaveAs"));
        EXPECT_TRUE(f.grab().save(folder + QStringLiteral("/backstage-saveas.png")));
    }
}
