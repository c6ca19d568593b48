// The device conversations against the simulator: identification and its
// "Scan Results" window, revision reads and probes, the unlock with its guard,
// the factory-reset command and the clock, read from the simulator's log.

#include "DeviceConversations.h"
#include "ConversationFixture.h"
#include "CtrlSel.h"
#include "CustomRegistry.h"
#include "DeviceHooks.h"
#include "DeviceItems.h"
#include "ServiceAccess.h"
#include "WinV.h"
#include "WuvoShared.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using zen60sim::Answer;
using zen60sim::LogEntry;

// Compared exactly with the shown texts, including the "\r\r" that separates its two paragraphs.
const QString NotZen60 =
    QStringLiteral("The device connected is not a KX-ZEN60.\r\rThis software can only be used "
                   "in combination with a KX-ZEN60.");
const QString CommandFailed =
    QStringLiteral("The factory reset command could not be sent to the KX-ZEN60.");

using Conversations = ConversationFixture;

// ---------------------------------------------------------------- identification

struct IdentifyCase {
    // The value put in register 1104 for the case.
    int revision;
    // The expected result of IdentifyDevice.
    bool identified;
    // Whether the NotZen60 message is expected.
    bool warned;
    const char* shown; // the firmware text of the window
};

// Revision 0 is rejected like 1, 99, 300 and 350, but without the warning. Accepted revisions are
// shown as hundredths with two decimals: 202 gives "2.02".
TEST_F(Conversations, IdentificationAcceptsOnlyRevisions100To299) {
    const IdentifyCase cases[] = {
        {136, true, false, "1.36"}, {100, true, false, "1.00"}, {299, true, false, "2.99"},
        {202, true, false, "2.02"}, {350, false, true, ""},     {300, false, true, ""},
        {99, false, true, ""},      {1, false, true, ""},       {0, false, false, ""},
    };
    OptionShowScanResults = 1;
    for (const IdentifyCase& c : cases) {
        SCOPED_TRACE(c.revision);
        // The identification's only request is a read of this one register.
        bank().pin(1104, static_cast<quint16>(c.revision));
        // Answers, showings and the log are reset so that each case is checked only against its
        // own call.
        answers.clear();
        scanResults.clear();
        sim->clearLog();
        // Both start at 99, a value no case expects, so the checks show that each call overwrote
        // them.
        int firmware = 99;
        int model = 99;
        EXPECT_EQ(IdentifyDevice(firmware, model), c.identified);
        EXPECT_EQ(firmware, c.identified ? c.revision : -1);
        // The model is 0 for every accepted revision and -1 otherwise.
        EXPECT_EQ(model, c.identified ? 0 : -1);
        EXPECT_EQ(answers.texts(), c.warned ? QStringList{NotZen60} : QStringList{});
        if (c.identified) {
            ASSERT_EQ(scanResults.size(), 1u);
            EXPECT_EQ(scanResults[0].series, "KX-ZEN60");
            EXPECT_EQ(scanResults[0].firmware, c.shown);
        } else {
            EXPECT_TRUE(scanResults.empty());
        }
        // One read of the revision, without the error window.
        EXPECT_EQ(Requests(sim->log(), 3), (std::vector<std::pair<int, int>>{{1104, 1}}));
    }
    EXPECT_TRUE(errorWindows.empty());
}

// A silent device gives one unanswered request, -1 for both outputs and no window or message of
// any kind.
TEST_F(Conversations, SilentDeviceIsNotIdentifiedAndShowsNothing) {
    fault("silence");
    OptionShowScanResults = 1;
    int firmware = 0;
    int model = 0;
    EXPECT_FALSE(IdentifyDevice(firmware, model));
    EXPECT_EQ(firmware, -1);
    EXPECT_EQ(model, -1);
    EXPECT_TRUE(scanResults.empty());
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(errorWindows.empty());
    // After the failed identification the window's firmware label reads "-".
    EXPECT_EQ(WinV->FVLABEL->text(), "-");
    ASSERT_EQ(sim->logSize(), 1u);
    EXPECT_EQ(sim->log()[0].answer, Answer::Silent);
}

