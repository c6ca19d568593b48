// Reading the event history against the simulator: the exact requests in
// their order (unlocks before the 1st, 51st, ... selection), the list it
// builds, the ways it ends (full circle, empty record, second mismatch,
// Cancel, Abort of the unlock's error question, lost link) and the values a
// device must not be trusted with.

#include "EventHistory.h"
#include "StatusFixture.h"

#include "DeviceState.h"
#include "ErrForm.h"
#include "LinkClock.h"
#include "WaitRecorder.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using zen60sim::kDefaultServiceCode;
using zen60sim::kEventCapacity;
using zen60sim::kRegPresentEvent;
using zen60sim::kRegSelectEvent;
using zen60sim::kRegServiceAccess;

constexpr int kFirstEventWord = 1121;
constexpr int AnyValue = -1;

// One request as the log shows it: a write gives its first value.
struct Req {
    int function = 0;
    int start = 0;
    int count = 0;
    int value = AnyValue;
    bool operator==(const Req&) const = default;
};

// A case's name as a test name: letters and digits, the rest '_'.
template <typename Case> std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

void PrintTo(const Req& r, std::ostream* os) {
    *os << "fc" << r.function << " " << r.start << "+" << r.count;
    if (r.value != AnyValue)
        *os << "=" << r.value;
}

const Req ReadPresent{3, kRegPresentEvent, 1};
const Req Unlock{16, kRegServiceAccess, 1, kDefaultServiceCode};
Req Select(int n) {
    return {16, kRegSelectEvent, 1, n};
}
const Req ReadSelection{3, kRegSelectEvent, 1};
const Req ReadRecord{3, kFirstEventWord, 4};

// The requests of a read that lists `events` events from `present` on.
std::vector<Req> ExpectedRead(int present, int events) {
    std::vector<Req> out{ReadPresent};
    int n = present;
    for (int c = 0; c < events; ++c) {
        if (c % EventUnlockInterval == 0)
            out.push_back(Unlock);
        out.insert(out.end(), {Select(n), ReadSelection, ReadRecord});
        n = n == 1 ? kEventCapacity : n - 1;
    }
    return out;
}

// The event the simulator generates for number n, as the list shows it.
QString ExpectedLine(int count, int n) {
    const zen60sim::HistoryRecord r = zen60sim::Bank::GeneratedEvent(n);
    const std::array<quint16, 4> words{r.code, r.level, r.time, r.date};
    return EventHistoryLine(count, DecodeEventRecord(words, 0));
}

class EventHistoryRead : public StatusFixture {
protected:
    void SetUp() override {
        StatusFixture::SetUp();
        m_oldTiming = EventHistoryTiming;
        EventHistoryTiming = {.RetryWait = 20, .UnlockWait = 1, .EndWait = 1};
        ASSERT_NO_FATAL_FAILURE(goOnline());
        EventHistoryStop = false;
    }
    void TearDown() override {
        EventHistoryTiming = m_oldTiming;
        StatusFixture::TearDown();
    }
    TEventHistoryEnd read(quint16 node = 1) { return ReadEventHistory(node, list); }
    std::vector<Req> requests() const {
        std::vector<Req> out;
        for (const zen60sim::LogEntry& e : sim->log())
            out.push_back({e.function, e.start, e.count,
                           e.function == 16 && !e.values.empty() ? e.values.front() : AnyValue});
        return out;
    }
    std::vector<int> numbers() const {
        std::vector<int> out;
        for (int row = 0; row < list.Count(); ++row)
            out.push_back(list.Number(row));
        return out;
    }

    TEventList list;
    TEventHistoryTiming m_oldTiming;
};

// ---------------------------------------------------------------- full store

