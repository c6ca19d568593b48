// The start-up reset of the shared state, and the service access code.

#include "DeviceFixture.h"
#include "RowTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>

using DeviceStateTest = DeviceFixture;

TEST_F(DeviceStateTest, StartValuesAfterTheReset) {
    // Each value is moved away from its start value so that the reset can be seen to restore it.
    DeviceAddress = 9;
    // After the reset, node 17's id and revision are cleared but its text is kept.
    NetworkNodes[17] = STAT_REC{true, 145, QStringLiteral("Node 17")};
    OptionStandardSoftware = 0;
    // Every flag goes back to its start value, those that start at 0 too.
    OptionAutoScanAfterOnline = 1;
    OptionShowScanResults = 1;
    OptionCustomMode = 1;
    OptionTestMode = 1;
    OptionLatestStandardAtStart = 1;
    OptionFactoryMode = 1;
    ProjectInfo[3].LINE = QStringLiteral("old");
    BusyCounter = 3;
    MaxScanNodes = 200;
    KeypadState = 0;
    TrendSampleDivisor = 3;

    InitializeDeviceData();

    EXPECT_EQ(DeviceAddress, 1);
    // Node entries are read 1-based, up to and including MaxNetworkNodes.
    for (int i = 1; i <= MaxNetworkNodes; ++i) {
        EXPECT_FALSE(NetworkNodes[i].NODE_ID) << i;
        EXPECT_EQ(NetworkNodes[i].SREV, 0) << i;
    }
    EXPECT_EQ(NetworkNodes[17].STR1, QStringLiteral("Node 17")); // the text is kept
    EXPECT_EQ(ParameterCount, 0);
    EXPECT_EQ(SignalCount, 0);
    EXPECT_EQ(FlashCount, 0);
    EXPECT_EQ(ModelCount, 0);
    EXPECT_EQ(ProjectInfo[3].LINE, QString());
    EXPECT_EQ(BusyCounter.load(), 0);
    EXPECT_EQ(MaxScanNodes, 16);
    EXPECT_EQ(KeypadState, 1);
    EXPECT_EQ(TrendSampleDivisor, 10);
    EXPECT_EQ(FormsCreated, 0);

    // Each entry copies a flag's value after the reset and pairs it with its start value. The name
    // only labels a failure.
    const struct {
        const char* name;
        quint8 value;
        quint8 expected;
    } flags[] = {
        {"L1A", OptionStandardSoftware, 1},
        {"L2", OptionConfirmTransmit, 1},
        {"L3", OptionAutoScanAfterOnline, 0},
        {"L4", OptionShowWelcome, 1},
        {"L5", OptionStartupQuestions, 0},
        {"L12", OptionShowScanResults, 0},
        {"L15", OptionFactoryMode, 0},
        {"L20", OptionConfirmProgramChange, 1},
        {"L21", OptionConfirmKeypadClose, 1},
        {"L26", OptionBackupAfterOnline, 1},
        {"L27", OptionCheckLimitsOnRead, 0},
        {"L28", OptionKeypadWarning, 1},
        {"L30", OptionCustomMode, 0},
        {"L31", OptionTestMode, 0},
        {"L32", OptionLatestStandardAtStart, 0},
    };
    for (const auto& f : flags)
        EXPECT_EQ(f.value, f.expected) << f.name;
}

TEST_F(DeviceStateTest, FoldersHaveNoClosingSeparator) {
    EXPECT_EQ(ProgramFolder, QCoreApplication::applicationDirPath());
    EXPECT_FALSE(TempFolder.endsWith(QLatin1Char('/')));
    // GetTempFolder gives the folder with one separator added back.
    EXPECT_EQ(TempFolder + QLatin1Char('/'), GetTempFolder());
    EXPECT_EQ(WithoutClosingSeparator(QStringLiteral("/opt/zolan/")), QStringLiteral("/opt/zolan"));
    EXPECT_EQ(WithoutClosingSeparator(QStringLiteral("C:\\")), QStringLiteral("C:"));
    // A bare root separator is stripped to an empty string.
    EXPECT_EQ(WithoutClosingSeparator(QStringLiteral("/")), QString());
}

TEST_F(DeviceStateTest, LocaleSeparatorsNeverCoincide) {
    EXPECT_NE(DecimalSeparators[0], DecimalSeparators[1]);
    EXPECT_EQ(LocaleFormat, QLocale::system());
}