// With the option off, the labels are still filled but the hook is never called.
TEST_F(Conversations, IdentificationFillsTheWindowWithoutShowingItWhenTheOptionIsOff) {
    OptionShowScanResults = 0;
    int firmware = 0;
    int model = -1;
    EXPECT_TRUE(IdentifyDevice(firmware, model));
    EXPECT_EQ(firmware, 136);
    EXPECT_EQ(model, 0);
    EXPECT_TRUE(scanResults.empty());
    EXPECT_EQ(WinV->FVLABEL->text(), "1.36");
    EXPECT_EQ(WinV->DTLABEL->text(), "KX-ZEN60");
}

// The real modal window, closed by the user's "Hide Dialog" and "Close".
TEST_F(Conversations, ScanResultsWindowIsModalAndItsHideBoxTurnsTheOptionOff) {
    // This hook runs the real modal loop instead of recording the labels directly.
    bool sawModal = false;
    TWinV::SetAnswerHook([&](TWinV& form) {
        // A zero-delay timer fires only once the modal loop below is running, so the window can be
        // checked as the active modal widget while it is visible.
        QTimer::singleShot(0, &form, [&] {
            sawModal = QApplication::activeModalWidget() == &form && form.isVisible();
            scanResults.push_back({form.DTLABEL->text(), form.FVLABEL->text()});
            // "Hide Dialog" is ticked before Close, so the option is turned off as the window
            // closes.
            form.ShowDialog->click();
            form.CloseB->click();
        });
        // Never block the suite, whatever happens above.
        QTimer::singleShot(5000, &form, [&form] { form.reject(); });
        // The qualified call runs QDialog's own exec, not any override in TWinV.
        form.QDialog::exec();
    });
    OptionShowScanResults = 1;
    int firmware = 0;
    int model = 0;
    EXPECT_TRUE(IdentifyDevice(firmware, model));
    EXPECT_TRUE(sawModal);
    ASSERT_EQ(scanResults.size(), 1u);
    EXPECT_EQ(scanResults[0].series, "KX-ZEN60");
    EXPECT_EQ(scanResults[0].firmware, "1.36");
    // Close accepts the dialog.
    EXPECT_EQ(WinV->result(), QDialog::Accepted);
    EXPECT_EQ(OptionShowScanResults, 0);
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    // The default of true means a missing setting would fail this check; only a stored false
    // passes.
    EXPECT_FALSE(reg.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("L12"), true));

    // Shown no more until the option is on again.
    scanResults.clear();
    // Back to the recording hook, so a second showing would be counted rather than run modally.
    TWinV::SetAnswerHook([this](TWinV& form) {
        scanResults.push_back({form.DTLABEL->text(), form.FVLABEL->text()});
        form.CloseB->click();
    });
    EXPECT_TRUE(IdentifyDevice(firmware, model));
    EXPECT_TRUE(scanResults.empty());
}

// The selection identifies through the link once the hook is set, as main()
// sets it.
TEST_F(Conversations, SelectionScanIdentifiesThroughTheLink) {
    // The device reports 202 instead of the 136 it gives in the other tests.
    sim->device(1)->setFirmware(202, false);
    OptionShowScanResults = 0;
    OptionStandardSoftware = 0; // the device's own firmware counts
    // The hook is set only around each scan and is reset to an empty DeviceIdentifier afterwards,
    // so later tests do not identify through the link.
    DeviceIdentifierHook().identify = IdentifyDevice;
    InitializeSelectionState();
    const bool scanned = scandriveprocedure(1);
    DeviceIdentifierHook() = DeviceIdentifier{};
    EXPECT_TRUE(scanned);
    EXPECT_EQ(DeviceFirmwareNumber, 202);
    EXPECT_EQ(DeviceModelNumber, 0);
    // The scan records the identified firmware as the flash entry it selects.
    ASSERT_NE(FlashList[ScannedFlashIndex], nullptr);
    EXPECT_EQ(FlashList[ScannedFlashIndex]->FlashNum, 202);

    // With the device silent, the scan fails and the firmware number is reset to -1.
    fault("silence");
    DeviceIdentifierHook().identify = IdentifyDevice;
    EXPECT_FALSE(scandriveprocedure(1));
    DeviceIdentifierHook() = DeviceIdentifier{};
    EXPECT_EQ(DeviceFirmwareNumber, -1);
}

