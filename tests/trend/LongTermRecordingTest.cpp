// Long-term recording: the start/stop edits and the window a run takes from
// them, the panel's settings and base name, and recordings split into
// time-stamped files by the recorder window on an injected clock.

#include "TrendFixture.h"
#include "TrenderFixture.h"

#include "CustomRegistry.h"
#include "LongTermPanel.h"
#include "TrendRate.h"
#include "TrendTime.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Checks the long-term recording rules case by case, then drives the settings panel, the trend
// writer and the whole trender window, nearly always against the fixed instant T0. The date and
// window rules are plain functions, fed from tables whose row names show in test output. Panel
// tests click real widgets and read back through a registry wrapper. Window tests run trend cycles
// through StartBClick, and an onCycle hook moves the injected clock or presses a button. Files on
// disk are judged by counting ";TM=" markers, one per kept record.
const QDateTime T0(QDate(2024, 3, 7), QTime(14, 5, 9));

// Wraps T0 plus the given seconds in an optional, so a table row can write at(n) next to an empty
// {} date; at(90) is 14:06:39 on the same day.
std::optional<QDateTime> at(int seconds) {
    return T0.addSecs(seconds);
}

// ---------------------------------------------------------------- date rules

enum class Edit { Disabled, Automatic, Start, Stop };

// One row of the date rules: the edit applied to the before dates and what both dates must be
// afterwards. An empty LongTermDates means neither date is set.
struct DatesCase {
    const char* name;
    Edit edit;
    LongTermDates before;
    LongTermDates after;
};

// Lets gtest print a failing parameter by its row name instead of its raw bytes.
void PrintTo(const DatesCase& c, std::ostream* os) {
    *os << c.name;
}

class LongTermDatesTest : public ::testing::TestWithParam<DatesCase> {};

// Applies exactly one handler to a copy of the row's dates. Only the automatic handler takes a
// now, here T0, which is why AutomaticOnEmptyStartsNow expects at(0) and at(60).
TEST_P(LongTermDatesTest, KeepStartBeforeStop) {
    const DatesCase& c = GetParam();
    LongTermDates dates = c.before;
    switch (c.edit) {
    case Edit::Disabled:
        LongTermDisabledClicked(dates);
        break;
    case Edit::Automatic:
        LongTermAutomaticClicked(dates, T0);
        break;
    case Edit::Start:
        LongTermStartEdited(dates);
        break;
    case Edit::Stop:
        LongTermStopEdited(dates);
        break;
    }
    EXPECT_EQ(dates.Start, c.after.Start);
    EXPECT_EQ(dates.Stop, c.after.Stop);
}

// Emptying either date empties both. A start with no stop, or one past its stop, gets a stop one
// minute later, so at(100) gives at(160), and a stop moved before the start is reset the same way.
// Dates already in order stay, and a lone stop is never filled in.
INSTANTIATE_TEST_SUITE_P(
    Rules, LongTermDatesTest,
    ::testing::Values(
        DatesCase{"DisabledEmptiesBoth", Edit::Disabled, {at(0), at(90)}, {}},
        DatesCase{"AutomaticOnEmptyStartsNow", Edit::Automatic, {}, {at(0), at(60)}},
        DatesCase{"AutomaticKeepsSetDates", Edit::Automatic, {{}, at(5)}, {{}, at(5)}},
        DatesCase{"StartEmptiedEmptiesStop", Edit::Start, {{}, at(90)}, {}},
        DatesCase{"StartWithEmptyStop", Edit::Start, {at(10), {}}, {at(10), at(70)}},
        DatesCase{"StartAfterStop", Edit::Start, {at(100), at(90)}, {at(100), at(160)}},
        DatesCase{"StartBeforeStopKept", Edit::Start, {at(10), at(20)}, {at(10), at(20)}},
        DatesCase{"StopEmptiedEmptiesStart", Edit::Stop, {at(10), {}}, {}},
        DatesCase{"StopBeforeStart", Edit::Stop, {at(100), at(50)}, {at(100), at(160)}},
        DatesCase{"StopWithoutStartKept", Edit::Stop, {{}, at(50)}, {{}, at(50)}}),
    [](const auto& info) { return std::string(info.param.name); });

