// The status window's Event History and Event Log pages: Refresh reads the
// history at the loop's next pass, Cancel, a lost link and Close end the
// read; the event log's working copy is loaded at every showing and kept at
// every closing; "Save to Event Log", Clear, Open, Save, Print and Copy.

#include "EventHistory.h"
#include "EventLog.h"
#include "StatusFixture.h"

#include "DeviceState.h"
#include "EventRecord.h"
#include "FileDialogAnswers.h"
#include "FileDrive.h"
#include "LedBar.h"
#include "Link.h"
#include "TextEncoding.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <array>
#include <ostream>

namespace {

// Reads a whole file for comparison; a file that cannot be opened gives a marker text instead of
// empty bytes, so a missing file never equals an empty expectation. The Save test relies on this
// marker for a file that must not exist.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Succeeds only when the file opens for writing and every byte goes out, so a short write fails
// the ASSERT_TRUE around it instead of leaving a partial file behind.
bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The bytes a fresh event log is kept as: a title line and a file date line, each ending in CRLF.
// The date line comes from the fixed date source that SetUp installs.
const QByteArray NewLogBytes("KX-ZEN60 Event Log\r\nFile Date: 3/5/24\r\n");

// Base for every test here. It fixes the file date, shortens the event history waits, records each
// file dialog request and answers it with `chosen`, and gives each test a temporary folder for the
// files it opens and saves.
class EventPages : public StatusFixture {
protected:
    // The base setup runs first. The old timing is saved before the short waits replace it, so
    // TearDown can restore it and the short waits never reach other suites.
    void SetUp() override {
        StatusFixture::SetUp();
        SetFileDateSource([] { return QDate(2024, 3, 5); });
        m_oldTiming = EventHistoryTiming;
        EventHistoryTiming = {.RetryWait = 20, .UnlockWait = 1, .EndWait = 1};
    }
    // Undoes SetUp in reverse order: the timing, then the date source, then the base teardown.
    void TearDown() override {
        EventHistoryTiming = m_oldTiming;
        SetFileDateSource({});
        StatusFixture::TearDown();
    }
    // Wrapping goOnline lets a fatal failure inside it stop the calling test through its own
    // ASSERT_NO_FATAL_FAILURE, before the form is shown.
    void showOnline() {
        ASSERT_NO_FATAL_FAILURE(goOnline());
        form().show();
    }
    // The loop with Refresh pressed at its first request; `whileReading` is
    // asked after each request of the history read (with the number of
    // requests since Refresh) and may end it. Stop once the list is closed.
    void readHistory(const std::function<void(std::size_t sinceRefresh)>& whileReading = {}) {
        // Zero means Refresh has not been pressed yet. After the press it holds the request count
        // of that pass, so `whileReading` gets counts since Refresh. For example, Refresh at
        // request 4 and the callback at request 35 passes 31.
        std::size_t refreshedAt = 0;
        runLoop([&](std::size_t logged) {
            TStatFault& w = form();
            // First pass: Refresh must be enabled, and pressing it disables itself and enables
            // Stop. Returning false keeps the loop going so the read starts at the next pass.
            if (refreshedAt == 0) {
                EXPECT_TRUE(w.btnEvntHist_Read->isEnabled());
                w.btnEvntHist_Read->click();
                EXPECT_FALSE(w.btnEvntHist_Read->isEnabled());
                EXPECT_TRUE(w.btnEvntHist_Stop->isEnabled());
                refreshedAt = logged;
                return false;
            }
            // A closed list ends with AllEventsReadText. STOPBClick then stops the loop, and
            // returning true ends runLoop.
            if (w.EventList.Text(w.EventList.Count() - 1) == AllEventsReadText) {
                w.STOPBClick();
                return true;
            }
            if (whileReading)
                whileReading(logged - refreshedAt);
            return false;
        });
    }
    // The memo's lines as the window reports them.
    QStringList memoLines() const { return window->EventLogLines(); }
    // Path of the working copy that the form loads on each show and writes on each close.
    QString dataFile() const { return EventLogWorkingCopy(); }