// The number is taken as hundredths: 5 gives "0.05". The decimal separator follows
// ApplyLocaleSeparators.
TEST_F(Conversations, FirmwareNumberIsFormattedExactlyInTheLocaleForm) {
    EXPECT_EQ(FormatFirmwareNumber(136), "1.36");
    EXPECT_EQ(FormatFirmwareNumber(201), "2.01");
    EXPECT_EQ(FormatFirmwareNumber(5), "0.05");
    // Saved and restored so that later tests keep the program's separators.
    const TNumberFormat saved = ProgramNumberFormat();
    ApplyLocaleSeparators(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(FormatFirmwareNumber(136), "1,36");
    ApplyLocaleSeparators(saved.DecimalSeparator, saved.ThousandSeparator);
}

// ---------------------------------------------------------------- revision and probe

TEST_F(Conversations, ProbeReportsTheAnsweringAddressAndItsRawRevision) {
    // A second device at address 7 reports revision 12; the probe returns the address that
    // answered.
    sim->addDevice(7).pin(1104, 12);
    EXPECT_EQ(ProbeNode(7, nullptr), 7);
    EXPECT_EQ(ProbedRevision, 12); // the network scan scales it, not the probe
    EXPECT_EQ(ProbedModelName, "KX-ZEN60");

    // An empty address: -1, the last probe's results stay.
    EXPECT_EQ(ProbeNode(9, nullptr), -1);
    // Address 9 has no device: the probe returns -1 and leaves the previous results in place.
    EXPECT_EQ(ProbedRevision, 12);
    EXPECT_TRUE(errorWindows.empty());

    // A cancelled probe sends nothing.
    sim->clearLog();
    // Cancelled before the call, so the probe returns -1 with nothing in the log.
    const volatile bool cancel = true;
    EXPECT_EQ(ProbeNode(1, &cancel), -1);
    EXPECT_EQ(sim->logSize(), 0u);
}

// The fault has no register range, so the revision read gets an exception reply. The output is set
// to 0 even though it held 77 before the call, ReadFirmwareNumber gives -1, and no error window
// appears.
TEST_F(Conversations, RevisionReadGivesZeroOnFailure) {
    quint16 revision = 0;
    EXPECT_TRUE(ReadRevision(1, revision));
    EXPECT_EQ(revision, 136);
    EXPECT_EQ(ReadFirmwareNumber(), 136);
    fault("exception:2");
    revision = 77;
    EXPECT_FALSE(ReadRevision(1, revision));
    EXPECT_EQ(revision, 0);
    EXPECT_EQ(ReadFirmwareNumber(), -1);
    EXPECT_TRUE(errorWindows.empty());
}

// ---------------------------------------------------------------- unlock

TEST_F(Conversations, UnlockIsOneWriteOfTheServiceCodeTo1103) {
    // Taken before the unlock, so the table's transfer column can be shown to be unchanged.
    const Fixed4 column7 = parameterColumn7(deiLevel3Password);
    EXPECT_TRUE(UnlockDevice());
    // The unlock guard is released once the unlock returns.
    EXPECT_EQ(LinkFlags[1], 0);
    const std::vector<LogEntry> entries = sim->log();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].function, 16);
    EXPECT_EQ(entries[0].start, 1103);
    EXPECT_EQ(entries[0].count, 1);
    EXPECT_EQ(entries[0].values, std::vector<std::uint16_t>{ServiceAccessCode()});
    EXPECT_EQ(entries[0].answer, Answer::Reply);
    // The Modbus PDU after the MBAP header: 10 04 4F 00 01 02 hi lo.
    const quint16 code = ServiceAccessCode();
    // Register 1103 is 0x044F. Function 0x10 writes one register (0x0001) with 2 data bytes,
    // followed by the code, high byte first.
    const std::vector<std::uint8_t> pdu{0x10,
                                        0x04,
                                        0x4F,
                                        0x00,
                                        0x01,
                                        0x02,
                                        static_cast<std::uint8_t>(code >> 8),
                                        static_cast<std::uint8_t>(code & 0xFF)};
    ASSERT_GE(entries[0].request.size(), pdu.size());
    // The PDU is the last 8 bytes of the request, after the MBAP header.
    EXPECT_TRUE(std::equal(pdu.begin(), pdu.end(), entries[0].request.end() - 8));
    EXPECT_TRUE(bank().isUnlocked());
    // The code went straight to the device, not through the table.
    EXPECT_EQ(parameterColumn7(deiLevel3Password), column7);
    // Also compared with the code itself, since an old column value equal to the code would make
    // the check above meaningless.
    EXPECT_NE(parameterColumn7(deiLevel3Password), IntToFixed4(code));
}

