#pragma once
// A main window wired as the program wires it, to a register link and
// communication setup that talk Modbus TCP to the device simulator (device 1),
// on fresh settings. The communication setup,
// the selection window and every message box are answered by the test.

#include "LongLivedWindows.h"
#include "MainForm.h"
#include "MessageAnswers.h"
#include "OnlineCommands.h"
#include "ParameterTransfer.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "Simulator.h"
#include "TempSettings.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

class OnlineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window, wired as the program wires it, shown unless asked not
    // to (the show reads the options and makes the first selection).
    TMainForm& createForm(bool show = true);
    // Frees the window; the setup no longer reports to it.
    void destroyForm();
    // Opens the link as the communication setup's OK does.
    void goOnline();
    // The simulator's requests of the firmware register 1104 from the entry on.
    std::vector<zen60sim::LogEntry> revisionReads(std::size_t from = 0) const;
    void fault(const char* text);
    QString statusText() const;

    TempSettings settings;
    MessageAnswers answers;
    std::unique_ptr<zen60sim::Simulator> sim;
    LongLivedWindowsGuard windows;
    TSerialSetup* setup = nullptr;
    std::unique_ptr<TMainForm> form;

    // How the test answers the communication setup and the selection window.
    bool setupCancels = false;
    quint8 selectionCancels = 0;
    int setupRuns = 0;
    int selectionsShown = 0;

private:
    TSerialSetupTiming m_oldSetupTiming;
    RegisterLinkTiming m_oldLinkTiming;
    TParameterTransferTiming m_oldTransferTiming;
    TMainFormTiming m_oldMainTiming;
};
