// The built-in value lists: the choices of the value-list parameters and
// signals, each a text for the user and the 16-bit value the device stores.

#include "DeviceBuilder.h"
#include "Messages.h"

#include <vector>

namespace {

// value is what the device stores. text is UTF-8 and is decoded with QString::fromUtf8 when the
// list is built. Units stay None except in the temperature-unit list.
struct ListItem {
    quint16 value;
    const char* text; // UTF-8
    TTemperatureUnit units = TTemperatureUnit::None;
};
using ItemList = std::vector<ListItem>;

// Values run on from first: the baud rates with first 1 get 1, 2 and 3.
ItemList numbered(std::initializer_list<const char*> texts, quint16 first = 0) {
    ItemList items;
    quint16 value = first;
    for (const char* text : texts)
        items.push_back({value++, text});
    return items;
}

// n runs from 1 to 12 as called. Value 0 names the place, and value 1 names the RTD by number.
ItemList rtdDescription(int n) {
    static const char* const places[12] = {
        "Stator #1 (StA1)",   "Stator #2 (StA2)",       "Stator #3 (StA3)",
        "Stator #4 (StA4)",   "Stator #5 (StA5)",       "Stator #6 (StA6)",
        "Front Bearing (Fb)", "Rear Bearing (rb)",      "Bearing Box (brbo)",
        "Ambient (Abnt)",     "User Defined #1 (USr1)", "User Defined #2 (USr2)"};
    static const char* const rtds[12] = {"RTD #1 (rt 1)",  "RTD #2 (rt 2)",  "RTD #3 (rt 3)",
                                         "RTD #4 (rt 4)",  "RTD #5 (rt 5)",  "RTD #6 (rt 6)",
                                         "RTD #7 (rt 7)",  "RTD #8 (rt 8)",  "RTD #9 (rt 9)",
                                         "RTD #10 (rt10)", "RTD #11 (rt11)", "RTD #12 (rt12)"};
    return {{0, places[n - 1]}, {1, rtds[n - 1]}};
}

// The first 17 texts get 0..16, the twelve highest-temperature texts get 17..28, and the last six
// get 29..34.
ItemList defaultDisplay() {
    ItemList items = numbered(
        {"Auto Scroll RTD Screens", "Hottest Stator RTD # (HSid)",
         "Hottest Stator RTD Temperature (HSt)", "Hottest Non-Stator RTD # (Hnid)",
         "Hottest Non-Stator RTD Temperature (HnSt)", "RTD #1 (StA1)", "RTD #2 (StA2)",
         "RTD #3 (StA3)", "RTD #4 (StA4)", "RTD #5 (StA5)", "RTD #6 (StA6)", "RTD #7 (Fb)",
         "RTD #8 (rb)", "RTD #9 (brbo)", "RTD #10 (Abnt)", "RTD #11 (rt11)", "RTD #12 (rt12)"});
    // The texts of the highest temperatures are built once and kept for the
    // life of the program, like the literals around them.
    static const std::vector<QByteArray> highest = [] {
        std::vector<QByteArray> texts;
        for (int n = 1; n <= 12; ++n)
            texts.push_back(QByteArray("Highest Temperature Since Clear RTD #") +
                            QByteArray::number(n) + (n < 10 ? " (Hi " : " (Hi") +
                            QByteArray::number(n) + ")");
        return texts;
    }();
    quint16 value = 17;
    // constData stays valid because the static vector is never changed after it is built.
    for (const QByteArray& text : highest)
        items.push_back({value++, text.constData()});
    for (const char* text :
         {"Analog Input #1 (AnA1)", "Analog Input #2 (AnA2)", "Unit Temperature (Unit)",
          "Differential Current Phase A (DiFA)", "Differential Current Phase B (DiFb)",
          "Differential Current Phase C (DiFC)"})
        items.push_back({value++, text});
    return items;
}

const ItemList& parameterList(TPrmListId id) {
    // Built once on the first call and indexed by list id. Ids that are never assigned keep an
    // empty list.
    static const std::vector<ItemList> lists = [] {
        std::vector<ItemList> all(PrmListIdCount);
        all[pliAnalogInput1Name] =
            numbered({"Off", "Analog Input #1 (AnA1)", "Oscillation #1 (oSC1)",
                      "Air Flow #1 (AFL1)", "Speed #1 (SPd1)", "Pressure #1 (PrS1)"});
        all[pliAnalogInput2Name] =
            numbered({"Off", "Analog Input #2 (AnA2)", "Oscillation #2 (oSC2)",
                      "Air Flow #2 (AFL2)", "Speed #2 (SPd2)", "Pressure #2 (PrS2)"});
        all[pliAnalogOutput] =
            numbered({"Off", "Hottest Stator RTD Temperature", "Hottest Non-Stator RTD Temperature",
                      "Analog Input #1 (AnA1)", "Analog Input #2 (AnA2)",
                      "Unit Internal Temperature", "Highest Differential Phase Current"});
        all[pliBaudRate] = numbered({"9.6", "19.2", "38.4"}, 1);
        all[pliCommunications] = numbered(
            {"Off", "Enabled (11 bit) Communication Only", "Enabled (10 bit) Communication Only"});
        all[pliDefaultDisplay] = defaultDisplay();
        // Explicit values, because the two choices are not consecutive.
        all[pliDifferentialCtSecondary] = {{1, "1"}, {5, "5"}};
        all[pliDigitalInputSelect] = numbered({"Disabled", "Normally Open", "Normally Closed"});
        all[pliEnabledDisabled] = numbered({"Disabled", "Enabled"});
        all[pliRelaySetting] = numbered(
            {"Stator RTD Alarm", "Non-Stator RTD Alarm", "Any RTD Alarm", "RTD Failure Alarm",
             "Unit Over Temperature Alarm", "Analog Input #1 Alarm", "Analog Input #2 Alarm",
             "Differential Current Alarm", "Any Alarm", "Stator RTD Trip", "Non-Stator RTD Trip",
             "Any RTD Trip", "Digital Input #1 Trip", "Digital Input #2 Trip",
             "Digital Input #3 Trip", "Analog Input #1 Trip", "Analog Input #2 Trip",
             "Differential Current Trip", "Any Trip"},
            1);
        all[pliRelayTest] =
            numbered({"Disabled", "Energize Relay #1 for 5 Seconds",
                      "Energize Relay #2 for 5 Seconds", "Energize Relay #3 for 5 Seconds"});
        // Assumes the twelve description ids follow pliRtd1Description in order.
        for (int n = 1; n <= 12; ++n)
            all[pliRtd1Description + n - 1] = rtdDescription(n);
        all[pliRtdType] = numbered({"Off", "100 Ohm Pt", "10 Ohm Cu", "100 Ohm Ni", "120 Ohm Ni"});
        // The only list whose items carry a temperature unit.
        all[pliUnitOfTemperature] = {{0, "°C Celsius", TTemperatureUnit::Celsius},
                                     {1, "°F Fahrenheit", TTemperatureUnit::Fahrenheit}};
        all[pliUnitOfInternalAlarmTemperature] = numbered({"Off", "85°C/185°F "});
        return all;
    }();
    return lists[static_cast<std::size_t>(id)];
}

// Every flag of the five-entry enable array is set for every built-in item.
constexpr std::array<bool, 5> AllModes{true, true, true, true, true};

// A signal counts as a value list when its edit type is setValueList, or setAdvanced with an
// OscListId other than oliNone.
bool isValueListSignal(const PRM_REC& rec) {
    return rec.EDIT_TYPE == setValueList ||
           (rec.EDIT_TYPE == setAdvanced && rec.OscListId != oliNone);
}

} // namespace