// The code comes from the SETUP/ServiceAccessCode setting. In strict mode with code 5123 the
// simulator unlocks only for that value.
TEST_F(Conversations, UnlockWritesTheCodeOfTheSetting) {
    TReg reg;
    reg.SetPath(QStringLiteral("SOFTWARE\\VINTARO\\KX-ZEN60"));
    reg.WriteString(QStringLiteral("SETUP"), QStringLiteral("ServiceAccessCode"),
                    QStringLiteral("5123"));
    ReloadServiceAccessCode();
    zen60sim::UnlockConfig strict;
    strict.strict = true;
    strict.code = 5123;
    sim->setUnlock(strict);
    const bool unlocked = UnlockDevice();
    // Reloaded before the assertions, so that a failing ASSERT_EQ below cannot skip it.
    ReloadServiceAccessCode(); // later tests read their own settings
    EXPECT_TRUE(unlocked);
    EXPECT_TRUE(bank().isUnlocked());
    ASSERT_EQ(sim->logSize(), 1u);
    EXPECT_EQ(sim->log()[0].values, std::vector<std::uint16_t>{5123});
}

// A nested unlock started during the outer unlock's command delay sends nothing, returns true and
// leaves one request in all.
TEST_F(Conversations, UnlockAskedForInsideTheUnlockSendsNothing) {
    bool nestedRan = false;
    bool nestedResult = false;
    // 99 so the test can tell that the nested call read the log size.
    std::size_t sentBeforeNested = 99;
    // Ends a timer the test leaves unfired, before the locals it uses.
    const QObject scope;
    // The unlock's command delay handles events: the timer fires inside it.
    QTimer::singleShot(0, &scope, [&] {
        nestedRan = true;
        sentBeforeNested = sim->logSize();
        nestedResult = UnlockDevice();
    });
    EXPECT_TRUE(UnlockDevice());
    ASSERT_TRUE(nestedRan);
    EXPECT_TRUE(nestedResult);
    // The nested unlock ran before the outer one had written anything.
    EXPECT_EQ(sentBeforeNested, 0u);
    EXPECT_EQ(sim->logSize(), 1u);
    EXPECT_EQ(LinkFlags[1], 0);
}

TEST_F(Conversations, FailedUnlockOffersIgnoreAndReleasesItsGuard) {
    // Only the first unlock is meant to be refused; the second one below is expected to go
    // through.
    fault("exception:4#1103-1103*1");
    // The error window is answered with Abort, so the failure is final.
    errorAnswers = {ErrorAnswer::Abort};
    EXPECT_FALSE(UnlockDevice());
    ASSERT_EQ(errorWindows.size(), 1u);
    // The unlock's error window offers Ignore, unlike the clock writes' windows.
    EXPECT_TRUE(errorWindows[0].ignoreEnabled);
    EXPECT_EQ(LinkFlags[1], 0);
    // The next unlock is sent again.
    EXPECT_TRUE(UnlockDevice());
    EXPECT_EQ(Requests(sim->log(), 16), (std::vector<std::pair<int, int>>{{1103, 1}, {1103, 1}}));
}

