// The device's live values from register 2001 on, and the three register
// blocks the live windows read them in.

#include "DeviceBuilder.h"

namespace {

// V turns a whole number into Fixed4; Fixed4One and a bare 0 are already fixed-point and need no
// V.
constexpr Fixed4 V(qint64 whole) {
    return IntToFixed4(whole);
}

// The minimum below 0 lets a register with bit 15 set read as a negative
// temperature.
constexpr Fixed4 TemperatureMinimum = -1;
// The largest 16-bit register value. It is the maximum of temperature, current and analog signals,
// and it also fills the argument after the edit type, where addRelayStatus passes its demoBase.
constexpr Fixed4 FullRegister = V(65535);

// Celsius is the unit of range 0. AddSignalRange adds Fahrenheit with the same limits as range 1,
// and SignalUnitText picks between them by TemperatureRangeIndex.
const QString Celsius = QStringLiteral("°C");
const QString Fahrenheit = QStringLiteral("°F");

// SetSignalSaveId takes no row, so each helper calls it right after the AddSignal it belongs to.
// Keep that pair together.
void addIdentifier(quint8 m, const char* title, const char* key, TDependencyIndex item) {
    AddSignal(m, QLatin1String(title), QString(), V(1), V(12), Fixed4One, setIdentifier, 0, 7,
              {item}, false, 0, 0, false, true, oliNone);
    SetSignalSaveId(QLatin1String(key), -1);
}

// Takes a list of items so that Unit Temperature can also name a demo item.
void addTemperature(quint8 m, const QString& title, const QString& key,
                    std::initializer_list<TDependencyIndex> items) {
    AddSignal(m, title, Celsius, TemperatureMinimum, FullRegister, Fixed4One, setTemperature,
              FullRegister, 5, items, false, 0, 0, false, true, oliNone);
    AddSignalRange(Fahrenheit, TemperatureMinimum, FullRegister);
    SetSignalSaveId(key, -1);
}

void addTemperature(quint8 m, const char* title, const char* key, TDependencyIndex item) {
    addTemperature(m, QLatin1String(title), QLatin1String(key), {item});
}

// The phase letter ends both the title and the key: 'A' gives "Differential Current Phase A" and
// "DifCurPhsA". The second item is the demo item.
void addDifferentialCurrent(quint8 m, QChar phase, TDependencyIndex item, TDependencyIndex demo) {
    AddSignal(m, QStringLiteral("Differential Current Phase ") + phase, QStringLiteral("A"), 0,
              FullRegister, Fixed4One, setCurrent, FullRegister, 10, {item, demo}, false, 0, 0,
              false, true, oliNone);
    SetSignalSaveId(QStringLiteral("DifCurPhs") + phase, -1);
}

// The masks are 0x0001, 0x0002 and 0x0004 for relays 1 to 3, with bit index relay - 1. Only relay
// 1 has demoBase V(1).
void addRelayStatus(quint8 m, int relay, TDependencyIndex item, Fixed4 demoBase,
                    bool advanceAddress) {
    // The three relays share one register, one bit each.
    const quint16 mask = static_cast<quint16>(1u << (relay - 1));
    // Only relay 3 passes advanceAddress true, so relays 1 and 2 stay on the same register and the
    // address moves on only after relay 3.
    AddSignal(m, QStringLiteral("Relay #%1 Status").arg(relay), QString(), 0, V(1), Fixed4One,
              setValueList, demoBase, 0, {item}, false, mask, static_cast<quint8>(relay - 1), false,
              advanceAddress, oliRelayStatus);
    SetSignalSaveId(QStringLiteral("Rly%1Sta").arg(relay), -1);
}

} // namespace

