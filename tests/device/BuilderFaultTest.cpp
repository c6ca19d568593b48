// A broken definition stops the program with its fixed text: an error box
// with one OK button, then the fatal end (a throw under test).

#include "BuilderState.h"
#include "DeviceFixture.h"
#include "MessageAnswers.h"

#include <functional>

namespace {

// Disabled text given to the off-capable rows, so that only the check under test fails.
const QString Off = QStringLiteral("Off");

// Adds a numeric row whose default and limits are whole numbers converted by F. The cases that
// expect the ascending-order error pass mode 0. The others pass mode 1 and get past that check.
void number(quint8 mode, const QString& title, qint64 def, qint64 min, qint64 max) {
    AddNumberParameter(mode, 'A', title, QString(), F(def), F(min), F(max), 0);
}

// Adds a row titled "Broken" with range 0..10 and default 1. Only the edit type, divisor, step and
// disabled value and text vary, so each case trips one check.
void parameter(quint8 editType, Fixed4 divisor, Fixed4 step, Fixed4 disabled,
               const QString& disabledText, qint64 def = 1) {
    AddParameter(1, 'A', QStringLiteral("Broken"), QString(), F(def), F(0), F(10), divisor,
                 editType, FlashSetRange(0, 255), 0, FlashSetRange(1, 9), step, disabled,
                 disabledText, false, pliNone);
}

// Adds a signal with a fixed title. Type and value list default to 0 and oliNone, and only the
// value-list cases change them.
void plainSignal(quint8 mode, Fixed4 min, Fixed4 max, Fixed4 divisor, quint8 type = 0,
                 TOscListId list = oliNone) {
    AddSignal(mode, QStringLiteral("Broken signal"), QString(), min, max, divisor, type, 0, 0, {},
              false, 0, 0, false, true, list);
}

// The expected text is matched twice: against the fatal exception's message and against the single
// error box shown.
struct FaultCase {
    const char* name;
    std::function<void()> define;
    QString text;
};

// Names the case in test output instead of its bytes.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Built once on first call, so the instantiation below and every test read the same vector. The
// lambdas capture nothing and act only on the shared builder state reset by the fixture.
const std::vector<FaultCase>& faultCases() {
    static const std::vector<FaultCase> cases = {
        {"ParameterOrderOnFirstBuild",
         [] {
             StartParameterDefinitions();
             number(0, QStringLiteral("Again"), 1, 0, 2);
         },
         QStringLiteral("Parameter list should be an ascending order with stepsize of 1! 1")},
        {"ParameterBelowBase",
         [] {
             StartParameterDefinitions();
             // Forcing the next register address to 1000 puts the row's address below the
             // parameter base, as the expected text reports.
             Builder().NextRegisterAddress = 1000;
             number(1, QStringLiteral("Low row"), 1, 0, 2);
         },
         QStringLiteral("Memory address for \"Low row\" is below base address.")},
        {"ParameterMinAboveMax",
         [] {
             StartParameterDefinitions();
             number(1, QStringLiteral("First"), 1, 0, 2);
             // Only the second row has its minimum 10 above its maximum 1, so the message names
             // list number 2.
             number(1, QStringLiteral("Second"), 5, 10, 1);
         },
         QStringLiteral("Paramater List Error Min>Max List No. : 2")},
        {"ParameterDivisorZero",
         [] {
             StartParameterDefinitions();
             // A divisor of 0 fails the step check; a negative divisor gives the distinct "< 0"
             // text in the next case.
             parameter(etNumber, 0, Fixed4One, -Fixed4One, Off);
         },
         QStringLiteral("Range Step List Error List No. : 1")},
        {"ParameterDivisorNegative",
         [] {
             StartParameterDefinitions();
             parameter(etNumber, -Fixed4One, Fixed4One, -Fixed4One, Off);
         },
         QStringLiteral("Range Step List Error List < 0 NO. : 1")},
        {"ParameterDefaultOutsideRange",
         [] {
             StartParameterDefinitions();
             // Default 11 lies above the maximum 10.
             number(1, QStringLiteral("Out"), 11, 0, 10);
         },
         QStringLiteral("Default Value Control Mode 1 not in Range List Parameter No: 1")},
        {"ParameterDefaultOutsideRangeWithoutDisabledValue",
         [] {
             StartParameterDefinitions();
             // 0 is outside 1..10 and is not the disabled value 5.
             AddOffNumberParameter(1, 'A', QStringLiteral("Off row"), QString(), 0, F(1), F(10), 0,
                                   F(5), Off);
         },
         QStringLiteral("Default Value Control Mode 1 not in Range List Parameter No: 1")},
        {"ParameterUnknownEditType",
         [] {
             StartParameterDefinitions();
             // Edit type 5 matches none of the known edit types, so the type check rejects the
             // row.
             parameter(5, Fixed4One, Fixed4One, -Fixed4One, Off);
         },
         QStringLiteral("Parameter Type is not Valid List Parameter No: 1")},
        {"StepRowWithoutStep",
         [] {
             StartParameterDefinitions();
             parameter(etStep, Fixed4One, Fixed4One, -Fixed4One, Off);
         },
         QStringLiteral("Resolution not set for List Type Parameter No: 1")},
        {"OffRowWithoutDisabledValue",
         [] {
             StartParameterDefinitions();
             // The cases expecting "Disabled Value not set" pass -Fixed4One as the disabled value;
             // the next case passes 0 with an empty text to reach the text check instead.
             parameter(etNumberWithOff, Fixed4One, Fixed4One, -Fixed4One, Off);
         },
         QStringLiteral("Disabled Value not set for List Parameter No: 1")},
        {"OffRowWithoutDisabledText",
         [] {
             StartParameterDefinitions();
             parameter(etNumberWithOff, Fixed4One, Fixed4One, 0, QString());
         },
         QStringLiteral("Disabled Text not set for List Parameter No: 1")},
        {"ParameterRowPastTheTableOnARebuild",
         [] {
             StartParameterDefinitions();
             // The loop runs MaxParameters + 1 times, one row more than the table holds.
             for (int i = 0; i <= MaxParameters; ++i)
                 number(1, QStringLiteral("Row"), 1, 0, 2);
         },
         QStringLiteral("Maximum number of parameters exceeded!")},
        {"ParameterRowPastTheTableOnTheFirstBuild",
         [] {
             // Unlike ParameterOrderOnFirstBuild, the order marks are reset first, and repeated
             // mode 0 rows end in the overflow message instead of the order error.
             ResetBuilderOrderMarks();
             StartParameterDefinitions();
             for (int i = 0; i <= MaxParameters; ++i)
                 number(0, QStringLiteral("Row"), 1, 0, 2);
         },
         QStringLiteral("Maximum number of parameters exceeded!")},
        {"SignalOrderOnFirstBuild",
         [] {
             StartSignalDefinitions();
             plainSignal(0, 0, Fixed4One, Fixed4One);
         },
         QStringLiteral("Oscilloscope list should be an ascending order with stepsize of 1!")},
        {"SignalRowPastTheTable",
         [] {
             StartSignalDefinitions();
             // MaxSignals + 1 signals, one more than the table holds.
             for (int i = 0; i <= MaxSignals; ++i)
                 plainSignal(1, 0, Fixed4One, Fixed4One);
         },
         QStringLiteral("Maximum number of oscilloscope U1/U2 parameters exceeded!")},
        {"SignalBelowBase",
         [] {
             StartSignalDefinitions();
             // As with parameters, forcing the next address to 2000 puts the signal below its
             // base.
             Builder().NextRegisterAddress = 2000;
             plainSignal(1, 0, Fixed4One, Fixed4One);
         },
         QStringLiteral("Memory address for \"Broken signal\" is below base address.")},
        {"SignalMinAboveMax",
         [] {
             StartSignalDefinitions();
             plainSignal(1, 0, Fixed4One, Fixed4One);
             // The second signal's minimum F(2) exceeds its maximum, so the message gives list
             // number 2.
             plainSignal(1, F(2), Fixed4One, Fixed4One);
         },
         QStringLiteral("OSCILLOSCOPE LIST ERROR MIN>MAX LIST NO. :2")},
        {"SignalDivisorZero",
         [] {
             StartSignalDefinitions();
             plainSignal(1, 0, Fixed4One, 0);
         },
         QStringLiteral("OSCILLOSCOPE RANGE STEP LIST ERROR LIST NO. :1")},
        {"SixteenthFirmware",
         [] { AddFirmwareVersion(3, 300, QStringLiteral("3.00 Firmware"), QString(), false); },
         QStringLiteral("Maximum number of flash versions exceeded.")},
        {"FirmwareIndexOutsideTheList",
         [] {
             // With the count emptied, index 15 points past the listed versions, so the index
             // check fires. The sixteenth-version case instead hits the count limit after the
             // fixture's build has listed its versions.
             FlashCount = 0;
             AddFirmwareVersion(15, 300, QStringLiteral("3.00 Firmware"), QString(), false);
         },
         QStringLiteral("Invalid flash version index.")},
        {"SecondModelIndex", [] { AddDeviceModel(2, 1, QStringLiteral("Other")); },
         QStringLiteral("Invalid device model index.")},
        {"ThirtySixthListItem",
         [] {
             DESC_REC list;
             // The list is already at DESC_REC::MaxItems entries, so adding one more must stop
             // with the limit in the text.
             list.Items.resize(DESC_REC::MaxItems);
             AddValueListItem(list, QStringLiteral("One more"), {true, true, true, true, true}, 35,
                              QString(), TTemperatureUnit::None);
         },
         QStringLiteral("Parameter too many items listed, max = 35!")},
        {"ListForANumberRow",
         [] {
             StartParameterDefinitions();
             // A plain number row is given the pliEnabledDisabled list. The error appears only
             // when the value lists are built, after the definitions are finished.
             AddParameter(1, 'A', QStringLiteral("Number"), QString(), 0, 0, F(1), Fixed4One,
                          etNumber, FlashSetRange(0, 255), 0, FlashSetRange(1, 9), Fixed4One,
                          -Fixed4One, Off, false, pliEnabledDisabled);
             // The save id is set so that the message names this row.
             SetParameterSaveId(QStringLiteral("NumKey"));
             FinishParameterDefinitions();
             BuildParameterValueLists(1);
         },
         QStringLiteral("Error in list for Save ID: NumKey")},
        {"ListRowWithoutList",
         [] {
             StartParameterDefinitions();
             // A list row with pliNone has nothing to fill its combo box.
             AddListParameter(1, 'A', QStringLiteral("Choice"), QString(), 0, 0, F(1), 0, pliNone);
             SetParameterSaveId(QStringLiteral("ChcKey"));
             FinishParameterDefinitions();
             BuildParameterValueLists(1);
         },
         QStringLiteral("Edit type is combo box but no list found for Save ID: ChcKey")},
        {"ValueListSignalWithoutList",
         [] {
             StartSignalDefinitions();
             // A value-list signal with no list. The expected text names it by address 2001, not
             // by a save id.
             plainSignal(1, 0, Fixed4One, Fixed4One, setValueList, oliNone);
             FinishSignalDefinitions();
             BuildSignalValueLists(1);
         },
         QStringLiteral("Signal type is value list but no list found! Address: 2001")},
        {"ListForANumberSignal",
         [] {
             StartSignalDefinitions();
             // The reverse case: a number signal that is given a list.
             plainSignal(1, 0, Fixed4One, Fixed4One, setNumber, oliRelayStatus);
             FinishSignalDefinitions();
             BuildSignalValueLists(1);
         },
         QStringLiteral("Error in list for Address: 2001")},
    };
    return cases;
}

} // namespace

