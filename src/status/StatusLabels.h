#pragma once
// What each value of the status page shows: the label's name (also its
// objectName, and with "lbl" made "fmv" the name of its report field), the
// data item it shows and whether it shows the item's value or its unit. The
// relays and the fault-history rows are listed apart.

#include "NumberedArray.h"
#include "VarDrive.h"

#include <QString>
#include <vector>

inline constexpr int StatusRtdCount = 12;
inline constexpr int StatusRelayCount = 3;

struct TStatusLabel {
    QString name;          // "lblCurrTempRtd1_Valu"
    TDependencyIndex item; // deiStator1Temperature
    bool unit = false;     // the item's unit rather than its value
};

// Every value and unit label of the status page, RTD rows first.
const std::vector<TStatusLabel>& StatusLabels();
// The item of RTD input 1..12 (current temperature).
TDependencyIndex RtdTemperatureItem(int rtd);
// The highest temperature of RTD input 1..12.
TDependencyIndex RtdHighestItem(int rtd);
// The item of each relay 1..3.
const NumberedArray<TDependencyIndex, StatusRelayCount>& RelayItems();
// The relay's LED name ("ilrRely1Stat") and fault-row label names.
QString RelayLedName(int relay);
QString FaultLabelName(int row, const char* part); // part: "Date", "Time", "Code"
// A label's name as its report field ("lblX" -> "fmvX").
QString ReportFieldName(const QString& labelName);
// A relay's value text lights its LED when it reads "Closed", in any case.
bool RelayTextLit(const QString& text);
