#pragma once
// Builds the device description afresh for every test, with the settings in a
// temporary folder so that no user setting (such as a service access code)
// leaks in.

#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "ServiceAccess.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        DeviceShellHooks() = DeviceHooks{};
        ReloadServiceAccessCode();
        InitializeDeviceDescription();
    }
    void TearDown() override {
        DeviceShellHooks() = DeviceHooks{};
        ReloadServiceAccessCode();
    }

    static PRM_REC& parameter(int row) { return *ParameterTable[static_cast<std::size_t>(row)]; }
    static PRM_REC& signal(int row) { return *SignalTable[static_cast<std::size_t>(row)]; }

    // The parameter row of a register among the rows in use, or nullptr.
    static PRM_REC* parameterAt(int reg) {
        for (int row = 1; row <= ParameterCount; ++row)
            if (parameter(row).PRMADDR == reg)
                return &parameter(row);
        return nullptr;
    }

    static void selectFirmware(int index) {
        SelectedFlashIndex = index;
        RebuildDeviceTables(1);
    }

    TempSettings settings;
};

inline constexpr Fixed4 F(qint64 whole) {
    return IntToFixed4(whole);
}