// One row for LongTermRunWindow: the enabled flag, mode and dates in, and the expected window out,
// given either as open or as second offsets from T0.
struct WindowCase {
    const char* name;
    bool enabled;
    LongTermStartStop mode;
    LongTermDates dates;
    bool open; // the whole representable time
    int start; // seconds after T0 when not open
    int stop;  // seconds after T0; -1: open end
};

void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.name;
}

class LongTermRunWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(LongTermRunWindowTest, Window) {
    const WindowCase& c = GetParam();
    // The result is a start/stop pair of trend date values; a fully open window is the pair
    // LongTermOpenStart and LongTermOpenStop.
    const auto [start, stop] = LongTermRunWindow(c.enabled, c.mode, c.dates);
    if (c.open) {
        EXPECT_EQ(start, LongTermOpenStart);
        EXPECT_EQ(stop, LongTermOpenStop);
        return;
    }
    // The expected times go through ToTrendDateTime so that the double comparison uses the same
    // representation as the function.
    EXPECT_DOUBLE_EQ(start, ToTrendDateTime(T0.addSecs(c.start)));
    if (c.stop < 0)
        EXPECT_EQ(stop, LongTermOpenStop);
    else
        EXPECT_DOUBLE_EQ(stop, ToTrendDateTime(T0.addSecs(c.stop)));
}

// Not enabled, or mode Disabled, ignores the dates. Mode Start keeps the start but leaves the end
// open. A stop before its start yields the fully open window, not an empty one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongTermRunWindowTest,
    ::testing::Values(
        WindowCase{
            "NotEnabled", false, LongTermStartStop::StartAndStop, {at(0), at(60)}, true, 0, 0},
        WindowCase{"Disabled", true, LongTermStartStop::Disabled, {at(0), at(60)}, true, 0, 0},
        WindowCase{"StartOnly", true, LongTermStartStop::Start, {at(0), at(60)}, false, 0, -1},
        WindowCase{
            "StartAndStop", true, LongTermStartStop::StartAndStop, {at(0), at(60)}, false, 0, 60},
        WindowCase{"StopBeforeStartStaysOpen",
                   true,
                   LongTermStartStop::StartAndStop,
                   {at(60), at(0)},
                   true,
                   0,
                   0}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the panel

class LongTermPanelTest : public ::testing::Test {
protected:
    // The base-name tests need a real folder, so the test stops at once if the temporary one could
    // not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Members are built in declaration order, so the settings exist before the panel is
    // constructed and outlive it.
    TempSettings settings;
    QTemporaryDir dir;
    TrendLongTermPanel panel;
};

// A fresh panel gets back the enabled flag, interval index 13 and the base name. The registry
// reads show they are stored under Osc as the strings "13" and "1".
TEST_F(LongTermPanelTest, SettingsComeBackAsSaved) {
    panel.chkLongTerm->setChecked(true);
    panel.cboLongTermFreq->setCurrentIndex(13);
    panel.lblLongTermFile_Valu->setText(dir.filePath("plant.KX-ZEN60O"));
    panel.SaveSettings();
    TrendLongTermPanel again;
    again.LoadSettings();
    EXPECT_TRUE(again.LongTermEnabled());
    EXPECT_EQ(again.SelectedIntervalIndex(), 13);
    EXPECT_EQ(again.BaseFileName(), dir.filePath("plant.KX-ZEN60O"));
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS"));
    EXPECT_EQ(reg.ReadString(QStringLiteral("Osc"), QStringLiteral("LongTermFrequency"), {}), "13");
    EXPECT_EQ(reg.ReadString(QStringLiteral("Osc"), QStringLiteral("LongTerm"), {}), "1");
}

// LoadSettings drops a stored base name that has no folder or whose folder is gone, and it
// replaces a name shown earlier rather than keeping it.
TEST_F(LongTermPanelTest, StoredNameInAVanishedFolderAndUnknownIntervalAreDropped) {
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\OSC\\SETTINGS"));
    // A name without a folder has no place of its own either.
    reg.WriteString(QStringLiteral("Osc"), QStringLiteral("LongTermFile"),
                    QStringLiteral("plant.KX-ZEN60O"));
    panel.LoadSettings();
    EXPECT_TRUE(panel.BaseFileName().isEmpty());
    reg.WriteString(QStringLiteral("Osc"), QStringLiteral("LongTermFile"),
                    dir.filePath("gone/plant.KX-ZEN60O"));
    reg.WriteInteger(QStringLiteral("Osc"), QStringLiteral("LongTermFrequency"), 42);
    panel.lblLongTermFile_Valu->setText(QStringLiteral("earlier"));
    panel.LoadSettings();
    EXPECT_TRUE(panel.BaseFileName().isEmpty());
    // An unknown stored interval, here 42, leaves the combo unselected while SelectedIntervalIndex
    // reports 0.
    EXPECT_EQ(panel.cboLongTermFreq->currentIndex(), -1);
    EXPECT_EQ(panel.SelectedIntervalIndex(), 0);
    // Saving writes the unselected index back as -1, not the 0 the panel reports.
    panel.SaveSettings();
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("Osc"), QStringLiteral("LongTermFrequency"), 0), -1);
}

