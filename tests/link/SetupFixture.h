#pragma once
// The program's register link and its communication setup window on fresh
// settings, with the device simulator serving Modbus TCP on its own port and
// the "Error Detected" window answered from a script.

#include "ErrForm.h"
#include "LongLivedWindows.h"
#include "MessageAnswers.h"
#include "SerialSetup.h"
#include "Simulator.h"
#include "TempSettings.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

// One showing of "Error Detected" as the user saw it.
struct ErrorWindowSeen {
    QString caption;
    QString title;
    QString message;
    bool ignoreEnabled = false;
};

enum class ErrorAnswer { Retry, Ignore, Abort, CloseBox };

class SetupFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a value of COM\SETTINGS\SETUP before the window loads them.
    void setSetting(const QString& name, const QString& value);
    QString setting(const QString& name) const;
    // The simulator (device 1) and the settings that point the window's
    // Ethernet page at it (Modbus TCP, 127.0.0.1, its port, shortest waits).
    void startSimulator(zen60sim::SimConfig config = {});
    // Loads the settings into the window and opens the link (no window shown).
    void openLink();
    // The window shown (modeless, so the test drives it) and made active.
    void showSetup();
    // Leaves an edit the way the user does: the focus moves on.
    void typeAndLeave(QLineEdit* edit, const QString& text);

    TempSettings settings;
    MessageAnswers answers;
    std::unique_ptr<zen60sim::Simulator> sim;
    // Frees the setup, "Error Detected" and the link after the test.
    LongLivedWindowsGuard windows;
    // The program's communication setup (SerialSetup) on its register link.
    TSerialSetup* setup = nullptr;
    std::deque<ErrorAnswer> errorAnswers;
    std::vector<ErrorWindowSeen> errorWindows;

private:
    TSerialSetupTiming m_oldTiming;
};
