/*
 * Builds the reference picture of the device that tests compare against: the parameter rows, the
 * text lists behind the list rows, and the live signals. A row starts from number, and list,
 * withOff and readOnly each take a row and return it with more fields set, so they nest in any of
 * these orders. ExpectedParameters creates the RTD block in a loop and then adds the other rows in
 * register order. Only register 1074 depends on the firmware index. ExpectedValueList looks up a
 * lazily built static map and returns a shared empty list for ids it does not hold.
 * ExpectedSignals returns a new vector on each call.
 */
#include "ExpectedDevice.h"

namespace {

// Makes a plain numeric row with edit type 0. The C strings are read as UTF-8 so that "°C" keeps
// its degree sign. The list id, disabled value, step, read-only flags and Fahrenheit range keep
// the values that ExpectedParameter starts with.
ExpectedParameter number(int reg, char group, const char* title, qint64 min, qint64 max,
                         const char* unit, qint64 def, const char* key,
                         std::vector<TDependencyIndex> items = {}) {
    ExpectedParameter p;
    p.reg = reg;
    p.group = group;
    p.title = QString::fromUtf8(title);
    p.editType = 0;
    p.minimum = min;
    p.maximum = max;
    p.unit = QString::fromUtf8(unit);
    p.defaultValue = def;
    p.key = QString::fromUtf8(key);
    p.items = std::move(items);
    return p;
}

// Builds the row through number and then switches it to edit type 1 with the given list id. Here
// min and max bound the item values that the list accepts.
ExpectedParameter list(int reg, char group, const char* title, TPrmListId id, qint64 min,
                       qint64 max, const char* unit, qint64 def, const char* key,
                       std::vector<TDependencyIndex> items = {}) {
    ExpectedParameter p = number(reg, group, title, min, max, unit, def, key, std::move(items));
    p.editType = 1;
    p.list = id;
    return p;
}

// Takes the row by value and returns the changed copy, replacing whatever edit type it had. The
// types used below are 30 for RTD and unit temperatures, 11 for analog levels, and 13 for
// differential CT values. off is the disabled value, and step defaults to 1.
ExpectedParameter withOff(ExpectedParameter p, quint8 type, qint64 off, qint64 step = 1) {
    p.editType = type;
    p.disabledValue = off;
    p.step = step;
    return p;
}

// Marks the row read-only. factory is true only for the password and revision rows at 1103 and
// 1104.
ExpectedParameter readOnly(ExpectedParameter p, bool factory = false) {
    p.readOnly = true;
    p.factoryOnly = factory;
    return p;
}

} // namespace

