/*
 * Carries out one status pass's device reads in their fixed order, each cancelled through
 * StatusStopRequested, and supplies the status bar text. The fault history is split by
 * FaultHistoryRequests into two scattered requests. ReadFaultHistoryRegisters stores each
 * request's words into the shared FaultHistory, or random words in demo mode.
 */
#include "StatusPass.h"

#include "DemoValues.h"
#include "SignalScaling.h"
#include "WuvoShared.h"

#include <QRandomGenerator>

TStatusTiming StatusTiming;

namespace {

constexpr int FirstReadCount = 8;
// 12 - 8 = 4 words for the second request.
constexpr int SecondReadCount = FaultHistoryWords - FirstReadCount;
// bounded() excludes its limit, so 255 yields 0..254.
constexpr int DemoFaultWordLimit = 255; // random words 0..254

} // namespace

std::array<TWuvoArrayToRegisterArray, 2> FaultHistoryRequests(quint16 FirstRegister) {
    // AddArrayToRegister checks every index against the array it fills.
    const QList<quint16> history(FaultHistoryWords, 0);
    std::array<TWuvoArrayToRegisterArray, 2> requests;
    // index runs on across both parts: part 0 maps indices 0..7 to FirstRegister..FirstRegister+7,
    // and part 1 maps 8..11 to FirstRegister+8..+11.
    int index = 0;
    for (int part = 0; part < 2; ++part) {
        const int count = part == 0 ? FirstReadCount : SecondReadCount;
        TWuvoArrayToRegisterArray& pairs = requests[static_cast<std::size_t>(part)];
        pairs.resize(count);
        int used = 0;
        for (int i = 0; i < count; ++i, ++index)
            AddArrayToRegister(pairs, used, history, static_cast<quint16>(index),
                               static_cast<quint16>(FirstRegister + index));
        // The list was sized for count pairs and is cut back to the number AddArrayToRegister
        // counted in used.
        pairs.resize(used);
    }
    return requests;
}

bool ReadFaultHistoryRegisters(quint8 Address, const TWuvoArrayToRegisterArray& Pairs) {
    if (StatusStopRequested)
        return false;
    if (DemoMode) {
        for (const TWuvoArrayToRegister& pair : Pairs)
            if (pair.ArrayIndex < FaultHistoryWords)
                FaultHistory[pair.ArrayIndex] =
                    static_cast<quint16>(DemoRandomGenerator().bounded(DemoFaultWordLimit));
        return true;
    }
    // values starts as a copy of FaultHistory, so words that no pair reads keep their old value
    // when copied back.
    QList<quint16> values(FaultHistory.begin(), FaultHistory.end());
    const bool read = ReadScatteredRegisters(Address, Pairs, values, &StatusStopRequested);
    // Values stored before a failure are kept, as the scattered read keeps them.
    std::copy(values.cbegin(), values.cend(), FaultHistory.begin());
    return read;
}

const TFaultHistory& DemoFaultHistory() {
    static const TFaultHistory demo = {5, 0, 1515, 1112, 15, 0, 1111, 1111, 0, 0, 0, 101};
    return demo;
}

bool ReadStatusPass(quint16 Node, const std::function<void(int step)>& Progress) {
    // This check comes before any read, so a node of 0 or one above MaxNetworkNodes sends nothing.
    if (Node < 1 || Node > MaxNetworkNodes)
        return false;
    const auto address = static_cast<quint8>(Node);
    const auto step = [&Progress](int done) {
        if (Progress)
            Progress(done);
    };
    if (!ReadSignalDependencies(address, SignalTable, ParameterTable, &StatusStopRequested))
        return false;
    step(1);
    if (!ReadSignalScaling(address, StatusScalingSlot, false, false, &StatusStopRequested))
        return false;
    // The slot is selected only after its scaling was read successfully.
    SelectScalingSlot(SignalScaling, StatusScalingSlot);
    step(2);
    // Both requests are read in order; if the first fails, the second is not sent.
    for (const TWuvoArrayToRegisterArray& pairs :
         FaultHistoryRequests(SpecialRegisters[sriLatestFault]))
        if (!ReadFaultHistoryRegisters(address, pairs))
            return false;
    step(3);
    if (!ReadMonitorBlocks(address, StatusBlockMask, &StatusStopRequested))
        return false;
    // The last step reports StatusPassSteps (4), so the bar reaches its end.
    step(StatusPassSteps);
    // The wait's outcome is ignored: a stop set during the wait still returns true, and the loop
    // then sees the flag at its next check.
    WaitMilliseconds(StatusTiming.PassWait, &StatusStopRequested);
    return true;
}

// Demo takes precedence over everything. Active without Online falls through to the plain "
// STATUS: OFF".
QString StatusBarText(bool DemoRunning, bool Active, bool Online) {
    if (DemoRunning)
        return QStringLiteral(" STATUS: DEMO RUNNING");
    if (Active && Online)
        return QStringLiteral(" STATUS: ACTIVE");
    if (Online)
        return QStringLiteral(
            " STATUS: OFF (Click start button to activate real-time status and diagnostics)");
    return QStringLiteral(" STATUS: OFF");
}