    // One file dialog request as the fixture saw it: whether it was a Save dialog, plus its title,
    // filter and proposed file name.
    struct Asked {
        bool save;
        QString title, filter, name;
    };
    // Grows by one for each dialog asked, so its size counts the dialogs.
    QList<Asked> asked;
    // The path the dialog answers with. An empty value stands for a cancelled dialog, as the Open
    // test uses it.
    QString chosen;
    // Records the request, then returns `chosen` as it is at call time, so a test can change the
    // answer between clicks.
    FileDialogAnswers dialogs{[this](const TFileDialogRequest& request) {
        asked.append({request.kind == TFileDialogRequest::Kind::Save, request.title, request.filter,
                      request.fileName});
        return chosen;
    }};
    // Folder for the test's own files; it is removed with the fixture.
    QTemporaryDir files;
    // The timing in force before SetUp, restored in TearDown.
    TEventHistoryTiming m_oldTiming;
};

// ---------------------------------------------------------------- event history

TEST_F(EventPages, RefreshReadsTheHistoryAtTheNextPass) {
    // The loop is never started here; readHistory starts it, with Refresh pressed on its first
    // pass.
    ASSERT_NO_FATAL_FAILURE(showOnline());
    bank().fillEvents(3, 3);
    readHistory();
    TStatFault& w = form();
    // Three fault lines plus the closing line make four entries.
    ASSERT_EQ(w.EventList.Count(), 4);
    EXPECT_TRUE(w.EventList.Text(0).startsWith(QStringLiteral("Fault #001: [")));
    // Numbers run downward, so the first line carries 3 and the third line carries 1.
    EXPECT_EQ(w.EventList.Number(0), 3);
    EXPECT_EQ(w.EventList.Number(2), 1);
    EXPECT_EQ(w.EventList.Text(3), AllEventsReadText);
    // The view's model must hold the same four rows as EventList.
    EXPECT_EQ(w.lstEvntHist->model()->rowCount(), 4) << "the list shows the model";
    // After a read that finished, the stop flag is set again and Stop is disabled.
    EXPECT_TRUE(EventHistoryStop);
    EXPECT_FALSE(w.btnEvntHist_Stop->isEnabled());
    EXPECT_TRUE(answers.shown().isEmpty());
    // Only when the shot folder variable is set: the events are added to the log and both pages
    // are saved as pictures. Otherwise this is skipped, so the test never needs a screen capture.
    if (const QByteArray folder = qgetenv("ZOLAN_SHOT_DIR"); !folder.isEmpty()) {
        w.lnkSaveToEvntLog->Click();
        w.resize(900, 620);
        w.SetActiveTab(1);
        w.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/event-history.png"));
        w.SetActiveTab(2);
        w.grab().save(QString::fromLocal8Bit(folder) + QStringLiteral("/event-log.png"));
    }
}

TEST_F(EventPages, TheProgressBarIsRedWhileReadingAndLimeGreenBeforeAndAfter) {
    // Pure green, the colour the gauge must show before and after a read.
    const QColor lime(0, 255, 0);
    ASSERT_NO_FATAL_FAILURE(showOnline());
    EXPECT_EQ(form().Gauge1->Color(), lime);
    bank().fillEvents(5, 5);
    QList<QColor> during;
    // The colour is sampled only while lines are listed and the list is not yet closed, so the
    // colours before and after the read stay out of `during`.
    readHistory([&](std::size_t) {
        // Events listed and the list not yet closed: the read is under way.
        const TEventList& list = form().EventList;
        if (list.Count() > 0 && list.Text(list.Count() - 1) != AllEventsReadText)
            during << form().Gauge1->Color();
    });
    // Without at least one sample, the loop below would pass without checking anything.
    ASSERT_FALSE(during.isEmpty());
    for (const QColor& colour : during) {
        // The thresholds are loose on purpose: any strongly red, weakly green colour counts as
        // red.
        EXPECT_GT(colour.red(), 200);
        EXPECT_LT(colour.green(), 100);
    }
    EXPECT_EQ(form().Gauge1->Color(), lime) << "lime green again after the read";
    // The gauge position also goes back to zero when the read ends.
    EXPECT_EQ(form().Gauge1->Position(), 0);
}

// Online but with the loop not running, Refresh is disabled. Calling its handler directly must
// start no read and send no request, so the request log stays empty.
TEST_F(EventPages, RefreshWhileTheLoopIsOffDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    EXPECT_FALSE(form().btnEvntHist_Read->isEnabled());
    form().btnEvntHist_ReadClick();
    EXPECT_TRUE(EventHistoryStop);
    EXPECT_EQ(sim->logSize(), 0u);
}

TEST_F(EventPages, CancelEndsTheReadAndTheLoopGoesOn) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    // A full bank makes the read long enough to cancel in the middle.
    bank().fillEvents(zen60sim::kEventCapacity, 5);
    bool cancelled = false;
    readHistory([&](std::size_t since) {
        // Cancel only once, after more than 30 requests since Refresh, when part of the history is
        // already listed.
        if (!cancelled && since > 30) {
            if (const QByteArray folder = qgetenv("ZOLAN_SHOT_DIR"); !folder.isEmpty()) {
                form().SetActiveTab(1);
                form().grab().save(QString::fromLocal8Bit(folder) +
                                   QStringLiteral("/event-history-reading.png"));
            }
            // While reading, the gauge runs from zero to the number of event records, and it has
            // already moved.
            EXPECT_EQ(form().Gauge1->Range().Maximum(), EventRecordCount);
            EXPECT_GT(form().Gauge1->Position(), 0);
            form().btnEvntHist_Stop->click();
            cancelled = true;
            EXPECT_TRUE(form().btnEvntHist_Read->isEnabled()) << "the loop still runs";
        }
    });
    ASSERT_TRUE(cancelled);
    // Only the fault lines read before Stop remain. The bounds are loose because how many are read
    // per request depends on the read itself.
    const int events = static_cast<int>(form().EventList.FaultLines().size());
    EXPECT_GT(events, 5);
    EXPECT_LT(events, 20);
    // Cancelling shows no message.
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(EventPages, LostLinkDuringTheReadEndsTheLoopWithItsMessage) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    bank().fillEvents(zen60sim::kEventCapacity, 5);
    bool refreshed = false;
    bool stopped = false;
    runLoop([&](std::size_t) {
        if (!refreshed) {
            form().btnEvntHist_Read->click();
            refreshed = true;
        } else if (!EventHistoryStop && form().EventList.Count() > 3) {
            sim->stop(); // the device's side of the link goes away
            stopped = true;
            return true;
        }
        return false;
    });
    ASSERT_TRUE(stopped);
    // Exactly one message, the lost-link text, and no beep.
    EXPECT_EQ(answers.texts(), QStringList{StatusLinkLostText});
    EXPECT_EQ(answers.beeps(), 0);
    EXPECT_FALSE(form().LoopRunning());
    EXPECT_EQ(StatusActive, 0);
    // Even a read ended by a lost link closes the list with the all-read line.
    EXPECT_EQ(form().EventList.Text(form().EventList.Count() - 1), AllEventsReadText);
}

