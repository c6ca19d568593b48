#pragma once
// The program-option flags (settings group PRG), one byte each, with the
// option's stored name. Read at start and by the options window; reset by
// InitializeDeviceData (DeviceState.h).

#include <QtGlobal>
#include <array>

// ---------------------------------------------------------------- option flags

extern quint8 OptionStandardSoftware;                   // L1A
extern quint8 OptionConfirmTransmit;                    // L2
extern quint8 OptionAutoScanAfterOnline;                // L3
extern quint8 OptionShowWelcome;                        // L4
extern quint8 OptionStartupQuestions;                   // L5
extern quint8 OptionVisualSetupFirst;                   // L6
extern quint8 OptionOverviewAfterRead;                  // L7
extern quint8 OptionUserInfoAfterLoad;                  // L8
extern quint8 OptionShowScanResults;                    // L12
extern quint8 OptionOverviewAfterLoad;                  // L13
extern quint8 OptionFactoryMode;                        // L15
extern std::array<quint8, 5> OptionKeypadConfirmations; // L16, L17, L18, L19, L23
extern quint8 OptionConfirmProgramChange;               // L20
extern quint8 OptionConfirmKeypadClose;                 // L21
extern quint8 OptionIgnoreCommErrors;                   // L22
extern quint8 OptionMotor50Hz;                          // L24
extern quint8 OptionBackupAfterOnline;                  // L26
extern quint8 OptionCheckLimitsOnRead;                  // L27
extern quint8 OptionKeypadWarning;                      // L28
extern quint8 OptionCustomMode;                         // L30
extern quint8 OptionTestMode;                           // L31
extern quint8 OptionLatestStandardAtStart;              // L32