// The dialog answer loses every extension and gains KX-ZEN60O, so plant.trend.KX-ZEN60O becomes
// plant.KX-ZEN60O. An empty answer, as from Cancel, keeps the earlier name.
TEST_F(LongTermPanelTest, BaseNameLosesEveryExtensionAndCancelKeepsIt) {
    QString answer = dir.filePath("plant.trend.KX-ZEN60O");
    QString title;
    // Each file dialog is answered with the current value of answer, and the title it asked with
    // is recorded.
    FileDialogAnswers dialogs([&](const TFileDialogRequest& request) {
        title = request.title;
        return answer;
    });
    panel.btnLongTermFile->click();
    EXPECT_EQ(title, "Select Base File Name");
    EXPECT_EQ(panel.BaseFileName(), dir.filePath("plant.KX-ZEN60O"));
    answer.clear();
    panel.btnLongTermFile->click();
    EXPECT_EQ(panel.BaseFileName(), dir.filePath("plant.KX-ZEN60O"));
}

// Fixing the panel's now at T0 makes Automatic fill the empty edits with T0 and one minute after
// it.
TEST_F(LongTermPanelTest, AutomaticStartFillsEmptyEditsAndDisabledEmptiesThem) {
    panel.now = [] { return T0; };
    panel.optLongTermStatStop_Stat->click();
    EXPECT_EQ(panel.Dates().Start, at(0));
    EXPECT_EQ(panel.Dates().Stop, at(60));
    // Editing the start past the stop moves the stop along.
    panel.cdeLongTermStat->setDateTime(T0.addSecs(600));
    EXPECT_EQ(panel.Dates().Stop, at(660));
    // Delete empties an edit, and with it the other one.
    panel.cdeLongTermStop->setFocus();
    // The whole text is selected first so that the Delete key clears the edit as a whole.
    panel.cdeLongTermStop->findChild<QLineEdit*>()->selectAll();
    QTest::keyClick(panel.cdeLongTermStop, Qt::Key_Delete);
    EXPECT_FALSE(panel.Dates().Start);
    EXPECT_FALSE(panel.Dates().Stop);
    // Disabled is reached from another mode here, and the edits still end up empty.
    panel.optLongTermStatStop_StatStop->click();
    panel.optLongTermStatStop_Disa->click();
    EXPECT_FALSE(panel.Dates().Start);
    EXPECT_FALSE(panel.Dates().Stop);
}

// ---------------------------------------------------------------- the writer

class LongTermWriterTest : public TrendFixture {};