TEST_F(EventPages, CloseDuringTheReadClosesOnceTheListIsClosed) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    bank().fillEvents(zen60sim::kEventCapacity, 5);
    // A note typed before closing, so the copy written at close can be recognised.
    form().InfoCenter->appendPlainText(QStringLiteral("note before closing"));
    std::size_t loggedAtClose = 0;
    bool refreshed = false;
    runLoop([&](std::size_t logged) {
        if (!refreshed) {
            form().btnEvntHist_Read->click();
            refreshed = true;
            return false;
        }
        // Wait until at least three lines are listed, so Close lands in the middle of the read.
        if (form().EventList.Count() < 3)
            return false;
        loggedAtClose = logged;
        // Close during a read does not hide the form at once. It stays visible until the read has
        // ended and the list is closed.
        form().CloseButton->click();
        EXPECT_TRUE(form().isVisible());
        return true;
    });
    EXPECT_FALSE(form().isVisible());
    // After Close, at most one more request goes out.
    EXPECT_LE(sim->logSize(), loggedAtClose + 1);
    EXPECT_EQ(form().EventList.Text(form().EventList.Count() - 1), AllEventsReadText);
    // The busy counter is back to zero once the close completes.
    EXPECT_EQ(BusyCounter, 0);
    EXPECT_TRUE(ReadBytes(dataFile()).endsWith("note before closing\r\n"))
        << "the event log was kept";
}

TEST_F(EventPages, SaveToEventLogAppendsTheEventLinesAndShowsTheEnd) {
    ASSERT_NO_FATAL_FAILURE(showOnline());
    bank().fillEvents(3, 3);
    readHistory();
    TStatFault& w = form();
    w.SetActiveTab(2);
    // Sixty note lines give the memo enough text to scroll.
    w.InfoCenter->setPlainText(QStringList(60, QStringLiteral("note")).join(QLatin1Char('\n')));
    w.lnkSaveToEvntLog->Click();
    const QStringList lines = memoLines();
    // 60 notes plus 3 fault lines make 63 lines. The closing line of the list is not copied.
    ASSERT_EQ(lines.size(), 63);
    EXPECT_EQ(lines.mid(60), w.EventList.FaultLines());
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Fault #003: [")));
    QScrollBar* bar = w.InfoCenter->verticalScrollBar();
    // The scroll range must be non-empty, or "at the end" would hold trivially.
    EXPECT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum()) << "the end is in view";

    // An empty list adds nothing to the log.
    w.EventList.Clear();
    w.lnkSaveToEvntLog->Click();
    EXPECT_EQ(memoLines().size(), 63) << "an empty list adds nothing";
}

// ---------------------------------------------------------------- working copy

