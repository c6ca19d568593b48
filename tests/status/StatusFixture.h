#pragma once
// The status window's ground: fresh settings and device tables, the US
// locale, a seeded demo generator, every message box answered and recorded,
// and the device simulator (Modbus TCP) behind an open link that the
// program's SerialSetup owns.

#include "MessageAnswers.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "Simulator.h"
#include "StatFault.h"
#include "TempSettings.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

class StatusFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulator with devices at the addresses, and the link open to it.
    void goOnline(std::vector<int> addresses = {1});
    // The link opened again with the setup's network connection type.
    void makeMultiDrop();
    // The link opened again with the given delay before every request (a
    // figure no wait of the program shares, so the waits can be told apart).
    void useCommandDelay(quint16 milliseconds);
    // A simulator fault in its text form ("silence#1115-1118").
    void fault(const char* text);
    zen60sim::Bank& bank(int address = 1) { return *sim->device(address); }
    // (start, count) of every read in the log.
    std::vector<std::pair<int, int>> reads() const;
    // Runs the window's loop; calls `during` with the log's size after every
    // new request the simulator logs until it returns true (then the loop is
    // left to end).
    void runLoop(const std::function<bool(std::size_t logged)>& during);
    // The window, created (and made the program's StatFault) on first use.
    TStatFault& form();
    QString text(const QString& labelName);

    TempSettings settings;
    MessageAnswers answers;
    QRandomGenerator random{20240305};
    std::unique_ptr<zen60sim::Simulator> sim;
    std::unique_ptr<TSerialSetup> setup;
    std::unique_ptr<TStatFault> window;

private:
    TSerialSetupTiming m_oldTiming;
    RegisterLinkTiming m_oldLinkTiming;
};
