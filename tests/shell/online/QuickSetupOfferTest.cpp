// The wizard offered at the end of the start-up connect sequence: Yes opens
// it once the program is online, No leaves it closed; offline, Yes first asks
// for the firmware the wizard is for.

#include "OnlineFixture.h"

#include "DeviceBuilder.h"
#include "QuickSetup.h"
#include "QuickSetupCommand.h"

#include <QPushButton>

namespace {

class QuickSetupOffer : public OnlineFixture {
protected:
    void TearDown() override {
        TQuickSetup::SetAnswerHook({});
        QuickSetup = nullptr;
        wizard.reset();
        OnlineFixture::TearDown();
    }
    std::unique_ptr<TQuickSetup> wizard;
};

TEST_F(QuickSetupOffer, TheAnswerDecidesWhetherTheWizardOpensOnline) {
    for (const int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer);
        InitializeDeviceDescription();
        if (OnlineFlag)
            setup->Close_Communications();
        OptionShowWelcome = 0;
        OptionStartupQuestions = 1;
        OptionBackupAfterOnline = 0;
        wizard = std::make_unique<TQuickSetup>();
        QuickSetup = wizard.get();
        struct Opened {
            int times = 0;
            bool online = false;
            int busy = 0;
        } opened;
        TQuickSetup::SetAnswerHook([&opened](TQuickSetup& w) {
            ++opened.times;
            opened.online = OnlineFlag != 0;
            opened.busy = BusyCounter;
            w.F3OK->click();
        });
        answers.clear();
        answers.push(mrYes); // connected
        answers.push(mrYes); // connected, identify
        answers.push(answer);
        TMainForm& f = createForm();
        f.Timer1Timer();
        EXPECT_EQ(answers.lastText(), QuickSetupQuestion);
        EXPECT_EQ(opened.times, answer == mrYes ? 1 : 0);
        if (answer == mrYes) {
            EXPECT_TRUE(opened.online);
            // The connect sequence's hold and the wizard's own.
            EXPECT_EQ(opened.busy, 2);
        }
        EXPECT_EQ(BusyCounter.load(), 0);
        destroyForm();
        QuickSetup = nullptr;
        wizard.reset();
    }
}

TEST_F(QuickSetupOffer, OfflineYesAsksForTheFirmwareFirst) {
    struct Case {
        int answer;     // to the firmware note
        quint8 cancels; // the selection window's answer
        int selections;
        int opened;
    };
    const Case cases[] = {{mrAbort, 0, 0, 0}, {mrOk, 1, 1, 0}, {mrOk, 0, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer * 10 + c.cancels);
        InitializeDeviceDescription();
        OptionShowWelcome = 0;
        OptionStartupQuestions = 1;
        wizard = std::make_unique<TQuickSetup>();
        QuickSetup = wizard.get();
        int opened = 0;
        TQuickSetup::SetAnswerHook([&opened](TQuickSetup& w) {
            ++opened;
            w.F3OK->click();
        });
        selectionsShown = 0;
        selectionCancels = c.cancels;
        answers.clear();
        answers.push(mrNo);  // not connected: the program stays offline
        answers.push(mrYes); // the quick setup
        answers.push(c.answer);
        TMainForm& f = createForm();
        f.Timer1Timer();
        EXPECT_FALSE(OnlineFlag);
        EXPECT_EQ(answers.texts().mid(1),
                  (QStringList{QuickSetupQuestion, QuickSetupFirmwareText}));
        EXPECT_EQ(selectionsShown, c.selections);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(BusyCounter.load(), 0);
        destroyForm();
        QuickSetup = nullptr;
        wizard.reset();
    }
}

} // namespace
