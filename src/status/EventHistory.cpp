#include "EventHistory.h"

#include "DeviceConversations.h"
#include "DeviceState.h"
#include "Logging.h"
#include "RegisterLink.h"
#include "WuvoShared.h"

#include <QList>
#include <span>

TEventHistoryTiming EventHistoryTiming;

namespace {

constexpr TWuvoModbus_Options HistoryOptions = wmoAutoIgnoreError;

enum class Outcome { Done, Cancelled, LinkLost };

// The link went away under the read: offline, closed, or its connection
// dropped. Sending again every 100 ms could then never succeed.
bool linkLost() {
    return !OnlineFlag || !ProgramLink || !ProgramLink->IsConnected();
}

// Why a failed request ends the read, or Done to send it again after the
// retry wait.
Outcome afterFailure() {
    if (EventHistoryStop)
        return Outcome::Cancelled;
    if (linkLost())
        return Outcome::LinkLost;
    WaitMilliseconds(EventHistoryTiming.RetryWait, &EventHistoryStop);
    return Outcome::Done;
}

// Sends the request until it succeeds or the read is to end.
template <typename Request> Outcome untilDone(Request request) {
    for (;;) {
        if (request())
            return Outcome::Done;
        if (const Outcome end = afterFailure(); end != Outcome::Done)
            return end;
    }
}

// The unlock, repeated until it succeeds. Abort in its error window (a
// failure the user did not let go) ends the read as Cancel does, so a silent
// device never asks the same question forever.
Outcome unlock(quint8 address) {
    for (;;) {
        bool ignored = false;
        if (UnlockDeviceAt(address, &EventHistoryStop, ignored))
            return Outcome::Done;
        if (EventHistoryStop)
            return Outcome::Cancelled;
        if (linkLost())
            return Outcome::LinkLost;
        if (!ignored) {
            EventHistoryStop = true;
            return Outcome::Cancelled;
        }
        WaitMilliseconds(EventHistoryTiming.RetryWait, &EventHistoryStop);
    }
}

TEventHistoryEnd endOf(Outcome outcome) {
    return outcome == Outcome::LinkLost ? TEventHistoryEnd::LinkLost : TEventHistoryEnd::Cancelled;
}

TEventHistoryEnd readEvents(quint8 address, TEventList& list,
                            const TEventHistoryProgress& progress) {
    quint16 present = 0;
    if (const Outcome o = untilDone([&] {
            return ProgramLink && ProgramLink->ReadHoldingRegister(
                                      address, SpecialRegisters[sriPresentEventRecord], present,
                                      HistoryOptions, &EventHistoryStop);
        });
        o != Outcome::Done)
        return endOf(o);
    if (present == 0)
        return TEventHistoryEnd::Complete;
    // Any other number would select events the device does not have and
    // never come round to itself again.
    if (present > EventRecordCount) {
        qCWarning(lcMonitoring) << "Present event number out of range:" << present;
        return TEventHistoryEnd::BadPresentNumber;
    }

    int number = present;
    int count = 0;
    bool mismatch = false;
    for (;;) {
        if (count % EventUnlockInterval == 0 || mismatch) {
            if (const Outcome o = unlock(address); o != Outcome::Done)
                return endOf(o);
            WaitMilliseconds(EventHistoryTiming.UnlockWait, &EventHistoryStop);
        }
        const auto selected = static_cast<quint16>(number);
        if (const Outcome o = untilDone([&] {
                return ProgramLink->WriteSingleRegister(
                    address, SpecialRegisters[sriSelectEventRecord], selected, HistoryOptions,
                    &EventHistoryStop);
            });
            o != Outcome::Done)
            return endOf(o);
        quint16 echo = 0;
        if (const Outcome o = untilDone([&] {
                return ProgramLink->ReadHoldingRegister(address,
                                                        SpecialRegisters[sriSelectEventRecord],
                                                        echo, HistoryOptions, &EventHistoryStop);
            });
            o != Outcome::Done)
            return endOf(o);
        if (echo != selected) {
            if (mismatch)
                return TEventHistoryEnd::Mismatch;
            // Once: unlock, wait and select the same event again.
            mismatch = true;
            continue;
        }
        mismatch = false;

        QList<quint16> words(FaultRecordWords, 0);
        if (const Outcome o = untilDone([&] {
                return ProgramLink->ReadHoldingRegisters(address,
                                                         SpecialRegisters[sriEventFaultCode], words,
                                                         HistoryOptions, &EventHistoryStop);
            });
            o != Outcome::Done)
            return endOf(o);
        TEventRecord& record = EventRecords[number];
        std::copy(words.cbegin(), words.cend(), record.begin());
        if (record[0] == 0 || record[0] == 0xFFFF)
            return TEventHistoryEnd::EmptyRecord;

        ++count;
        if (progress)
            progress(count, EventRecordCount, true);
        list.Append(EventHistoryLine(count, DecodeEventRecord(std::span<const quint16>(record), 0)),
                    number);
        if (EventHistoryStop)
            return TEventHistoryEnd::Cancelled;
        number = number == 1 ? EventRecordCount : number - 1;
        if (number == present)
            return TEventHistoryEnd::Complete;
    }
}

} // namespace

QString EventHistoryLine(int Count, const TEventRecordText& Text) {
    return QStringLiteral("Fault #%1: [%2 at %3] %4")
        .arg(Count, 3, 10, QLatin1Char('0'))
        .arg(Text.DateText, Text.TimeText, Text.FaultText);
}

TEventHistoryEnd ReadEventHistory(quint16 Node, TEventList& List,
                                  const TEventHistoryProgress& Progress) {
    List.Clear();
    if (Progress)
        Progress(0, EventRecordCount, true);
    // Address 0 is the broadcast address, which no device answers.
    const TEventHistoryEnd end = Node >= 1 && Node <= MaxNetworkNodes
                                     ? readEvents(static_cast<quint8>(Node), List, Progress)
                                     : TEventHistoryEnd::NoNode;
    List.Append(AllEventsReadText, 0);
    if (Progress)
        Progress(EventRecordCount, EventRecordCount, true);
    WaitMilliseconds(EventHistoryTiming.EndWait, &EventHistoryStop);
    if (Progress)
        Progress(0, EventRecordCount, false);
    EventHistoryStop = true;
    return end;
}