TEST_F(EventHistoryRead, FullStoreFromFiveReadsEveryEventNewestFirstWithItsUnlocks) {
    // The device locks again after 50 guarded writes: only an unlock before
    // every fiftieth selection keeps every request answered.
    bank().setUnlock({.strict = true, .expiryWrites = EventUnlockInterval});
    bank().fillEvents(kEventCapacity, 5);
    QList<std::pair<int, bool>> progress;
    const TEventHistoryEnd end =
        ReadEventHistory(1, list, [&](int position, int maximum, bool reading) {
            EXPECT_EQ(maximum, EventRecordCount);
            progress.append({position, reading});
        });
    EXPECT_EQ(end, TEventHistoryEnd::Complete);

    const std::vector<Req> expected = ExpectedRead(5, kEventCapacity);
    ASSERT_EQ(requests(), expected);
    EXPECT_EQ(sim->logSize(), 1u + 9u + 3u * 447u);
    for (const zen60sim::LogEntry& e : sim->log())
        ASSERT_EQ(e.answer, zen60sim::Answer::Reply) << zen60sim::Describe(e);

    ASSERT_EQ(list.Count(), kEventCapacity + 1);
    std::vector<int> order{5, 4, 3, 2, 1};
    for (int n = kEventCapacity; n >= 6; --n)
        order.push_back(n);
    order.push_back(0);
    EXPECT_EQ(numbers(), order);
    EXPECT_EQ(list.Text(0), ExpectedLine(1, 5));
    EXPECT_EQ(list.Text(5), ExpectedLine(6, 447));
    EXPECT_EQ(list.Text(446), ExpectedLine(447, 6));
    EXPECT_TRUE(list.Text(446).startsWith(QStringLiteral("Fault #447: [")));
    EXPECT_EQ(list.Text(447), AllEventsReadText);
    EXPECT_EQ(list.FaultLines().size(), kEventCapacity);
    for (int n = 1; n <= kEventCapacity; ++n) {
        const zen60sim::HistoryRecord r = zen60sim::Bank::GeneratedEvent(n);
        ASSERT_EQ(EventRecords[n], (TEventRecord{r.code, r.level, r.time, r.date})) << n;
    }
    // Red from 0 up to each count, full, then cleared and no longer red.
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(), std::make_pair(0, true));
    EXPECT_EQ(progress[1], std::make_pair(1, true));
    EXPECT_EQ(progress[progress.size() - 2], std::make_pair(EventRecordCount, true));
    EXPECT_EQ(progress.last(), std::make_pair(0, false));
    EXPECT_TRUE(EventHistoryStop);
}

// ---------------------------------------------------------------- stores

