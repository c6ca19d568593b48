#pragma once
// The state every subsystem shares: the device tables of the selected model and
// firmware, the selection, the link state, the activity flags of the live
// windows, the project state, the folders and the program-option flags. One
// user-interface thread reads and writes all of it; only BusyCounter is atomic.
// InitializeDeviceData resets the start values; InitializeDeviceDescription
// (DeviceBuilder.h) then builds the tables.

#include "VarDrive.h"

#include <QLocale>
#include <QString>
#include <array>
#include <atomic>
#include <memory>

inline constexpr int MaxParameters = 100;
inline constexpr int MaxSignals = 38;
inline constexpr int MaxFlashVersions = 15;
inline constexpr int MaxModels = 1;
inline constexpr int MaxNetworkNodes = 254;
inline constexpr int ProjectInfoLines = 20;

// ---------------------------------------------------------------- device tables

// Rows 1..ParameterCount are in use (index 0 stays empty). A record, once
// allocated, keeps its address until the program ends: rebuilds fill it again.
using TParameterTable = std::array<std::unique_ptr<PRM_REC>, MaxParameters + 1>;
using TSignalTable = std::array<std::unique_ptr<PRM_REC>, MaxSignals + 1>;
extern TParameterTable ParameterTable;
extern TSignalTable SignalTable;
extern std::array<std::unique_ptr<FLASH_REC>, MaxFlashVersions> FlashList; // 0..14
extern std::array<std::unique_ptr<INVERTER_REC>, MaxModels + 1> ModelList; // 1..1
extern int ParameterCount;
extern int SignalCount;
extern int FlashCount;
extern int ModelCount;

// Row of each data item 0..116: items 1..44 in SignalTable, 45..116 in
// ParameterTable; -1 when the item has no row.
extern std::array<int, LastParameterItem + 1> DependencyMap;

struct TSignalBlock {
    int FirstRow = 0;
    int LastRow = 0;
};
extern std::array<TSignalBlock, 4> SignalBlocks; // 1..3

enum TSpecialRegisterIndex : int {
    sriFactoryReset = 0,
    sriLatestFault = 1,
    sriMonth = 2,
    sriDay = 3,
    sriYear = 4,
    sriHour = 5,
    sriMinute = 6,
    sriSecond = 7,
    sriPresentEventRecord = 8,
    sriSelectEventRecord = 9,
    sriEventFaultCode = 10,
};
inline constexpr int SpecialRegisterCount = 11;
extern std::array<quint16, SpecialRegisterCount> SpecialRegisters;

extern std::array<quint16, MaxParameters> TransferRows; // 0..99
extern Fixed4 ModelCurrentLimit;

// Rated values per model (index 1..): full-scale current, voltage, frequency.
struct TModelRating {
    Fixed4 Current;
    Fixed4 Voltage;
    Fixed4 Frequency;
};
extern const std::array<TModelRating, MaxModels + 1> ModelRatings;

// Full-scale values of the signal scaling: for each scaling item
// (Max_AIn1..Scaling_Hz) one value per channel 1..6.
struct TSignalScaling {
    quint8 CurrentChannel = 0; // 1..6 once a live window selects a slot
    std::array<std::array<Fixed4, 7>, ScalingItemCount> Values{}; // [item - Max_AIn1][1..6]
};
extern TSignalScaling SignalScaling;

// ---------------------------------------------------------------- selection

extern quint8 ControlMode;
extern int SelectedFlashIndex;
extern int SelectedModelIndex;
extern quint16 FlashNumber;
extern int ModelNumber;
extern quint8 StandardFlashIndex;
extern quint16 FileFlashNumber;
extern int FileModelNumber;
extern int FileInfoLineCount;
// The firmware revision and model name the last probe of the device reported.
extern quint16 ProbedRevision;
extern QString ProbedModelName;

// ---------------------------------------------------------------- link state

extern quint16 DeviceAddress;
extern quint8 OnlineFlag;
extern std::array<STAT_REC, MaxNetworkNodes + 1> NetworkNodes; // 1..254
extern quint8 NetworkScanned;
extern quint8 NetworkScanCancel;
extern int MaxScanNodes;
extern std::atomic<int> BusyCounter;

// Holds one count of BusyCounter for its lifetime, so every way out of a
// command or window that talks to the device releases the link.
class TBusyHold {
public:
    TBusyHold() { ++BusyCounter; }
    ~TBusyHold() { --BusyCounter; }
    TBusyHold(const TBusyHold&) = delete;
    TBusyHold& operator=(const TBusyHold&) = delete;
};

// ---------------------------------------------------------------- activity

extern quint8 FormsCreated;
extern quint8 DemoMode;
extern quint8 TrendDemoMode;
extern quint8 MonitorActive;
extern quint8 StatusActive;
extern quint8 TrendActive;
extern quint8 HeartbeatRunning;
extern int KeypadState;
extern quint8 StartupConnectDone;
extern qint16 TrendSampleDivisor;
extern int SelectedParameterRow;
extern quint8 MainViewMode;

// ---------------------------------------------------------------- project and folders

extern QString ProjectName;
extern QString UserName;
extern std::array<INFO_REC, ProjectInfoLines> ProjectInfo;
extern std::array<INFO_REC, ProjectInfoLines> ProjectInfoSaved;
extern QString ProjectFileName;
extern quint8 ParametersModified;
extern QString CommandLineFile;
extern quint8 CommandLineFileGiven;
// Folder of the program file and the temporary-files folder, both without a
// closing separator.
extern QString ProgramFolder;
extern QString TempFolder;

// ---------------------------------------------------------------- locale

// A copy of the system locale's settings; the separators derived from it are
// foundation's DecimalSeparators (WuvoShared.h).
extern QLocale LocaleFormat;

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

// ---------------------------------------------------------------- constant tables

extern const std::array<TExternalDocument, 3> ExternalDocuments;
extern const std::array<QString, 12> SearchSuggestions;

// ---------------------------------------------------------------- operations

// The start-up reset of the shared state. Touches no file, setting or port.
void InitializeDeviceData();
// The system's temporary-files folder, with a closing separator.
QString GetTempFolder();
// A folder text without its closing separator ("/" alone becomes empty).
QString WithoutClosingSeparator(const QString& folder);