void AddValueListItem(DESC_REC& list, const QString& text, const std::array<bool, 5>& enable,
                      quint16 value, const QString& ext, TTemperatureUnit units) {
    // The limit is checked before the push, so a list already holding MaxItems items raises
    // FatalError.
    if (list.TOTAL() + 1 > DESC_REC::MaxItems)
        FatalError(
            QStringLiteral("Parameter too many items listed, max = %1!").arg(DESC_REC::MaxItems));
    list.Items.push_back(TDescItem{text, enable, value, ext, units});
}

// The list is always cleared first. pliNone leaves it empty, and a list-edit row with pliNone is
// fatal.
void BuildParameterValueList(DESC_REC& list, TPrmListId listId, int row) {
    list.Items.clear();
    const PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
    if (IsListEditType(rec.EDIT_TYPE) && listId == pliNone)
        FatalError(QStringLiteral("Edit type is combo box but no list found for Save ID: ") +
                   rec.SaveId);
    if (listId == pliNone)
        return;
    // One list serves rows with narrower ranges: items outside the row's range
    // are left out and take no position.
    const TPrmRange& range = rec.Range_Step.Ranges.front();
    // The range limits are rounded half-even to whole device values. A range of 1..2 on the
    // RTD-type list keeps "100 Ohm Pt" and "10 Ohm Cu" at positions 0 and 1.
    const qint64 minimum = Fixed4ToIntHalfEven(range.Minimum);
    const qint64 maximum = Fixed4ToIntHalfEven(range.Maximum);
    for (const ListItem& item : parameterList(listId)) {
        if (item.value < minimum || item.value > maximum)
            continue;
        // A row that has a list id but is not a list edit type is fatal only if some item falls
        // inside its range.
        if (!IsListEditType(rec.EDIT_TYPE))
            FatalError(QStringLiteral("Error in list for Save ID: ") + rec.SaveId);
        AddValueListItem(list, QString::fromUtf8(item.text), AllModes, item.value, QString(),
                         item.units);
    }
}

void BuildParameterValueLists(quint8 /*mode*/) {
    // Every list is emptied before it is filled, so a row whose kind changed
    // between builds keeps no items of its former list.
    for (int row = 1; row <= ParameterCount; ++row) {
        // Rows run from 1 to ParameterCount, so index 0 of the table is not used.
        PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
        BuildParameterValueList(rec.ValueSTR, rec.PrmListId, row);
    }
}

void BuildSignalValueList(DESC_REC& list, TOscListId listId, int row) {
    list.Items.clear();
    const PRM_REC& rec = *SignalTable[static_cast<std::size_t>(row)];
    if (isValueListSignal(rec) && listId == oliNone)
        FatalError(QStringLiteral("Signal type is value list but no list found! Address: ") +
                   QString::number(rec.PRMADDR));
    // Only the relay-status list has items. Any other id leaves the list empty once the check
    // above has passed.
    if (listId != oliRelayStatus)
        return;
    if (!isValueListSignal(rec))
        FatalError(QStringLiteral("Error in list for Address: ") + QString::number(rec.PRMADDR));
    AddValueListItem(list, QStringLiteral("Open"), AllModes, 0, QString(), TTemperatureUnit::None);
    AddValueListItem(list, QStringLiteral("Closed"), AllModes, 1, QString(),
                     TTemperatureUnit::None);
}

void BuildSignalValueLists(quint8 /*mode*/) {
    // Rows run from 1 to SignalCount. Every signal's list is rebuilt, empty or not.
    for (int row = 1; row <= SignalCount; ++row) {
        PRM_REC& rec = *SignalTable[static_cast<std::size_t>(row)];
        BuildSignalValueList(rec.ValueSTR, rec.OscListId, row);
    }
}
