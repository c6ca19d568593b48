// Playback in the trend recorder window: the choice of a file, the load under
// the loading window (its bar, its Abort), the switch to the file's firmware
// and the question that guards unsaved parameter edits, the moves and the
// automatic playback; and "Rec. On" over an unsaved earlier recording.

#include "TrenderPlayback.h"

#include "CtrlSel.h"
#include "DeviceHooks.h"
#include "Lamp.h"
#include "LoadTrendWindow.h"
#include "OscTransfer.h"
#include "PlaybackFiles.h"
#include "RowTable.h"
#include "SevenSegment.h"
#include "SignalText.h"
#include "StripChart.h"
#include "TrendChartDisplay.h"
#include "TrenderFixture.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTimer>
#include <ostream>

namespace {

// Exercises playback in the recorder window on top of the shared fixture. SetUp picks a model,
// zeroes FlashNumber, SelectedFlashIndex and ParametersModified, creates the global loading
// window, counts project saves through a hook whose result saveSucceeds decides, and builds six
// channels of 0..200 C. trendFile writes a file whose records start at EightAm, eight hours in
// milliseconds, stamped with the firmware it is given. playFromDisk drives the file choice through
// the choice window's answer hook and the open dialog's answer openFile, while direct
// LoadPlaybackFile calls choose interactive or silent loading. The parameterised suites describe
// each case as a table row that is printed by name.
constexpr qint64 EightAm = 8LL * 3600 * 1000;

class TrenderPlaybackTest : public TrenderFixture {
protected:
    void SetUp() override {
        TrenderFixture::SetUp();
        ModelNumber = ModelList[1]->InvNum.Maximum;
        // Firmware 0 and flash index 0 are the baseline the firmware cases compare against when no
        // switch happens.
        FlashNumber = 0;
        SelectedFlashIndex = 0;
        ParametersModified = 0;
        // The loading window is a global that each test creates here and deletes in TearDown;
        // tests check its visibility, its bar and its parent.
        LoadTrendWindow = new TLoadTrendWindow;
        playback = form->Playback;
        // Counting calls and returning saveSucceeds lets a case make the project save fail.
        DeviceShellHooks().saveProject = [this] {
            ++saves;
            return saveSucceeds;
        };
        channels = sixChannels();
    }
    void TearDown() override {
        // One answer hook captures a test's local by reference, so static hooks are cleared before
        // the next test can reach them.
        TOscTransfer::SetAnswerHook({});
        DeviceShellHooks().saveProject = nullptr;
        delete LoadTrendWindow;
        LoadTrendWindow = nullptr;
        ParametersModified = 0;
        TrenderFixture::TearDown();
    }

    // Searches rows 1 to SignalCount for the save identifier; a missing one records a failure and
    // gives row 0.
    static int signalRow(const char* saveId) {
        for (int row = 1; row <= SignalCount; ++row)
            if (SignalTable[row]->SaveId == QLatin1String(saveId))
                return row;
        ADD_FAILURE() << "no signal " << saveId;
        return 0;
    }

    // Every channel gets a range of 0..200 in C, so a value v is drawn as v/2 percent: 89 becomes
    // 44.5.
    static TrendChannelSetup sixChannels() {
        TrendChannelSetup c;
        const NumberedArray<const char*, TrendChannelCount> ids{"HotStaTmp",  "Sta1Tmp", "Sta2Tmp",
                                                                "DifCurPhsA", "AmbTmp",  "Sta3Tmp"};
        for (int n = 1; n <= TrendChannelCount; ++n) {
            c.Signal[n] = signalRow(ids[n]);
            c.SignalText[n] = SignalTable[c.Signal[n]]->Title;
            c.Minimum[n] = 0;
            c.Maximum[n] = IntToFixed4(200);
            c.Units[n] = QStringLiteral("C");
        }
        return c;
    }

    // A trend file of count records 100 ms apart from 08:00, made with the
    // firmware number given.
    QString trendFile(const char* name, int count, quint16 firmware = 0) {
        // The file goes into the test's private temporary folder.
        const QString fileName = temp.filePath(QString::fromUtf8(name));
        // The writer stamps the file with the current FlashNumber, so it is set for the write and
        // then put back, leaving the test's firmware as SetUp chose it.
        const quint16 kept = FlashNumber;
        FlashNumber = firmware;
        // EXPECT rather than ASSERT, because an ASSERT can only return from a function that
        // returns void.
        EXPECT_TRUE(
            WritePlaybackFile(fileName, channels, PlaybackTimes(count, EightAm, 100), true));
        FlashNumber = kept;
        return fileName;
    }