// A device that refuses writes until unlocked takes every write the program
// makes.
TEST_F(Conversations, StrictDeviceAcceptsEveryWriteOfTheProgram) {
    // Strict mode with the default code: writes are refused until the device is unlocked.
    zen60sim::UnlockConfig strict;
    strict.strict = true;
    sim->setUnlock(strict);
    // A plain write of 1095 without an unlock gets an exception reply; wmoAutoIgnoreError keeps
    // the error window away.
    ASSERT_FALSE(setup->WriteSingleRegister(1, 1095, 1, wmoAutoIgnoreError, nullptr));
    ASSERT_EQ(sim->logSize(), 1u);
    EXPECT_EQ(sim->log()[0].answer, Answer::Exception);

    // An item write, a command and the clock, each expected to succeed with no message and no
    // error window.
    EXPECT_TRUE(WriteDeviceItem(1, SignalTable, ParameterTable, deiTemperatureUnits, Fixed4One,
                                wmoAllowIgnoreError, nullptr));
    EXPECT_TRUE(WriteCommandRegister(1));
    EXPECT_TRUE(WriteClock(2030, 4, 5, 6, 7, 8));
    EXPECT_TRUE(answers.shown().isEmpty());
    EXPECT_TRUE(errorWindows.empty());

    // From entry 1 on, which leaves out the refused write above.
    const std::vector<LogEntry> entries = log(1);
    ASSERT_FALSE(entries.empty());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(zen60sim::Describe(entries[i]));
        EXPECT_EQ(entries[i].answer, Answer::Reply);
        // Every register write except the unlock itself and the clock registers 1088 to 1093
        // counts as guarded.
        const bool guarded = entries[i].function == 16 && entries[i].start != 1103 &&
                             (entries[i].start < 1088 || entries[i].start > 1093);
        if (guarded) {
            // A guarded write as the first entry would have no unlock before it.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(entries[i - 1].start, 1103); // unlocked just before
        }
    }
    // The device holds the item value, one command of 1 and the new date.
    EXPECT_EQ(bank().value(1095), 1);
    EXPECT_EQ(bank().commands(), std::vector<int>{1});
    EXPECT_EQ(bank().clock().date(), QDate(2030, 4, 5));
}

// ---------------------------------------------------------------- factory reset

TEST_F(Conversations, FactoryResetUnlocksThenWritesTheChoiceTo1101) {
    // Choice 3 is sent after an unlock: first 1103, then 1101 with the value 3, which the device
    // records as a command.
    EXPECT_TRUE(WriteCommandRegister(3));
    const std::vector<LogEntry> entries = sim->log();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].start, 1103);
    EXPECT_EQ(entries[1].function, 16);
    EXPECT_EQ(entries[1].start, 1101);
    EXPECT_EQ(entries[1].values, std::vector<std::uint16_t>{3});
    EXPECT_EQ(bank().commands(), std::vector<int>{3});
    EXPECT_TRUE(answers.shown().isEmpty());
}

TEST_F(Conversations, FactoryResetThatTheDeviceRefusesIsReported) {
    // Only 1101 is refused, so the unlock succeeds and the command itself fails.
    fault("exception:4#1101-1101");
    EXPECT_FALSE(WriteCommandRegister(2));
    EXPECT_TRUE(errorWindows.empty()); // no error window for the command itself
    // The failure is reported as one error message instead of an error window.
    EXPECT_EQ(answers.texts(), QStringList{CommandFailed});
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtError);
    EXPECT_TRUE(bank().commands().empty());
}

