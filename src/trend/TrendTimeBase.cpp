/*
 * Turns a time-base item and a "Time Span" bar position into the chart's span in days and into the
 * two labels shown with it. Each table row pairs a list text with its day count and with the count
 * and unit the labels use. Every public function checks the item first, so -1 or any other
 * out-of-range item gives UnselectedTimeBaseSpan or an empty text. TimeBaseItems builds its list
 * once, on its first call.
 */
#include "TrendTimeBase.h"

#include "WuvoShared.h"

#include <array>

namespace {

struct TimeBaseEntry {
    const char* text;
    double days;
    int count;        // the span in unit
    const char* unit; // label unit
};

// Rows follow the list order, so the combo box index is the row index. For example, item 1 at
// position 50 gives a span of 0.00023148 × 50 / 100 = 0.00011574 days.
constexpr std::array<TimeBaseEntry, TimeBaseCount> Entries = {{
    {"10 s", 0.00011574, 10, " s"},    {"20 s", 0.00023148, 20, " s"},
    {"30 s", 0.00034722, 30, " s"},    {"1 min", 0.00069444, 1, " min"},
    {"2 min", 0.00138888, 2, " min"},  {"3 min", 0.00208332, 3, " min"},
    {"4 min", 0.00277776, 4, " min"},  {"5 min", 0.0034722, 5, " min"},
    {"10 min", 0.0069444, 10, " min"}, {"20 min", 0.0138888, 20, " min"},
    {"30 min", 0.0208332, 30, " min"}, {"40 min", 0.0277776, 40, " min"},
    {"50 min", 0.034722, 50, " min"},  {"1 hr", 0.0416664, 1, " hr"},
    {"2 hrs", 0.0833328, 2, " hr"},    {"3 hrs", 0.1249992, 3, " hr"},
    {"4 hrs", 0.1666656, 4, " hr"},    {"5 hrs", 0.208332, 5, " hr"},
    {"10 hrs", 0.416664, 10, " hr"},   {"24 hrs", 0.9999936, 24, " hr"},
}};

// Each public function calls this before entry(), so entry() never indexes outside the table.
bool valid(int item) {
    return item >= 0 && item < TimeBaseCount;
}

const TimeBaseEntry& entry(int item) {
    return Entries[static_cast<std::size_t>(item)];
}

} // namespace

const QStringList& TimeBaseItems() {
    // A function-local static, initialised once on the first call; later calls return the same
    // list.
    static const QStringList items = [] {
        QStringList list;
        for (const TimeBaseEntry& e : Entries)
            list << QString::fromLatin1(e.text);
        return list;
    }();
    return items;
}

double TimeBaseSpanDays(int item, int position) {
    if (!valid(item))
        return UnselectedTimeBaseSpan;
    return entry(item).days * position / 100.0;
}

QString TimeBaseLabel(int item, int position) {
    if (!valid(item))
        return QString();
    // position/100 × count with two decimals, in exact decimal arithmetic.
    const Fixed4 value = IntToFixed4(static_cast<qint64>(position) * entry(item).count) / 100;
    return FormatFixed4(0, 2, nfLocale, value) + QString::fromLatin1(entry(item).unit);
}

QString MinimumTimeLabel(int item) {
    if (!valid(item))
        return QString();
    // This is the label at position 1 without its unit. For example, "10 s" gives 10 / 100, which
    // is "0.10".
    return FormatFixed4(0, 2, nfLocale, IntToFixed4(entry(item).count) / 100);
}