TEST_F(EventPages, WorkingCopyIsMadeOnShowKeptOnCloseAndLoadedAgain) {
    // No working copy exists at first. The first show makes a new log and writes it at once.
    ASSERT_FALSE(QFile::exists(dataFile()));
    form().show();
    EXPECT_EQ(memoLines(), NewEventLog());
    EXPECT_EQ(ReadBytes(dataFile()), NewLogBytes) << "a new log is kept at once";

    // Text added and then closed is appended to the file as one CRLF line.
    form().InfoCenter->appendPlainText(QStringLiteral("RTD 3 replaced"));
    form().CloseButton->click();
    EXPECT_EQ(ReadBytes(dataFile()), NewLogBytes + "RTD 3 replaced\r\n");

    // Clearing the memo and showing again reloads from the file, so the kept line comes back.
    form().InfoCenter->clear();
    form().show();
    EXPECT_EQ(memoLines().last(), QStringLiteral("RTD 3 replaced"));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// Minimising and restoring counts as a new showing. It must keep the page and text that was typed
// but not yet written.
TEST_F(EventPages, RestoredWindowKeepsItsPageAndWhatWasTyped) {
    form().show();
    form().SetActiveTab(2);
    form().InfoCenter->appendPlainText(QStringLiteral("typed, not yet kept"));
    form().showMinimized();
    // Short waits let the window system handle the state changes.
    QTest::qWait(20);
    form().showNormal();
    QTest::qWait(20);
    // Index 2 is the page that SetActiveTab(2) chose.
    EXPECT_EQ(form().MonitorSelection->currentIndex(), 2);
    EXPECT_EQ(memoLines().last(), QStringLiteral("typed, not yet kept"));
}

// The working copy's folder: the copies kept aside, by name.
QStringList KeptAside(const QString& workingCopy) {
    // Files in the working copy's folder whose names match the kept-aside pattern, sorted by name.
    // The tests expect either none or exactly one.
    return QFileInfo(workingCopy)
        .dir()
        .entryList({QStringLiteral("KX-ZEN60LOG unread *.TXT")}, QDir::Files, QDir::Name);
}

TEST_F(EventPages, UnreadableWorkingCopyIsReportedAndNotWrittenOver) {
    // The program's own writer makes the file first; the test bytes then replace its content.
    ASSERT_TRUE(WriteEventLogFile(dataFile(), {}));
    // The explicit length keeps the two NUL bytes, which the plain char pointer constructor would
    // stop at.
    const QByteArray binary("\0\0junk", 6);
    ASSERT_TRUE(WriteBytes(dataFile(), binary));
    form().show();
    // Showing an unreadable copy gives one message that names its native path.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.lastText().contains(QDir::toNativeSeparators(dataFile())));
    // Closing without a change leaves the unread file as it was and moves nothing aside.
    form().CloseButton->click();
    EXPECT_EQ(ReadBytes(dataFile()), binary) << "nothing was put in its place";
    EXPECT_TRUE(KeptAside(dataFile()).isEmpty());

    // Once the user has written a log, it is kept, and the unread file moves
    // aside under a name of its own.
    form().show();
    // Only the messages from the close below are checked.
    answers.clear();
    // Clear puts a new log in the memo, which counts as the user's change, so the close that
    // follows writes it.
    form().SpeedButton5->click();
    form().CloseButton->click();
    EXPECT_EQ(ReadBytes(dataFile()), NewLogBytes);
    const QStringList kept = KeptAside(dataFile());
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QFileInfo(dataFile()).dir().filePath(kept.front());
    EXPECT_EQ(ReadBytes(keptPath), binary);
    // One message names both the working copy and where the unread file went.
    EXPECT_EQ(answers.texts(),
              QStringList{EventLogKeptAsideText.arg(QDir::toNativeSeparators(dataFile()),
                                                    QDir::toNativeSeparators(keptPath))});
}

// A working copy over the read limit (roughly 370 saved histories) is never
// written over with only the new text: at the close after the user typed,
// it moves aside whole and the user learns where. The real limit with a
// sparse file, and a lowered one with a real log.
struct TooLargeCase {
    // Test name, as printed and used as the parameter name.
    const char* name;
    // Read limit set for the case.
    qint64 limit;
    QByteArray bytes; // null: a sparse file of limit + 1 bytes
};

// Lets gtest print a case by its name instead of by its bytes.
void PrintTo(const TooLargeCase& c, std::ostream* os) {
    *os << c.name;
}

// The read limit is global, so TearDown restores it for the tests that follow.
class EventLogTooLarge : public EventPages, public ::testing::WithParamInterface<TooLargeCase> {
protected:
    void TearDown() override {
        EventLogReadLimit = EventLogMaxBytes;
        EventPages::TearDown();
    }
};

// A real log over the limit: the new-log bytes plus numbered fault lines, each number zero-padded
// to three digits (7 gives "Fault #007"). At 49 bytes a line, 40 lines pass 1024 bytes easily.
QByteArray SavedHistories(int count) {
    QByteArray bytes = NewLogBytes;
    for (int i = 1; i <= count; ++i)
        bytes += QStringLiteral("Fault #%1: [Dec 31 at 3:30 PM] Phase Loss Trip\r\n")
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .toLatin1();
    return bytes;
}

TEST_P(EventLogTooLarge, IsKeptAsideWholeBeforeTheNewTextIsSaved) {
    const TooLargeCase& c = GetParam();
    // The limit is set before the form reads the file on show.
    EventLogReadLimit = c.limit;
    ASSERT_TRUE(WriteEventLogFile(dataFile(), {}));
    QByteArray original = c.bytes;
    // A null case means a sparse file: resize extends the empty file to limit + 1 bytes without
    // writing them, and those bytes read back as zeros.
    if (original.isNull()) {
        QFile sparse(dataFile());
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(c.limit + 1));
        original = QByteArray(c.limit + 1, '\0');
    } else {
        // A real log must be over the limit, or the case would test nothing.
        ASSERT_GT(original.size(), c.limit);
        ASSERT_TRUE(WriteBytes(dataFile(), original));
    }
    form().show();
    ASSERT_EQ(answers.shown().size(), 1);
    // The read is refused with a "too large" message.
    EXPECT_TRUE(answers.lastText().contains(QStringLiteral("too large")));
    answers.clear();
    form().InfoCenter->appendPlainText(QStringLiteral("RTD 3 replaced"));
    form().CloseButton->click();

    // The memo held only the typed line after the refused read, so the new copy holds only that
    // line.
    EXPECT_EQ(ReadBytes(dataFile()), QByteArray("RTD 3 replaced\r\n"));
    const QStringList kept = KeptAside(dataFile());
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QFileInfo(dataFile()).dir().filePath(kept.front());
    // Sizes are compared first so a mismatch reports two numbers. The `==` check below keeps the
    // whole file out of the failure message.
    EXPECT_EQ(QFileInfo(keptPath).size(), original.size());
    EXPECT_TRUE(ReadBytes(keptPath) == original) << "the kept copy differs from the log";
    EXPECT_EQ(answers.texts(),
              QStringList{EventLogKeptAsideText.arg(QDir::toNativeSeparators(dataFile()),
                                                    QDir::toNativeSeparators(keptPath))});

    // The new log is read again; nothing more moves aside.
    answers.clear();
    // The small new log is read normally, and closing moves nothing more aside.
    form().show();
    EXPECT_EQ(memoLines(), QStringList{QStringLiteral("RTD 3 replaced")});
    form().CloseButton->click();
    EXPECT_EQ(KeptAside(dataFile()).size(), 1);
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The case name doubles as the generated test name.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EventLogTooLarge,
    ::testing::Values(TooLargeCase{"real_limit_sparse_file", EventLogMaxBytes, QByteArray()},
                      TooLargeCase{"lowered_limit_real_log", 1024, SavedHistories(40)}),
    [](const ::testing::TestParamInfo<TooLargeCase>& info) {
        return std::string(info.param.name);
    });

