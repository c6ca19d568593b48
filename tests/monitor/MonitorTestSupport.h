#pragma once
// What the monitoring tests share: the signal rows of the built-in list they
// use, and a guard that puts the number separators back.

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "TempSettings.h"
#include "WuvoShared.h"

#include <QString>
#include <gtest/gtest.h>

// The row of the signal with this title; fails the test when there is none.
int SignalRow(const QString& title);

// Restores the program's number separators after a test changes them.
class NumberFormatGuard {
public:
    NumberFormatGuard() : m_format(ProgramNumberFormat()) {}
    ~NumberFormatGuard() { ProgramNumberFormat() = m_format; }
    NumberFormatGuard(const NumberFormatGuard&) = delete;
    NumberFormatGuard& operator=(const NumberFormatGuard&) = delete;

private:
    TNumberFormat m_format;
};

// The device description built afresh on fresh settings, with '.' and ','.
class MonitorDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        ApplyLocaleSeparators(QLatin1Char('.'), QLatin1Char(','));
        SignalScaling = TSignalScaling{};
    }

    TempSettings settings;
    NumberFormatGuard format;
};