    // "&Playback", "Open Trend file from disk", the file chosen.
    void playFromDisk(const QString& fileName) {
        openFile = fileName;
        // The choice window is answered by picking the trend file on disk, and the open dialog
        // then returns openFile.
        TOscTransfer::SetAnswerHook([](TOscTransfer& w) { w.openTrend->click(); });
        form->PlayBack1->click();
    }

    double chartStart() const { return form->OSC1->PointTime(0); }

    // The number POSREADOUT shows (its digits only).
    int readout() const {
        QString digits;
        for (const QChar c : form->POSREADOUT->Text())
            if (c.isDigit())
                digits += c;
        return digits.toInt();
    }

    TrenderPlayback* playback = nullptr;
    TrendChannelSetup channels;
    QString openFile;
    QStringList openTitles;
    // Open dialogs choose openFile; save dialogs as the fixture's.
    FileDialogAnswers openDialogs{[this](const TFileDialogRequest& request) {
        // Open requests are logged by title, so a test can tell that no open dialog appeared.
        if (request.kind == TFileDialogRequest::Kind::Open) {
            openTitles << request.title;
            return openFile;
        }
        ++dialogsShown;
        return chosenFile;
    }};
    int saves = 0;
    bool saveSucceeds = true;
};

TEST_F(TrenderPlaybackTest, FileFromDiskFillsTheChartTheBufferAndTheBar) {
    showWindow(); // offline: playback only
    const QString file = trendFile("plant.KX-ZEN60O", 300);
    playFromDisk(file);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
    EXPECT_EQ(openTitles, QStringList{QStringLiteral("Open KX-ZEN60 Trend Recorder Files")});
    EXPECT_EQ(PlaybackLoaded, 1);
    EXPECT_EQ(TrendBuffer().count(), 300);
    EXPECT_EQ(form->OSC1->PointCount(), 300);
    EXPECT_EQ(playback->PLAYBACKBAR->maximum(), 300);
    EXPECT_EQ(playback->PLAYBACKBAR->value(), 1);
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral(
        "Trend Recorder Vintaro KX-ZEN60 Series Zolan Software : plant.KX-ZEN60O : ")));
    // Each channel shows the file's signal, drawn as a percentage of its range.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(GetComboTag(form->Signal[n], form->Signal[n]->currentIndex(), -1),
                  channels.Signal[n])
            << n;
        EXPECT_TRUE(form->SCC[n]->isChecked()) << n;
    }
    // Channel 2 of record 299 holds 89 of 0..200.
    EXPECT_DOUBLE_EQ(form->OSC1->Value(6 + 1, 299), 44.5);
    // Series 1 holds channel 2's recorded value itself.
    EXPECT_DOUBLE_EQ(form->OSC1->Value(1, 299), 89.0);
    // The first record starts the view; the loading window is gone.
    const QDateTime first = QDateTime(QDate::currentDate(), QTime(8, 0));
    EXPECT_EQ(static_cast<qint64>(chartStart()), first.toMSecsSinceEpoch());
    EXPECT_EQ(static_cast<qint64>(form->OSC1->XMinimum()), first.toMSecsSinceEpoch());
    EXPECT_FALSE(LoadTrendWindow->isVisible());
    // After a completed load the loading bar is left at 100 and the window is hidden.
    EXPECT_EQ(LoadTrendWindow->LoadBar->value(), 100);
    EXPECT_TRUE(form->PlayBack1->isEnabled());
    // When an environment variable names a folder, the window is saved there as a picture for
    // inspection.
    if (const QByteArray dir = qgetenv("ZOLAN_SHOT_DIR"); !dir.isEmpty())
        form->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/playback.png"));
}

TEST_F(TrenderPlaybackTest, TheCursorReadsTheFilesValuesBackFromPercentages) {
    showWindow();
    playFromDisk(trendFile("plant.KX-ZEN60O", 300));
    ASSERT_EQ(PlaybackLoaded, 1);
    // The chart shows percentages of the file's ranges; the read-out gives the
    // recorded value in the file's unit.
    EXPECT_EQ(form->Display->TrendFileMaximum[1], IntToFixed4(200));
    EXPECT_EQ(form->Display->TrendFileUnits[1], QStringLiteral("C"));
    // The cursor turns 44.5 % of channel 2 back into 44.5 × 200 / 100 = 89 using the file's
    // maximum.
    const std::optional<double> value = form->Display->CursorValue(2, 299);
    ASSERT_TRUE(value.has_value());
    EXPECT_DOUBLE_EQ(*value, 89.0);
}

TEST_F(TrenderPlaybackTest, LoadingAFileEndsARunningDemo) {
    showWindow();
    form->DemoModeClick();
    ASSERT_TRUE(form->DemoRunning());
    // A load that starts while the demo is running stops the demo first.
    playFromDisk(trendFile("plant.KX-ZEN60O", 30));
    EXPECT_FALSE(form->DemoRunning());
    EXPECT_EQ(PlaybackLoaded, 1);
    EXPECT_EQ(TrendBuffer().count(), 30);
}

