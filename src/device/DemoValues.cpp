/*
 * Produces simulated signal values for demo mode. Draws come from an injected generator when one
 * is set, otherwise from a program-owned static generator seeded from the clock. A signal's base
 * packs the DemoModeBase of its item rows and is pulled down when it exceeds the signal maximum.
 * SimulateSignalValue adds a small random deviation to that base and stores the result through
 * SetSignalValue.
 */
#include "DemoValues.h"

#include "RowChecks.h"
#include "SignalScaling.h"
#include "ValueAccess.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <algorithm>

namespace {

constexpr int DeviationChances = 11; // a draw of 0..10
constexpr int DeviationDraw = 9;     // 9 and 10 move the value
constexpr int MaxDeviationPercent = 100;

QRandomGenerator& ownGenerator() {
    // Seeded once, on first use, from the low 32 bits of the millisecond clock.
    static QRandomGenerator generator(
        static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFF));
    return generator;
}

QRandomGenerator*& injected() {
    static QRandomGenerator* generator = nullptr;
    return generator;
}

} // namespace

void SetDemoRandomGenerator(QRandomGenerator* generator) {
    injected() = generator;
}

QRandomGenerator& DemoRandomGenerator() {
    // An injected generator takes precedence over the program's own.
    return injected() ? *injected() : ownGenerator();
}

void RandomizeDemoValues() {
    // Reseeds only the program's own generator; an injected generator is not affected.
    ownGenerator().seed(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch() & 0xFFFFFFFF));
}

Fixed4 DemoBaseValue(const TRowTable& table, int row) {
    if (!table.Row(row))
        return 0;
    std::vector<Fixed4> bases;
    // The DemoModeBase of every item row of the signal is combined into one value by PackWords.
    for (int r : ItemRows(table, row))
        bases.push_back(table.Row(r)->DemoModeBase);
    Fixed4 base = PackWords(bases);
    const Fixed4 maximum = SignalMaximum(table, row);
    // A base above the maximum becomes half the maximum, rounded half-even, but never less than
    // the minimum. A maximum of 100.0 and a minimum of 0 give 50.0.
    if (base > maximum)
        base = std::max(DivRoundHalfEven(maximum, 2), SignalMinimum(table, row));
    return base;
}

void SimulateSignalValue(const TRowTable& table, int row) {
    const PRM_REC* rec = table.Row(row);
    if (!rec)
        return;
    const Fixed4 base = DemoBaseValue(table, row);
    Fixed4 deviation = 0;
    QRandomGenerator& random = DemoRandomGenerator();
    // A deviation needs a nonzero range and a draw of 9 or 10 out of 0 to 10, that is 2 chances in
    // 11.
    if (rec->DemoModeRange != 0 && random.bounded(DeviationChances) >= DeviationDraw) {
        const int percent = std::min<int>(rec->DemoModeRange, MaxDeviationPercent);
        const Fixed4 extent = DivRoundHalfEven(base * percent, 100);
        // A fraction 0 <= r < 1 in steps of 0.0001.
        const Fixed4 fraction = random.bounded(static_cast<int>(Fixed4One));
        // The deviation is the smaller of the percentage extent and the random fraction. A base of
        // 20.0 at 2 percent gives an extent of 0.4, so a fraction of 0.75 yields 0.4 and 0.1
        // yields 0.1; a coin flip then picks the sign.
        deviation = std::min(extent, fraction);
        if (random.bounded(2) == 1)
            deviation = -deviation;
    }
    // The value is stored even when no deviation was drawn, so the signal then sits at its base.
    SetSignalValue(table, row, base + deviation);
}
