// The "Basic Startup Wizard" command against the simulator: offline the user
// confirms and picks the firmware before the wizard opens (Abort or a
// cancelled selection open nothing); on a multi-drop network the user picks
// the node first, the wizard works on that node, and the grid shows the
// wizard's values after it.

#include "DeviceFixture.h"
#include "UserInput.h"

#include "NwT.h"
#include "OnlineCommands.h"
#include "ParameterGridModel.h"
#include "ProjectCommands.h"
#include "QuickSetup.h"
#include "QuickSetupCommand.h"
#include "RowChecks.h"
#include "StatusPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <ostream>

namespace {

// Starts the simulated device with the wizard created, replaces the firmware selection and the
// node tree with hooks that answer as the fields say, and records what the wizard saw when it
// opened.
class QuickSetupCommand : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        // Transmit confirmation is turned off for each test, and the old value is put back in
        // TearDown.
        m_oldConfirmTransmit = OptionConfirmTransmit;
        OptionConfirmTransmit = 0;
    }
    void TearDown() override {
        // The hooks capture this, so they are cleared before the fixture goes; the global pointer
        // is cleared before the wizard it points to is destroyed.
        TQuickSetup::SetAnswerHook({});
        TNwT::SetAnswerHook({});
        QuickSetup = nullptr;
        wizard.reset();
        // NwT is only created by startNetwork; in the offline tests it is null here.
        delete NwT;
        NwT = nullptr;
        NetworkScanned = 0;
        OptionConfirmTransmit = m_oldConfirmTransmit;
        DeviceFixture::TearDown();
    }

    // The program started offline with the wizard created. The selection
    // window picks firmware chosenFirmware, or is cancelled when it is 0.
    void start() {
        ASSERT_NO_FATAL_FAILURE(startDevice(202, 202));
        wizard = std::make_unique<TQuickSetup>();
        QuickSetup = wizard.get();
        // Counts each call; a chosenFirmware of 0 sets SelectionCancelled to 1, and any other
        // number is selected and clears it.
        form->ProjectCommands->showSelection = [this] {
            ++selections;
            if (chosenFirmware == 0) {
                SelectionCancelled = 1;
                return;
            }
            selectFirmware(chosenFirmware);
            SelectionCancelled = 0;
        };
        // Runs when the wizard is shown: records the firmware number, device address and status
        // strip text at that moment, then hands the window to inWizard or, without one, closes it
        // with F3OK.
        TQuickSetup::SetAnswerHook([this](TQuickSetup& w) {
            ++opened;
            seenFirmware = FlashNumber;
            seenAddress = DeviceAddress;
            seenStatus = form->StatusPanel3->text();
            if (inWizard)
                inWizard(w);
            else
                w.F3OK->click();
        });
    }
    // Online on a multi-drop network of devices 1 and 7, scanned; the node
    // tree picks node 7, or is cancelled when pickNode is false.
    void startNetwork() {
        // Slots 1 to MaxNetworkNodes are emptied, so only node 7 is described.
        for (int i = 1; i <= MaxNetworkNodes; ++i)
            NetworkNodes[i] = STAT_REC{};
        NetworkNodes[7] = STAT_REC{true, 202, QStringLiteral("KX-ZEN60")};
        NwT = new TNwT;
        extraDevices = {7};
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(goOnline());
        // The link reports multi-drop and the network counts as scanned, so the command goes to
        // the node tree without offering a scan.
        form->link.isMultiDrop = [] { return true; };
        NetworkScanned = 1;
        TNwT::SetAnswerHook([this](TNwT& tree) {
            ++nodeChoices;
            if (!pickNode) {
                tree.CANCELSCANClick();
                return;
            }
            // The first child of the first top-level item is pressed and selected; the network
            // test expects address 7 afterwards, so that item is node 7.
            tree.NETWORKMouseDown(tree.NETWORK->topLevelItem(0)->child(0));
            tree.SelectDriveClick();
        });
    }
    void trigger() { form->Command(QStringLiteral("Quick"))->trigger(); }
    // Looks the number up in FlashList and builds the status strip's text from its display
    // version; an unknown number gives an empty string.
    static QString firmwareText(quint16 number) {
        for (int i = 0; i < FlashCount; ++i)
            if (FlashList[static_cast<std::size_t>(i)]->FlashNum == number)
                return QStringLiteral(" Firmware: ") +
                       FlashList[static_cast<std::size_t>(i)]->FlashVersionDisplay;
        return {};
    }

    std::unique_ptr<TQuickSetup> wizard;
    quint16 chosenFirmware = 0;
    bool pickNode = true;
    std::function<void(TQuickSetup&)> inWizard;
    int selections = 0;
    int nodeChoices = 0;
    int opened = 0;
    quint16 seenFirmware = 0;
    quint16 seenAddress = 0;
    QString seenStatus;

private:
    quint8 m_oldConfirmTransmit = 0;
};

// ---------------------------------------------------------------- offline

struct OfflineCase {
    const char* name;
    int answer;             // to the firmware note
    quint16 chosenFirmware; // 0: the selection is cancelled
    // How many times the selection window is expected to be asked for.
    int selections;
    bool opens;
};

void PrintTo(const OfflineCase& c, std::ostream* os) {
    *os << c.name;
}

class QuickSetupOffline : public QuickSetupCommand,
                          public ::testing::WithParamInterface<OfflineCase> {};