// Rows come out in register order, with no rows at 1075 or 1100..1102. A firmware index of 7 adds
// no row at 1074 at all.
std::vector<ExpectedParameter> ExpectedParameters(int firmwareIndex) {
    std::vector<ExpectedParameter> rows;
    // Dependency indices for the first six RTDs only, one for each of the four fields: type,
    // description, alarm and trip. RTDs 7 to 12 get empty item lists.
    const TDependencyIndex rtdItems[6][4] = {{deiRTD01, deiRTD01DS, deiRTD01ALM, deiRTD01FLT},
                                             {deiRTD02, deiRTD02DS, deiRTD02ALM, deiRTD02FLT},
                                             {deiRTD03, deiRTD03DS, deiRTD03ALM, deiRTD03FLT},
                                             {deiRTD04, deiRTD04DS, deiRTD04ALM, deiRTD04FLT},
                                             {deiRTD05, deiRTD05DS, deiRTD05ALM, deiRTD05FLT},
                                             {deiRTD06, deiRTD06DS, deiRTD06ALM, deiRTD06FLT}};
    // Titles for each of the twelve RTDs, in the same four-field order used for the registers.
    const char* const titles[12][4] = {
        {"Stator Phase A1 Type", "RTD 1 Description (Stator Phase A1)",
         "Stator Phase A1 Alarm Temperature", "Stator Phase A1 Trip Temperature"},
        {"Stator Phase A2 Type", "RTD 2 Description (Stator Phase A2)",
         "Stator Phase A2 Alarm Temperature", "Stator Phase A2 Trip Temperature"},
        {"Stator Phase A3 Type", "RTD 3 Description (Stator Phase A3)",
         "Stator Phase A3 Alarm Temperature", "Stator Phase A3 Trip Temperature"},
        {"Stator Phase A4 Type", "RTD 4 Description (Stator Phase A4)",
         "Stator Phase A4 Alarm Temperature", "Stator Phase A4 Trip Temperature"},
        {"Stator Phase A5 Type", "RTD 5 Description (Stator Phase A5)",
         "Stator Phase A5 Alarm Temperature", "Stator Phase A5 Trip Temperature"},
        {"Stator Phase A6 Type", "RTD 6 Description (Stator Phase A6)",
         "Stator Phase A6 Alarm Temperature", "Stator Phase A6 Trip Temperature"},
        {"Front Bearing Type", "RTD 7 Description (Front Bearing)",
         "Front Bearing Alarm Temperature", "Front Bearing Trip Temperature"},
        {"Rear Bearing Type", "RTD 8 Description (Rear Bearing)", "Rear Bearing Alarm Temperature",
         "Rear Bearing Trip Temperature"},
        {"RTD 9 Type", "RTD 9 Description", "RTD 9 Alarm Temperature", "RTD 9 Trip Temperature"},
        {"RTD 10 Type", "RTD 10 Description", "RTD 10 Alarm Temperature",
         "RTD 10 Trip Temperature"},
        {"RTD 11 Type", "RTD 11 Description", "RTD 11 Alarm Temperature",
         "RTD 11 Trip Temperature"},
        {"RTD 12 Type", "RTD 12 Description", "RTD 12 Alarm Temperature",
         "RTD 12 Trip Temperature"}};
    for (int n = 1; n <= 12; ++n) {
        // Each RTD takes four consecutive registers. RTD 1 uses 1001..1004 and RTD 12 uses
        // 1045..1048, which is why the next row starts at 1049.
        const int base = 1001 + 4 * (n - 1);
        // The key prefix is "Rtd" plus the number, e.g. "Rtd12". Each of the four rows adds its
        // own suffix to it.
        const QByteArray key = "Rtd" + QByteArray::number(n);
        // items(k) gives the dependency list for field k. It is empty when n > 6, and the alarm
        // row of RTD 1 alone also carries deiTemperatureRange.
        auto items = [&](int k) {
            std::vector<TDependencyIndex> v;
            if (n <= 6)
                v.push_back(rtdItems[n - 1][k]);
            if (n == 1 && k == 2)
                v.push_back(deiTemperatureRange);
            return v;
        };
        // The temporary key from key + "_Typ" lives until the end of the full statement. That is
        // long enough, because number copies it into a QString.
        rows.push_back(list(base, 'A', titles[n - 1][0], pliRtdType, 0, 4, "", 0,
                            (key + "_Typ").constData(), items(0)));
        // The description list id is pliRtd1Description plus n - 1. This counts on the twelve
        // description ids being consecutive in TPrmListId.
        rows.push_back(list(base + 1, 'A', titles[n - 1][1],
                            static_cast<TPrmListId>(pliRtd1Description + n - 1), 0, 1, "", 0,
                            (key + "_Dsc").constData(), items(1)));
        // k = 2 is the alarm row and k = 3 the trip row. Both default to 465, which is also their
        // disabled value, so a default device shows them as Off.
        for (int k = 2; k <= 3; ++k) {
            ExpectedParameter p =
                withOff(number(base + k, 'A', titles[n - 1][k], 0, 240, "°C", 465,
                               (key + (k == 2 ? "_AlmTmp" : "_TrpTmp")).constData(), items(k)),
                        30, 465);
            // On top of the 0..240 °C range, these rows carry a Fahrenheit range of 32..464.
            p.fahrenheit = {{32, 464}};
            rows.push_back(p);
        }
    }

    rows.push_back(number(1049, 'A', " of RTD's Used for Stator", 0, 6, "", 6, "NumRtdForSta"));
    rows.push_back(list(1050, 'A', "RTD Voting", pliEnabledDisabled, 0, 1, "", 0, "RtdVot"));
    rows.push_back(list(1051, 'B', "Digital Input 1 (InP1) Select", pliDigitalInputSelect, 0, 2, "",
                        0, "DigInp1_Sel", {deiINP01}));
    rows.push_back(number(1052, 'B', "Digital Input 1 Time Delay", 1, 60, "sec", 1,
                          "DigInp1_TmeDly", {deiINP01DLY}));
    rows.push_back(list(1053, 'B', "Digital Input 2 (InP2) Select", pliDigitalInputSelect, 0, 2, "",
                        0, "DigInp2_Sel", {deiINP02}));
    rows.push_back(number(1054, 'B', "Digital Input 2 Time Delay", 1, 60, "sec", 1,
                          "DigInp2_TmeDly", {deiINP02DLY}));
    rows.push_back(list(1055, 'B', "Digital Input 3 (InP3) Select", pliDigitalInputSelect, 0, 2, "",
                        0, "DigInp3_Sel", {deiINP03}));
    rows.push_back(number(1056, 'B', "Digital Input 3 Time Delay", 1, 60, "sec", 1,
                          "DigInp3_TmeDly", {deiINP03DLY}));
    rows.push_back(list(1057, 'C', "Analog Input 1 Name", pliAnalogInput1Name, 0, 5, "", 0,
                        "AnaInp1_Nme", {deiAINP01NM}));
    rows.push_back(number(1058, 'C', "Analog Input 1 (AnA1) 4 mA", 0, 9999, "", 0, "AnaInp1_4Ma",
                          {deiAINP01_4mA, deiAnalogInput1_4Ma}));
    rows.push_back(number(1059, 'C', "Analog Input 1 (AnA1) 20 mA", 0, 9999, "", 9999,
                          "AnaInp1_20Ma", {deiAINP01_20mA, deiAnalogInput1_20Ma}));
    rows.push_back(withOff(number(1060, 'C', "Analog Input 1 Alarm Level", 1, 9999, "", 0,
                                  "AnaInp1_AlmLev", {deiAINP01_ALMLEV}),
                           11, 0));
    rows.push_back(number(1061, 'C', "Analog Input 1 Alarm Time Delay", 1, 60, "sec", 1,
                          "AnaInp1_AlmTmeDly", {deiAINP01_ALMDELAY}));
    rows.push_back(withOff(number(1062, 'C', "Analog Input 1 Trip Level", 1, 9999, "", 0,
                                  "AnaInp1_TrpLev", {deiAINP01_TRIPLEV}),
                           11, 0));
    rows.push_back(number(1063, 'C', "Analog Input 1 Trip Time Delay", 1, 60, "sec", 1,
                          "AnaInp1_TrpTmeDly", {deiAINP01_TRIPDELAY}));
    rows.push_back(list(1064, 'C', "Analog Input 2 Name", pliAnalogInput2Name, 0, 5, "", 0,
                        "AnaInp2_Nme", {deiAINP02NM}));
    rows.push_back(number(1065, 'C', "Analog Input 2 (AnA2) 4 mA", 0, 9999, "", 0, "AnaInp2_4Ma",
                          {deiAINP02_4mA, deiAnalogInput2_4Ma}));
    rows.push_back(number(1066, 'C', "Analog Input 2 (AnA2) 20 mA", 0, 9999, "", 9999,
                          "AnaInp2_20Ma", {deiAINP02_20mA, deiAnalogInput2_20Ma}));
    rows.push_back(withOff(number(1067, 'C', "Analog Input 2 Alarm Level", 1, 9999, "", 0,
                                  "AnaInp2_AlmLev", {deiAINP02_ALMLEV}),
                           11, 0));
    rows.push_back(number(1068, 'C', "Analog Input 2 Alarm Time Delay", 1, 60, "sec", 1,
                          "AnaInp2_AlmTmeDly", {deiAINP02_ALMDELAY}));
    rows.push_back(withOff(number(1069, 'C', "Analog Input 2 Trip Level", 1, 9999, "", 0,
                                  "AnaInp2_TrpLev", {deiAINP02_TRIPLEV}),
                           11, 0));
    rows.push_back(number(1070, 'C', "Analog Input 2 Trip Time Delay", 1, 60, "sec", 1,
                          "AnaInp2_TrpTmeDly", {deiAINP02_TRIPDELAY}));
    rows.push_back(
        list(1071, 'C', "Analog Output", pliAnalogOutput, 0, 6, "", 0, "AnaOtp", {deiAOP01}));
    rows.push_back(
        number(1072, 'C', "Analog Output 4 mA", 0, 9999, "", 0, "AnaOtp_4Ma", {deiAOP01_4mA}));
    rows.push_back(number(1073, 'C', "Analog Output 20 mA", 0, 9999, "", 9999, "AnaOtp_20Ma",
                          {deiAOP01_20mA}));

    // Firmware up to 6 gets a numeric 1..125 °C row with Off at 0 and Fahrenheit range 32..257.
    // Firmware 8 and later get a two-item list instead.
    if (firmwareIndex <= 6) {
        ExpectedParameter p = withOff(
            number(1074, 'D', "Unit Internal Alarm Temperature", 1, 125, "°C", 50, "DevTmpAlmLev"),
            30, 0);
        p.fahrenheit = {{32, 257}};
        rows.push_back(p);
    } else if (firmwareIndex >= 8) {
        rows.push_back(list(1074, 'D', "Unit Internal Alarm Temperature",
                            pliUnitOfInternalAlarmTemperature, 0, 1, "", 1, "DevTmpAlmLev"));
    }

    // The differential CT levels and primary have step 5 and use 0 as their disabled value. A
    // default of 0 therefore shows as Off.
    rows.push_back(withOff(number(1076, 'E', "Differential CT Alarm Level", 5, 90, "%", 0,
                                  "DifCt_AlmLev", {deiCT01_ALMLEV}),
                           13, 0, 5));
    rows.push_back(number(1077, 'E', "Differential CT Alarm Time Delay", 1, 60, "sec", 1,
                          "DifCt_AlmTmeDly", {deiCT01_ALMDELAY}));
    rows.push_back(withOff(number(1078, 'E', "Differential CT Trip Level", 5, 90, "%", 0,
                                  "DifCt_TrpLev", {deiCT01_TRIPLEV}),
                           13, 0, 5));
    rows.push_back(number(1079, 'E', "Differential CT Trip Time Delay", 1, 60, "sec", 1,
                          "DifCt_TrpTmeDly", {deiCT01_TRIPDELAY}));
    rows.push_back(withOff(number(1080, 'E', "Differential CT Primary", 5, 2000, "A", 0,
                                  "DifCt_Pri", {deiCT01_PRIMARY, deiDifferentialCtPrimary}),
                           13, 0, 5));
    rows.push_back(list(1081, 'E', "Differential CT Secondary", pliDifferentialCtSecondary, 1, 5,
                        "A", 5, "DifCt_Sec", {deiCT01_SECONDARY}));
    // Relay 1 allows only 19..19, so its single choice is item 19. Relay 2 defaults to 9 (Any
    // Alarm, as DisplayRowsTest checks), and Relay 3 defaults to 13.
    rows.push_back(list(1082, 'F', "Relay 1 Setting", pliRelaySetting, 19, 19, "", 19, "Rly1_Set",
                        {deiRelay01}));
    rows.push_back(list(1083, 'F', "Relay 2 Setting", pliRelaySetting, 1, 19, "", 9, "Rly2_Set",
                        {deiRelay02}));
    rows.push_back(list(1084, 'F', "Relay 3 Setting", pliRelaySetting, 1, 19, "", 13, "Rly3_Set",
                        {deiRelay03}));
    // The communication and clock rows are read-only but not factory-only.
    rows.push_back(
        readOnly(list(1085, 'G', "Communications", pliCommunications, 0, 2, "", 0, "Com")));
    rows.push_back(readOnly(list(1086, 'G', "Baud Rate", pliBaudRate, 1, 3, "", 1, "BadRte")));
    rows.push_back(readOnly(number(1087, 'G', "Modbus Address", 1, 247, "", 1, "MdbAdr")));
    rows.push_back(readOnly(number(1088, 'H', "Year", 2000, 2047, "", 2000, "Yer")));
    rows.push_back(readOnly(number(1089, 'H', "Month", 1, 12, "", 1, "Mth")));
    rows.push_back(readOnly(number(1090, 'H', "Day", 1, 31, "", 1, "Day")));
    rows.push_back(readOnly(number(1091, 'H', "Hour", 0, 23, "", 0, "Hor")));
    rows.push_back(readOnly(number(1092, 'H', "Minute", 0, 59, "", 0, "Min")));
    rows.push_back(readOnly(number(1093, 'H', "Seconds", 0, 59, "", 0, "Sec")));
    // The 0..34 range covers every item of pliDefaultDisplay.
    rows.push_back(list(1094, 'I', "Default Display", pliDefaultDisplay, 0, 34, "", 1, "DefDsp"));
    rows.push_back(list(1095, 'I', "Unit of Temperature", pliUnitOfTemperature, 0, 1, "", 0,
                        "UntTmp", {deiTMPUNITS, deiTemperatureUnits}));
    rows.push_back(
        list(1096, 'J', "Relay 1 Fail Safe", pliEnabledDisabled, 0, 1, "", 0, "Rly1_FalSaf"));
    rows.push_back(
        list(1097, 'J', "Relay 2 Fail Safe", pliEnabledDisabled, 0, 1, "", 0, "Rly2_FalSaf"));
    rows.push_back(
        list(1098, 'J', "Relay 3 Fail Safe", pliEnabledDisabled, 0, 1, "", 0, "Rly3_FalSaf"));
    rows.push_back(list(1099, 'J', "Relay Test", pliRelayTest, 0, 3, "", 0, "RlyTst"));
    // The default of 1103 is the service access code; the tests fill it in.
    rows.push_back(readOnly(
        number(1103, 'K', "Level 3 Password", 2000, 9999, "", -1, "Lev3Pwd", {deiLevel3Password}),
        true));
    // The revision row is read-only and factory-only, and it spans the whole 0..65535 range.
    rows.push_back(readOnly(
        number(1104, 'L', "ZEN60 Revision #", 0, 65535, "", 0, "F104", {deiZen60Revision}), true));
    return rows;
}

