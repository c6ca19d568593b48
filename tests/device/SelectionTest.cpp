// Model and firmware selection: the model lookups, identification through the
// link's hook, the "Selection" window's Scan, Accept and Cancel, the option
// "Standard software", and unsaved values on a change of selection.

#include "CtrlMeth.h"
#include "MessageAnswers.h"
#include "ValuesFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Exact text of the question that Accept asks when the firmware choice differs from the current
// one. The tests compare it with what MessageAnswers records, so a change of wording in the window
// must be made here too; the window separates paragraphs with "\r\r".
const QString FirmwareQuestion =
    QStringLiteral("The KX-ZEN60 firmware has been changed, the program will now setup the "
                   "software to work with the selected firmware.\r\rProceed?");
// Second question of Accept. It is asked only after the firmware question is answered Yes, and
// only while ParametersModified is set (see UnsavedValuesAreOfferedForSavingBeforeTheRebuild).
const QString UnsavedQuestion =
    QStringLiteral("The parameter values have been changed and not saved. The new selection sets "
                   "every parameter to its default value.\r\rWould you like to save the parameter "
                   "values first?");
// Warning from Scan for a reported firmware that has no entry in the list. This includes a number
// that only matches a listed entry in its low 16 bits.
const QString NotSupported = QStringLiteral("Firmware Version not supported by program.");

// Each test gets a freshly built selection window over the value fixture, with every selection
// global reset before and after.
class SelectionTest : public ValuesFixture {
protected:
    // Order matters here. The base fixture builds the tables first, then the selection state and
    // options are reset. busyBefore is taken before the window exists, so later checks compare the
    // busy count against the state before any window. CtrlMeth is pointed at this window so that
    // code reaching the window through the global finds this instance.
    void SetUp() override {
        ValuesFixture::SetUp();
        InitializeSelectionState();
        OptionStandardSoftware = 0;
        StandardFlashIndex = 0;
        OnlineFlag = 1;
        busyBefore = BusyCounter.load();
        window = std::make_unique<TCtrlMeth>();
        CtrlMeth = window.get();
    }
    // Undoes SetUp in reverse. Emptying the hook leaves the next test with no identification
    // available unless it calls deviceReports.
    void TearDown() override {
        window.reset();
        DeviceIdentifierHook() = DeviceIdentifier{};
        InitializeSelectionState();
        ValuesFixture::TearDown();
    }

    // The device answers with this firmware and model; counts the questions.
    void deviceReports(int firmware, int model = 0) {
        // The lambda always reports success and writes the given pair. The "device silent" case
        // passes -1, -1 through it. It captures this so each identification is counted in
        // identifications.
        DeviceIdentifierHook().identify = [this, firmware, model](int& f, int& m) {
            ++identifications;
            f = firmware;
            m = model;
            return true;
        };
    }

    // Linear search over rows 1..ParameterCount, since rows are numbered from 1, for register
    // 1074; it gives -1 if no row has it. The tests use the row's edit type to tell which
    // firmware's table is built: etTemperatureRange before a rebuild for entry 10, etList after.
    static int row1074Type() {
        for (int row = 1; row <= ParameterCount; ++row)
            if (parameter(row).PRMADDR == 1074)
                return parameter(row).EDIT_TYPE;
        return -1;
    }

    // Owned here and destroyed in TearDown, or earlier by EmptyListsEndTheProgramAtCreation.
    std::unique_ptr<TCtrlMeth> window;
    // Incremented by the hook installed through deviceReports, so it counts identification
    // attempts that reached the device.
    int identifications = 0;
    int busyBefore = 0;
};

} // namespace