struct StoreCase {
    const char* name;
    int count;              // events stored
    int present;            // newest number
    int noEventAt = 0;      // a number whose record reads 65535
    std::vector<int> first; // the numbers listed first
    int listed;             // events listed
    TEventHistoryEnd end;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class EventStores : public EventHistoryRead, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(EventStores, ListNewestFirstAndEndWhereTheStoreEnds) {
    const StoreCase& c = GetParam();
    bank().fillEvents(c.count, c.present);
    if (c.noEventAt)
        bank().setEvent(c.noEventAt, {0xFFFF, 0, 0, 0});
    EXPECT_EQ(read(), c.end);
    const std::vector<int> got = numbers();
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.listed + 1));
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + static_cast<long>(c.first.size())),
              c.first);
    EXPECT_EQ(got.back(), 0);
    EXPECT_EQ(list.Text(list.Count() - 1), AllEventsReadText);
    // The requests are the rule's: a record that holds no event is read, not listed.
    std::vector<Req> expected = ExpectedRead(c.present, c.listed);
    if (c.end == TEventHistoryEnd::EmptyRecord) {
        int n = c.present;
        for (int i = 0; i < c.listed; ++i)
            n = n == 1 ? kEventCapacity : n - 1;
        if (c.listed % EventUnlockInterval == 0)
            expected.push_back(Unlock);
        expected.insert(expected.end(), {Select(n), ReadSelection, ReadRecord});
    }
    if (c.present == 0)
        expected = {ReadPresent};
    EXPECT_EQ(requests(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stores, EventStores,
    ::testing::Values(
        StoreCase{
            "empty store lists only the closing line", 0, 0, 0, {}, 0, TEventHistoryEnd::Complete},
        StoreCase{"full store at 447 reads 447 down to 1",
                  kEventCapacity,
                  447,
                  0,
                  {447, 446, 445},
                  kEventCapacity,
                  TEventHistoryEnd::Complete},
        StoreCase{"full store at 1 wraps to 447 next",
                  kEventCapacity,
                  1,
                  0,
                  {1, 447, 446},
                  kEventCapacity,
                  TEventHistoryEnd::Complete},
        StoreCase{"three events end at the empty fourth",
                  3,
                  2,
                  0,
                  {2, 1, 447},
                  3,
                  TEventHistoryEnd::EmptyRecord},
        StoreCase{"code 65535 after two events ends the list",
                  kEventCapacity,
                  100,
                  98,
                  {100, 99},
                  2,
                  TEventHistoryEnd::EmptyRecord},
        StoreCase{"fifty events then an empty record needs a fresh unlock",
                  50,
                  60,
                  0,
                  {60, 59},
                  50,
                  TEventHistoryEnd::EmptyRecord}),
    CaseName<StoreCase>);

// ---------------------------------------------------------------- mismatch

TEST_F(EventHistoryRead, OneMismatchUnlocksWaitsAndSelectsAgain) {
    EventHistoryTiming.UnlockWait = 100;
    bank().fillEvents(kEventCapacity, 10);
    const LinkClock link(setup->Link());
    // The selection reads back wrong once, somewhere after the first events.
    QTimer trigger;
    bool armed = false;
    QObject::connect(&trigger, &QTimer::timeout, [&] {
        if (!armed && sim->logSize() >= 20) {
            bank().setEventMisEcho(1);
            armed = true;
        }
    });
    trigger.start(0);
    EXPECT_EQ(read(), TEventHistoryEnd::Complete);
    trigger.stop();
    ASSERT_TRUE(armed);

    const std::vector<zen60sim::LogEntry> log = sim->log();
    // The one read-back that differs from the number written before it.
    std::size_t wrong = 0;
    for (std::size_t i = 1; i < log.size(); ++i)
        if (log[i].function == 3 && log[i].start == kRegSelectEvent &&
            log[i].values != log[i - 1].values) {
            ASSERT_EQ(wrong, 0u) << "a second mismatch";
            wrong = i;
        }
    ASSERT_GT(wrong, 0u);
    ASSERT_LT(wrong + 4, log.size());
    const int selected = log[wrong - 1].values.front();
    EXPECT_EQ(log[wrong + 1].start, kRegServiceAccess) << "an unlock, whatever the count";
    EXPECT_EQ(log[wrong + 2].start, kRegSelectEvent);
    EXPECT_EQ(log[wrong + 2].values.front(), selected) << "the same event selected again";
    EXPECT_EQ(log[wrong + 3].start, kRegSelectEvent);
    EXPECT_EQ(log[wrong + 4].start, kFirstEventWord);
    // On the link's own clock: from the unlock's reply to the next request.
    ASSERT_EQ(link.Sends().size(), log.size());
    ASSERT_EQ(link.Receives().size(), log.size());
    EXPECT_GE(link.Sends()[wrong + 2] - link.Receives()[wrong + 1], 100.0)
        << "the 100 ms after the unlock";

    // Nothing lost: 447 events, each once, and 9 + 1 unlocks.
    EXPECT_EQ(list.FaultLines().size(), kEventCapacity);
    std::size_t unlocks = 0;
    for (const zen60sim::LogEntry& e : log)
        unlocks += e.start == kRegServiceAccess ? 1 : 0;
    EXPECT_EQ(unlocks, 10u);
}

TEST_F(EventHistoryRead, SecondMismatchInARowEndsTheRead) {
    bank().fillEvents(kEventCapacity, 10);
    bank().setEventMisEcho(-1);
    EXPECT_EQ(read(), TEventHistoryEnd::Mismatch);
    EXPECT_EQ(requests(), (std::vector<Req>{ReadPresent, Unlock, Select(10), ReadSelection, Unlock,
                                            Select(10), ReadSelection}));
    EXPECT_EQ(list.Lines(), QStringList{AllEventsReadText});
    EXPECT_TRUE(EventHistoryStop);
}

// ---------------------------------------------------------------- retries and ending

TEST_F(EventHistoryRead, FailedRequestsAreSentAgainUntilTheyAreAnswered) {
    bank().fillEvents(2, 2);
    fault("exception:4/16#1120-1120*2");
    fault("silence/3#1121-1124*1");
    EXPECT_EQ(read(), TEventHistoryEnd::EmptyRecord);
    EXPECT_EQ(requests(),
              (std::vector<Req>{ReadPresent, Unlock, Select(2), Select(2), Select(2), ReadSelection,
                                ReadRecord, ReadRecord, Select(1), ReadSelection, ReadRecord,
                                Select(447), ReadSelection, ReadRecord}));
    EXPECT_EQ(numbers(), (std::vector<int>{2, 1, 0}));
    EXPECT_TRUE(answers.shown().isEmpty()) << "no message while retrying";
}

TEST_F(EventHistoryRead, CancelWhileRequestsFailEndsWithoutAnotherRequest) {
    EventHistoryTiming.RetryWait = 100;
    bank().fillEvents(kEventCapacity, 5);
    fault("silence#1120-1124");
    // Cancel once the selection has been sent a second time, in one of the
    // link's waits.
    std::size_t loggedAtCancel = 0;
    QElapsedTimer sinceCancel;
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [&] {
        if (sinceCancel.isValid() || sim->logSize() < 4)
            return;
        loggedAtCancel = sim->logSize();
        sinceCancel.start();
        EventHistoryStop = true; // Cancel
    });
    cancel.start(1);
    EXPECT_EQ(read(), TEventHistoryEnd::Cancelled);
    cancel.stop();
    ASSERT_TRUE(sinceCancel.isValid());
    const std::vector<zen60sim::LogEntry> log = sim->log();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[2].start, kRegSelectEvent);
    EXPECT_EQ(log[3].start, kRegSelectEvent) << "the selection was being retried";
    EXPECT_EQ(sim->logSize(), loggedAtCancel) << "nothing sent after the cancel";
    // At most the request under way (300 ms response time-out) runs out: a
    // hang guard far above it.
    EXPECT_LT(sinceCancel.elapsed(), 10000);
    EXPECT_EQ(list.Lines(), QStringList{AllEventsReadText});
}

