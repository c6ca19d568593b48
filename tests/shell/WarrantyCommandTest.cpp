// The hidden "Submit Warranty" command against the simulator: hidden with
// its tab, offline it says why, online it reads the device's settings into
// the transfer column (the program's own values stay) and shows the form
// with them; declined, it shows nothing.

#include "DeviceFixture.h"

#include "FrmWarranty.h"
#include "RowChecks.h"
#include "ValueText.h"
#include "WarrantyCommand.h"

#include <QAction>
#include <QTabWidget>

namespace {

class WarrantyCommand : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        TfrmWarranty::SetAnswerHook([this](TfrmWarranty& form) {
            ++formsShown;
            settingList = form.SettingList();
            form.bibClos->click();
        });
    }
    void TearDown() override {
        TfrmWarranty::SetAnswerHook({});
        DeviceFixture::TearDown();
    }
    void trigger() { form->Command(QStringLiteral("blbWarranty"))->trigger(); }
    // A row the test changes on the device, and the value it gets there.
    int changedRow() {
        for (int row = 1; row <= ParameterCount; ++row)
            if (changeable(row) && IsValueListParameter(table(), row) &&
                otherValue(row) != rec(row).Value_Index[ControlMode])
                return row;
        return 0;
    }

    int formsShown = 0;
    TWarrantySettingList settingList;
};

TEST_F(WarrantyCommand, TheCommandAndItsTabStayHidden) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    QAction* command = form->Command(QStringLiteral("blbWarranty"));
    ASSERT_NE(command, nullptr);
    EXPECT_FALSE(command->isVisible());
    QWidget* tab = form->RibbonMenu->findChild<QWidget*>(QStringLiteral("TabWarranty"));
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(form->RibbonMenu->isTabVisible(form->RibbonMenu->indexOf(tab)));
}

TEST_F(WarrantyCommand, OfflineItSaysWhyAndTouchesNothing) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    trigger();
    EXPECT_EQ(answers.texts(), QStringList{WarrantyOfflineText});
    EXPECT_EQ(setupRuns, 0);
    EXPECT_EQ(formsShown, 0);
    EXPECT_TRUE(sim->log().empty());
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(WarrantyCommand, OnlineItReadsTheDeviceIntoTheTransferColumnAndShowsTheForm) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    const int row = changedRow();
    ASSERT_GT(row, 0);
    const Fixed4 program = rec(row).Value_Index[ControlMode];
    const Fixed4 device = otherValue(row);
    bank().setValue(rec(row).PRMADDR, ToRegister16(device));
    ParametersModified = 0;
    answers.push(mrYes);

    trigger();

    ASSERT_EQ(answers.shown().size(), 1) << answers.lastText().toStdString();
    EXPECT_EQ(answers.shown().front().text, WarrantyReadQuestion);
    EXPECT_EQ(answers.shown().front().kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(formsShown, 1);
    EXPECT_EQ(frmWarranty, nullptr);
    EXPECT_EQ(BusyCounter.load(), 0);
    // The device's value is in the transfer column and on the form's list;
    // the program's own settings are as they were.
    EXPECT_EQ(rec(row).Value_Index[TransferColumn], device);
    EXPECT_EQ(rec(row).Value_Index[ControlMode], program);
    EXPECT_EQ(ParametersModified, 0);
    const int line = static_cast<int>(settingList.Names.indexOf(rec(row).Title.toHtmlEscaped()));
    ASSERT_GE(line, 0);
    EXPECT_EQ(settingList.Values[line],
              ValueListText(table(), row, ControlMode, QString(), device));
    EXPECT_NE(settingList.Values[line],
              ValueListText(table(), row, ControlMode, QString(), program));
}

TEST_F(WarrantyCommand, DeclinedItReadsNothingAndShowsNoForm) {
    ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
    ASSERT_NO_FATAL_FAILURE(goOnline());
    const int row = changedRow();
    ASSERT_GT(row, 0);
    bank().setValue(rec(row).PRMADDR, ToRegister16(otherValue(row)));
    rec(row).Value_Index[TransferColumn] = rec(row).Value_Index[ControlMode];
    answers.push(mrNo);

    trigger();

    EXPECT_EQ(answers.texts(), QStringList{WarrantyReadQuestion});
    EXPECT_EQ(formsShown, 0);
    EXPECT_EQ(rec(row).Value_Index[TransferColumn], rec(row).Value_Index[ControlMode]);
    EXPECT_EQ(BusyCounter.load(), 0);
}

} // namespace
