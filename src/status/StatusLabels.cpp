/*
 * Builds, once, the table that pairs each status-page label name with the dependency item it
 * shows, and offers lookups keyed by 1-based RTD or relay number. It also derives the names of the
 * relay LEDs, the fault-history labels and the report fields from those numbers and label names.
 * The table and the relay items are function-local statics, so every caller shares the same
 * instances.
 */
#include "StatusLabels.h"

#include <array>

namespace {

// Index 0 holds RTD 1, because RtdTemperatureItem reads index rtd - 1; reordering entries moves
// values onto other labels.
const std::array<TDependencyIndex, StatusRtdCount> RtdItems = {
    deiStator1Temperature,      deiStator2Temperature,     deiStator3Temperature,
    deiStator4Temperature,      deiStator5Temperature,     deiStator6Temperature,
    deiFrontBearingTemperature, deiRearBearingTemperature, deiBearingBoxTemperature,
    deiAmbientTemperature,      deiRtd11Temperature,       deiRtd12Temperature};

const std::array<TDependencyIndex, StatusRtdCount> HighestItems = {
    deiHighestTemperatureOfRtd1,  deiHighestTemperatureOfRtd2,  deiHighestTemperatureOfRtd3,
    deiHighestTemperatureOfRtd4,  deiHighestTemperatureOfRtd5,  deiHighestTemperatureOfRtd6,
    deiHighestTemperatureOfRtd7,  deiHighestTemperatureOfRtd8,  deiHighestTemperatureOfRtd9,
    deiHighestTemperatureOfRtd10, deiHighestTemperatureOfRtd11, deiHighestTemperatureOfRtd12};

// Each RTD gets three labels: current value, highest value and unit. The unit label reuses the
// current-temperature item, and its third field is set to true. For example, RTD 3 yields
// lblCurrTempRtd3_Valu, lblHighTempRtd3_Valu and lblTempRtd3_Unit. The differential currents get
// no unit labels.
std::vector<TStatusLabel> buildLabels() {
    std::vector<TStatusLabel> labels;
    for (int rtd = 1; rtd <= StatusRtdCount; ++rtd) {
        const QString n = QString::number(rtd);
        labels.push_back({QStringLiteral("lblCurrTempRtd%1_Valu").arg(n), RtdTemperatureItem(rtd)});
        labels.push_back({QStringLiteral("lblHighTempRtd%1_Valu").arg(n), RtdHighestItem(rtd)});
        labels.push_back(
            {QStringLiteral("lblTempRtd%1_Unit").arg(n), RtdTemperatureItem(rtd), true});
    }
    labels.push_back({QStringLiteral("lblHottStat_Iden"), deiHottestStatorId});
    labels.push_back({QStringLiteral("lblHottStat_Temp"), deiHottestStatorTemperature});
    labels.push_back({QStringLiteral("lblHottStat_Unit"), deiHottestStatorTemperature, true});
    labels.push_back({QStringLiteral("lblHottNonStat_Iden"), deiHottestNonStatorId});
    labels.push_back({QStringLiteral("lblHottNonStat_Temp"), deiHottestNonStatorTemperature});
    labels.push_back({QStringLiteral("lblHottNonStat_Unit"), deiHottestNonStatorTemperature, true});
    labels.push_back({QStringLiteral("lblUnitTemp_Valu"), deiUnitTemperature});
    labels.push_back({QStringLiteral("lblUnitTemp_Unit"), deiUnitTemperature, true});
    labels.push_back({QStringLiteral("lblDiffCurrPhasA_Valu"), deiDifferentialCurrentPhaseA});
    labels.push_back({QStringLiteral("lblDiffCurrPhasB_Valu"), deiDifferentialCurrentPhaseB});
    labels.push_back({QStringLiteral("lblDiffCurrPhasC_Valu"), deiDifferentialCurrentPhaseC});
    return labels;
}

} // namespace

const std::vector<TStatusLabel>& StatusLabels() {
    // The static is initialised on the first call, and that initialisation is thread-safe from
    // C++11 on.
    static const std::vector<TStatusLabel> labels = buildLabels();
    return labels;
}

// Any number outside 1..StatusRtdCount, such as 0 or 13, gives deiNone instead of reading past the
// array.
TDependencyIndex RtdTemperatureItem(int rtd) {
    return rtd >= 1 && rtd <= StatusRtdCount ? RtdItems[static_cast<std::size_t>(rtd - 1)]
                                             : deiNone;
}

TDependencyIndex RtdHighestItem(int rtd) {
    return rtd >= 1 && rtd <= StatusRtdCount ? HighestItems[static_cast<std::size_t>(rtd - 1)]
                                             : deiNone;
}

const NumberedArray<TDependencyIndex, StatusRelayCount>& RelayItems() {
    static const NumberedArray<TDependencyIndex, StatusRelayCount> items = {
        deiRelay1Status, deiRelay2Status, deiRelay3Status};
    return items;
}

// The relay number is not range-checked, so any integer produces a name.
QString RelayLedName(int relay) {
    return QStringLiteral("ilrRely%1Stat").arg(relay);
}

// For example, row 2 with part "X" gives "lblFaltHist2_X".
QString FaultLabelName(int row, const char* part) {
    return QStringLiteral("lblFaltHist%1_").arg(row) + QLatin1String(part);
}

// Only the leading "lbl" is swapped, so "lblUnitTemp_Valu" becomes "fmvUnitTemp_Valu"; names
// without that prefix are returned unchanged.
QString ReportFieldName(const QString& labelName) {
    return labelName.startsWith(QLatin1String("lbl")) ? QStringLiteral("fmv") + labelName.mid(3)
                                                      : labelName;
}

// Only "Closed", in any letter case, counts as lit; any other text, including an empty string, is
// unlit.
bool RelayTextLit(const QString& text) {
    return text.compare(QLatin1String("Closed"), Qt::CaseInsensitive) == 0;
}