// Each case runs on a freshly built description and temporary settings from DeviceFixture's SetUp.
class BuilderFaultTest : public DeviceFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(BuilderFaultTest, StopsWithItsText) {
    // Collects the message boxes raised while the case runs.
    MessageAnswers answers;
    QString fatalText;
    // If nothing is thrown, fatalText stays empty and the comparison below fails.
    try {
        GetParam().define();
    } catch (const FatalErrorException& e) {
        fatalText = e.message;
    }
    EXPECT_EQ(fatalText, GetParam().text);
    // ASSERT stops the test here when no box was shown, so the [0] reads below never run on an
    // empty list.
    ASSERT_EQ(answers.shown().size(), 1);
    EXPECT_EQ(answers.shown()[0].kind, TMsgDlgType::mtError);
    EXPECT_EQ(answers.shown()[0].buttons, static_cast<TMsgDlgButtons>(mbOK));
    EXPECT_EQ(answers.shown()[0].text, GetParam().text);
}

// Test names come from each case's name, which googletest requires to hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Definitions, BuilderFaultTest, ::testing::ValuesIn(faultCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using BuilderRulesTest = DeviceFixture;

TEST_F(BuilderRulesTest, DisabledValueOutsideTheRangeIsAcceptedAsDefault) {
    MessageAnswers answers;
    StartParameterDefinitions();
    // Default 465 lies outside 0..240 but equals the disabled value 465. It is accepted with no
    // box shown, unlike ParameterDefaultOutsideRangeWithoutDisabledValue.
    AddRangeListParameter(1, 'A', QStringLiteral("Alarm"), QStringLiteral("°C"), F(465), 0, F(240),
                          0, F(465), Off);
    EXPECT_EQ(answers.shown().size(), 0);
    EXPECT_EQ(ParameterCount, 1);
}