TEST_F(DeviceStateTest, ConstantTables) {
    EXPECT_EQ(ExternalDocuments[0].Title, QStringLiteral("Brochure (PDF)"));
    EXPECT_EQ(ExternalDocuments[0].FileName, QStringLiteral("KX-ZEN60BR.PDF"));
    EXPECT_TRUE(ExternalDocuments[1].Title.isEmpty());
    EXPECT_EQ(ExternalDocuments[2].FileName, QStringLiteral("KX-ZEN60MAN.PDF"));
    EXPECT_EQ(SearchSuggestions.front(), QStringLiteral("%"));
    EXPECT_EQ(SearchSuggestions[7], QStringLiteral("RTD"));
    EXPECT_EQ(SearchSuggestions.back(), QStringLiteral("Trip"));
}

// Re-initializing after selecting firmware 7 reuses the same row records rather than making new
// ones. It brings back the default counts and selection 0.
TEST_F(DeviceStateTest, InitializingAgainStartsOverOnTheSameRecords) {
    const PRM_REC* first = ParameterTable[1].get();
    selectFirmware(7);
    InitializeDeviceDescription();
    EXPECT_EQ(ParameterTable[1].get(), first);
    EXPECT_EQ(ParameterCount, 100);
    EXPECT_EQ(SignalCount, 38);
    EXPECT_EQ(FlashCount, 15);
    EXPECT_EQ(ModelCount, 1);
    EXPECT_EQ(SelectedFlashIndex, 0);
}

// ---------------------------------------------------------------- service access code

namespace {
// Writes to the fixture's temporary settings, syncs, then reloads so ServiceAccessCode reads the
// new value.
void storeCodeSetting(const QString& value) {
    QSettings settings;
    settings.setValue(QStringLiteral("SETUP/ServiceAccessCode"), value);
    settings.sync();
    ReloadServiceAccessCode();
}
} // namespace

TEST_F(DeviceStateTest, ServiceAccessCodeIsTheLevel3PasswordDefault) {
    const quint16 code = BuiltInServiceAccessCode();
    EXPECT_GE(code, ServiceAccessCodeMinimum);
    EXPECT_LE(code, ServiceAccessCodeMaximum);
    EXPECT_EQ(ServiceAccessCode(), code);
    // The level 3 password row, found through the dependency map, carries the code as its default,
    // is monitor-only and is counted as the service access row.
    const PRM_REC& row = *ParameterTable[DependencyMap[deiLevel3Password]];
    EXPECT_EQ(row.Title, QStringLiteral("Level 3 Password"));
    EXPECT_EQ(row.Value_Index[DefaultColumn], F(code));
    EXPECT_TRUE(row.MONITOR_ONLY);
    EXPECT_EQ(row.ADVANCED, 1);
    EXPECT_TRUE(IsServiceAccessRow(DependencyMap[deiLevel3Password]));
    EXPECT_FALSE(IsServiceAccessRow(DependencyMap[deiZen60Revision]));
    // The masked text must not reveal the code's plain digits.
    EXPECT_NE(MaskedServiceAccessText(), QString::number(code));
}

TEST_F(DeviceStateTest, ASettingReplacesTheServiceAccessCode) {
    const quint16 builtIn = BuiltInServiceAccessCode();
    // Picks a value that surely differs from the built-in code.
    const QString other = QString::number(builtIn == 2345 ? 2346 : 2345);
    storeCodeSetting(other);
    EXPECT_EQ(ServiceAccessCode(), other.toUInt());
    RebuildDeviceTables(1);
    // A rebuild writes the stored code into column 0 of the password row.
    EXPECT_EQ(ParameterTable[DependencyMap[deiLevel3Password]]->Value_Index[0], F(other.toInt()));
}

TEST_F(DeviceStateTest, AnUnusableCodeSettingFallsBackToTheBuiltInCode) {
    // Each value fails to parse or is rejected by the range check, so the built-in code must come
    // back every time.
    for (const char* bad : {"1999", "10000", "abc", "", "-4000"}) {
        storeCodeSetting(QString::fromLatin1(bad));
        EXPECT_EQ(ServiceAccessCode(), BuiltInServiceAccessCode()) << bad;
    }
    // The build still succeeds: no code can break the row's range.
    RebuildDeviceTables(1);
    EXPECT_EQ(ParameterCount, 100);
}