TEST_F(EventHistoryRead, AbortInTheUnlocksErrorWindowCancelsTheRead) {
    bank().fillEvents(kEventCapacity, 5);
    fault("silence#1103-1103");
    int asked = 0;
    TErrForm::SetAnswerHook([&](TErrForm& window) {
        // Ignore the first time (the unlock is tried again), Abort the second.
        ++asked;
        (asked == 1 ? window.Ignore : window.AbortB)->click();
    });
    EXPECT_EQ(read(), TEventHistoryEnd::Cancelled);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(requests(), (std::vector<Req>{ReadPresent, Unlock, Unlock}));
    EXPECT_EQ(list.Lines(), QStringList{AllEventsReadText});
    EXPECT_TRUE(EventHistoryStop);
}

TEST_F(EventHistoryRead, LostLinkEndsTheRead) {
    bank().fillEvents(kEventCapacity, 5);
    // The device goes away once a few events were read (the present event,
    // the unlock, then three requests an event).
    QTimer lose;
    QObject::connect(&lose, &QTimer::timeout, [this, &lose] {
        if (sim->logSize() >= 2 + 3 * 3) {
            lose.stop();
            sim->stop();
        }
    });
    lose.start(1);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(read(), TEventHistoryEnd::LinkLost);
    lose.stop();
    EXPECT_LT(clock.elapsed(), 20000) << "no endless retry against a closed link";
    EXPECT_GT(list.FaultLines().size(), 0);
    EXPECT_LT(list.FaultLines().size(), kEventCapacity);
    EXPECT_EQ(list.Text(list.Count() - 1), AllEventsReadText);
}

// ---------------------------------------------------------------- the read's waits

// The link's delay before every request, a figure none of the read's waits
// shares (nor half or twice one of them).
constexpr quint16 CommandDelay = 3;

// The waits a read asks for, one letter each: C the link's command delay
// before a request, U the wait after an unlock, R the wait before a failed
// request goes again, E the wait at the end. Spaces only group them.
struct WaitCase {
    const char* name;
    int events;  // stored, the newest at
    int present; // this number
    const char* fault = nullptr;
    bool ignoreErrors = false; // "Error Detected" answered with Ignore
    int misEchoes = 0;         // selections read back wrong, from the first on
    std::string waits;
    TEventHistoryEnd end = TEventHistoryEnd::EmptyRecord;
};

