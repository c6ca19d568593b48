#pragma once
// The trend recorder window online with the device simulator (Modbus TCP,
// device 1) on fresh settings, its temporary folder private to the test, its
// message boxes and file dialogs answered by the test.

#include "DeviceBuilder.h"
#include "DeviceState.h"
#include "ErrForm.h"
#include "FileDialogAnswers.h"
#include "FileDrive.h"
#include "LinkSettings.h"
#include "MessageAnswers.h"
#include "RegisterLink.h"
#include "SerialSetup.h"
#include "Simulator.h"
#include "TempSettings.h"
#include "TrendBuffer.h"
#include "Trender.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class TrenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        InitializeDeviceDescription();
        // The buffer lives for the whole program; each test starts as the
        // program does, with it empty.
        TrendBuffer().ResetTrendBuffer();
        TempFolder = temp.path();
        m_oldTiming = TSerialSetup::Timing;
        m_oldLinkTiming = RegisterLink::Timing;
        TSerialSetup::Timing.ReopenPause = 0;
        RegisterLink::Timing.MaxAttempts = 1;
        ErrForm = new TErrForm;
        TErrForm::SetAnswerHook([](TErrForm& window) {
            ADD_FAILURE() << "unexpected \"Error Detected\"";
            window.AbortB->click();
        });
        sim = std::make_unique<zen60sim::Simulator>();
        sim->addDevice(1);
        std::string error;
        ASSERT_TRUE(sim->start(&error)) << error;
        PointLinkAtSimulator(sim->port(), responseTimeoutMs);
        // As the program's wiring answers link errors: through "Error Detected".
        link = std::make_unique<RegisterLink>();
        link->hooks.answerError = AskErrorWindow;
        ProgramLink = link.get();
        setup = std::make_unique<TSerialSetup>(*link);
        SerialSetup = setup.get();
        form = std::make_unique<TTrender>();
        form->hooks.synchronizeWithKeypad = [this] {
            ++cycles;
            if (onCycle)
                onCycle(cycles);
        };
    }

    void TearDown() override {
        form.reset();
        SerialSetup = nullptr;
        setup.reset();
        ProgramLink = nullptr;
        link.reset();
        TErrForm::SetAnswerHook({});
        delete ErrForm;
        ErrForm = nullptr;
        TSerialSetup::Timing = m_oldTiming;
        RegisterLink::Timing = m_oldLinkTiming;
        if (sim)
            sim->stop();
        ProjectTextFile.cancel();
        BusyCounter = 0;
        TrendActive = 0;
    }

    void goOnline() {
        setup->Load_Baud();
        setup->open_communications();
        ASSERT_TRUE(setup->IsConnected()) << qPrintable(answers.lastText());
        ASSERT_EQ(OnlineFlag, 1);
    }

    // Shows the window as the main window does (online).
    void showWindow() {
        TrendDemoMode = OnlineFlag ? 0 : 1;
        form->show();
        form->FormShow();
        form->FormActivate();
    }

    // Selects the signal row in channel n's list.
    void selectSignal(int n, int row) {
        QComboBox* list = form->Signal[n];
        for (int i = 0; i < list->count(); ++i)
            if (GetComboTag(list, i, -1) == row) {
                list->setCurrentIndex(i);
                return;
            }
        ADD_FAILURE() << "signal row " << row << " not listed";
    }

    // The first `skip`-th readable signal of a block.
    static int rowInBlock(int block, int skip = 0) {
        const TSignalBlock& b = SignalBlocks[block];
        return b.FirstRow + 1 + skip;
    }

    // Three signals of block 1 and three of block 2.
    void selectSixSignals() {
        for (int n = 1; n <= 3; ++n)
            selectSignal(n, rowInBlock(1, n));
        for (int n = 4; n <= 6; ++n)
            selectSignal(n, rowInBlock(2, n - 4));
    }

    // Requests of the simulator's log reading from the register on.
    int readsFrom(int start) const {
        int count = 0;
        for (const auto& entry : sim->log())
            if (entry.function == 3 && entry.start == start)
                ++count;
        return count;
    }

    void fault(const char* text) {
        std::string error;
        const auto rule = zen60sim::ParseFault(text, &error);
        ASSERT_TRUE(rule) << error;
        sim->addFault(*rule);
    }

    int responseTimeoutMs = 300;
    QTemporaryDir temp;
    TempSettings settings;
    MessageAnswers answers;
    std::unique_ptr<zen60sim::Simulator> sim;
    std::unique_ptr<RegisterLink> link;
    std::unique_ptr<TSerialSetup> setup;
    std::unique_ptr<TTrender> form;
    int cycles = 0;
    std::function<void(int cycle)> onCycle;
    QString chosenFile;
    int dialogsShown = 0;
    // Every file dialog chooses chosenFile (empty: cancelled).
    FileDialogAnswers dialogs{[this](const TFileDialogRequest&) {
        ++dialogsShown;
        return chosenFile;
    }};

private:
    TSerialSetupTiming m_oldTiming;
    RegisterLinkTiming m_oldLinkTiming;
};
