// The device's parameter register map: one row per setting from register
// 1001 on, in register order. Reserved registers take an address and no row.
// The map is the device's wire format: register value = stored value x divisor,
// and every divisor here is 1.

#include "DeviceBuilder.h"
#include "ServiceAccess.h"

namespace {

// Shorthand for a whole number as Fixed4.
constexpr Fixed4 V(qint64 whole) {
    return IntToFixed4(whole);
}

const QString Celsius = QStringLiteral("°C");
const QString Fahrenheit = QStringLiteral("°F");
const QString Off = QStringLiteral("Off");
const QString Sec = QStringLiteral("sec");
const QString NoUnit;

// Monitor-only rows; FactoryReadOnly adds the advanced flag.
constexpr quint8 ReadOnly = pfMonitorOnly;
constexpr quint8 FactoryReadOnly = pfMonitorOnly | pfAdvanced;

struct RtdNames {
    QString type, description, alarm, trip;
};

// Inputs 1 to 6 name a stator phase, 7 and 8 the bearings, and 9 to 12 only their number. For
// example, n = 3 gives "Stator Phase A3 Type" and "RTD 3 Description (Stator Phase A3)", while n =
// 10 gives "RTD 10 Type".
RtdNames rtdNames(int n) {
    const QString num = QString::number(n);
    QString place;
    if (n <= 6)
        place = QStringLiteral("Stator Phase A") + num;
    else if (n == 7)
        place = QStringLiteral("Front Bearing");
    else if (n == 8)
        place = QStringLiteral("Rear Bearing");
    if (place.isEmpty()) {
        const QString rtd = QStringLiteral("RTD ") + num;
        return {rtd + QStringLiteral(" Type"), rtd + QStringLiteral(" Description"),
                rtd + QStringLiteral(" Alarm Temperature"),
                rtd + QStringLiteral(" Trip Temperature")};
    }
    return {
        place + QStringLiteral(" Type"),
        QStringLiteral("RTD ") + num + QStringLiteral(" Description (") + place + QLatin1Char(')'),
        place + QStringLiteral(" Alarm Temperature"), place + QStringLiteral(" Trip Temperature")};
}

// The items of RTD inputs 1..6: type, description, alarm and trip.
constexpr TDependencyIndex RtdItems[6][4] = {
    {deiRTD01, deiRTD01DS, deiRTD01ALM, deiRTD01FLT},
    {deiRTD02, deiRTD02DS, deiRTD02ALM, deiRTD02FLT},
    {deiRTD03, deiRTD03DS, deiRTD03ALM, deiRTD03FLT},
    {deiRTD04, deiRTD04DS, deiRTD04ALM, deiRTD04FLT},
    {deiRTD05, deiRTD05DS, deiRTD05ALM, deiRTD05FLT},
    {deiRTD06, deiRTD06DS, deiRTD06ALM, deiRTD06FLT},
};

// Alarm and trip temperatures: 465 means Off in both units.
constexpr Fixed4 RtdOff = V(465);

// Twelve inputs of four rows each (type, description, alarm, trip) fill the first 48 registers,
// 1001 to 1048. Only inputs 1 to 6 get dependency slots, taken from RtdItems.
void defineRtdInputs(quint8 m) {
    for (int n = 1; n <= 12; ++n) {
        const RtdNames names = rtdNames(n);
        const QString key = QStringLiteral("Rtd") + QString::number(n);
        const bool mapped = n <= 6;
        const auto* items = mapped ? RtdItems[n - 1] : nullptr;

        AddListParameter(m, 'A', names.type, NoUnit, V(0), V(0), V(4), 0, pliRtdType);
        SetParameterSaveId(key + QStringLiteral("_Typ"));
        if (mapped)
            SetParameterSlots({items[0]});

        // Each input has its own description list. The code relies on the list ids following
        // pliRtd1Description in order; for example, n = 12 uses pliRtd1Description + 11.
        AddListParameter(m, 'A', names.description, NoUnit, V(0), V(0), V(1), 0,
                         static_cast<TPrmListId>(pliRtd1Description + n - 1));
        SetParameterSaveId(key + QStringLiteral("_Dsc"));
        if (mapped)
            SetParameterSlots({items[1]});

        // The Celsius range is 0 to 240, and AddParameterRange adds 32 to 464 for Fahrenheit. The
        // Off value 465 lies above both maximums, so it never collides with a real temperature.
        AddRangeListParameter(m, 'A', names.alarm, Celsius, RtdOff, V(0), V(240), 0, RtdOff, Off);
        AddParameterRange(Fahrenheit, V(32), V(464));
        SetParameterSaveId(key + QStringLiteral("_AlmTmp"));
        if (mapped)
            SetParameterSlots({items[2]});
        // Input 1's alarm row is also given deiTemperatureRange.
        if (n == 1)
            SetParameterSlots({deiTemperatureRange});

        AddRangeListParameter(m, 'A', names.trip, Celsius, RtdOff, V(0), V(240), 0, RtdOff, Off);
        AddParameterRange(Fahrenheit, V(32), V(464));
        SetParameterSaveId(key + QStringLiteral("_TrpTmp"));
        if (mapped)
            SetParameterSlots({items[3]});
    }
}

void defineInputsAndOutput(quint8 m) {
    // The default, 6, is also the maximum.
    AddNumberParameter(m, 'A', QStringLiteral(" of RTD's Used for Stator"), NoUnit, V(6), V(0),
                       V(6), 0);
    SetParameterSaveId(QStringLiteral("NumRtdForSta"));
    AddListParameter(m, 'A', QStringLiteral("RTD Voting"), NoUnit, V(0), V(0), V(1), 0,
                     pliEnabledDisabled);
    SetParameterSaveId(QStringLiteral("RtdVot"));

    const TDependencyIndex digitalItems[3][2] = {
        {deiINP01, deiINP01DLY}, {deiINP02, deiINP02DLY}, {deiINP03, deiINP03DLY}};
    for (int i = 1; i <= 3; ++i) {
        const QString n = QString::number(i);
        // Both %1 take the same number, for example "Digital Input 2 (InP2) Select".
        AddListParameter(m, 'B', QStringLiteral("Digital Input %1 (InP%1) Select").arg(n), NoUnit,
                         V(0), V(0), V(2), 0, pliDigitalInputSelect);
        SetParameterSaveId(QStringLiteral("DigInp%1_Sel").arg(n));
        SetParameterSlots({digitalItems[i - 1][0]});
        AddNumberParameter(m, 'B', QStringLiteral("Digital Input %1 Time Delay").arg(n), Sec, V(1),
                           V(1), V(60), 0);
        SetParameterSaveId(QStringLiteral("DigInp%1_TmeDly").arg(n));
        SetParameterSlots({digitalItems[i - 1][1]});
    }

    // The 4 mA and 20 mA rows each carry two items, one under each of two names.
    struct AnalogItems {
        TPrmListId list;
        TDependencyIndex name, low, lowAlias, high, highAlias, alarm, alarmDelay, trip, tripDelay;
    };
    const AnalogItems analog[2] = {
        {pliAnalogInput1Name, deiAINP01NM, deiAINP01_4mA, deiAnalogInput1_4Ma, deiAINP01_20mA,
         deiAnalogInput1_20Ma, deiAINP01_ALMLEV, deiAINP01_ALMDELAY, deiAINP01_TRIPLEV,
         deiAINP01_TRIPDELAY},
        {pliAnalogInput2Name, deiAINP02NM, deiAINP02_4mA, deiAnalogInput2_4Ma, deiAINP02_20mA,
         deiAnalogInput2_20Ma, deiAINP02_ALMLEV, deiAINP02_ALMDELAY, deiAINP02_TRIPLEV,
         deiAINP02_TRIPDELAY},
    };
    for (int i = 1; i <= 2; ++i) {
        const AnalogItems& a = analog[i - 1];
        const QString n = QString::number(i);
        AddListParameter(m, 'C', QStringLiteral("Analog Input %1 Name").arg(n), NoUnit, V(0), V(0),
                         V(5), 0, a.list);
        SetParameterSaveId(QStringLiteral("AnaInp%1_Nme").arg(n));
        SetParameterSlots({a.name});
        AddNumberParameter(m, 'C', QStringLiteral("Analog Input %1 (AnA%1) 4 mA").arg(n), NoUnit,
                           V(0), V(0), V(9999), 0);
        SetParameterSaveId(QStringLiteral("AnaInp%1_4Ma").arg(n));
        // One row fills two dependency slots.
        SetParameterSlots({a.low, a.lowAlias});
        AddNumberParameter(m, 'C', QStringLiteral("Analog Input %1 (AnA%1) 20 mA").arg(n), NoUnit,
                           V(9999), V(0), V(9999), 0);
        SetParameterSaveId(QStringLiteral("AnaInp%1_20Ma").arg(n));
        SetParameterSlots({a.high, a.highAlias});
        // The levels range from 1 to 9999, with 0 shown as Off; the default, 0, starts them at
        // Off.
        AddOffNumberParameter(m, 'C', QStringLiteral("Analog Input %1 Alarm Level").arg(n), NoUnit,
                              V(0), V(1), V(9999), 0, V(0), Off);
        SetParameterSaveId(QStringLiteral("AnaInp%1_AlmLev").arg(n));
        SetParameterSlots({a.alarm});
        AddNumberParameter(m, 'C', QStringLiteral("Analog Input %1 Alarm Time Delay").arg(n), Sec,
                           V(1), V(1), V(60), 0);
        SetParameterSaveId(QStringLiteral("AnaInp%1_AlmTmeDly").arg(n));
        SetParameterSlots({a.alarmDelay});
        AddOffNumberParameter(m, 'C', QStringLiteral("Analog Input %1 Trip Level").arg(n), NoUnit,
                              V(0), V(1), V(9999), 0, V(0), Off);
        SetParameterSaveId(QStringLiteral("AnaInp%1_TrpLev").arg(n));
        SetParameterSlots({a.trip});
        AddNumberParameter(m, 'C', QStringLiteral("Analog Input %1 Trip Time Delay").arg(n), Sec,
                           V(1), V(1), V(60), 0);
        SetParameterSaveId(QStringLiteral("AnaInp%1_TrpTmeDly").arg(n));
        SetParameterSlots({a.tripDelay});
    }

    AddListParameter(m, 'C', QStringLiteral("Analog Output"), NoUnit, V(0), V(0), V(6), 0,
                     pliAnalogOutput);
    SetParameterSaveId(QStringLiteral("AnaOtp"));
    SetParameterSlots({deiAOP01});
    // The 4 mA and 20 mA defaults are the two ends of the 0 to 9999 range.
    AddNumberParameter(m, 'C', QStringLiteral("Analog Output 4 mA"), NoUnit, V(0), V(0), V(9999),
                       0);
    SetParameterSaveId(QStringLiteral("AnaOtp_4Ma"));
    SetParameterSlots({deiAOP01_4mA});
    AddNumberParameter(m, 'C', QStringLiteral("Analog Output 20 mA"), NoUnit, V(9999), V(0),
                       V(9999), 0);
    SetParameterSaveId(QStringLiteral("AnaOtp_20Ma"));
    SetParameterSlots({deiAOP01_20mA});
}

// Register 1074 changed its meaning with the firmware: a temperature up to
// 1.43, absent in 1.44, an on/off choice from 1.45 on.
void defineInternalAlarmTemperature(quint8 m) {
    const QString title = QStringLiteral("Unit Internal Alarm Temperature");
    // Index 7 still takes register 1074 with no row, so every later row keeps its address.
    // Register counts so far: 48 for the RTD inputs and 25 for the inputs and output, so this is
    // 1074.
    if (SelectedFlashIndex == 7) {
        SkipParameterAddress();
        return;
    }
    // From index 8 on, the row is a two-item list defaulting to 1.
    if (SelectedFlashIndex >= 8)
        AddListParameter(m, 'D', title, NoUnit, V(1), V(0), V(1), 0,
                         pliUnitOfInternalAlarmTemperature);
    else {
        // The Celsius range is 1 to 125 with 0 as Off and a default of 50; the Fahrenheit range is
        // 32 to 257.
        AddRangeListParameter(m, 'D', title, Celsius, V(50), V(1), V(125), 0, V(0), Off);
        AddParameterRange(Fahrenheit, V(32), V(257));
    }
    // Both forms use the same save key.
    SetParameterSaveId(QStringLiteral("DevTmpAlmLev"));
}

void defineDifferentialCtAndRelays(quint8 m) {
    const QString percent = QStringLiteral("%");
    // Alarm and trip levels run from 5 to 90 percent, with 0 shown as Off and also the default.
    AddStepParameter(m, 'E', QStringLiteral("Differential CT Alarm Level"), percent, V(0), V(5),
                     V(90), 0, V(5), V(0), Off);
    SetParameterSaveId(QStringLiteral("DifCt_AlmLev"));
    SetParameterSlots({deiCT01_ALMLEV});
    AddNumberParameter(m, 'E', QStringLiteral("Differential CT Alarm Time Delay"), Sec, V(1), V(1),
                       V(60), 0);
    SetParameterSaveId(QStringLiteral("DifCt_AlmTmeDly"));
    SetParameterSlots({deiCT01_ALMDELAY});
    AddStepParameter(m, 'E', QStringLiteral("Differential CT Trip Level"), percent, V(0), V(5),
                     V(90), 0, V(5), V(0), Off);
    SetParameterSaveId(QStringLiteral("DifCt_TrpLev"));
    SetParameterSlots({deiCT01_TRIPLEV});
    AddNumberParameter(m, 'E', QStringLiteral("Differential CT Trip Time Delay"), Sec, V(1), V(1),
                       V(60), 0);
    SetParameterSaveId(QStringLiteral("DifCt_TrpTmeDly"));
    SetParameterSlots({deiCT01_TRIPDELAY});
    // The primary runs from 5 to 2000 A, with 0 as Off, and fills two dependency slots.
    AddStepParameter(m, 'E', QStringLiteral("Differential CT Primary"), QStringLiteral("A"), V(0),
                     V(5), V(2000), 0, V(5), V(0), Off);
    SetParameterSaveId(QStringLiteral("DifCt_Pri"));
    SetParameterSlots({deiCT01_PRIMARY, deiDifferentialCtPrimary});
    AddListParameter(m, 'E', QStringLiteral("Differential CT Secondary"), QStringLiteral("A"), V(5),
                     V(1), V(5), 0, pliDifferentialCtSecondary);
    SetParameterSaveId(QStringLiteral("DifCt_Sec"));
    SetParameterSlots({deiCT01_SECONDARY});

    // Relay 1 is the trip relay: its only choice is "Any Trip".
    AddListParameter(m, 'F', QStringLiteral("Relay 1 Setting"), NoUnit, V(19), V(19), V(19), 0,
                     pliRelaySetting);
    SetParameterSaveId(QStringLiteral("Rly1_Set"));
    SetParameterSlots({deiRelay01});
    // Relays 2 and 3 may take any setting from 1 to 19 and default to 9 and 13.
    AddListParameter(m, 'F', QStringLiteral("Relay 2 Setting"), NoUnit, V(9), V(1), V(19), 0,
                     pliRelaySetting);
    SetParameterSaveId(QStringLiteral("Rly2_Set"));
    SetParameterSlots({deiRelay02});
    AddListParameter(m, 'F', QStringLiteral("Relay 3 Setting"), NoUnit, V(13), V(1), V(19), 0,
                     pliRelaySetting);
    SetParameterSaveId(QStringLiteral("Rly3_Set"));
    SetParameterSlots({deiRelay03});
}

void defineCommunicationAndClock(quint8 m) {
    // The communication settings are monitor-only, so they are shown but never written from the
    // program.
    AddListParameter(m, 'G', QStringLiteral("Communications"), NoUnit, V(0), V(0), V(2), ReadOnly,
                     pliCommunications);
    SetParameterSaveId(QStringLiteral("Com"));
    AddListParameter(m, 'G', QStringLiteral("Baud Rate"), NoUnit, V(1), V(1), V(3), ReadOnly,
                     pliBaudRate);
    SetParameterSaveId(QStringLiteral("BadRte"));
    AddNumberParameter(m, 'G', QStringLiteral("Modbus Address"), NoUnit, V(1), V(1), V(247),
                       ReadOnly);
    SetParameterSaveId(QStringLiteral("MdbAdr"));

    struct ClockRow {
        const char* title;
        const char* key;
        int minimum, maximum, defaultValue;
        TSpecialRegisterIndex special;
    };
    // The six clock rows are monitor-only. Each row sets its own bit of the special-register mask,
    // for example 1 << sriMonth for Month.
    static constexpr ClockRow clock[] = {
        {"Year", "Yer", 2000, 2047, 2000, sriYear}, {"Month", "Mth", 1, 12, 1, sriMonth},
        {"Day", "Day", 1, 31, 1, sriDay},           {"Hour", "Hor", 0, 23, 0, sriHour},
        {"Minute", "Min", 0, 59, 0, sriMinute},     {"Seconds", "Sec", 0, 59, 0, sriSecond},
    };
    for (const ClockRow& c : clock) {
        AddNumberParameter(m, 'H', QLatin1String(c.title), NoUnit, V(c.defaultValue), V(c.minimum),
                           V(c.maximum), ReadOnly);
        SetParameterSaveId(QLatin1String(c.key));
        MarkSpecialRegisters(static_cast<quint16>(1u << c.special));
    }

    AddListParameter(m, 'I', QStringLiteral("Default Display"), NoUnit, V(1), V(0), V(34), 0,
                     pliDefaultDisplay);
    SetParameterSaveId(QStringLiteral("DefDsp"));
    // This row fills deiTemperatureUnits, the item GroupWriteOrder sends before a range-list row.
    AddListParameter(m, 'I', QStringLiteral("Unit of Temperature"), NoUnit, V(0), V(0), V(1), 0,
                     pliUnitOfTemperature);
    SetParameterSaveId(QStringLiteral("UntTmp"));
    SetParameterSlots({deiTMPUNITS, deiTemperatureUnits});

    // The three fail-safe rows have save keys but no dependency slots.
    for (int i = 1; i <= 3; ++i) {
        AddListParameter(m, 'J', QStringLiteral("Relay %1 Fail Safe").arg(i), NoUnit, V(0), V(0),
                         V(1), 0, pliEnabledDisabled);
        SetParameterSaveId(QStringLiteral("Rly%1_FalSaf").arg(i));
    }
    AddListParameter(m, 'J', QStringLiteral("Relay Test"), NoUnit, V(0), V(0), V(3), 0,
                     pliRelayTest);
    SetParameterSaveId(QStringLiteral("RlyTst"));
}

void defineSystemAndHistory(quint8 m) {
    // Counting with the rows above (the relay test lands on 1099), the skips keep the level 3
    // password at 1103.
    SkipParameterAddress(); // 1100 parameter lock, level 1 password
    SkipParameterAddress(); // 1101 system clear: the factory-reset command
    // The factory-reset bit is marked right after the 1101 skip, in the same way as the fault and
    // event registers below.
    MarkSpecialRegisters(1u << sriFactoryReset);
    SkipParameterAddress(); // 1102 level 2 password

    // Read-only and factory-only; its default is the service access code,
    // which the unlock writes itself.
    AddNumberParameter(m, 'K', QStringLiteral("Level 3 Password"), NoUnit, V(ServiceAccessCode()),
                       V(ServiceAccessCodeMinimum), V(ServiceAccessCodeMaximum), FactoryReadOnly);
    SetParameterSaveId(QStringLiteral("Lev3Pwd"));
    SetParameterSlots({deiLevel3Password});

    // No key: its project-file key stays F104.
    AddNumberParameter(m, 'L', QStringLiteral("ZEN60 Revision #"), NoUnit, V(0), V(0), V(65535),
                       FactoryReadOnly);
    // No SetParameterSaveId follows, so this row has no save key.
    SetParameterSlots({deiZen60Revision});

    SkipParameterAddress(); // 1105 revision of a further module
    SkipParameterAddress(); // 1106 revision of a further module

    // 1107..1118: fault history 1 (latest) to 3, four registers each.
    SkipParameterAddress();
    MarkSpecialRegisters(1u << sriLatestFault);
    for (int i = 1108; i <= 1118; ++i)
        SkipParameterAddress();

    SkipParameterAddress(); // 1119 present event record number
    MarkSpecialRegisters(1u << sriPresentEventRecord);
    SkipParameterAddress(); // 1120 select event record number
    MarkSpecialRegisters(1u << sriSelectEventRecord);
    SkipParameterAddress(); // 1121 selected event: fault code, then level, time, date
    MarkSpecialRegisters(1u << sriEventFaultCode);
    // Skips 1122 to 1124, the rest of the selected event.
    for (int i = 1122; i <= 1124; ++i)
        SkipParameterAddress();
}

} // namespace

// Each section is added in register order between Start and FinishParameterDefinitions. Reordering
// the calls, or dropping the 1075 skip, would move every later row to a wrong register.
void DefineParameters(quint8 mode) {
    StartParameterDefinitions();
    defineRtdInputs(mode);
    defineInputsAndOutput(mode);
    defineInternalAlarmTemperature(mode);
    SkipParameterAddress(); // 1075 analog output calibration
    defineDifferentialCtAndRelays(mode);
    defineCommunicationAndClock(mode);
    defineSystemAndHistory(mode);
    FinishParameterDefinitions();
}
