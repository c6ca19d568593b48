// The trend recorder window against the device simulator: a run's reads,
// samples and chart points, stopping and closing during a run, the recording
// file and its save.

#include "TrenderFixture.h"

#include "StripChart.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <map>
#include <ostream>

namespace {

class TrenderTest : public TrenderFixture {};

TEST_F(TrenderTest, SixChannelRunStoresSixSamplesAndOnePointPerCycle) {
    goOnline();
    showWindow();
    selectSixSignals();
    // With ZOLAN_SCREENSHOTS set, a picture of the window during the run.
    const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
    onCycle = [this, shots](int cycle) {
        if (cycle == 4 && !shots.isEmpty()) {
            const QString folder = QString::fromLocal8Bit(shots);
            form->grab().save(folder + QStringLiteral("/trender-run.png"));
            form->MainPageControl->setCurrentIndex(1);
            form->grab().save(folder + QStringLiteral("/trender-setup.png"));
            form->MainPageControl->setCurrentIndex(0);
        }
        if (cycle == 5)
            form->STOP1->click();
    };
    sim->clearLog();
    form->StartBClick();
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(form->CyclesDone(), 5);
    EXPECT_EQ(TrendBuffer().count(), 30);
    EXPECT_EQ(form->OSC1->PointCount(), 5);
    // One node: one read of each block a cycle, shared by its channels.
    EXPECT_EQ(readsFrom(2001), 5);
    EXPECT_EQ(readsFrom(2019), 5);
    EXPECT_EQ(readsFrom(2037), 0);
    // The run is over: the chart paints again, the heartbeat may poll.
    EXPECT_EQ(form->OSC1->UpdateDepth(), 0);
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(form->START1->isEnabled());
    // The samples are the device's: each channel's value label shows one.
    EXPECT_TRUE(form->SC[1]->text().startsWith(QStringLiteral("1: ")));
    EXPECT_GT(form->SC[1]->text().size(), 4);
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
}

TEST_F(TrenderTest, NetworkChannelsReadEachNodeOnceACycle) {
    sim->addDevice(2);
    goOnline();
    setup->optModbTcp_Mult->setChecked(true);
    setup->open_communications();
    ASSERT_TRUE(setup->IsMultiDrop());

    // Not scanned: the offer to scan is declined and Start refuses.
    answers.push(mrNo);
    showWindow();
    selectSixSignals();
    form->StartBClick();
    EXPECT_EQ(answers.texts(),
              (QStringList{QStringLiteral("Network has not been scanned!, would you like to scan "
                                          "it now?"),
                           QStringLiteral("Please scan network first!")}));
    EXPECT_EQ(TrendActive, 0);

    NetworkScanned = 1;
    NetworkNodes[1].NODE_ID = true;
    NetworkNodes[2].NODE_ID = true;
    answers.clear();
    showWindow();
    selectSixSignals();
    ASSERT_EQ(form->Node[1]->count(), 2);
    EXPECT_EQ(form->Node[1]->itemText(1), QStringLiteral("Node 002"));
    for (int n = 1; n <= 6; ++n)
        form->Node[n]->setCurrentIndex(n <= 3 ? 0 : 1);
    onCycle = [this](int cycle) {
        if (cycle == 3)
            form->STOP1->click();
    };
    sim->clearLog();
    form->StartBClick();
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.texts().join(" | "));
    EXPECT_EQ(TrendBuffer().count(), 18);
    std::map<std::pair<int, int>, int> blockReads; // (address, register) -> count
    for (const auto& entry : sim->log())
        if (entry.start >= 2001)
            ++blockReads[{entry.address, entry.start}];
    const std::map<std::pair<int, int>, int> expected = {{{1, 2001}, 3}, {{2, 2019}, 3}};
    EXPECT_EQ(blockReads, expected);
}

