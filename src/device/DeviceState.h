#pragma once
// The state every subsystem shares. One user-interface thread reads and
// writes all of it; only BusyCounter is atomic. By concern:
//   DeviceTables.h   the device tables of the selected model and firmware, and the selection
//   LinkState.h      the link and online state, the busy count, the live windows' activity
//   ProgramOptions.h the program-option flags
// and here the project state, the folders, the locale and the start-up reset.
// A file includes the header of what it uses; this one includes them all.
// InitializeDeviceData resets the start values; InitializeDeviceDescription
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