const ExpectedList& ExpectedValueList(TPrmListId id) {
    // The map is built once, on the first call, and each id appears once. Item values follow each
    // row's min..max. For example, pliDifferentialCtSecondary holds only 1 and 5, and pliBaudRate
    // starts at 1.
    static const std::map<TPrmListId, ExpectedList> lists = {
        {pliAnalogInput1Name,
         {{0, "Off"},
          {1, "Analog Input #1 (AnA1)"},
          {2, "Oscillation #1 (oSC1)"},
          {3, "Air Flow #1 (AFL1)"},
          {4, "Speed #1 (SPd1)"},
          {5, "Pressure #1 (PrS1)"}}},
        {pliAnalogInput2Name,
         {{0, "Off"},
          {1, "Analog Input #2 (AnA2)"},
          {2, "Oscillation #2 (oSC2)"},
          {3, "Air Flow #2 (AFL2)"},
          {4, "Speed #2 (SPd2)"},
          {5, "Pressure #2 (PrS2)"}}},
        {pliAnalogOutput,
         {{0, "Off"},
          {1, "Hottest Stator RTD Temperature"},
          {2, "Hottest Non-Stator RTD Temperature"},
          {3, "Analog Input #1 (AnA1)"},
          {4, "Analog Input #2 (AnA2)"},
          {5, "Unit Internal Temperature"},
          {6, "Highest Differential Phase Current"}}},
        {pliBaudRate, {{1, "9.6"}, {2, "19.2"}, {3, "38.4"}}},
        {pliCommunications,
         {{0, "Off"},
          {1, "Enabled (11 bit) Communication Only"},
          {2, "Enabled (10 bit) Communication Only"}}},
        {pliDifferentialCtSecondary, {{1, "1"}, {5, "5"}}},
        {pliDigitalInputSelect, {{0, "Disabled"}, {1, "Normally Open"}, {2, "Normally Closed"}}},
        {pliEnabledDisabled, {{0, "Disabled"}, {1, "Enabled"}}},
        {pliRelaySetting,
         {{1, "Stator RTD Alarm"},
          {2, "Non-Stator RTD Alarm"},
          {3, "Any RTD Alarm"},
          {4, "RTD Failure Alarm"},
          {5, "Unit Over Temperature Alarm"},
          {6, "Analog Input #1 Alarm"},
          {7, "Analog Input #2 Alarm"},
          {8, "Differential Current Alarm"},
          {9, "Any Alarm"},
          {10, "Stator RTD Trip"},
          {11, "Non-Stator RTD Trip"},
          {12, "Any RTD Trip"},
          {13, "Digital Input #1 Trip"},
          {14, "Digital Input #2 Trip"},
          {15, "Digital Input #3 Trip"},
          {16, "Analog Input #1 Trip"},
          {17, "Analog Input #2 Trip"},
          {18, "Differential Current Trip"},
          {19, "Any Trip"}}},
        {pliRelayTest,
         {{0, "Disabled"},
          {1, "Energize Relay #1 for 5 Seconds"},
          {2, "Energize Relay #2 for 5 Seconds"},
          {3, "Energize Relay #3 for 5 Seconds"}}},
        {pliRtdType,
         {{0, "Off"}, {1, "100 Ohm Pt"}, {2, "10 Ohm Cu"}, {3, "100 Ohm Ni"}, {4, "120 Ohm Ni"}}},
        {pliUnitOfTemperature, {{0, "°C Celsius"}, {1, "°F Fahrenheit"}}},
        {pliUnitOfInternalAlarmTemperature, {{0, "Off"}, {1, "85°C/185°F "}}},
        {pliRtd1Description, {{0, "Stator #1 (StA1)"}, {1, "RTD #1 (rt 1)"}}},
        {pliRtd2Description, {{0, "Stator #2 (StA2)"}, {1, "RTD #2 (rt 2)"}}},
        {pliRtd3Description, {{0, "Stator #3 (StA3)"}, {1, "RTD #3 (rt 3)"}}},
        {pliRtd4Description, {{0, "Stator #4 (StA4)"}, {1, "RTD #4 (rt 4)"}}},
        {pliRtd5Description, {{0, "Stator #5 (StA5)"}, {1, "RTD #5 (rt 5)"}}},
        {pliRtd6Description, {{0, "Stator #6 (StA6)"}, {1, "RTD #6 (rt 6)"}}},
        {pliRtd7Description, {{0, "Front Bearing (Fb)"}, {1, "RTD #7 (rt 7)"}}},
        {pliRtd8Description, {{0, "Rear Bearing (rb)"}, {1, "RTD #8 (rt 8)"}}},
        {pliRtd9Description, {{0, "Bearing Box (brbo)"}, {1, "RTD #9 (rt 9)"}}},
        {pliRtd10Description, {{0, "Ambient (Abnt)"}, {1, "RTD #10 (rt10)"}}},
        {pliRtd11Description, {{0, "User Defined #1 (USr1)"}, {1, "RTD #11 (rt11)"}}},
        {pliRtd12Description, {{0, "User Defined #2 (USr2)"}, {1, "RTD #12 (rt12)"}}},
        {pliDefaultDisplay,
         {{0, "Auto Scroll RTD Screens"},
          {1, "Hottest Stator RTD # (HSid)"},
          {2, "Hottest Stator RTD Temperature (HSt)"},
          {3, "Hottest Non-Stator RTD # (Hnid)"},
          {4, "Hottest Non-Stator RTD Temperature (HnSt)"},
          {5, "RTD #1 (StA1)"},
          {6, "RTD #2 (StA2)"},
          {7, "RTD #3 (StA3)"},
          {8, "RTD #4 (StA4)"},
          {9, "RTD #5 (StA5)"},
          {10, "RTD #6 (StA6)"},
          {11, "RTD #7 (Fb)"},
          {12, "RTD #8 (rb)"},
          {13, "RTD #9 (brbo)"},
          {14, "RTD #10 (Abnt)"},
          {15, "RTD #11 (rt11)"},
          {16, "RTD #12 (rt12)"},
          {17, "Highest Temperature Since Clear RTD #1 (Hi 1)"},
          {18, "Highest Temperature Since Clear RTD #2 (Hi 2)"},
          {19, "Highest Temperature Since Clear RTD #3 (Hi 3)"},
          {20, "Highest Temperature Since Clear RTD #4 (Hi 4)"},
          {21, "Highest Temperature Since Clear RTD #5 (Hi 5)"},
          {22, "Highest Temperature Since Clear RTD #6 (Hi 6)"},
          {23, "Highest Temperature Since Clear RTD #7 (Hi 7)"},
          {24, "Highest Temperature Since Clear RTD #8 (Hi 8)"},
          {25, "Highest Temperature Since Clear RTD #9 (Hi 9)"},
          {26, "Highest Temperature Since Clear RTD #10 (Hi10)"},
          {27, "Highest Temperature Since Clear RTD #11 (Hi11)"},
          {28, "Highest Temperature Since Clear RTD #12 (Hi12)"},
          {29, "Analog Input #1 (AnA1)"},
          {30, "Analog Input #2 (AnA2)"},
          {31, "Unit Temperature (Unit)"},
          {32, "Differential Current Phase A (DiFA)"},
          {33, "Differential Current Phase B (DiFb)"},
          {34, "Differential Current Phase C (DiFC)"}}},
    };
    // Ids missing from the map get this one static empty list, so the returned reference stays
    // valid for the life of the program.
    static const ExpectedList none;
    const auto it = lists.find(id);
    return it == lists.end() ? none : it->second;
}