// In triggered mode each triggered record after unkept passes opens a new file. Within one second
// the names gain _1 and _2 rather than reusing, and so emptying, an earlier file.
TEST_F(LongTermWriterTest, TriggeredFilesWithinOneSecondNeverEmptyAnEarlierOne) {
    const QString base = path("plant.KX-ZEN60O");
    writer.longTerm = LongTermSetup{true, LongTermTriggeredIndex, base};
    ASSERT_TRUE(writer.WriteTrendFileHeader(LongTermFileName(base, clock)));
    const TrendValues sample{};
    writer.WriteTrendRecord(sample, false);
    // Two triggers after unkept passes, all within the same second.
    for (int i = 0; i < 2; ++i) {
        // Clearing TrendContinuous before each trigger puts every trigger after unkept passes, so
        // each one opens a file of its own.
        TrendContinuous = 0;
        writer.WriteTrendRecord(sample, true);
    }
    writer.CloseRecordingFile();
    // This format gives names such as plant.2024_03_07__14_05_09.KX-ZEN60O.
    const QString stamp = clock.toString(QStringLiteral("yyyy_MM_dd__HH_mm_ss"));
    const QStringList files = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files,
              (QStringList{"plant." + stamp + ".KX-ZEN60O", "plant." + stamp + "_1.KX-ZEN60O",
                           "plant." + stamp + "_2.KX-ZEN60O"}));
    // The first file keeps both its records, the second its one.
    const auto records = [this](const QString& name) {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().count(";TM=");
    };
    // The counts 2 and 1 show that the earlier files kept their records after later ones were
    // opened.
    EXPECT_EQ(records(files.value(0)), 2);
    EXPECT_EQ(records(files.value(1)), 1);
    EXPECT_TRUE(answers.shown().isEmpty()) << shownTexts();
}

// ---------------------------------------------------------------- the window

class TrenderLongTermTest : public TrenderFixture {
protected:
    // The writer reads the test's clock, so file stamps start at T0 and move only when a cycle
    // hook moves them.
    void SetUp() override {
        TrenderFixture::SetUp();
        clock = T0;
        form->Writer.hooks.now = [this] { return clock; };
    }
    QStringList trendFiles() const {
        return QDir(temp.path())
            .entryList({QStringLiteral("*.KX-ZEN60O")}, QDir::Files, QDir::Name);
    }
    QDateTime clock;
};