// One note with OK and Abort always comes first; what follows depends on the answer and the
// selection.
TEST_P(QuickSetupOffline, TheFirmwareIsChosenBeforeTheWizardOpens) {
    const OfflineCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(start());
    chosenFirmware = c.chosenFirmware;
    answers.push(c.answer);

    trigger();

    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].text, QuickSetupFirmwareText);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtInformation);
    EXPECT_EQ(answers.shown()[0].buttons, mbOK | mbAbort);
    EXPECT_EQ(selections, c.selections);
    EXPECT_EQ(opened, c.opens ? 1 : 0);
    if (c.opens) {
        // The wizard is for the firmware chosen, and the status strip
        // already says so.
        EXPECT_EQ(seenFirmware, c.chosenFirmware);
        EXPECT_EQ(seenStatus, firmwareText(c.chosenFirmware));
    }
    EXPECT_EQ(BusyCounter.load(), 0);
    // Offline, nothing reaches the simulator in any of the cases.
    EXPECT_TRUE(sim->log().empty());
}

// Abort stops before the selection even with firmware 145 given; OK with firmware 0 asks once, and
// the cancelled selection opens no wizard; OK with 145 opens it.
INSTANTIATE_TEST_SUITE_P(Answers, QuickSetupOffline,
                         ::testing::Values(OfflineCase{"Abort", mrAbort, 145, 0, false},
                                           OfflineCase{"SelectionCancelled", mrOk, 0, 1, false},
                                           OfflineCase{"FirmwareChosen", mrOk, 145, 1, true}),
                         [](const ::testing::TestParamInfo<OfflineCase>& info) {
                             return std::string(info.param.name);
                         });

// ---------------------------------------------------------------- online

TEST_F(QuickSetupCommand, OnANetworkTheChosenNodeGetsTheWizardsValuesAndTheGridShowsThem) {
    ASSERT_NO_FATAL_FAILURE(startNetwork());
    const int delay = DependencyRow(deiINP01DLY);
    ASSERT_GT(delay, 0);
    // Program memory holds 1 and node 7 must not hold 7 yet, so a 7 read later can only come from
    // the wizard's write.
    rec(delay).Value_Index[ControlMode] = IntToFixed4(1);
    const int delayReg = rec(delay).PRMADDR;
    const quint16 onNode1 = sim->device(1)->value(delayReg);
    ASSERT_NE(sim->device(7)->value(delayReg), 7);
    // The grid lists the delay in the group shown.
    form->cxTabSheet2->RefillSelectedGroup();
    const ParameterGridModel& grid = *form->cxTabSheet2->GridModel;
    ASSERT_GE(grid.GridRowOf(delay), 0);
    const QString before = grid.Row(grid.GridRowOf(delay))[pgcWORKVALUE];

    // The four answers are used in this order by the questions of the write road.
    answers.push(mrYes); // to program memory
    answers.push(mrYes); // to the device
    answers.push(mrYes); // overwrite the device's settings
    answers.push(mrYes); // exit
    // Types 7 into the delay's edit, goes to the last page and presses GO for the device.
    inWizard = [](TQuickSetup& w) {
        auto* edit = qobject_cast<QLineEdit*>(w.Setting(QStringLiteral("SP2_002")));
        ASSERT_NE(edit, nullptr);
        TypeInto(edit, QStringLiteral("7"));
        w.WizardPages->setCurrentIndex(4);
        w.BitBtn3->click();
    };
    trigger();

    EXPECT_GE(nodeChoices, 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(seenAddress, 7) << "the wizard works on the node chosen";
    EXPECT_EQ(sim->device(7)->value(delayReg), 7);
    EXPECT_EQ(sim->device(1)->value(delayReg), onNode1);
    // Every write in the log is addressed to node 7, none to node 1.
    for (const zen60sim::LogEntry& entry : writes())
        EXPECT_EQ(entry.address, 7);
    ASSERT_GE(grid.GridRowOf(delay), 0);
    const QString after = grid.Row(grid.GridRowOf(delay))[pgcWORKVALUE];
    EXPECT_NE(after, before);
    // The grid's row equals a freshly built one, so it shows program memory after the wizard, not
    // the text from before.
    EXPECT_EQ(after, MakeParameterGridRow(delay)[pgcWORKVALUE]);
    EXPECT_EQ(rec(delay).Value_Index[ControlMode], IntToFixed4(7));
    EXPECT_EQ(BusyCounter.load(), 0);
}

TEST_F(QuickSetupCommand, OnANetworkNoNodeChosenOpensNoWizard) {
    ASSERT_NO_FATAL_FAILURE(startNetwork());
    // Cancelling the node tree ends the command: no wizard, no message and no traffic.
    pickNode = false;
    trigger();
    EXPECT_EQ(nodeChoices, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(answers.shown().isEmpty()) << answers.lastText().toStdString();
    EXPECT_TRUE(sim->log().empty());
}

TEST_F(QuickSetupCommand, OnANetworkNeverScannedTheScanIsOfferedFirst) {
    ASSERT_NO_FATAL_FAILURE(startNetwork());
    // Without a scan the command asks first; No ends it before the node tree.
    NetworkScanned = 0;
    answers.push(mrNo);
    trigger();
    EXPECT_EQ(answers.texts(), QStringList{NetworkNotScannedQuestion});
    EXPECT_EQ(nodeChoices, 0);
    EXPECT_EQ(opened, 0);
}

} // namespace
