#pragma once
// The program-option flags (settings group PRG), one byte each, with the
// option's stored name. A flag's start value is its member value below, its
// one home: InitializeDeviceData (DeviceState.h) resets every flag by
// assigning a fresh record, and the settings read at start and by the
// options window then replace them. "Standard software" and "Parameter change
// confirmation" start at 1 although their stored default is 0.

#include <QtGlobal>
#include <array>

struct TProgramOptions {
    quint8 StandardSoftware = 1;                 // L1A
    quint8 ConfirmTransmit = 1;                  // L2
    quint8 AutoScanAfterOnline = 0;              // L3
    quint8 ShowWelcome = 1;                      // L4
    quint8 StartupQuestions = 0;                 // L5
    quint8 VisualSetupFirst = 0;                 // L6
    quint8 OverviewAfterRead = 0;                // L7
    quint8 UserInfoAfterLoad = 0;                // L8
    quint8 ShowScanResults = 0;                  // L12
    quint8 OverviewAfterLoad = 0;                // L13
    quint8 FactoryMode = 0;                      // L15
    std::array<quint8, 5> KeypadConfirmations{}; // L16, L17, L18, L19, L23
    quint8 ConfirmProgramChange = 1;             // L20
    quint8 ConfirmKeypadClose = 1;               // L21
    quint8 IgnoreCommErrors = 0;                 // L22
    quint8 Motor50Hz = 0;                        // L24
    quint8 BackupAfterOnline = 1;                // L26
    quint8 CheckLimitsOnRead = 0;                // L27
    quint8 KeypadWarning = 1;                    // L28
    quint8 CustomMode = 0;                       // L30
    quint8 TestMode = 0;                         // L31
    quint8 LatestStandardAtStart = 0;            // L32
};

extern TProgramOptions ProgramOptions;

// ---------------------------------------------------------------- option flags

// The names the program reads and writes each flag by.
inline quint8& OptionStandardSoftware = ProgramOptions.StandardSoftware;
inline quint8& OptionConfirmTransmit = ProgramOptions.ConfirmTransmit;
inline quint8& OptionAutoScanAfterOnline = ProgramOptions.AutoScanAfterOnline;
inline quint8& OptionShowWelcome = ProgramOptions.ShowWelcome;
inline quint8& OptionStartupQuestions = ProgramOptions.StartupQuestions;
inline quint8& OptionVisualSetupFirst = ProgramOptions.VisualSetupFirst;
inline quint8& OptionOverviewAfterRead = ProgramOptions.OverviewAfterRead;
inline quint8& OptionUserInfoAfterLoad = ProgramOptions.UserInfoAfterLoad;
inline quint8& OptionShowScanResults = ProgramOptions.ShowScanResults;
inline quint8& OptionOverviewAfterLoad = ProgramOptions.OverviewAfterLoad;
inline quint8& OptionFactoryMode = ProgramOptions.FactoryMode;
inline std::array<quint8, 5>& OptionKeypadConfirmations = ProgramOptions.KeypadConfirmations;
inline quint8& OptionConfirmProgramChange = ProgramOptions.ConfirmProgramChange;
inline quint8& OptionConfirmKeypadClose = ProgramOptions.ConfirmKeypadClose;
inline quint8& OptionIgnoreCommErrors = ProgramOptions.IgnoreCommErrors;
inline quint8& OptionMotor50Hz = ProgramOptions.Motor50Hz;
inline quint8& OptionBackupAfterOnline = ProgramOptions.BackupAfterOnline;
inline quint8& OptionCheckLimitsOnRead = ProgramOptions.CheckLimitsOnRead;
inline quint8& OptionKeypadWarning = ProgramOptions.KeypadWarning;
inline quint8& OptionCustomMode = ProgramOptions.CustomMode;
inline quint8& OptionTestMode = ProgramOptions.TestMode;
inline quint8& OptionLatestStandardAtStart = ProgramOptions.LatestStandardAtStart;
