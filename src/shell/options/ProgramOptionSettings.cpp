/*
 * Keeps the program options in two tables and reads them into their flags. Each stored option is
 * looked up by its name under the PRG section, with its default, and its flag gets 1 or 0. Each
 * fixed option's flag gets its constant, and the settings are never touched for it.
 * ReadProgramOptions(reg) walks the stored table, then the fixed one, then fills MaxScanNodes. The
 * overload without arguments opens a TReg on the SETUP path and hands it on.
 */
#include "ProgramOptionSettings.h"

#include "CustomRegistry.h"
#include "DeviceState.h"
#include "ShellState.h"

const std::vector<TStoredProgramOption>& StoredProgramOptions() {
    // Built once on the first call and returned by reference, so the flag pointers stay the same
    // for the program's life. An entry with a null Flag stays in the table, but ReadProgramOptions
    // skips it.
    static const std::vector<TStoredProgramOption> options = {
        {"L1A", false, &OptionStandardSoftware},
        {"L2", false, &OptionConfirmTransmit},
        {"L3", false, &OptionAutoScanAfterOnline},
        {"L4", true, &OptionShowWelcome},
        {"L5", false, &OptionStartupQuestions},
        {"L6", false, &OptionVisualSetupFirst},
        {"L7", true, &OptionOverviewAfterRead},
        {"L8", true, &OptionUserInfoAfterLoad},
        {"L9", false, nullptr},
        {"L12", true, &OptionShowScanResults},
        {"L13", true, &OptionOverviewAfterLoad},
        {"L14", true, nullptr},
        {"L15", false, &OptionFactoryMode},
        {"L16", false, &OptionKeypadConfirmations[0]},
        {"L20", false, &OptionConfirmProgramChange},
        {"L22", false, &OptionIgnoreCommErrors},
        {"L26", true, &OptionBackupAfterOnline},
        {"L27", false, &OptionCheckLimitsOnRead},
        {"L28", true, &OptionKeypadWarning},
        {"L30", false, &OptionCustomMode},
        {"L31", false, &OptionTestMode},
        {"L32", true, &OptionLatestStandardAtStart},
    };
    return options;
}

const std::vector<TFixedProgramOption>& FixedProgramOptions() {
    // On every read these flags are forced to their values: OptionConfirmKeypadClose to 1, the
    // others to 0.
    static const std::vector<TFixedProgramOption> options = {
        {"L17", 0, &OptionKeypadConfirmations[1]}, {"L18", 0, &OptionKeypadConfirmations[2]},
        {"L19", 0, &OptionKeypadConfirmations[3]}, {"L21", 1, &OptionConfirmKeypadClose},
        {"L23", 0, &OptionKeypadConfirmations[4]}, {"L24", 0, &OptionMotor50Hz},
    };
    return options;
}

int ReadMaxScanNodes(const TCustomRegistry& reg) {
    // The default and the bounds 1..254 go to ReadInteger along with the section and value name.
    return reg.ReadInteger(ProgramOptionsSection, ScanNodesValue, ScanNodesDefault,
                           ScanNodesMinimum, ScanNodesMaximum);
}

void ReadProgramOptions(const TCustomRegistry& reg) {
    // Stored options come before fixed ones, so a flag named in both tables would end with its
    // fixed value. The boolean is turned into 1 or 0 because the flags are quint8.
    for (const TStoredProgramOption& option : StoredProgramOptions())
        if (option.Flag)
            *option.Flag = reg.ReadBoolean(ProgramOptionsSection, QString::fromLatin1(option.Name),
                                           option.Default)
                               ? 1
                               : 0;
    for (const TFixedProgramOption& option : FixedProgramOptions())
        *option.Flag = option.Value;
    MaxScanNodes = ReadMaxScanNodes(reg);
}

void ReadProgramOptions() {
    // The settings object lives only for this call.
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    ReadProgramOptions(reg);
}