// With a 5-minute interval and one minute per cycle, 12 cycles from 14:05:09 roll over at 14:10:09
// and 14:15:09. That gives three files that together hold all 12 records.
TEST_F(TrenderLongTermTest, FilesRollOverAtTheIntervalWithTimeStampedNames) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->LongTerm->chkLongTerm->setChecked(true);
    form->LongTerm->cboLongTermFreq->setCurrentIndex(1); // "5 minutes has elapsed"
    // The file button turns plant.trend into the base plant.KX-ZEN60O, as the assert below checks.
    chosenFile = temp.filePath("plant.trend");
    form->LongTerm->btnLongTermFile->click();
    ASSERT_EQ(form->LongTerm->BaseFileName(), temp.filePath("plant.KX-ZEN60O"));
    form->Recording1->click();
    ASSERT_EQ(RecordingOn, 1);
    // Each cycle takes a minute of the injected clock.
    onCycle = [this](int cycle) {
        clock = clock.addSecs(60);
        // Stop is pressed on the 12th cycle, which makes twelve records in total.
        if (cycle == 12)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_EQ(trendFiles(), (QStringList{"plant.2024_03_07__14_05_09.KX-ZEN60O",
                                         "plant.2024_03_07__14_10_09.KX-ZEN60O",
                                         "plant.2024_03_07__14_15_09.KX-ZEN60O"}));
    // No temporary recording file: the series is the recording.
    EXPECT_FALSE(QFile::exists(TTrender::RecordingFileName()));
    int records = 0;
    for (const QString& name : trendFiles()) {
        QFile file(temp.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        records += int(file.readAll().count(";TM="));
    }
    EXPECT_EQ(records, 12);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
}

namespace {

// Put in the temporary recording file before a run; the tests look for it to show it was neither
// saved nor overwritten.
const QByteArray OlderRecording = "[FILE INFO]\r\nan older, ordinary recording\r\n";

// Yields an empty array when the file cannot be opened, so a missing file never matches expected
// content.
QByteArray bytesOf(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// After a long-term run the temporary file still holds an older recording:
// neither the close question nor Save may store it under a name of the
// user's as if it were this run. The series is in place already: closing
// asks nothing, and Save says where the files are.
TEST_F(TrenderLongTermTest, AfterALongTermRunNothingOlderIsSavedUnderTheUsersName) {
    {
        QFile older(TTrender::RecordingFileName());
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(OlderRecording);
    }
    goOnline();
    showWindow();
    ASSERT_EQ(UnsavedRecording, 1); // the older recording was never saved
    selectSignal(1, rowInBlock(1));
    form->LongTerm->chkLongTerm->setChecked(true);
    chosenFile = temp.filePath("plant.trend");
    form->LongTerm->btnLongTermFile->click();
    // Any save or file dialog during the run would raise dialogsShown past this count.
    const int dialogsBefore = dialogsShown;
    chosenFile = temp.filePath("mine.KX-ZEN60O"); // what a save dialog would answer
    // Every question would be answered Yes, so a save prompt would go ahead and store something;
    // the test needs none to be asked.
    answers.setDefaultAnswer(mrYes);
    form->Recording1->click();
    ASSERT_EQ(RecordingOn, 1);
    onCycle = [this](int cycle) {
        // Closing the window on cycle 3 ends the run with three records in the one series file.
        if (cycle == 3)
            form->CloseButton->click();
    };
    form->StartBClick();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(answers.texts().isEmpty()) << qPrintable(answers.texts().join(" | "));
    EXPECT_EQ(dialogsShown, dialogsBefore);
    const QString series = temp.filePath("plant.2024_03_07__14_05_09.KX-ZEN60O");
    EXPECT_EQ(trendFiles(), (QStringList{"plant.2024_03_07__14_05_09.KX-ZEN60O"}));
    EXPECT_EQ(bytesOf(series).count(";TM="), 3);

    form->SaveRecordClick();
    // Save only tells where the series lies, naming its folder with native separators, and writes
    // nothing to the chosen file.
    EXPECT_EQ(answers.texts(), QStringList{LongTermRecordingPlace(series)});
    EXPECT_TRUE(answers.texts().value(0).contains(QDir::toNativeSeparators(temp.path())));
    EXPECT_EQ(dialogsShown, dialogsBefore);
    EXPECT_FALSE(QFile::exists(chosenFile));
    // The older recording stays where it was, and still unsaved.
    EXPECT_EQ(bytesOf(TTrender::RecordingFileName()), OlderRecording);
    EXPECT_EQ(UnsavedRecording, 1);
}

// The ordinary case after a long-term run: the temporary recording was saved
// before, so the next ordinary Rec. On has nothing to ask about, and Save
// then stores this run, nothing older.
TEST_F(TrenderLongTermTest, AnOrdinaryRunAfterALongTermRunSavesItself) {
    {
        QFile older(TTrender::RecordingFileName());
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write(OlderRecording);
    }
    goOnline();
    showWindow();
    UnsavedRecording = 0; // saved before
    selectSignal(1, rowInBlock(1));
    form->LongTerm->chkLongTerm->setChecked(true);
    chosenFile = temp.filePath("plant.trend");
    form->LongTerm->btnLongTermFile->click();
    form->Recording1->click();
    onCycle = [this](int cycle) {
        if (cycle == 2)
            form->STOP1->click();
    };
    form->StartBClick();
    // Recording is switched off between the runs; the long-term checkbox is locked while recording
    // is on.
    form->Recording_Off1->click();
    ASSERT_EQ(trendFiles().size(), 1);

    // The same window, long-term trending off: an ordinary recording.
    form->LongTerm->chkLongTerm->setChecked(false);
    answers.clear();
    form->Recording1->click();
    EXPECT_TRUE(answers.texts().isEmpty()) << qPrintable(answers.texts().join(" | "));
    ASSERT_EQ(RecordingOn, 1);
    // Reset so that the stop on cycle 4 counts from the start of this run.
    cycles = 0;
    onCycle = [this](int cycle) {
        if (cycle == 4)
            form->STOP1->click();
    };
    form->StartBClick();
    form->Recording_Off1->click();

    chosenFile = temp.filePath("mine.KX-ZEN60O");
    answers.push(mrYes); // "Save recording?"
    form->SaveRecordClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Save recording?")});
    const QByteArray saved = bytesOf(chosenFile);
    // Four records and no older text show Save stored this run, and the temporary file now holds
    // the same bytes.
    EXPECT_EQ(saved.count(";TM="), 4);
    EXPECT_FALSE(saved.contains("older"));
    EXPECT_EQ(bytesOf(TTrender::RecordingFileName()), saved);
    EXPECT_EQ(UnsavedRecording, 0);
}

// With long-term on and no base name, Rec. On is refused with one message. The buttons stay as
// they were and no file appears in the current folder under a relative name.
TEST_F(TrenderLongTermTest, NoBaseNameRefusesRecording) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->LongTerm->chkLongTerm->setChecked(true);
    const QString before = QDir::currentPath();
    // Hidden files are listed too, so any stray file written to the working folder would show up.
    const QStringList filesHere = QDir(before).entryList(QDir::Files | QDir::Hidden);
    form->Recording1->click();
    EXPECT_EQ(RecordingOn, 0);
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.lastText().contains("base file name"));
    EXPECT_TRUE(form->Recording1->isEnabled());
    EXPECT_FALSE(form->Recording_Off1->isEnabled());
    EXPECT_EQ(QDir(before).entryList(QDir::Files | QDir::Hidden), filesHere);
    EXPECT_TRUE(trendFiles().isEmpty());
}

TEST_F(TrenderLongTermTest, StartStopWindowKeepsOnlyPassesInsideIt) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    form->LongTerm->chkLongTerm->setChecked(true);
    // The window below is set relative to the real time, so the panel's now must be the wall clock
    // here.
    form->LongTerm->now = [] { return QDateTime::currentDateTime(); };
    // A window that ended an hour ago: the run goes on but keeps nothing.
    form->LongTerm->optLongTermStatStop_StatStop->click();
    form->LongTerm->cdeLongTermStat->setDateTime(QDateTime::currentDateTime().addSecs(-7200));
    form->LongTerm->cdeLongTermStop->setDateTime(QDateTime::currentDateTime().addSecs(-3600));
    onCycle = [this](int cycle) {
        if (cycle == 3)
            form->STOP1->click();
    };
    form->StartBClick();
    // All three cycles still run although none is kept: the window filters passes and does not end
    // the run.
    EXPECT_EQ(cycles, 3);
    EXPECT_EQ(TrendBuffer().count(), 0);
    // Unchecked, the same window is not applied.
    form->LongTerm->chkLongTerm->setChecked(false);
    cycles = 0;
    form->StartBClick();
    // With the box unchecked, the same three cycles keep their passes, and the buffer fills to 18
    // entries.
    EXPECT_EQ(TrendBuffer().count(), 18);
}