std::vector<ExpectedSignal> ExpectedSignals() {
    // This is the minimum for temperature signals, slightly below 0. The analog input and current
    // signals use 0 instead.
    const double tmin = -0.0001;
    // Values follow the member order of ExpectedSignal. Signals 1 and 2 both name register 2001.
    std::vector<ExpectedSignal> s = {
        {1, 2001, "NOT USED", "NotUsd", 0, 0, 1, "", 0, 0, {}, 0},
        {2, 2001, "Hottest Stator ID", "HotStaId", 21, 1, 12, "", 0, 7, {deiHottestStatorId}, 1},
        {3,
         2002,
         "Hottest Stator Temperature",
         "HotStaTmp",
         30,
         tmin,
         65535,
         "°C",
         65535,
         5,
         {deiHottestStatorTemperature},
         1},
        {4,
         2003,
         "Hottest Non-Stator ID",
         "HotNonStaId",
         21,
         1,
         12,
         "",
         0,
         7,
         {deiHottestNonStatorId},
         1},
        {5,
         2004,
         "Hottest Non-Stator Temperature",
         "HotNonStaTmp",
         30,
         tmin,
         65535,
         "°C",
         65535,
         5,
         {deiHottestNonStatorTemperature},
         1},
    };
    const TDependencyIndex stators[6] = {deiStator1Temperature, deiStator2Temperature,
                                         deiStator3Temperature, deiStator4Temperature,
                                         deiStator5Temperature, deiStator6Temperature};
    // Stator i becomes signal 5 + i at register 2004 + i. So i = 1 gives signal 6 at 2005 with key
    // Sta1Tmp, and i = 6 gives signal 11 at 2010.
    for (int i = 1; i <= 6; ++i)
        s.push_back({5 + i,
                     2004 + i,
                     QStringLiteral("Stator %1 Temperature").arg(i),
                     QStringLiteral("Sta%1Tmp").arg(i),
                     30,
                     tmin,
                     65535,
                     "°C",
                     65535,
                     5,
                     {stators[i - 1]},
                     1});
    s.push_back({12,
                 2011,
                 "Front Bearing Temperature",
                 "FntBrgTmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiFrontBearingTemperature},
                 1});
    s.push_back({13,
                 2012,
                 "Rear Bearing Temperature",
                 "RerBrgTmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiRearBearingTemperature},
                 1});
    s.push_back({14,
                 2013,
                 "Bearing Box Temperature",
                 "BrgBoxTmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiBearingBoxTemperature},
                 1});
    s.push_back({15,
                 2014,
                 "Ambient Temperature",
                 "AmbTmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiAmbientTemperature},
                 1});
    s.push_back({16,
                 2015,
                 "RTD 11 Temperature",
                 "Rtd11Tmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiRtd11Temperature},
                 1});
    s.push_back({17,
                 2016,
                 "RTD 12 Temperature",
                 "Rtd12Tmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiRtd12Temperature},
                 1});
    const TDependencyIndex highest[12] = {
        deiHighestTemperatureOfRtd1,  deiHighestTemperatureOfRtd2,  deiHighestTemperatureOfRtd3,
        deiHighestTemperatureOfRtd4,  deiHighestTemperatureOfRtd5,  deiHighestTemperatureOfRtd6,
        deiHighestTemperatureOfRtd7,  deiHighestTemperatureOfRtd8,  deiHighestTemperatureOfRtd9,
        deiHighestTemperatureOfRtd10, deiHighestTemperatureOfRtd11, deiHighestTemperatureOfRtd12};
    // RTD i becomes signal 17 + i at register 2016 + i, running from 18 at 2017 to 29 at 2028. The
    // last field is 1 for the first two RTDs and 2 for the rest.
    for (int i = 1; i <= 12; ++i)
        s.push_back({17 + i,
                     2016 + i,
                     QStringLiteral("Highest Temperature of RTD %1").arg(i),
                     QStringLiteral("HghTmpRtd%1").arg(i),
                     30,
                     tmin,
                     65535,
                     "°C",
                     65535,
                     5,
                     {highest[i - 1]},
                     i <= 2 ? 1 : 2});
    // The analog inputs take 2029 and 2030, and the unit temperature and three currents follow at
    // 2031..2034. The three relays then share 2037, with nothing listed at 2035 or 2036.
    s.push_back(
        {30, 2029, "Analog Input 1", "AnaInp1", 31, 0, 65535, "", 65535, 5, {deiAnalogInput1}, 2});
    s.push_back(
        {31, 2030, "Analog Input 2", "AnaInp2", 32, 0, 65535, "", 65535, 5, {deiAnalogInput2}, 2});
    // The unit temperature and the three current signals each carry a second dependency index,
    // deiDemoMode1 to deiDemoMode4 in turn.
    s.push_back({32,
                 2031,
                 "Unit Temperature",
                 "UntTmp",
                 30,
                 tmin,
                 65535,
                 "°C",
                 65535,
                 5,
                 {deiUnitTemperature, deiDemoMode1},
                 2});
    s.push_back({33,
                 2032,
                 "Differential Current Phase A",
                 "DifCurPhsA",
                 3,
                 0,
                 65535,
                 "A",
                 65535,
                 10,
                 {deiDifferentialCurrentPhaseA, deiDemoMode2},
                 2});
    s.push_back({34,
                 2033,
                 "Differential Current Phase B",
                 "DifCurPhsB",
                 3,
                 0,
                 65535,
                 "A",
                 65535,
                 10,
                 {deiDifferentialCurrentPhaseB, deiDemoMode3},
                 2});
    s.push_back({35,
                 2034,
                 "Differential Current Phase C",
                 "DifCurPhsC",
                 3,
                 0,
                 65535,
                 "A",
                 65535,
                 10,
                 {deiDifferentialCurrentPhaseC, deiDemoMode4},
                 2});
    // The three relay signals share register 2037. Their last two numbers are 1/0, 2/1 and 4/2, so
    // each first number equals 1 shifted left by the second. Only Relay #1 has 1 in the field
    // before its dependency list; the other two have 0.
    s.push_back(
        {36, 2037, "Relay #1 Status", "Rly1Sta", 20, 0, 1, "", 1, 0, {deiRelay1Status}, 3, 1, 0});
    s.push_back(
        {37, 2037, "Relay #2 Status", "Rly2Sta", 20, 0, 1, "", 0, 0, {deiRelay2Status}, 3, 2, 1});
    s.push_back(
        {38, 2037, "Relay #3 Status", "Rly3Sta", 20, 0, 1, "", 0, 0, {deiRelay3Status}, 3, 4, 2});
    return s;
}
