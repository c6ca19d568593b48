#pragma once
// The state every subsystem shares. One user-interface thread reads and
// writes all of it; only BusyCounter is atomic. By concern:
//   DeviceTables.h   the device tables of the selected model and firmware, and the selection
//   LinkState.h      the link and online state, the busy count, the live windows' activity
//   ProgramOptions.h the program-option flags
// and here the project state, the folders, the locale and the start-up reset.
// A file includes the header of what it uses; this one includes them all.
// Each start value has one home, a record's member value; InitializeDeviceData
// resets them by assigning fresh records, and InitializeDeviceDescription
// (DeviceBuilder.h) then builds the tables.

#include "DeviceTables.h"
#include "LinkState.h"
#include "ProgramOptions.h"
#include "VarDrive.h"

#include <QLocale>
#include <QString>
#include <array>

inline constexpr int ProjectInfoLines = 20;

// ---------------------------------------------------------------- project and folders

// The project in use, with its start values; InitializeDeviceData resets it
// by assigning a fresh record.
struct TProjectStatus {
    QString ProjectName;
    QString UserName;
    QString ProjectFileName;
    quint8 ParametersModified = 0;
    QString CommandLineFile;
    quint8 CommandLineFileGiven = 0;
    std::array<INFO_REC, ProjectInfoLines> ProjectInfo;
    std::array<INFO_REC, ProjectInfoLines> ProjectInfoSaved;
};
extern TProjectStatus ProjectStatus;

inline QString& ProjectName = ProjectStatus.ProjectName;
inline QString& UserName = ProjectStatus.UserName;
inline std::array<INFO_REC, ProjectInfoLines>& ProjectInfo = ProjectStatus.ProjectInfo;
inline std::array<INFO_REC, ProjectInfoLines>& ProjectInfoSaved = ProjectStatus.ProjectInfoSaved;
inline QString& ProjectFileName = ProjectStatus.ProjectFileName;
inline quint8& ParametersModified = ProjectStatus.ParametersModified;
inline QString& CommandLineFile = ProjectStatus.CommandLineFile;
inline quint8& CommandLineFileGiven = ProjectStatus.CommandLineFileGiven;
// Folder of the program file and the temporary-files folder, both without a
// closing separator; the start-up reset finds them.
extern QString ProgramFolder;
extern QString TempFolder;

// ---------------------------------------------------------------- locale

// A copy of the system locale's settings, taken by the start-up reset; the
// separators derived from it are foundation's DecimalSeparators (WuvoShared.h).
extern QLocale LocaleFormat;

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