// Name lookup ignores case but needs the whole name, and "UNKNOWN" is only the fallback text,
// never a model. Clearing ModelList[1] turns GetModelName(0) into the fallback, so model 0's name
// is read from list entry 1.
TEST_F(SelectionTest, ModelLookups) {
    EXPECT_EQ(FindModelIndex(0, 0), 1);
    EXPECT_EQ(FindModelIndex(1, 0), 0);
    EXPECT_EQ(FindModelIndex(-1, 1), 1);
    EXPECT_EQ(GetModelName(0), QStringLiteral("KX-ZEN60"));
    EXPECT_EQ(GetModelName(7), QStringLiteral("UNKNOWN"));
    EXPECT_EQ(GetModelText(0), QStringLiteral("KX-ZEN60"));
    EXPECT_EQ(FindModelByName(QStringLiteral("kx-zen60")), 0);
    EXPECT_EQ(FindModelByName(QStringLiteral("KX-ZEN60")), 0);
    EXPECT_EQ(FindModelByName(QStringLiteral("KX-ZEN6")), -1);
    EXPECT_EQ(FindModelByName(QStringLiteral("UNKNOWN")), -1);
    ModelList[1]->InvStr.clear();
    EXPECT_EQ(GetModelName(0), QStringLiteral("UNKNOWN"));
}

// The firmware list has 15 entries: "Standard Firmware" at 0 and "1.47 Firmware" at 10.
// maxVisibleItems is checked only after show(), which sets it: 8 for the firmware list and 1, the
// model count, for the model list.
TEST_F(SelectionTest, WindowIsBuiltFromTheLists) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Selection"));
    EXPECT_EQ(window->Label1->text(), QStringLiteral("KX-ZEN60 Selection"));
    EXPECT_EQ(window->SoftwareLabel->text(), QStringLiteral("Firmware Version"));
    EXPECT_EQ(window->Help->text(), QStringLiteral("&help"));
    ASSERT_EQ(window->FLASHNO->count(), 15);
    EXPECT_EQ(window->FLASHNO->itemText(0), QStringLiteral("Standard Firmware"));
    EXPECT_EQ(window->FLASHNO->itemText(10), QStringLiteral("1.47 Firmware"));
    ASSERT_EQ(window->DriveType->count(), 1);
    EXPECT_EQ(window->DriveType->itemText(0), QStringLiteral("KX-ZEN60"));
    window->show();
    EXPECT_EQ(window->FLASHNO->maxVisibleItems(), 8);
    EXPECT_EQ(window->DriveType->maxVisibleItems(), 1);
}

// Scan only proposes. After the click the combo, ScannedFlashIndex and DeviceFirmwareNumber
// reflect firmware 147, but SelectedFlashIndex and the values stay as they were until Accept. The
// delay row is set to 30, away from its default, so the rebuild for entry 10 can be seen to reset
// it to 1.
TEST_F(SelectionTest, ScanProposesTheDeviceFirmwareAndAcceptRebuildsTheTables) {
    deviceReports(147);
    const int delay = parameterRow(QStringLiteral("Digital Input 1 Time Delay"));
    parameter(delay).Value_Index[0] = F(30);
    ASSERT_EQ(row1074Type(), etTemperatureRange);

    // show() raises BusyCounter by one and marks the selection cancelled until Accept clears the
    // mark.
    window->show();
    EXPECT_EQ(BusyCounter.load(), busyBefore + 1);
    EXPECT_EQ(SelectionCancelled, 1);
    EXPECT_EQ(window->FLASHNO->currentIndex(), 0);

    MessageAnswers answers;
    window->ScanDrive->click();
    EXPECT_EQ(identifications, 1);
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(window->FLASHNO->currentIndex(), 10);
    EXPECT_EQ(ScannedFlashIndex, 10);
    EXPECT_EQ(DeviceFirmwareNumber, 147);
    // Nothing is current before Accept.
    EXPECT_EQ(SelectedFlashIndex, 0);
    EXPECT_EQ(parameter(delay).Value_Index[0], F(30));
    EXPECT_TRUE(window->CtrlOK->isEnabled());
    EXPECT_TRUE(window->FLASHNO->isEnabled());

    // Answers the firmware question; Accept then hides the window, clears SelectionCancelled and
    // takes FlashNumber 147 from entry 10.
    answers.push(mrYes);
    window->CtrlOK->click();
    EXPECT_EQ(answers.texts(), QStringList{FirmwareQuestion});
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtWarning);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SelectionCancelled, 0);
    EXPECT_EQ(SelectedFlashIndex, 10);
    EXPECT_EQ(FlashNumber, 147);
    EXPECT_EQ(ModelNumber, 0);
    // Rebuilt for 1.47: register 1074 is the on/off choice, values are defaults.
    EXPECT_EQ(row1074Type(), etList);
    EXPECT_EQ(parameter(delay).Value_Index[0], F(1));
    // Closing through Accept gives back the busy count taken at show().
    EXPECT_EQ(BusyCounter.load(), busyBefore);
}