// The long-term settings can be edited only while recording is off.
TEST_F(TrenderLongTermTest, ControlsFollowTheRecordingSwitch) {
    goOnline();
    showWindow();
    selectSignal(1, rowInBlock(1));
    EXPECT_TRUE(form->LongTerm->chkLongTerm->isEnabled());
    form->Recording1->click();
    ASSERT_EQ(RecordingOn, 1);
    EXPECT_FALSE(form->LongTerm->chkLongTerm->isEnabled());
    EXPECT_FALSE(form->LongTerm->cboLongTermFreq->isEnabled());
    EXPECT_FALSE(form->LongTerm->btnLongTermFile->isEnabled());
    form->Recording_Off1->click();
    EXPECT_TRUE(form->LongTerm->chkLongTerm->isEnabled());
}

// Offline the window only plays back, so the long-term controls, Panel6 and Trigger1 all start
// disabled.
TEST_F(TrenderLongTermTest, OpenedOfflineTheRecordingSettingsAreLocked) {
    showWindow(); // offline: playback only
    EXPECT_FALSE(form->LongTerm->chkLongTerm->isEnabled());
    EXPECT_FALSE(form->LongTerm->cboLongTermFreq->isEnabled());
    EXPECT_FALSE(form->LongTerm->btnLongTermFile->isEnabled());
    EXPECT_FALSE(form->Panel6->isEnabled());
    EXPECT_FALSE(form->Trigger1->isEnabled());
}

} // namespace