// The calls must run in order: StartSignalDefinitions, then blocks opened and closed in turn, then
// FinishSignalDefinitions. Each row uses the address the previous row left.
void DefineSignals(quint8 mode) {
    const quint8 m = mode;
    StartSignalDefinitions();

    // Offered first in the signal choices; shares 2001 and belongs to no block,
    // so it is never read.
    AddSignal(m, QStringLiteral("NOT USED"), QString(), 0, V(1), Fixed4One, setNumber, 0, 0, {},
              false, 0, 0, false, false, oliNone);
    SetSignalSaveId(QStringLiteral("NotUsd"), -1);

    // NOT USED passed advanceAddress false, so Hottest Stator ID also sits at 2001. Block 1 runs
    // 2001..2018: four hottest rows, six stators, six other temperatures, and highest-temperature
    // rows 1 and 2.
    StartSignalBlock();
    addIdentifier(m, "Hottest Stator ID", "HotStaId", deiHottestStatorId);
    addTemperature(m, "Hottest Stator Temperature", "HotStaTmp", deiHottestStatorTemperature);
    // Acts on the row just added, Hottest Stator Temperature, which is the only row here with a
    // units dependency. SignalUnitText reads it from Dependencies[dtiUnits].
    SetSignalDependency(deiTemperatureUnits, dtiUnits);
    addIdentifier(m, "Hottest Non-Stator ID", "HotNonStaId", deiHottestNonStatorId);
    addTemperature(m, "Hottest Non-Stator Temperature", "HotNonStaTmp",
                   deiHottestNonStatorTemperature);
    const TDependencyIndex stators[6] = {deiStator1Temperature, deiStator2Temperature,
                                         deiStator3Temperature, deiStator4Temperature,
                                         deiStator5Temperature, deiStator6Temperature};
    // i counts from 1 for the titles and keys; the array index is i - 1.
    for (int i = 1; i <= 6; ++i)
        addTemperature(m, QStringLiteral("Stator %1 Temperature").arg(i),
                       QStringLiteral("Sta%1Tmp").arg(i), {stators[i - 1]});
    addTemperature(m, "Front Bearing Temperature", "FntBrgTmp", deiFrontBearingTemperature);
    addTemperature(m, "Rear Bearing Temperature", "RerBrgTmp", deiRearBearingTemperature);
    addTemperature(m, "Bearing Box Temperature", "BrgBoxTmp", deiBearingBoxTemperature);
    addTemperature(m, "Ambient Temperature", "AmbTmp", deiAmbientTemperature);
    addTemperature(m, "RTD 11 Temperature", "Rtd11Tmp", deiRtd11Temperature);
    addTemperature(m, "RTD 12 Temperature", "Rtd12Tmp", deiRtd12Temperature);

    const TDependencyIndex highest[12] = {
        deiHighestTemperatureOfRtd1,  deiHighestTemperatureOfRtd2,  deiHighestTemperatureOfRtd3,
        deiHighestTemperatureOfRtd4,  deiHighestTemperatureOfRtd5,  deiHighestTemperatureOfRtd6,
        deiHighestTemperatureOfRtd7,  deiHighestTemperatureOfRtd8,  deiHighestTemperatureOfRtd9,
        deiHighestTemperatureOfRtd10, deiHighestTemperatureOfRtd11, deiHighestTemperatureOfRtd12};
    for (int i = 1; i <= 12; ++i) {
        // Block 1 holds 18 registers; the third highest-temperature row opens block 2.
        if (i == 3) {
            EndSignalBlock();
            StartSignalBlock();
        }
        addTemperature(m, QStringLiteral("Highest Temperature of RTD %1").arg(i),
                       QStringLiteral("HghTmpRtd%1").arg(i), {highest[i - 1]});
    }

    // The FullRegister given here is only the row's own range; SignalMaximum takes an analog
    // input's maximum from the scaling channel (Max_AIn1 or Max_AIn2).
    AddSignal(m, QStringLiteral("Analog Input 1"), QString(), 0, FullRegister, Fixed4One,
              setAnalogInput1, FullRegister, 5, {deiAnalogInput1}, false, 0, 0, false, true,
              oliNone);
    SetSignalSaveId(QStringLiteral("AnaInp1"), -1);
    AddSignal(m, QStringLiteral("Analog Input 2"), QString(), 0, FullRegister, Fixed4One,
              setAnalogInput2, FullRegister, 5, {deiAnalogInput2}, false, 0, 0, false, true,
              oliNone);
    SetSignalSaveId(QStringLiteral("AnaInp2"), -1);
    // deiDemoMode1 is a second dependency item, in the same way as the demo items of the
    // differential currents.
    addTemperature(m, QStringLiteral("Unit Temperature"), QStringLiteral("UntTmp"),
                   {deiUnitTemperature, deiDemoMode1});
    addDifferentialCurrent(m, QLatin1Char('A'), deiDifferentialCurrentPhaseA, deiDemoMode2);
    addDifferentialCurrent(m, QLatin1Char('B'), deiDifferentialCurrentPhaseB, deiDemoMode3);
    addDifferentialCurrent(m, QLatin1Char('C'), deiDifferentialCurrentPhaseC, deiDemoMode4);

    // Skipping 2035 and 2036 keeps these registers in block 2's read without adding signal rows.
    SkipSignalAddress(); // 2035 fault class
    SkipSignalAddress(); // 2036 fault code
    EndSignalBlock();

    // Block 3 holds the one register, 2037, that the three relay bits share.
    StartSignalBlock();
    addRelayStatus(m, 1, deiRelay1Status, V(1), false);
    addRelayStatus(m, 2, deiRelay2Status, 0, false);
    addRelayStatus(m, 3, deiRelay3Status, 0, true);
    EndSignalBlock();

    FinishSignalDefinitions();
}