TEST_F(TrenderPlaybackTest, SixtyThousandRecordsLoadFiftyThousand) {
    showWindow();
    const QString file = trendFile("long.KX-ZEN60O", 60000);
    // Buffer, chart, span, bar and read-out are all capped at 50000 records out of the 60000.
    EXPECT_TRUE(playback->LoadPlaybackFile(file, true));
    EXPECT_EQ(TrendBuffer().count(), 50000);
    EXPECT_EQ(form->OSC1->PointCount(), 50000);
    EXPECT_EQ(playback->Span().RecordCount, 50000);
    EXPECT_EQ(playback->PLAYBACKBAR->maximum(), 50000);
    EXPECT_EQ(readout(), 50000);
}

struct AbortCase {
    const char* name;
    // The bar percentage at which Cancel is clicked.
    int abortAtPercent; // -1: during the scan (no progress yet)
};

void PrintTo(const AbortCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderAbortTest : public TrenderPlaybackTest,
                         public ::testing::WithParamInterface<AbortCase> {};

TEST_P(TrenderAbortTest, AbortLeavesNothingLoaded) {
    showWindow();
    // Something shown before.
    const QString before = trendFile("before.KX-ZEN60O", 10);
    ASSERT_TRUE(playback->LoadPlaybackFile(before, true));
    const QString file = trendFile("abort.KX-ZEN60O", 20000);
    const int at = GetParam().abortAtPercent;
    int pumps = 0;
    // The reader calls this hook while loading; it pumps events so the loading window can be
    // clicked, and it counts the calls.
    playback->Reader.hooks.processMessages = [&] {
        QCoreApplication::processEvents();
        ++pumps;
        // Over the recorder window while loading, so the modal window does not
        // block its Abort.
        EXPECT_EQ(LoadTrendWindow->parentWidget(), form.get());
        const int percent = LoadTrendWindow->LoadBar->value();
        if (const QByteArray dir = qgetenv("ZOLAN_SHOT_DIR"); !dir.isEmpty() && percent > 0)
            LoadTrendWindow->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/load.png"));
        // With -1, Cancel is clicked while the bar still shows 0, during the scan; with 30, it is
        // clicked once the bar reaches 30 %.
        const bool due = at < 0 ? percent == 0 : percent >= at;
        // Cancel is clicked only while the window is visible, so the load is cancelled once.
        if (due && LoadTrendWindow->isVisible())
            LoadTrendWindow->Cancel->click();
    };
    // Cleared beforehand, so a value left by an earlier load cannot decide this one.
    FileReadAborted = false;
    EXPECT_FALSE(playback->LoadPlaybackFile(file, true));
    EXPECT_GT(pumps, 0);
    EXPECT_FALSE(LoadTrendWindow->isVisible());
    // After loading, the window no longer hangs under the recorder window.
    EXPECT_EQ(LoadTrendWindow->parentWidget(), nullptr);
    if (at < 0) {
        // An aborted scan: the chart keeps what it showed.
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("File contains no data.")});
        EXPECT_EQ(form->OSC1->PointCount(), 10);
    } else {
        EXPECT_TRUE(answers.shown().isEmpty());
        // Cancelling in the second pass clears what was shown before, so the chart, the buffer and
        // the loaded flag are all empty.
        EXPECT_EQ(form->OSC1->PointCount(), 0);
        EXPECT_EQ(TrendBuffer().count(), 0);
        EXPECT_EQ(PlaybackLoaded, 0);
    }
    EXPECT_TRUE(form->PlayBack1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, TrenderAbortTest,
                         ::testing::Values(AbortCase{"DuringTheScan", -1},
                                           AbortCase{"DuringTheSecondPass", 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrenderPlaybackTest, NoDataAndNoLastRecordingAreReported) {
    showWindow();
    // A file with zero records is refused with a message and leaves nothing loaded.
    const QString empty = trendFile("empty.KX-ZEN60O", 0);
    EXPECT_FALSE(playback->LoadPlaybackFile(empty, true));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("File contains no data.")});
    EXPECT_EQ(PlaybackLoaded, 0);
    EXPECT_TRUE(form->PlayBack1->isEnabled());
    answers.clear();
    // With the recording file removed, the last-recording choice finds nothing to play.
    QFile::remove(TTrender::RecordingFileName());
    TOscTransfer::SetAnswerHook([](TOscTransfer& w) { w.LastRecording->click(); });
    form->PlayBack1->click();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Data file does not exist.")});
    // Cancel in the choice does nothing.
    answers.clear();
    TOscTransfer::SetAnswerHook([](TOscTransfer& w) { w.TeThemeButton3->click(); });
    form->PlayBack1->click();
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(openTitles.isEmpty());
}