// The unlock is refused and answered Abort: the command write to 1101 is never sent, and the same
// message follows.
TEST_F(Conversations, FactoryResetWithoutUnlockIsNotSentAndIsReported) {
    fault("exception:4#1103-1103");
    errorAnswers = {ErrorAnswer::Abort};
    EXPECT_FALSE(WriteCommandRegister(4));
    EXPECT_EQ(Requests(sim->log(), 16), (std::vector<std::pair<int, int>>{{1103, 1}}));
    EXPECT_EQ(answers.texts(), QStringList{CommandFailed});
}

// ---------------------------------------------------------------- clock

TEST_F(Conversations, ClockIsSixSingleWritesInOrderWithoutUnlock) {
    // Year, month, day, hour, minute and second go in that order to 1088 through 1093, one
    // register each. The log has exactly six entries, so no unlock comes before them.
    EXPECT_TRUE(WriteClock(2031, 12, 30, 23, 58, 7));
    const std::vector<LogEntry> entries = sim->log();
    ASSERT_EQ(entries.size(), 6u);
    // The expected value of each write, in register order.
    const std::uint16_t values[6] = {2031, 12, 30, 23, 58, 7};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].function, 16);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].start, 1088 + i);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].count, 1);
        EXPECT_EQ(entries[static_cast<std::size_t>(i)].values,
                  std::vector<std::uint16_t>{values[i]});
    }
    EXPECT_EQ(bank().clock().date(), QDate(2031, 12, 30));
    EXPECT_TRUE(answers.shown().isEmpty());
}

// The clock register to refuse, and the exact message that must follow.
struct ClockFailureCase {
    int register_;
    const char* message;
};

// The message names the refused part and splits the others into set and not set. For 1093 all six
// writes are sent, and only the second is left unset.
TEST_F(Conversations, RefusedClockWriteStopsTheRunAndNamesThePart) {
    const ClockFailureCase cases[] = {
        {1088, "The KX-ZEN60 time and date could not be set: the year was not accepted.\r\r"
               "The device clock was not changed."},
        {1089, "The KX-ZEN60 time and date could not be set: the month was not accepted.\r\r"
               "Already set: year. Not set: month, day, hour, minute and second."},
        {1093, "The KX-ZEN60 time and date could not be set: the second was not accepted.\r\r"
               "Already set: year, month, day, hour and minute. Not set: second."},
    };
    for (const ClockFailureCase& c : cases) {
        SCOPED_TRACE(c.register_);
        sim->clearFaults();
        sim->clearLog();
        answers.clear();
        errorWindows.clear();
        // A range of one register, so only that part is refused: 1089 gives
        // "exception:4#1089-1089".
        const std::string rule =
            "exception:4#" + std::to_string(c.register_) + "-" + std::to_string(c.register_);
        fault(rule.c_str());
        errorAnswers = {ErrorAnswer::Abort};
        EXPECT_FALSE(WriteClock(2030, 1, 2, 3, 4, 5));
        std::vector<std::pair<int, int>> expected;
        // Every clock register from 1088 up to the refused one, so nothing after the refusal is
        // sent.
        for (int reg = 1088; reg <= c.register_; ++reg)
            expected.emplace_back(reg, 1);
        EXPECT_EQ(Requests(sim->log(), 16), expected);
        ASSERT_EQ(errorWindows.size(), 1u);
        EXPECT_FALSE(errorWindows[0].ignoreEnabled); // the clock writes offer no Ignore
        EXPECT_EQ(answers.texts(), QStringList{QString::fromLatin1(c.message)});
    }
}

// ---------------------------------------------------------------- online button

TEST_F(Conversations, OnlineButtonGoesThroughTheLinkHooks) {
    QStringList calls;
    // Recorders replace the link's button hooks; each call must run its own hook once, in order.
    ProgramLink->hooks.setOnlineButton = [&] { calls << "online"; };
    ProgramLink->hooks.setOfflineButton = [&] { calls << "offline"; };
    SetOnlineButton();
    SetOfflineButton();
    EXPECT_EQ(calls, (QStringList{"online", "offline"}));
}

} // namespace
