// The stored program options steer the link's conversations from the start:
// the properties window, created at start, replaces the flags' start values.

#include "OnlineFixture.h"

#include "CtrlSel.h"
#include "DeviceState.h"
#include "PSetup.h"
#include "ParameterRows.h"
#include "ParameterTransfer.h"
#include "WinV.h"

#include <QPushButton>

namespace {

int RowOfRegister(int reg) {
    for (int row = 1; row <= ParameterCount; ++row)
        if (ParameterRows::rec(row).PRMADDR == reg)
            return row;
    return -1;
}

} // namespace

using ProgramOptionsOnline = OnlineFixture;

TEST_F(ProgramOptionsOnline, EmptySettingsShowScanResultsAndWriteWithoutAsking) {
    // The start values say the opposite of the stored defaults.
    OptionShowScanResults = 0;
    ASSERT_EQ(OptionConfirmTransmit, 1);
    createForm(false);
    TPSetup window;
    PSetup = &window;
    int scanResults = 0;
    TWinV::SetAnswerHook([&](TWinV& w) {
        ++scanResults;
        w.CloseB->click();
    });
    goOnline();

    ASSERT_TRUE(scandriveprocedure(1)) << qPrintable(answers.lastText());
    EXPECT_EQ(scanResults, 1);

    sim->clearLog();
    const int first = RowOfRegister(1001);
    const int last = RowOfRegister(1003);
    ASSERT_GT(first, 0);
    ASSERT_GT(last, first);
    EXPECT_TRUE(TransmitParameterRange(ParameterTable, TParameterGroupFilter::All(), first, last,
                                       ControlMode, false, false, false));
    EXPECT_TRUE(answers.shown().isEmpty()) << qPrintable(answers.lastText());
    bool wrote = false;
    for (const zen60sim::LogEntry& e : sim->log())
        wrote = wrote || (e.function == 16 && e.start == 1001 && e.count == 3);
    EXPECT_TRUE(wrote);
    PSetup = nullptr;
}