TEST_F(TrenderTest, StopDuringAWaitingReadCutsTheWaitShort) {
    // From the third cycle on, block reads come back later than the response
    // time-out (1 s here); the link then waits twice that before its next
    // attempt, handling window events, and the user clicks Stop in that wait.
    RegisterLink::Timing.MaxAttempts = 3;
    responseTimeoutMs = 1000;
    PointLinkAtSimulator(sim->port(), responseTimeoutMs);
    goOnline();
    showWindow();
    selectSixSignals();
    QElapsedTimer sinceFault;
    std::size_t logAtFault = 0;
    onCycle = [&](int cycle) {
        if (cycle == 2) {
            fault("delay:5000#2001-2037");
            logAtFault = sim->logSize();
            sinceFault.start();
        }
    };
    QElapsedTimer sinceStop;
    qint64 stopAfterFault = -1;
    QTimer poke;
    poke.setInterval(2);
    QObject::connect(&poke, &QTimer::timeout, [&] {
        // Once the delayed request has reached the device.
        if (sinceFault.isValid() && stopAfterFault < 0 && sim->logSize() > logAtFault) {
            stopAfterFault = sinceFault.elapsed();
            sinceStop.start();
            form->STOP1->click();
        }
    });
    poke.start();
    form->StartBClick();
    const qint64 elapsed = sinceStop.isValid() ? sinceStop.elapsed() : -1;
    poke.stop();
    ASSERT_GE(stopAfterFault, 0) << "Stop was never clicked during the delayed read";
    // The click came in the wait after the first attempt timed out.
    EXPECT_GE(stopAfterFault, responseTimeoutMs);
    // The run ended without waiting out the link's retry wait (2 s, far
    // above the moment the stop takes); how fast it ends is measured in
    // bench/.
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 2 * responseTimeoutMs);
    RecordProperty("stop_ms", static_cast<int>(elapsed));
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(form->OSC1->UpdateDepth(), 0) << "the chart paints again";
    // The cancelled read was not tried again.
    EXPECT_EQ(sim->logSize(), logAtFault + 1);
    EXPECT_EQ(cycles, 2);
}

