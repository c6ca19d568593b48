#pragma once
// The monitor panel shown offline (no link at all), as the main window opens
// it for its demo: the forms marked as created, the signal lists filled, the
// meter settings read from fresh settings.

#include "CustomRegistry.h"
#include "DeviceState.h"
#include "MessageAnswers.h"
#include "MeterSettings.h"
#include "Moni.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "MonitorTestSupport.h"
#include "SerialSetup.h"

#include <memory>

class MoniOfflineTest : public MonitorDeviceTest {
protected:
    void SetUp() override {
        MonitorDeviceTest::SetUp();
        InitializeMonitorState();
        InitializeMonitorScales();
        InitializeMeterSettings();
        SerialSetup = nullptr;
        OnlineFlag = 0;
        DemoMode = 1;
        FormsCreated = 1;
        moni = std::make_unique<TMoni>();
    }
    void TearDown() override {
        moni.reset();
        FormsCreated = 0;
        DemoMode = 0;
        MonitorActive = 0;
        InitializeMonitorState();
        InitializeMeterSettings();
    }

    // The panel as shown: settings read, lists filled.
    void show() { moni->FormShow(); }

    // A value of MON\SETTINGS, section "MENU" (as the registry holds it).
    static QString stored(const QString& name) {
        TReg reg;
        reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\MON\\SETTINGS"));
        return reg.ReadString(QStringLiteral("MENU"), name, QStringLiteral("<none>"));
    }
    static void store(const QString& name, const QString& value) {
        TReg reg;
        reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60\\MON\\SETTINGS"));
        reg.WriteString(QStringLiteral("MENU"), name, value);
    }

    MessageAnswers answers;
    std::unique_ptr<TMoni> moni;
};