// ---------------------------------------------------------------- other languages

struct LocaleCase {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogLocales : public EventPages, public ::testing::WithParamInterface<LocaleCase> {};

// Event lines carry the locale's month names and AM/PM texts; they survive
// the close that writes the working copy and the next showing that reads
// it, and an unchanged log is written back byte for byte.
TEST_P(EventLogLocales, EventLinesReadBackUnchangedAfterCloseAndReopen) {
    // Set before the lines are built, so month names and AM/PM texts come from this locale.
    LocaleFormat = QLocale(GetParam().language, GetParam().territory);
    form().show();
    // Two raw records, named for the time of day they hold.
    const std::array<quint16, 4> afternoon{5, 1, 1530, 1231};
    const std::array<quint16, 4> morning{7, 1, 905, 315};
    // The second argument is the list number, as Number() reports it.
    form().EventList.Append(EventHistoryLine(1, DecodeEventRecord(afternoon, 0)), 2);
    form().EventList.Append(EventHistoryLine(2, DecodeEventRecord(morning, 0)), 1);
    form().EventList.Append(AllEventsReadText, 0);
    // The two fault lines follow the two new-log lines, so four lines in all.
    form().lnkSaveToEvntLog->Click();
    const QStringList written = memoLines();
    ASSERT_EQ(written.size(), 4);
    // Guards the case: if the texts fit Windows-1252, the UTF-8 path would not be exercised.
    ASSERT_FALSE(FitsWindows1252(written.join(QLatin1Char('\n'))))
        << "the locale's texts need more than Windows-1252";

    form().CloseButton->click();
    const QByteArray bytes = ReadBytes(dataFile());
    // A locale log is written as UTF-8 with its byte order mark.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "UTF-8 with its mark";
    form().InfoCenter->clear();
    form().show();
    EXPECT_EQ(memoLines(), written);
    form().CloseButton->click();
    // The second close writes the unchanged log back byte for byte.
    EXPECT_EQ(ReadBytes(dataFile()), bytes);
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Locales, EventLogLocales,
                         ::testing::Values(LocaleCase{"ru_RU", QLocale::Russian, QLocale::Russia},
                                           LocaleCase{"el_GR", QLocale::Greek, QLocale::Greece},
                                           LocaleCase{"ja_JP", QLocale::Japanese, QLocale::Japan}),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             return std::string(info.param.name);
                         });