TEST_F(TrenderPlaybackTest, AFileOfUnknownSignalsShowsNothing) {
    showWindow();
    const QString file = trendFile("unknown.KX-ZEN60O", 20);
    QFile bytes(file);
    ASSERT_TRUE(bytes.open(QIODevice::ReadOnly));
    QByteArray content = bytes.readAll();
    bytes.close();
    for (int n = 1; n <= 6; ++n)
        content.replace(SignalTable[channels.Signal[n]]->SaveId.toLatin1(),
                        QByteArray("NoSuchSignal") + QByteArray::number(n));
    ASSERT_TRUE(bytes.open(QIODevice::WriteOnly | QIODevice::Truncate));
    bytes.write(content);
    bytes.close();
    EXPECT_FALSE(playback->LoadPlaybackFile(file, true));
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("File contains no data.")});
    EXPECT_EQ(PlaybackLoaded, 0);
    EXPECT_EQ(TrendBuffer().count(), 0);
}

TEST_F(TrenderPlaybackTest, LastRecordingPlaysBack) {
    showWindow();
    // The recording file is written directly, as a finished recording would leave it.
    ASSERT_TRUE(WritePlaybackFile(TTrender::RecordingFileName(), channels,
                                  PlaybackTimes(25, EightAm, 100), true));
    QString caption;
    TOscTransfer::SetAnswerHook([&caption](TOscTransfer& w) {
        caption = w.windowTitle();
        if (const QByteArray dir = qgetenv("ZOLAN_SHOT_DIR"); !dir.isEmpty())
            w.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/choice.png"));
        w.LastRecording->click();
    });
    form->PlayBack1->click();
    EXPECT_EQ(caption, QStringLiteral("Trend File"));
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
    EXPECT_EQ(TrendBuffer().count(), 25);
}

// ---------------------------------------------------------------- firmware

struct FirmwareCase {
    const char* name;
    bool modified;    // unsaved parameter edits
    bool interactive; // "&Playback" (or a file handed over by the main window)
    int answer;       // to "Save KX-ZEN60 active parameter settings?"
    bool saveWorks;
    // Whether the load succeeds and the firmware changes to the file's.
    bool switched;
    // Number of project saves the case expects.
    int saves;
};

void PrintTo(const FirmwareCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderFirmwareTest : public TrenderPlaybackTest,
                            public ::testing::WithParamInterface<FirmwareCase> {};

TEST_P(TrenderFirmwareTest, FileOfAnotherFirmware) {
    const FirmwareCase& c = GetParam();
    showWindow();
    // The file is stamped with firmware 202, while the test runs on firmware 0.
    const QString file = trendFile("fw202.KX-ZEN60O", 50, 202);
    ParametersModified = c.modified ? 1 : 0;
    saveSucceeds = c.saveWorks;
    // An answer is queued only when the question is expected, and 0 marks a case without it.
    if (c.answer)
        answers.push(c.answer);
    const bool loaded = playback->LoadPlaybackFile(file, c.interactive);
    EXPECT_EQ(loaded, c.switched);
    const QStringList asked =
        c.modified && c.interactive
            ? QStringList{QStringLiteral("Save KX-ZEN60 active parameter settings?")}
            : QStringList{};
    EXPECT_EQ(answers.texts(), asked);
    EXPECT_EQ(saves, c.saves);
    EXPECT_EQ(FlashNumber, c.switched ? 202 : 0);
    EXPECT_EQ(SelectedFlashIndex, c.switched ? 14 : 0);
    EXPECT_EQ(CombosFirmwareIndex, SelectedFlashIndex);
    // Edits are dropped only once the user allowed it.
    EXPECT_EQ(ParametersModified, c.switched ? 0 : (c.modified ? 1 : 0));
    EXPECT_EQ(TrendBuffer().count(), c.switched ? 50 : 0);
    if (c.switched) {
        EXPECT_GT(form->Signal[1]->currentIndex(), 0);
    }
}

// For example, EditsSaveCancelled answers Yes, but the save fails, so one save is counted, no
// switch happens and the edits stay; EditsKeptWhenSilent has edits without a user to ask, so
// nothing switches.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrenderFirmwareTest,
    ::testing::Values(FirmwareCase{"NoEdits", false, true, 0, true, true, 0},
                      FirmwareCase{"NoEditsSilent", false, false, 0, true, true, 0},
                      FirmwareCase{"EditsDropped", true, true, mrNo, true, true, 0},
                      FirmwareCase{"EditsSaved", true, true, mrYes, true, true, 1},
                      FirmwareCase{"EditsSaveCancelled", true, true, mrYes, false, false, 1},
                      FirmwareCase{"EditsKeptByCancel", true, true, mrCancel, true, false, 0},
                      FirmwareCase{"EditsKeptWhenSilent", true, false, 0, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrenderPlaybackTest, UnknownFirmwareIsRefusedWithItsMessageOnlyWhenInteractive) {
    showWindow();
    const QString file = trendFile("fw999.KX-ZEN60O", 5, 999);
    // The silent load refuses without a message, and the interactive one shows the refusal text.
    EXPECT_FALSE(playback->LoadPlaybackFile(file, false));
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_FALSE(playback->LoadPlaybackFile(file, true));
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral("Firmware Version not supported by program.")});
    EXPECT_EQ(FlashNumber, 0);
    EXPECT_EQ(PlaybackLoaded, 0);
}