TEST_F(TrenderTest, CloseDuringARecordingAsksToSaveAndClosesAfterTheLoop) {
    goOnline();
    showWindow();
    selectSixSignals();
    form->RecordingClick();
    ASSERT_EQ(RecordingOn, 1);
    chosenFile = temp.filePath(QStringLiteral("run.KX-ZEN60O"));
    answers.push(mrYes); // "Save recorder data?"
    bool visibleAfterClose = false;
    bool runningAfterClose = false;
    onCycle = [&](int cycle) {
        if (cycle == 3) {
            form->CloseButton->click();
            visibleAfterClose = form->isVisible();
            runningAfterClose = form->Running();
        }
    };
    form->StartBClick();
    EXPECT_TRUE(answers.texts().contains(QStringLiteral("Save recorder data?")));
    // The window stayed while its loop was on the stack, then closed.
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(runningAfterClose);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(cycles, 3);
    // Three records; the recording stays for playback.
    const QByteArray saved = [&] {
        QFile f(chosenFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    EXPECT_EQ(saved.count(";TM="), 3);
    EXPECT_TRUE(QFile::exists(TTrender::RecordingFileName()));
    EXPECT_EQ(UnsavedRecording, 0);
    EXPECT_EQ(RecordingOn, 0);
}

TEST_F(TrenderTest, CloseBoxDuringARunStopsItFirst) {
    goOnline();
    showWindow();
    selectSixSignals();
    onCycle = [&](int cycle) {
        if (cycle == 2)
            form->close();
    };
    form->StartBClick();
    EXPECT_EQ(cycles, 2);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(TrenderTest, LostLinkEndsTheRunWithItsMessage) {
    goOnline();
    showWindow();
    selectSixSignals();
    onCycle = [this](int cycle) {
        if (cycle == 2)
            sim->stop(); // the device's end of the connection goes away
        if (cycle == 50)
            form->STOP1->click(); // a run that would not end by itself
    };
    form->StartBClick();
    EXPECT_EQ(cycles, 2);
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Communication has been lost.")});
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(form->OSC1->UpdateDepth(), 0) << "the chart paints again";
    EXPECT_EQ(TrendBuffer().count(), 12);
}

TEST_F(TrenderTest, CancelledSaveKeepsTheRecordingUnsaved) {
    goOnline();
    showWindow();
    selectSixSignals();
    form->RecordingClick();
    onCycle = [this](int cycle) {
        if (cycle == 2)
            form->STOP1->click();
    };
    form->StartBClick();
    ASSERT_EQ(UnsavedRecording, 1);
    chosenFile.clear();  // the dialog is cancelled
    answers.push(mrYes); // "Save recording?"
    form->SaveRecordClick();
    EXPECT_EQ(dialogsShown, 1);
    EXPECT_EQ(UnsavedRecording, 1);
    // So switching recording on again still offers it.
    answers.clear();
    answers.push(mrCancel); // "Save previous recording?"
    form->RecordingClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Save previous recording?")});
    EXPECT_EQ(RecordingOn, 0);
}

TEST_F(TrenderTest, RecordingStaysOffWhenItsFileCannotBeCreated) {
    goOnline();
    showWindow();
    selectSixSignals();
    TempFolder = temp.filePath(QStringLiteral("missing/folder"));
    form->RecordingClick();
    EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("TREND RECORDER DATA FILE ERROR!")});
    EXPECT_EQ(RecordingOn, 0);
    EXPECT_TRUE(form->Recording1->isEnabled());
    EXPECT_FALSE(form->Recording_Off1->isEnabled());
    // A run then records nothing and stores its samples all the same.
    onCycle = [this](int cycle) {
        if (cycle == 1)
            form->STOP1->click();
    };
    form->StartBClick();
    EXPECT_EQ(TrendBuffer().count(), 6);
    EXPECT_EQ(answers.shown().size(), 1);
}

// ---------------------------------------------------------------- showing

TEST_F(TrenderTest, RecordingLeftInTheTemporaryFolderIsMarkedUnsaved) {
    {
        QFile tmp(TTrender::RecordingFileName());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[FILE INFO]\r\n");
    }
    showWindow();
    EXPECT_EQ(RecordingFileExists, 1);
    EXPECT_EQ(UnsavedRecording, 1);
    QFile::remove(TTrender::RecordingFileName());
    UnsavedRecording = 0;
    showWindow();
    EXPECT_EQ(RecordingFileExists, 0);
    EXPECT_EQ(UnsavedRecording, 0);
}

TEST_F(TrenderTest, FirmwareChangeResetsTheSignalLists) {
    goOnline();
    showWindow();
    selectSixSignals();
    const int kept = form->Signal[4]->currentIndex();
    ASSERT_GT(kept, 0);
    // Shown again with the same firmware: the choices stay.
    showWindow();
    EXPECT_EQ(form->Signal[4]->currentIndex(), kept);
    EXPECT_TRUE(form->SCC[4]->isChecked());
    // Another firmware: every list back to its first item, channels off.
    SelectedFlashIndex = SelectedFlashIndex == 0 ? 1 : 0;
    showWindow();
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(form->Signal[n]->currentIndex(), 0) << n;
        EXPECT_FALSE(form->SCC[n]->isChecked()) << n;
    }
    EXPECT_EQ(CombosFirmwareIndex, SelectedFlashIndex);
}

// ---------------------------------------------------------------- refusals