void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.name;
}

// The figures the read is set to and is to ask for: the program's own, and
// short ones that differ from each other so each wait shows where it comes.
struct WaitFigures {
    const char* name;
    TEventHistoryTiming timing;
    quint16 retry;
    quint16 unlock;
    quint16 end;
};

void PrintTo(const WaitFigures& f, std::ostream* os) {
    *os << f.name;
}

const WaitFigures SpecifiedFigures{"specified", TEventHistoryTiming{}, 100, 100, 250};
const WaitFigures ShortFigures{
    "short", {.RetryWait = 11, .UnlockWait = 13, .EndWait = 17}, 11, 13, 17};

std::string Times(int n, const std::string& letters) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += letters + ' ';
    return out;
}

std::vector<quint16> Figures(const std::string& letters, const WaitFigures& f) {
    std::vector<quint16> out;
    for (const char letter : letters) {
        switch (letter) {
        case 'C':
            out.push_back(CommandDelay);
            break;
        case 'U':
            out.push_back(f.unlock);
            break;
        case 'R':
            out.push_back(f.retry);
            break;
        case 'E':
            out.push_back(f.end);
            break;
        default:
            break;
        }
    }
    return out;
}

const WaitCase WaitCases[] = {
    // Two events, then the empty record after them: three selections, each
    // with its read-back and its record.
    {"clean", 2, 2, nullptr, false, 0, "C CU " + Times(3, "CCC") + "E"},
    // The 51st selection comes after a fresh unlock and its wait.
    {"fresh_unlock_every_fifty", 52, 52, nullptr, false, 0,
     "C CU " + Times(50, "CCC") + "CU " + Times(3, "CCC") + "E"},
    // The selection reads back wrong once: unlock, wait, select again.
    {"mismatch", 2, 2, nullptr, false, 1, "C CU CC CU " + Times(3, "CCC") + "E"},
    // A request refused once goes again after the retry wait.
    {"failed_selection", 2, 2, "exception:4/16#1120-1120*1", false, 0,
     "C CU CRC CC " + Times(2, "CCC") + "E"},
    {"failed_record", 2, 2, "exception:4/3#1121-1124*1", false, 0,
     "C CU CCCRC " + Times(2, "CCC") + "E"},
    // An unlock error the user let go: the unlock goes again.
    {"failed_unlock_ignored", 2, 2, "exception:4/16#1103-1103*1", true, 0,
     "C CRCU " + Times(3, "CCC") + "E"},
    {"empty_store", 0, 0, nullptr, false, 0, "C E", TEventHistoryEnd::Complete},
};

class EventHistoryWaits : public EventHistoryRead,
                          public ::testing::WithParamInterface<std::tuple<WaitCase, WaitFigures>> {
};