TEST_F(TrenderPlaybackTest, FileHandedOverLoadsWhenTheWindowIsActivated) {
    // A file handed over before the window is shown is loaded when the window is activated, and
    // the name is then cleared.
    form->m_strFileToLoad = trendFile("handed.KX-ZEN60O", 40);
    showWindow();
    EXPECT_TRUE(form->m_strFileToLoad.isEmpty());
    EXPECT_EQ(TrendBuffer().count(), 40);
    EXPECT_FALSE(LoadTrendWindow->isVisible());
    EXPECT_TRUE(answers.shown().isEmpty());
}

// ---------------------------------------------------------------- moves

TEST_F(TrenderPlaybackTest, AutomaticPlaybackStepsAndStopsAtTheEnd) {
    showWindow();
    // 30 s of data, a 20 s view.
    form->SetChartTimeSpan(20.0 / 86400);
    ASSERT_TRUE(playback->LoadPlaybackFile(trendFile("auto.KX-ZEN60O", 300), true));
    const double home = form->OSC1->XMinimum();
    // Speed 20 gives a 25 ms step interval; when playback stops it returns to 250 ms.
    playback->Speedbar->setValue(20);
    playback->AutomaticPlayback1->click();
    ASSERT_TRUE(playback->AutoPlayback());
    EXPECT_EQ(playback->Timer1->interval(), 25);
    EXPECT_FALSE(playback->PLAYBACKBAR->isEnabled());
    EXPECT_FALSE(playback->Forward1->isEnabled());
    EXPECT_TRUE(playback->HOMEStartPoint1->isEnabled());
    playback->Timer1Timer();
    // Chart times are in milliseconds, so one step moves the view by one record, 100 ms.
    EXPECT_NEAR(form->OSC1->XMinimum() - home, 100, 1);
    int ticks = 1;
    while (playback->AutoPlayback() && ticks < 1000) {
        playback->Timer1Timer();
        ++ticks;
    }
    EXPECT_FALSE(playback->AutoPlayback());
    // The last record (29.9 s) came into view: about 99 steps of 0.1 s.
    EXPECT_NEAR(ticks, 100, 2);
    EXPECT_EQ(playback->Timer1->interval(), 250);
    EXPECT_TRUE(playback->PLAYBACKBAR->isEnabled());
    // Rewind goes home; reverse at home does nothing.
    playback->HOMEStartPoint1->click();
    EXPECT_EQ(form->OSC1->XMinimum(), home);
    playback->FastReverse1->click();
    EXPECT_EQ(form->OSC1->XMinimum(), home);
    playback->FastForward1->click();
    // Fast forward moves ten records, 1000 ms.
    EXPECT_NEAR(form->OSC1->XMinimum() - home, 1000, 1);
    // The bar's middle shows the middle of the data.
    playback->PLAYBACKBAR->setValue(150);
    // Halfway along the 300-record bar, the view starts 14.95 s after home, near the middle of the
    // 29.9 s of data.
    EXPECT_NEAR(form->OSC1->XMinimum() - home, 14950, 2);
    EXPECT_EQ(readout(), 150);
}

// A new time base while a file is shown starts the view at the file's home
// again, with the new span, and that view is home from then on.
TEST_F(TrenderPlaybackTest, TimeBaseReturnsToTheHomeViewWithTheNewSpan) {
    showWindow();
    form->SetChartTimeSpan(20.0 / 86400);
    ASSERT_TRUE(playback->LoadPlaybackFile(trendFile("base.KX-ZEN60O", 300), true));
    const double home = form->OSC1->XMinimum();
    playback->FastForward1->click();
    ASSERT_GT(form->OSC1->XMinimum(), home);
    // Index 3 is the one-minute base, and a knob of 25 takes a quarter of it: 15 s.
    form->Display->TimeBase->setCurrentIndex(3); // "1 min"
    form->Display->PKNOB->setValue(25);          // a quarter: 15 s
    EXPECT_EQ(form->OSC1->XMinimum(), home);
    EXPECT_NEAR(form->OSC1->XMaximum() - home, 15000, 5);
    // The span's home limits are in days, so multiplying by 86400000 gives milliseconds.
    EXPECT_NEAR((playback->Span().HomeEnd - playback->Span().HomeStart) * 86400000, 15000, 5);
    playback->FastForward1->click();
    playback->HOMEStartPoint1->click();
    EXPECT_EQ(form->OSC1->XMinimum(), home);
    EXPECT_NEAR(form->OSC1->XMaximum() - home, 15000, 5);
}