struct RefusalCase {
    const char* name;
    bool online;
    bool signalsChosen;
    const char* message;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderRefusalTest : public TrenderFixture,
                           public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TrenderRefusalTest, NoRunAndNoRequest) {
    const RefusalCase& c = GetParam();
    if (c.online)
        goOnline();
    showWindow();
    if (c.signalsChosen)
        selectSixSignals();
    sim->clearLog();
    form->StartBClick();
    EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf8(c.message)});
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(form->START1->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrenderRefusalTest,
    ::testing::Values(
        RefusalCase{"Offline", false, true,
                    "You are currently OFFLINE, in order to use the trend recorder real-time you "
                    "must first establish communication with the unit.\rSelect the \"Go Online\" "
                    "option from the main window to establish communication."},
        RefusalCase{"NoSignals", true, false,
                    "No trend signals selected, please use dropdown boxes below to select "
                    "signals."}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- saving

struct SaveCase {
    const char* name;
    const char* chosen;    // the name typed in the dialog
    const char* existing;  // a file of the final name before the save; empty for none
    int replaceAnswer;     // the answer to "... already exists!"
    const char* finalName; // where the recording ends up
    bool extensionWarning;
    bool saved;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class TrenderSaveTest : public TrenderFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(TrenderSaveTest, Recording) {
    const SaveCase& c = GetParam();
    const QByteArray recording = "[FILE INFO]\r\nrecorded\r\n";
    {
        QFile tmp(TTrender::RecordingFileName());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write(recording);
    }
    const QString target = temp.filePath(QString::fromUtf8(c.finalName));
    if (*c.existing) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(c.existing);
    }
    chosenFile = temp.filePath(QString::fromUtf8(c.chosen));
    UnsavedRecording = 1;
    RecordingFileExists = 1;
    answers.setDefaultAnswer(c.replaceAnswer);
    EXPECT_EQ(form->SaveRecording(), c.saved);
    const bool warned = answers.texts().contains(
        QStringLiteral("The Extension specified does not match the trend recorder's file "
                       "extension, the program will automatically update the specified extension "
                       "to the correct extension."));
    EXPECT_EQ(warned, c.extensionWarning);
    QFile result(target);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), c.saved ? recording : QByteArray(c.existing));
    EXPECT_EQ(UnsavedRecording, c.saved ? 0 : 1);
    // The recording stays for playback.
    EXPECT_TRUE(QFile::exists(TTrender::RecordingFileName()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrenderSaveTest,
    ::testing::Values(
        SaveCase{"NewFile", "a.KX-ZEN60O", "", mrYes, "a.KX-ZEN60O", false, true},
        SaveCase{"WrongExtension", "b.txt", "", mrYes, "b.KX-ZEN60O", true, true},
        SaveCase{"ReplaceExisting", "c.KX-ZEN60O", "old", mrYes, "c.KX-ZEN60O", false, true},
        SaveCase{"KeepExisting", "d.KX-ZEN60O", "old", mrNo, "d.KX-ZEN60O", false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrenderTest, SavingARecordingOverAnExistingFileAsksOnce) {
    {
        QFile tmp(TTrender::RecordingFileName());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[FILE INFO]\r\n");
    }
    chosenFile = temp.filePath(QStringLiteral("old.KX-ZEN60O"));
    {
        QFile old(chosenFile);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    UnsavedRecording = 1;
    answers.push(mrYes);
    EXPECT_TRUE(form->SaveRecording());
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_FALSE(DialogAsksToReplace(dialogs.requests()[0])) << "the program asks itself";
    EXPECT_EQ(
        answers.texts(),
        QStringList{chosenFile + QStringLiteral(" already exists!\rDo you want to replace it?")});
}

TEST_F(TrenderTest, FailedSaveKeepsTheRecordingUnsavedAndTheTargetUntouched) {
    {
        QFile tmp(TTrender::RecordingFileName());
        ASSERT_TRUE(tmp.open(QIODevice::WriteOnly));
        tmp.write("[FILE INFO]\r\n");
    }
    // The chosen name is taken by a folder holding a file: nothing can
    // replace it.
    const QString target = temp.filePath(QStringLiteral("taken.KX-ZEN60O"));
    ASSERT_TRUE(QDir().mkpath(target));
    QFile inside(target + QStringLiteral("/keep.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("kept");
    inside.close();
    chosenFile = target;
    UnsavedRecording = 1;
    RecordingFileExists = 1;
    answers.push(mrYes); // replace it
    EXPECT_FALSE(form->SaveRecording());
    ASSERT_EQ(answers.shown().size(), 2);
    EXPECT_EQ(answers.shown()[1].text, QStringLiteral("Error saving Trend Recorder file!"));
    EXPECT_EQ(UnsavedRecording, 1);
    EXPECT_TRUE(QFile::exists(target + QStringLiteral("/keep.txt")));
    EXPECT_TRUE(QFile::exists(TTrender::RecordingFileName()));
}

TEST_F(TrenderTest, FailedScalingReadEndsTheRunBeforeItsLoop) {
    goOnline();
    showWindow();
    selectSixSignals();
    fault("exception:4#1001-1104");
    sim->clearLog();
    form->StartBClick();
    EXPECT_EQ(answers.texts(),
              QStringList{QStringLiteral(
                  "Communication failed, Trend recorder stopped!, Press Start to Retry.")});
    EXPECT_EQ(readsFrom(2001) + readsFrom(2019), 0);
    EXPECT_EQ(sim->logSize(), 1u); // the first failed read is the last
    EXPECT_EQ(TrendActive, 0);
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_FALSE(form->Running());
    EXPECT_TRUE(form->START1->isEnabled());
    EXPECT_TRUE(form->Signal[1]->isEnabled());
}

} // namespace
