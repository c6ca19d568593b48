#pragma once
// The device description built afresh, with the shared state the value
// routines read put back to known values: '.' and ',' as separators, control
// mode 0, no factory mode, empty scaling, the real clock and random generator,
// no value-warning sink.

#include "DemoValues.h"
#include "DeviceFixture.h"
#include "RowChecks.h"
#include "ValueAccess.h"
#include "ValueText.h"

class ValuesFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        freshDevice();
    }
    void TearDown() override {
        resetShared();
        DeviceFixture::TearDown();
    }

    // The tables built again and the shared state put back.
    static void freshDevice() {
        InitializeDeviceDescription();
        ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
        resetShared();
    }

    static void resetShared() {
        ControlMode = 0;
        ParametersModified = 0;
        OptionFactoryMode = 0;
        SignalScaling = TSignalScaling{};
        SetClockSource({});
        SetDemoRandomGenerator(nullptr);
        SetValueWarningSink({});
    }

    // The parameter (signal) row with that title; fails the test when none.
    static int parameterRow(const QString& title) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (parameter(row).Title == title)
                return row;
        ADD_FAILURE() << "no parameter " << title.toStdString();
        return 0;
    }
    static int signalRow(const QString& title) {
        for (int row = 1; row <= SignalCount; ++row)
            if (signal(row).Title == title)
                return row;
        ADD_FAILURE() << "no signal " << title.toStdString();
        return 0;
    }
    static int unitRow() { return DependencyMap[deiTemperatureUnits]; }
    // Sets the unit of temperature (0 Celsius, 1 Fahrenheit) in a column.
    static void setUnit(int unit, int column) {
        parameter(unitRow()).Value_Index[static_cast<std::size_t>(column)] = F(unit);
    }

    // Turns rows first..first+count-1 into one item of the given edit type
    // (the rows after the first become its continuation rows).
    static void makeItem(int first, int count, quint8 editType) {
        for (int i = 0; i < count; ++i) {
            PRM_REC& rec = parameter(first + i);
            rec.EDIT_TYPE = editType;
            rec.IsContinuation = i > 0;
            rec.ValueSTR.Items.clear();
            rec.Range_Step.Ranges.assign(1, TPrmRange{0, F(65535), QString()});
        }
    }
};

inline std::string str(const QString& text) {
    return text.toStdString();
}