// For each case the combo is moved to 3 before Scan. A missing hook or a silent device gives no
// message, while an unsupported firmware or model gives exactly one warning. In every case the
// controls are re-enabled afterwards.
TEST_F(SelectionTest, IdentificationFailures) {
    struct Case {
        const char* name;
        bool hook;
        int firmware, model;
        QStringList messages;
    } cases[] = {
        {"no identification available", false, 0, 0, {}},
        {"device silent", true, -1, -1, {}},
        {"firmware outside the list", true, 150, 0, {NotSupported}},
        {"firmware beyond 16 bits", true, 65536 + 147, 0, {NotSupported}},
        {"other model", true, 147, 3, {"KX-ZEN60 type not supported by program."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset on every pass so that the "no identification available" case really has no hook,
        // whatever the previous case installed.
        DeviceIdentifierHook() = DeviceIdentifier{};
        if (c.hook)
            deviceReports(c.firmware, c.model);
        window->show();
        window->FLASHNO->setCurrentIndex(3);
        MessageAnswers answers;
        window->ScanDrive->click();
        EXPECT_EQ(answers.texts(), c.messages);
        for (const MessageRequest& shown : answers.shown())
            EXPECT_EQ(shown.kind, TMsgDlgType::mtWarning);
        // The window's choice stays, its controls are usable again.
        if (c.model == 0) {
            EXPECT_EQ(window->FLASHNO->currentIndex(), 3);
        }
        EXPECT_TRUE(window->CtrlOK->isEnabled());
        EXPECT_TRUE(window->Cancel->isEnabled());
        EXPECT_TRUE(window->ScanDrive->isEnabled());
        EXPECT_TRUE(window->Help->isEnabled());
        // The hidden mode-1 identification fails for the same device as well; its success path is
        // in MainWindowCommandsUseTheHiddenWindow.
        EXPECT_FALSE(scandriveprocedure(1));
        // Closes the window so the next case starts from a fresh show().
        window->CANCELClick();
    }
    // No failed scan may select a firmware.
    EXPECT_EQ(SelectedFlashIndex, 0);
}

// With the standard-software option set, show() disables the firmware combo, puts it at 0 and
// copies SelectedFlashIndex 4 into AcceptedFlashIndex. A scan then succeeds silently for any
// firmware, leaving DeviceFirmwareNumber and ScannedFlashIndex at 0 and the combo back at 0.
TEST_F(SelectionTest, StandardSoftwareTakesAnyReportedFirmware) {
    OptionStandardSoftware = 1;
    SelectedFlashIndex = 4;
    window->show();
    EXPECT_FALSE(window->FLASHNO->isEnabled());
    EXPECT_EQ(window->FLASHNO->currentIndex(), 0);
    EXPECT_EQ(AcceptedFlashIndex, 4);
    for (int reported : {136, 150}) {
        SCOPED_TRACE(reported);
        deviceReports(reported);
        window->FLASHNO->setCurrentIndex(2);
        MessageAnswers answers;
        EXPECT_TRUE(scandriveprocedure(0));
        EXPECT_TRUE(answers.texts().isEmpty());
        EXPECT_EQ(DeviceFirmwareNumber, 0);
        EXPECT_EQ(ScannedFlashIndex, 0);
        EXPECT_EQ(window->FLASHNO->currentIndex(), 0);
    }
    // A scan through the button does not re-enable the disabled combo.
    window->ScanDrive->click();
    EXPECT_FALSE(window->FLASHNO->isEnabled());
    window->CANCELClick();

    // With a standard entry set, the window offers position 1.
    StandardFlashIndex = 1;
    window->show();
    EXPECT_EQ(window->FLASHNO->currentIndex(), 1);
    window->CANCELClick();
}

// Cancel puts both combos back to what show() found, here firmware 2 and model 0. It leaves the
// selection globals and the tables built by RebuildDeviceTables(1) as they were, and gives back
// the busy count.
TEST_F(SelectionTest, CancelRestoresBothChoicesAndKeepsTheTables) {
    deviceReports(147);
    SelectedFlashIndex = 2;
    RebuildDeviceTables(1);
    window->show();
    EXPECT_EQ(window->FLASHNO->currentIndex(), 2);
    MessageAnswers answers;
    window->ScanDrive->click();
    EXPECT_EQ(window->FLASHNO->currentIndex(), 10);
    window->Cancel->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(SelectionCancelled, 1);
    EXPECT_EQ(window->FLASHNO->currentIndex(), 2);
    EXPECT_EQ(window->DriveType->currentIndex(), 0);
    EXPECT_EQ(SelectedFlashIndex, 2);
    EXPECT_EQ(SelectedModelIndex, 0);
    EXPECT_EQ(row1074Type(), etTemperatureRange);
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_EQ(BusyCounter.load(), busyBefore);
}

// Accepting the current selection asks nothing and keeps the edited value 30. It still sets
// FlashNumber from entry 10, so a FlashNumber that disagrees with the selection is brought back in
// line.
TEST_F(SelectionTest, AcceptWithoutChangeAsksNothingAndKeepsValues) {
    SelectedFlashIndex = 10;
    FlashNumber = 0;
    RebuildDeviceTables(1);
    const int delay = parameterRow(QStringLiteral("Digital Input 1 Time Delay"));
    parameter(delay).Value_Index[0] = F(30);
    window->show();
    MessageAnswers answers;
    window->CtrlOK->click();
    EXPECT_TRUE(answers.texts().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(FlashNumber, 147);
    EXPECT_EQ(parameter(delay).Value_Index[0], F(30));
}

// No to the firmware question keeps the window open with combo index 12, and neither the selection
// nor the tables change.
TEST_F(SelectionTest, AnsweringNoLeavesTheWindowOpenAndNothingChanged) {
    window->show();
    window->FLASHNO->setCurrentIndex(12);
    MessageAnswers answers;
    answers.push(mrNo);
    window->CtrlOK->click();
    EXPECT_EQ(answers.texts(), QStringList{FirmwareQuestion});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->FLASHNO->currentIndex(), 12);
    EXPECT_EQ(SelectedFlashIndex, 0);
    EXPECT_EQ(row1074Type(), etTemperatureRange);
    window->CANCELClick();
}

// Offline, Scan first asks to set up communication. No stops before any setup or identification.
// Yes runs the setup hook and then identifies, even though the hook leaves OnlineFlag at 0.
TEST_F(SelectionTest, ScanWhileOfflineOffersTheCommunicationSetup) {
    OnlineFlag = 0;
    deviceReports(147);
    int setups = 0;
    DeviceShellHooks().runCommunicationSetup = [&] { ++setups; };
    window->show();
    MessageAnswers answers;
    answers.push(mrNo);
    window->ScanDrive->click();
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtConfirmation);
    EXPECT_EQ(answers.lastText(),
              QStringLiteral("You are currently not connected to a KX-ZEN60.\r\rWould you like to "
                             "setup and establish communication with the KX-ZEN60?"));
    EXPECT_EQ(setups, 0);
    EXPECT_EQ(identifications, 0);

    answers.push(mrYes);
    window->ScanDrive->click();
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(identifications, 1);
    EXPECT_EQ(window->FLASHNO->currentIndex(), 10);
    window->CANCELClick();
}

// The four answers to the unsaved-values question. Cancel, or Yes with a save that reports
// failure, leaves the selection, the values and the modified mark alone and keeps the window open.
// No and a successful Yes rebuild for entry 10 and reset the delay to its default 1.
TEST_F(SelectionTest, UnsavedValuesAreOfferedForSavingBeforeTheRebuild) {
    const int delay = parameterRow(QStringLiteral("Digital Input 1 Time Delay"));
    struct Case {
        const char* name;
        int answer;
        bool hookSaves;
        bool changed;
        int saves;
    } cases[] = {
        {"cancel keeps everything", mrCancel, true, false, 0},
        {"no discards the values", mrNo, true, true, 0},
        {"yes saves, then changes", mrYes, true, true, 1},
        {"yes but the save was cancelled", mrYes, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from default values; storing 30 with marking on sets
        // ParametersModified, which the question depends on.
        freshDevice();
        SelectedFlashIndex = 0;
        RebuildDeviceTables(1);
        StoreParameterValue(ParameterTable, delay, 0, true, F(30));
        ASSERT_EQ(ParametersModified, 1);
        int saves = 0;
        // Counts saves and checks that the save runs on the edited values, before any rebuild
        // could reset them. Its return value decides whether the change goes on.
        DeviceShellHooks().saveProject = [&] {
            ++saves;
            // The save sees the edited values, before any rebuild.
            EXPECT_EQ(parameter(delay).Value_Index[0], F(30));
            return c.hookSaves;
        };
        window->show();
        window->FLASHNO->setCurrentIndex(10);
        MessageAnswers answers;
        // Answers are consumed in the order shown: first the firmware question, then the
        // unsaved-values question.
        answers.push(mrYes);
        answers.push(c.answer);
        window->CtrlOK->click();
        EXPECT_EQ(answers.texts(), (QStringList{FirmwareQuestion, UnsavedQuestion}));
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(window->isVisible(), !c.changed);
        EXPECT_EQ(SelectedFlashIndex, c.changed ? 10 : 0);
        EXPECT_EQ(parameter(delay).Value_Index[0], c.changed ? F(1) : F(30));
        // The modified mark is cleared only by the rebuild.
        EXPECT_EQ(ParametersModified, c.changed ? 0 : 1);
        if (window->isVisible())
            window->CANCELClick();
        EXPECT_EQ(BusyCounter.load(), busyBefore);
    }
    // The hook captures this test's locals by reference, so it must not outlive them.
    DeviceShellHooks().saveProject = nullptr;
}

TEST_F(SelectionTest, MainWindowCommandsUseTheHiddenWindow) {
    // Identification with mode 1 and the transfer of its result, as the main
    // window's go-online command runs them: the window never shows, and the
    // busy count is what it was.
    deviceReports(147);
    ASSERT_TRUE(scandriveprocedure(1));
    EXPECT_EQ(ScannedFlashIndex, 10);
    EXPECT_EQ(ScannedModelIndex, 0);
    // Copies the scanned firmware into the selection, sets FlashNumber, rebuilds the tables
    // (register 1074 becomes etList) and records AcceptedFlashIndex without any window shown.
    ASSERT_TRUE(Transfer_ScanData_to_Table());
    EXPECT_EQ(SelectedFlashIndex, 10);
    EXPECT_EQ(FlashNumber, 147);
    EXPECT_EQ(row1074Type(), etList);
    EXPECT_EQ(AcceptedFlashIndex, 10);

    // Scan and Accept called in turn on the hidden window.
    deviceReports(136);
    MessageAnswers answers;
    answers.push(mrYes);
    // The handlers run on a window that was never shown, yet Accept still asks the firmware
    // question; firmware 136 is entry 1.
    window->SCANDRIVEClick();
    window->CTRLOKClick();
    EXPECT_EQ(answers.texts(), QStringList{FirmwareQuestion});
    EXPECT_EQ(SelectedFlashIndex, 1);
    EXPECT_EQ(FlashNumber, 136);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(BusyCounter.load(), busyBefore);
}

// Help hands its topic to the showHelp hook instead of opening help itself.
TEST_F(SelectionTest, HelpShowsItsTopic) {
    QString topic;
    DeviceShellHooks().showHelp = [&](const QString& t) { topic = t; };
    window->Help->click();
    EXPECT_EQ(topic, QStringLiteral("Selecting_Device_Type"));
}

// The fixture's window is dropped first. Each case empties one list and expects construction to
// show the message once and then throw FatalErrorException with the same text. The count is
// restored before the next case so later cases and tests find the lists again.
TEST_F(SelectionTest, EmptyListsEndTheProgramAtCreation) {
    window.reset();
    const struct {
        int* count;
        const char* text;
    } cases[] = {{&FlashCount, "No Firmware Version Available!"},
                 {&ModelCount, "No KX-ZEN60 Models Available!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MessageAnswers answers;
        const int kept = *c.count;
        *c.count = 0;
        try {
            TCtrlMeth broken;
            // Reached only if the constructor returned instead of throwing.
            ADD_FAILURE() << "no fatal error";
        } catch (const FatalErrorException& e) {
            EXPECT_EQ(e.message, QLatin1String(c.text));
        }
        *c.count = kept;
        EXPECT_EQ(answers.texts(), QStringList{c.text});
    }
}