// A working copy shown and closed without a change: a Windows-1252 log (every
// log written before) and a UTF-8 log with its mark stay byte for byte; a
// UTF-8 log without a mark (another editor's) is read as UTF-8 and gains the
// mark.
struct UnchangedCase {
    const char* name;
    QByteArray bytes;
    QStringList lines;
    // Expected file bytes after the close.
    QByteArray after; // null: the same bytes
};

void PrintTo(const UnchangedCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogUnchanged : public EventPages, public ::testing::WithParamInterface<UnchangedCase> {};

// Each case gives raw file bytes, the memo lines they must show, and the bytes expected after an
// unchanged close.
TEST_P(EventLogUnchanged, ReadsAsWrittenAndKeepsItsBytes) {
    const UnchangedCase& c = GetParam();
    ASSERT_TRUE(WriteEventLogFile(dataFile(), {}));
    ASSERT_TRUE(WriteBytes(dataFile(), c.bytes));
    form().show();
    EXPECT_EQ(memoLines(), c.lines);
    form().CloseButton->click();
    // A null `after` means the file must keep exactly its original bytes.
    EXPECT_EQ(ReadBytes(dataFile()), c.after.isNull() ? c.bytes : c.after);
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
}

// Each case pairs file bytes with the same text written as QString literals.
INSTANTIATE_TEST_SUITE_P(
    Files, EventLogUnchanged,
    ::testing::Values(
        UnchangedCase{"windows_1252",
                      QByteArray("KX-ZEN60 Event Log\r\nFile Date: 05/03/2024\r\n"
                                 "Fault #001: [d\xE9"
                                 "c. 31 at 3:30 PM] 95\xB0"
                                 "C \x80 \x93ok\x94\r\n"),
                      {QStringLiteral("KX-ZEN60 Event Log"),
                       QStringLiteral("File Date: 05/03/2024"),
                       QStringLiteral("Fault #001: [d\u00E9c. 31 at 3:30 PM] 95\u00B0C \u20AC "
                                      "\u201Cok\u201D")},
                      QByteArray()},
        UnchangedCase{"utf8_with_mark",
                      QByteArray("\xEF\xBB\xBFKX-ZEN60 Event Log\r\n"
                                 "Fault #001: [\xD0\xB4\xD0\xB5\xD0\xBA. 31 at 3:30 PM]\r\n"),
                      {QStringLiteral("KX-ZEN60 Event Log"),
                       QStringLiteral("Fault #001: [\u0434\u0435\u043A. 31 at 3:30 PM]")},
                      QByteArray()},
        UnchangedCase{
            "utf8_without_mark",
            QByteArray("Fault #001: [12\xE6\x9C\x88 31 at 3:30 \xE5\x8D\x88\xE5\xBE\x8C]\r\n"),
            {QStringLiteral("Fault #001: [12\u6708 31 at 3:30 \u5348\u5F8C]")},
            QByteArray("\xEF\xBB\xBF"
                       "Fault #001: [12\xE6\x9C\x88 31 at 3:30 "
                       "\xE5\x8D\x88\xE5\xBE\x8C]\r\n")}),
    [](const ::testing::TestParamInfo<UnchangedCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(EventPages, WorkingCopyThatCannotBeKeptIsReported) {
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir().mkpath(dataFile()));
    form().show();
    // The message from the failed read on show is dropped, so only the close's message is counted.
    answers.clear();
    form().InfoCenter->appendPlainText(QStringLiteral("note"));
    form().CloseButton->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_TRUE(answers.lastText().startsWith(QStringLiteral("The event log could not be saved")));
}

// ---------------------------------------------------------------- clear, open, save

TEST_F(EventPages, ClearPutsBackTheTwoLinesOfANewLog) {
    form().show();
    // Three lines that Clear replaces with the two lines of a new log.
    form().InfoCenter->setPlainText(QStringLiteral("a\nb\nc"));
    form().SpeedButton5->click();
    EXPECT_EQ(memoLines(), NewEventLog());
}

TEST_F(EventPages, OpenReplacesTheLogAndRefusesWhatIsNoLog) {
    form().show();
    // A small valid log in the test folder, named with the log extension.
    const QString good = files.filePath(QStringLiteral("old.KX-ZEN60Log"));
    ASSERT_TRUE(WriteBytes(good, "KX-ZEN60 Event Log\r\nFault #001: x\r\n"));
    chosen = good;
    form().SpeedButton1->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked[0].save);
    EXPECT_EQ(asked[0].title, QStringLiteral("Open Event Log"));
    // The filter uses the description|pattern| form.
    EXPECT_EQ(asked[0].filter, QStringLiteral("Event Log (*.KX-ZEN60Log)|*.KX-ZEN60Log|"));
    EXPECT_EQ(asked[0].name, QStringLiteral("*.KX-ZEN60Log"));
    EXPECT_EQ(memoLines(),
              (QStringList{QStringLiteral("KX-ZEN60 Event Log"), QStringLiteral("Fault #001: x")}));

    const QString bad = files.filePath(QStringLiteral("bad.KX-ZEN60Log"));
    // Two bytes that are no log: Open refuses them with its error, and the memo keeps its two
    // lines.
    ASSERT_TRUE(WriteBytes(bad, QByteArray("\x00\x01", 2)));
    chosen = bad;
    form().SpeedButton1->click();
    EXPECT_EQ(answers.texts(), QStringList{EventLogOpenErrorText});
    EXPECT_EQ(memoLines().size(), 2) << "the log stays as it was";

    // An empty answer stands for a cancelled dialog: no new message, so the count stays at one.
    chosen.clear(); // the dialog cancelled
    form().SpeedButton1->click();
    EXPECT_EQ(answers.shown().size(), 1);
}

struct SaveCase {
    const char* name;
    const char* chosen;  // in the test's folder
    const char* written; // the file that must hold the log
    bool exists;         // the written file exists before
    int replace;         // answer to the replace question
    QStringList texts;   // messages, in order ("%1" the written path)
    bool replaced;       // the written file holds the log afterwards
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogSave : public EventPages, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(EventLogSave, WritesTheLogExtensionAndAsksBeforeReplacing) {
    const SaveCase& c = GetParam();
    form().show();
    const QString written = files.filePath(QString::fromUtf8(c.written));
    if (c.exists) {
        // Known content, so a kept file can be told apart from a replaced one.
        ASSERT_TRUE(WriteBytes(written, "older\r\n"));
    }
    chosen = files.filePath(QString::fromUtf8(c.chosen));
    // This answer is given to every question asked during the save.
    answers.setDefaultAnswer(c.replace);
    form().SpeedButton4->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].save);
    EXPECT_EQ(asked[0].title, QStringLiteral("Save Event Log"));
    // The dialog proposes a fixed default file name.
    EXPECT_EQ(asked[0].name, QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60Log"));
    // The replace question below is the only one: the dialog does not ask.
    EXPECT_FALSE(DialogAsksToReplace(dialogs.requests()[0]));
    QStringList expected;
    for (const QString& text : c.texts)
        expected << (text.contains(QStringLiteral("%1")) ? text.arg(written) : text);
    EXPECT_EQ(answers.texts(), expected);
    // A file that never existed reads as the marker text from ReadBytes.
    const QByteArray before = c.exists ? QByteArray("older\r\n") : QByteArray("<unreadable>");
    EXPECT_EQ(ReadBytes(written), c.replaced ? NewLogBytes : before);
    // When the extension is changed, for example pump.txt saved as pump.KX-ZEN60Log, the chosen
    // name itself must not be created.
    if (chosen != written) {
        EXPECT_FALSE(QFile::exists(chosen)) << "the name chosen is not written";
    }
}

// "\r" splits the question into its two lines.
const QString ReplaceText = QStringLiteral("%1 already exists!\rDo you want to replace it?");

INSTANTIATE_TEST_SUITE_P(Saves, EventLogSave,
                         ::testing::Values(SaveCase{"txt warns and writes the log extension",
                                                    "pump.txt",
                                                    "pump.KX-ZEN60Log",
                                                    false,
                                                    mrOk,
                                                    {EventLogExtensionText},
                                                    true},
                                           SaveCase{"no extension is completed silently",
                                                    "pump",
                                                    "pump.KX-ZEN60Log",
                                                    false,
                                                    mrOk,
                                                    {},
                                                    true},
                                           SaveCase{"existing file kept on No",
                                                    "pump.KX-ZEN60Log",
                                                    "pump.KX-ZEN60Log",
                                                    true,
                                                    mrNo,
                                                    {ReplaceText},
                                                    false},
                                           SaveCase{"existing file replaced on Yes",
                                                    "pump.txt",
                                                    "pump.KX-ZEN60Log",
                                                    true,
                                                    mrYes,
                                                    {EventLogExtensionText, ReplaceText},
                                                    true},
                                           SaveCase{"missing folder gives the save error",
                                                    "gone/pump.KX-ZEN60Log",
                                                    "gone/pump.KX-ZEN60Log",
                                                    false,
                                                    mrOk,
                                                    {EventLogSaveErrorText},
                                                    false}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             // Test names may hold only letters, digits and underscores, so each
                             // other character becomes an underscore: "txt warns" becomes
                             // "txt_warns". The unsigned char cast keeps isalnum defined for
                             // negative chars.
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// ---------------------------------------------------------------- print and copy

struct PrintCase {
    const char* name;
    bool ready;
    bool hasDefault;
    bool chooses; // the printer dialog is accepted
    bool empty;   // the memo is empty
    QStringList texts;
    int dialogs; // printer dialogs shown
    bool printed;
};

void PrintTo(const PrintCase& c, std::ostream* os) {
    *os << c.name;
}

class EventLogPrint : public EventPages, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(EventLogPrint, ChecksThePrinterAndPrintsTheLog) {
    const PrintCase& c = GetParam();
    form().show();
    if (c.empty)
        form().InfoCenter->clear();
    const QString pdf = files.filePath(QStringLiteral("printed.pdf"));
    int dialogs = 0;
    // The hooks stand in for the printer checks and the dialog, so no real printer is needed.
    TStatFaultHooks& hooks = form().hooks;
    hooks.printerReady = [&c] { return c.ready; };
    hooks.hasDefaultPrinter = [&c] { return c.hasDefault; };
    // Counts the dialogs shown and sends the chosen printer's output to a PDF, so "printed" means
    // the PDF file exists.
    hooks.choosePrinter = [&](QPrinter& printer) {
        ++dialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return c.chooses;
    };
    form().SpeedButton3->click();
    EXPECT_EQ(answers.texts(), c.texts);
    EXPECT_EQ(dialogs, c.dialogs);
    ASSERT_EQ(QFile::exists(pdf), c.printed);
    if (!c.printed)
        return;
    QProcess text;
    // pdftotext gives the printed text. If it is missing or fails, the test is skipped rather than
    // failed.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(20000) || text.exitCode() != 0)
        GTEST_SKIP() << "pdftotext is missing";
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // The printout carries the log's date line and a heading naming the program.
    EXPECT_TRUE(printed.contains(QStringLiteral("File Date: 3/5/24")));
    EXPECT_TRUE(printed.contains(QStringLiteral("KX-ZEN60 Series Zolan for Windows")));
}

// In these cases a ready printer with no default is refused before any dialog. A printer that is
// not ready shows its message and then the dialog, whatever hasDefault is. An empty log is refused
// only after the dialog is accepted.
INSTANTIATE_TEST_SUITE_P(
    Printers, EventLogPrint,
    ::testing::Values(
        PrintCase{"ready printer prints", true, true, true, false, {}, 1, true},
        PrintCase{"dialog cancelled prints nothing", true, true, false, false, {}, 1, false},
        PrintCase{"empty log is refused", true, true, true, true, {EventLogEmptyText}, 1, false},
        PrintCase{
            "no default printer", true, false, true, false, {EventLogNoPrinterText}, 0, false},
        PrintCase{"not ready then the printer chosen prints",
                  false,
                  false,
                  true,
                  false,
                  {EventLogNotReadyText},
                  1,
                  true},
        PrintCase{"not ready and cancelled prints nothing",
                  false,
                  true,
                  false,
                  false,
                  {EventLogNotReadyText},
                  1,
                  false}),
    [](const ::testing::TestParamInfo<PrintCase>& info) {
        // The same name cleaning as for the Save cases.
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(EventPages, CopyTakesTheSelectionOnly) {
    form().show();
    QPlainTextEdit* memo = form().InfoCenter;
    // A known clipboard text, so an unchanged clipboard proves that nothing was copied.
    QApplication::clipboard()->setText(QStringLiteral("copied before"));
    form().SpeedButton2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("copied before"))
        << "nothing selected: nothing copied";

    QTextCursor cursor = memo->textCursor();
    cursor.setPosition(0);
    // Select the first eight characters. A new log starts with its title, so the selection is
    // "KX-ZEN60".
    cursor.setPosition(8, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    form().SpeedButton2->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KX-ZEN60"));
}

} // namespace