TEST_F(TrenderPlaybackTest, AutomaticPlaybackWithoutCheckedChannelsStops) {
    showWindow();
    ASSERT_TRUE(playback->LoadPlaybackFile(trendFile("none.KX-ZEN60O", 50), true));
    // Automatic playback is started directly, and then every channel is unchecked before the next
    // step.
    playback->AUTOMATIC();
    for (int n = 1; n <= 6; ++n)
        form->SCC[n]->setChecked(false);
    playback->Timer1Timer();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("NO PLAYBACK SIGNALS SELECTED!")});
    EXPECT_FALSE(playback->AutoPlayback());
    // Stopping gives the channel check boxes back to the user.
    EXPECT_TRUE(form->SCC[1]->isEnabled());
}

// ---------------------------------------------------------------- status

struct StatusCase {
    const char* name;
    bool online;
    bool active;
    bool demo;
    const char* text;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderStatusTest : public TrenderPlaybackTest,
                          public ::testing::WithParamInterface<StatusCase> {};

TEST_P(TrenderStatusTest, StatusTextFollowsTheState) {
    const StatusCase& c = GetParam();
    showWindow();
    OnlineFlag = c.online ? 1 : 0;
    TrendActive = c.active ? 1 : 0;
    // The hook decides whether the status treats the demo as running, without starting one.
    playback->hooks.demoRunning = [&c] { return c.demo; };
    playback->Timer2Timer();
    EXPECT_EQ(playback->StatusPanel2->text(), QString::fromUtf8(c.text));
    // The fixture's TearDown resets TrendActive but not OnlineFlag, so both are put back here.
    OnlineFlag = 0;
    TrendActive = 0;
}

// ActiveButOffline shows plain OFF: an active recorder counts only while online.
INSTANTIATE_TEST_SUITE_P(
    States, TrenderStatusTest,
    ::testing::Values(StatusCase{"Demo", false, false, true, " STATUS: DEMO RUNNING"},
                      StatusCase{"Active", true, true, false, " STATUS: ACTIVE"},
                      StatusCase{
                          "OnlineIdle", true, false, false,
                          " STATUS: OFF (Click start button to activate trend-recorder real-time)"},
                      StatusCase{"ActiveButOffline", false, true, false, " STATUS: OFF"},
                      StatusCase{"Offline", false, false, false, " STATUS: OFF"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrenderPlaybackTest, RecordLampBlinksOnlyWhileRecording) {
    showWindow();
    RecordingOn = 1;
    // Each step toggles the lamp while recording, so two steps give opposite states.
    playback->Timer1Timer();
    const bool first = playback->RECORDLED->IsLit();
    playback->Timer1Timer();
    EXPECT_NE(playback->RECORDLED->IsLit(), first);
    RecordingOn = 0;
    playback->Timer1Timer();
    // With recording off, two steps leave the lamp dark whatever state it had.
    playback->Timer1Timer();
    EXPECT_FALSE(playback->RECORDLED->IsLit());
    EXPECT_EQ(playback->Datedisplay->text(),
              QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy")));
}

// ---------------------------------------------------------------- units and scaling

TEST_F(TrenderPlaybackTest, ARecordingCarriesTheTypedUnitAndPlaysItBack) {
    goOnline();
    showWindow();
    TrendChartDisplay& display = *form->Display;
    const int row = rowInBlock(1);
    // The signal's own unit must differ from kA, so finding kA later proves the typed unit was
    // used.
    ASSERT_NE(SignalUnitText(TRowTable(SignalTable), row, false), "kA");
    selectSignal(1, row);
    display.CB[1]->setChecked(true);
    display.SIGUNIT[1]->setText(QStringLiteral("kA"));
    form->RecordingClick();
    ASSERT_EQ(RecordingOn, 1);
    // The keypad hook counts cycles; stopping on the third one lets StartBClick return.
    onCycle = [this](int cycle) {
        if (cycle == 3)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_TRUE(form->SC[1]->text().endsWith(QStringLiteral(" kA")))
        << qPrintable(form->SC[1]->text());
    // The recording file is closed before it is read.
    form->Turn_record_off();
    QFile file(TTrender::RecordingFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The unit line lists U1 to U6 as name=unit pairs separated by semicolons.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QByteArray units;
    for (const QByteArray& line : lines)
        if (line.startsWith("U1="))
            units = line.trimmed();
    EXPECT_TRUE(units.startsWith("U1=kA;U2=")) << units.toStdString();

    // Another unit typed since: the file's comes back with it.
    display.SIGUNIT[1]->setText(QStringLiteral("V"));
    ASSERT_TRUE(playback->LoadPlaybackFile(TTrender::RecordingFileName(), true));
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
    EXPECT_EQ(display.SIGUNIT[1]->text(), QStringLiteral("kA"));
    EXPECT_TRUE(form->SC[1]->text().endsWith(QStringLiteral(" kA")))
        << qPrintable(form->SC[1]->text());
    EXPECT_TRUE(form->SIGSCALE[1]->text().endsWith(QStringLiteral(" kA")))
        << qPrintable(form->SIGSCALE[1]->text());
}

// A file's units and, in older files, which channels use them.
struct SpecialScalingCase {
    const char* name;
    const char* scaleActive; // the section's line; none without the section
    int answer;              // to the question, when it is asked
    bool asked;
    NumberedArray<bool, TrendChannelCount> checked; // the unit check boxes afterwards
};

void PrintTo(const SpecialScalingCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderSpecialScalingTest : public TrenderPlaybackTest,
                                  public ::testing::WithParamInterface<SpecialScalingCase> {};

TEST_P(TrenderSpecialScalingTest, UnitsAndCheckBoxesFollowTheFile) {
    const SpecialScalingCase& c = GetParam();
    const NumberedArray<QString, TrendChannelCount> units{"kA", "V", "bar", "mA", "kW", "Hz"};
    // Each channel gets its own unit, so a wrong channel's unit would show.
    channels.Units = units;
    const QString file = temp.filePath(QStringLiteral("older.KX-ZEN60O"));
    QStringList more;
    if (c.scaleActive)
        more = {QStringLiteral("[TREND RECORDER SCALE ACTIVE]"), QString(),
                QString::fromLatin1(c.scaleActive), QString()};
    ASSERT_TRUE(WritePlaybackFile(file, channels, PlaybackTimes(20, EightAm, 100), true, more));
    showWindow();
    TrendChartDisplay& display = *form->Display;
    // All boxes start checked with unit x, so every change made by the load is visible.
    for (int n = 1; n <= 6; ++n) {
        display.CB[n]->setChecked(true);
        display.SIGUNIT[n]->setText(QStringLiteral("x"));
    }
    answers.push(c.answer);
    playFromDisk(file);
    ASSERT_EQ(PlaybackLoaded, 1);
    const QString question = QStringLiteral(
        "This trend file contains special scaling, would you like to activate the special "
        "scaling?");
    EXPECT_EQ(answers.texts(), c.asked ? QStringList{question} : QStringList());
    const TRowTable table(SignalTable);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(display.CB[n]->isChecked(), c.checked[n]) << n;
        // A checked channel shows the file's unit; the others their signal's.
        const QString unit =
            c.checked[n] ? units[n] : SignalUnitText(table, channels.Signal[n], false);
        EXPECT_EQ(display.SIGUNIT[n]->text(), unit) << n;
        EXPECT_TRUE(form->SC[n]->text().endsWith(QLatin1Char(' ') + unit))
            << n << ": " << qPrintable(form->SC[n]->text());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrenderSpecialScalingTest,
    ::testing::Values(
        SpecialScalingCase{"YesChecksTheFilesChannels",
                           "C1=1;C2=0;C3=1;C4=0;C5=0;C6=2;",
                           mrYes,
                           true,
                           {true, false, true, false, false, true}},
        SpecialScalingCase{"NoUnchecksThemAll", "C1=1;C2=0;C3=1;C4=0;C5=0;C6=2;", mrNo, true, {}},
        SpecialScalingCase{
            "NoneActiveAsksNothing", "C1=0;C2=0;C3=0;C4=0;C5=0;C6=0;", mrYes, false, {}},
        SpecialScalingCase{"WithoutTheSectionTheBoxesStay",
                           nullptr,
                           mrYes,
                           false,
                           {true, true, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records 49 and 99 hold 169 on channel 6 (a range of 0..100): 169 %.
struct PeakCase {
    const char* name;
    bool actualValues; // "Display Actual Values on Y-Axis"
    bool autoScale;    // "Automatic Scaling" before the load
};

void PrintTo(const PeakCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderPeakTest : public TrenderPlaybackTest,
                        public ::testing::WithParamInterface<PeakCase> {};

TEST_P(TrenderPeakTest, TheAxisShowsThePeak) {
    const PeakCase& c = GetParam();
    // With ranges of 0..100, a recorded 169 is drawn as 169 %.
    for (Fixed4& maximum : channels.Maximum)
        maximum = IntToFixed4(100);
    showWindow();
    TrendChartDisplay& display = *form->Display;
    if (display.AutoScaleCheckBox->isChecked() != c.autoScale)
        display.AutoScaleCheckBox->click();
    if (display.RealVal->isChecked() != c.actualValues)
        display.RealVal->click();
    // Before the load the axis tops out at 120, below the file's peak.
    ASSERT_EQ(form->OSC1->YMaximum(), 120);
    // The last record is not the peak: the axis is the file's, not its end's.
    playFromDisk(trendFile("peak.KX-ZEN60O", 120));
    ASSERT_EQ(PlaybackLoaded, 1);
    // Series 6+5 = 11 is channel 6's percentage, at record 49.
    EXPECT_DOUBLE_EQ(form->OSC1->Value(6 + 5, 49), 169.0);
    EXPECT_GE(form->OSC1->YMaximum(), 169.0);
    EXPECT_LT(form->OSC1->YMaximum(), 200.0) << "the axis follows the values";
    EXPECT_EQ(form->OSC1->YTitle(), c.actualValues ? "Actual Values" : "%");
    // Shown with actual values, they switched automatic scaling on with
    // both adjustments; otherwise the settings stay as they were.
    EXPECT_TRUE(display.AutoScaleCheckBox->isChecked());
    EXPECT_TRUE(display.MaxScaleAdjust->isChecked());
    // The minimum adjustment is switched on only in the case that started without automatic
    // scaling.
    EXPECT_EQ(display.MinScaleAdjust->isChecked(), !c.autoScale);
}

INSTANTIATE_TEST_SUITE_P(Cases, TrenderPeakTest,
                         ::testing::Values(PeakCase{"Percentages", false, true},
                                           PeakCase{"ActualValuesWithoutAutomaticScaling", true,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- Rec. On

struct PreviousCase {
    const char* name;
    int answer;        // to "Save previous recording?"
    bool chooseName;   // the save dialog gives a name (else it is cancelled)
    bool recordingOn;  // afterwards
    bool earlierKept;  // the earlier recording is still in the temporary file
    bool earlierSaved; // and was saved under the chosen name
};

void PrintTo(const PreviousCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderPreviousRecordingTest : public TrenderPlaybackTest,
                                     public ::testing::WithParamInterface<PreviousCase> {};

TEST_P(TrenderPreviousRecordingTest, RecOnAsksFirst) {
    const PreviousCase& c = GetParam();
    goOnline();
    // The temporary recording file holds this content, so the window sees an unsaved earlier
    // recording when it opens.
    const QByteArray earlier = "[FILE INFO]\r\nearlier recording\r\n";
    {
        QFile tmp(TTrender::RecordingFileName());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write(earlier);
    }
    showWindow();
    ASSERT_EQ(UnsavedRecording, 1);
    selectSixSignals();
    const QString target = temp.filePath(QStringLiteral("earlier.KX-ZEN60O"));
    // An empty name cancels the save dialog.
    chosenFile = c.chooseName ? target : QString();
    answers.push(c.answer);
    form->RecordingClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Save previous recording?")});
    EXPECT_EQ(RecordingOn, c.recordingOn ? 1 : 0);
    EXPECT_EQ(form->Recording1->isEnabled(), !c.recordingOn);
    EXPECT_EQ(form->Recording_Off1->isEnabled(), c.recordingOn);
    EXPECT_EQ(form->Writer.TrendFileOpen(), c.recordingOn);
    // Recording is turned off so the temporary file is closed before it is read back.
    form->Turn_record_off();
    QFile tmp(TTrender::RecordingFileName());
    ASSERT_TRUE(tmp.open(QIODevice::ReadOnly));
    // Starting a new recording overwrites the temporary file, so the earlier content survives only
    // when recording did not start.
    EXPECT_EQ(tmp.readAll() == earlier, c.earlierKept);
    QFile saved(target);
    EXPECT_EQ(saved.open(QIODevice::ReadOnly) && saved.readAll() == earlier, c.earlierSaved);
}

// NoOverwrites starts recording without saving, so the earlier recording is lost; CancelKeeps
// leaves everything as it was, with recording off.
INSTANTIATE_TEST_SUITE_P(
    Answers, TrenderPreviousRecordingTest,
    ::testing::Values(PreviousCase{"YesSaved", mrYes, true, true, false, true},
                      PreviousCase{"YesSaveCancelled", mrYes, false, false, true, false},
                      PreviousCase{"NoOverwrites", mrNo, true, true, false, false},
                      PreviousCase{"CancelKeeps", mrCancel, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