// What the read asks for, held to the exact figures, which no load changes.
TEST_P(EventHistoryWaits, ComeWhereTheReadNeedsThem) {
    const auto& [c, figures] = GetParam();
    ASSERT_NO_FATAL_FAILURE(useCommandDelay(CommandDelay));
    EventHistoryTiming = figures.timing;
    bank().fillEvents(c.events, c.present);
    if (c.misEchoes)
        bank().setEventMisEcho(c.misEchoes);
    if (c.fault) {
        ASSERT_NO_FATAL_FAILURE(fault(c.fault));
    }
    int errorWindows = 0;
    if (c.ignoreErrors)
        TErrForm::SetAnswerHook([&errorWindows](TErrForm& window) {
            ++errorWindows;
            window.Ignore->click();
        });
    const WaitRecorder waits;
    EXPECT_EQ(read(), c.end);
    EXPECT_EQ(waits.Waits(), Figures(c.waits, figures));
    EXPECT_EQ(errorWindows, c.ignoreErrors ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Reads, EventHistoryWaits,
                         ::testing::Combine(::testing::ValuesIn(WaitCases),
                                            ::testing::Values(SpecifiedFigures, ShortFigures)),
                         [](const ::testing::TestParamInfo<EventHistoryWaits::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The same waits on the link's own clock, as a backstop: each at least its
// specified length between a reply taken and the next request sent, and the
// read returns no earlier than the end wait after the last reply. Lower
// bounds only: no bound a correct wait of 100 or 250 ms keeps under load is
// one a doubled wait clearly breaks; the exact figures above decide.
TEST_F(EventHistoryRead, WaitsHoldOnTheLinkClock) {
    EventHistoryTiming = TEventHistoryTiming{};
    bank().fillEvents(2, 2);
    fault("exception:4/16#1120-1120*1");
    const LinkClock link(setup->Link());
    EXPECT_EQ(read(), TEventHistoryEnd::EmptyRecord);
    const double ended = link.Now();
    // The present event, the unlock, the refused selection, the selection.
    ASSERT_GE(link.Receives().size(), 4u);
    ASSERT_EQ(link.Sends().size(), link.Receives().size());
    EXPECT_GE(link.Sends()[2] - link.Receives()[1], 100.0) << "after the unlock";
    EXPECT_GE(link.Sends()[3] - link.Receives()[2], 100.0) << "before the selection goes again";
    EXPECT_GE(ended - link.Receives().back(), 250.0) << "at the end";
}

// ---------------------------------------------------------------- untrusted values

struct PresentCase {
    const char* name;
    quint16 present;
};

void PrintTo(const PresentCase& c, std::ostream* os) {
    *os << c.name;
}

class PresentNumbers : public EventHistoryRead,
                       public ::testing::WithParamInterface<PresentCase> {};

TEST_P(PresentNumbers, NumberBeyondTheStoreSelectsNothing) {
    bank().pin(kRegPresentEvent, GetParam().present);
    EXPECT_EQ(read(), TEventHistoryEnd::BadPresentNumber);
    EXPECT_EQ(requests(), std::vector<Req>{ReadPresent});
    EXPECT_EQ(list.Lines(), QStringList{AllEventsReadText});
}

INSTANTIATE_TEST_SUITE_P(Values, PresentNumbers,
                         ::testing::Values(PresentCase{"one past the store", 448},
                                           PresentCase{"all bits set", 0xFFFF}),
                         CaseName<PresentCase>);

TEST(EventHistoryLines, KeepTheirShapeForAnyRecordTheDeviceSends) {
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QRegularExpression shape(QStringLiteral(
        R"(^Fault #\d{3}: \[[A-Z][a-z]{2} \d{1,2} at \d{1,2}:\d{2} (AM|PM)\] \S.*$)"));
    QRandomGenerator random(447);
    for (int i = 0; i < 20000; ++i) {
        std::array<quint16, 4> words{};
        for (quint16& w : words)
            w = static_cast<quint16>(random.bounded(65536));
        const int count = 1 + i % EventRecordCount;
        const QString line = EventHistoryLine(count, DecodeEventRecord(words, 0, english));
        ASSERT_TRUE(shape.match(line).hasMatch()) << qPrintable(line);
        ASSERT_TRUE(
            line.startsWith(QStringLiteral("Fault #%1:").arg(count, 3, 10, QLatin1Char('0'))));
    }
}

TEST_F(EventHistoryRead, NoNodeSendsNothing) {
    EXPECT_EQ(read(0), TEventHistoryEnd::NoNode);
    EXPECT_EQ(read(255), TEventHistoryEnd::NoNode);
    EXPECT_EQ(sim->logSize(), 0u);
    EXPECT_EQ(list.Lines(), QStringList{AllEventsReadText});
}

TEST_F(EventHistoryRead, EveryRequestGoesToTheNode) {
    sim->addDevice(9).fillEvents(3, 3);
    bank().fillEvents(0, 0);
    EXPECT_EQ(read(9), TEventHistoryEnd::EmptyRecord);
    EXPECT_EQ(numbers(), (std::vector<int>{3, 2, 1, 0}));
    for (const zen60sim::LogEntry& e : sim->log())
        EXPECT_EQ(e.address, 9) << zen60sim::Describe(e);
}

} // namespace
