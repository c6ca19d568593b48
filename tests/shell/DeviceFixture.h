#pragma once
// A started main window wired as the program wires it, whose register link
// and communication setup are the program's own, pointed at the device
// simulator (Modbus TCP, device 1). The setup's window is never shown: the
// main window's setup hook opens the link directly, or leaves it closed when
// the test says the user cancelled. "Scan Results" and "Error Detected" are
// answered without showing them, and the selection window is replaced by a
// recorder.

#include "CtrlSel.h"
#include "CustomRegistry.h"
#include "DeviceCommands.h"
#include "DeviceConversations.h"
#include "DeviceHooks.h"
#include "ErrForm.h"
#include "LinkSettings.h"
#include "LongLivedWindows.h"
#include "ParameterPage.h"
#include "ParameterRows.h"
#include "ParameterTransfer.h"
#include "ProgramWiring.h"
#include "RegisterConversion.h"
#include "RegisterLink.h"
#include "RowChecks.h"
#include "SerialSetup.h"
#include "ShellFixture.h"
#include "Simulator.h"
#include "StatusWin.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "WinV.h"

#include <QLabel>
#include <QPushButton>
#include <memory>
#include <vector>

class DeviceFixture : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        LinkFlags = {0, 0, 0};
        OnlineFlag = 0;
        m_oldSetupTiming = TSerialSetup::Timing;
        TSerialSetup::Timing.ReopenPause = 0;
        m_oldLinkTiming = RegisterLink::Timing;
        RegisterLink::Timing.MaxAttempts = 1;
        m_oldTransferTiming = ParameterTransferTiming;
        ParameterTransferTiming.EndWait = 0;
        ErrForm = new TErrForm;
        TErrForm::SetAnswerHook([this](TErrForm& form) {
            errorTexts.push_back(form.ErrMes2->text());
            form.AbortB->click();
        });
        StatusWin = new TStatusWin;
        WinV = new TWinV;
        TWinV::SetAnswerHook([](TWinV& form) { form.CloseB->click(); });
    }

    void TearDown() override {
        FormsCreated = 0;
        UnwireProgram();
        ShellFixture::TearDown();
        if (setup)
            setup->Close_Communications();
        windows.release();
        ParameterTransferTiming = m_oldTransferTiming;
        TSerialSetup::Timing = m_oldSetupTiming;
        RegisterLink::Timing = m_oldLinkTiming;
        if (sim)
            sim->stop();
        OnlineFlag = 0;
        MainViewMode = 0;
    }

    // The simulator with device 1 on the firmware, the program's selection on
    // its own firmware, and the main window started offline. setupOpens:
    // whether the communication setup, when run, goes online.
    void startDevice(int deviceFirmware, quint16 programFirmware, bool setupOpens = true) {
        sim = std::make_unique<zen60sim::Simulator>();
        sim->addDevice(1, deviceFirmware);
        for (int address : extraDevices)
            sim->addDevice(address, deviceFirmware);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        PointLinkAtSimulator(sim->port(), 400);
        ProgramLink = new RegisterLink;
        SerialSetup = new TSerialSetup(*ProgramLink);
        setup = SerialSetup;

        TMainForm& f = create();
        WireProgram(f);
        TSerialSetup* s = setup;
        f.link.runCommunicationSetup = [this, s, setupOpens] {
            ++setupRuns;
            if (!setupOpens)
                return;
            s->Load_Baud();
            s->open_communications();
        };
        f.show();
        // As after the program's start: rebuilt tables refill grid and tree.
        FormsCreated = 1;
        RebuildDeviceTables(1);
        // The connect sequence and the heartbeat stay out of these tests.
        f.Timer1.stop();
        f.Timer2.stop();
        commands = f.DeviceCommands;
        commands->showSelection = [this] {
            ++selectionShown;
            SelectionCancelled = 1;
        };
        selectFirmware(programFirmware);
        DeviceAddress = 1;
        sim->clearLog();
    }

    // Online on matching firmware, the simulator faulting as the text says
    // ("exception:4#1101-1101").
    void startOnlineWithFault(const char* fault) {
        ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
        ASSERT_NO_FATAL_FAILURE(goOnline());
        const auto rule = zen60sim::ParseFault(fault);
        ASSERT_TRUE(rule);
        sim->addFault(*rule);
    }

    void goOnline() {
        form->link.runCommunicationSetup();
        ASSERT_TRUE(OnlineFlag) << qPrintable(answers.lastText());
        sim->clearLog();
    }

    // The program's selection on the firmware's entry, tables rebuilt.
    static void selectFirmware(quint16 number) {
        for (int i = 0; i < FlashCount; ++i)
            if (FlashList[static_cast<std::size_t>(i)]->FlashNum == number)
                SelectedFlashIndex = i;
        FlashNumber = number;
        ParametersModified = 0;
        RebuildDeviceTables(1);
    }

    zen60sim::Bank& bank() { return *sim->device(1); }

    // Requests of the log that write (function 6 or 16).
    std::vector<zen60sim::LogEntry> writes() const {
        std::vector<zen60sim::LogEntry> out;
        for (const zen60sim::LogEntry& entry : sim->log())
            if (entry.function == 6 || entry.function == 16)
                out.push_back(entry);
        return out;
    }

    static const TRowTable& table() { return ParameterRows::table(); }
    static PRM_REC& rec(int row) { return ParameterRows::rec(row); }
    static bool isClock(int reg) { return reg >= 1088 && reg <= 1093; }
    // Rows whose value a test may change on either side: not the clock, the
    // service code, the firmware or the units that choose other rows' ranges.
    static bool changeable(int row) {
        const PRM_REC& r = rec(row);
        return IsParameterInFirmware(table(), row) && !isClock(r.PRMADDR) && r.PRMADDR < 1099 &&
               r.PrmListId != pliUnitOfTemperature &&
               r.PrmListId != pliUnitOfInternalAlarmTemperature &&
               IsParameterTransmittable(table(), row, ControlMode, 2);
    }
    static Fixed4 otherValue(int row) { return ParameterRows::otherValue(row); }
    // Registers the program writes whose program value differs from the bank.
    std::vector<int> differences() {
        std::vector<int> regs;
        for (int row = 1; row <= ParameterCount; ++row) {
            if (!changeable(row))
                continue;
            const int reg = rec(row).PRMADDR;
            if (ParameterValueForDevice(table(), row, ControlMode) != bank().value(reg))
                regs.push_back(reg);
        }
        return regs;
    }

    MessageAnswers answers;
    std::unique_ptr<zen60sim::Simulator> sim;
    LongLivedWindowsGuard windows;
    TSerialSetup* setup = nullptr;
    TDeviceCommands* commands = nullptr;
    std::vector<QString> errorTexts;
    // Further simulated devices at these addresses (set before startDevice).
    std::vector<int> extraDevices;
    int setupRuns = 0;
    int selectionShown = 0;

private:
    TSerialSetupTiming m_oldSetupTiming;
    RegisterLinkTiming m_oldLinkTiming;
    TParameterTransferTiming m_oldTransferTiming;
};
