#pragma once
// A main window started as the program starts it, on fresh settings.

#include "DeviceBuilder.h"
#include "MainForm.h"
#include "MessageAnswers.h"
#include "ShellState.h"
#include "StubPath.h"
#include "TempSettings.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class ShellFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeDeviceDescription();
        InitShellResources();
        ApplicationHelpFile = QStringLiteral("ZEN60_32.hlp");
    }
    void TearDown() override { form.reset(); }

    // Creates the window; show() runs its start-up.
    TMainForm& create() {
        form = std::make_unique<TMainForm>();
        return *form;
    }
    TMainForm& start() {
        create();
        form->show();
        return *form;
    }

    TempSettings settings;
    std::unique_ptr<TMainForm> form;
};