TEST_F(BuilderRulesTest, FirstSaveKeyWins) {
    // Inside the test body, parameter(1) finds the fixture's row accessor, which hides the
    // namespace helper of the same name.
    StartParameterDefinitions();
    number(1, QStringLiteral("Row"), 1, 0, 2);
    EXPECT_EQ(parameter(1).SaveId, QStringLiteral("F001"));
    // A blank id leaves the default id in place.
    SetParameterSaveId(QStringLiteral("   "));
    EXPECT_EQ(parameter(1).SaveId, QStringLiteral("F001"));
    // The first non-blank id is trimmed and kept, and the later one is ignored.
    SetParameterSaveId(QStringLiteral("  First  "));
    SetParameterSaveId(QStringLiteral("Second"));
    EXPECT_EQ(parameter(1).SaveId, QStringLiteral("First"));

    StartSignalDefinitions();
    plainSignal(1, 0, Fixed4One, Fixed4One);
    // The first call fixes both the save id and the legacy index, and the second call changes
    // neither.
    SetSignalSaveId(QStringLiteral("One"), 4);
    SetSignalSaveId(QStringLiteral("Two"), 5);
    EXPECT_EQ(signal(1).SaveId, QStringLiteral("One"));
    EXPECT_EQ(signal(1).LegacyIndex, 4);
}

TEST_F(BuilderRulesTest, ParameterIdsUseThreeDigits) {
    EXPECT_EQ(parameter(1).PARAMETER_ID, QStringLiteral("F001"));
    // parameterAt scans rows 1..ParameterCount for the register in the fixture-built description.
    // Both the id and the default save id are zero-padded to three digits.
    EXPECT_EQ(parameterAt(1104)->PARAMETER_ID, QStringLiteral("F104"));
    EXPECT_EQ(parameterAt(1104)->SaveId, QStringLiteral("F104"));
}
