#pragma once
// The program options: string values "1"/"0" in the settings group
// SETUP\PRG, each read into its option flag (ProgramOptions.h) while the forms
// are created and again when the program properties are accepted. Other parts
// read the flags when they need them; nothing is told of a change.

#include <QString>
#include <vector>

class TCustomRegistry;

inline const QString ProgramOptionsSection = QStringLiteral("PRG");
// The highest address the network scan polls ("NSC").
inline const QString ScanNodesValue = QStringLiteral("NSC");
inline constexpr int ScanNodesDefault = 16;
inline constexpr int ScanNodesMinimum = 1;
inline constexpr int ScanNodesMaximum = 254;

// A stored option and the flag it sets (none for the options only the
// properties window keeps).
struct TStoredProgramOption {
    const char* Name;
    bool Default;
    quint8* Flag;
};
const std::vector<TStoredProgramOption>& StoredProgramOptions();

// Options whose flag always takes the same value; their values are never
// read nor written.
struct TFixedProgramOption {
    const char* Name;
    quint8 Value;
    quint8* Flag;
};
const std::vector<TFixedProgramOption>& FixedProgramOptions();

// "NSC" with its default, kept within 1..254.
int ReadMaxScanNodes(const TCustomRegistry& reg);

// Every option into its flag, the fixed ones to their values, and
// MaxScanNodes from "NSC". A missing or unreadable value gives its default.
void ReadProgramOptions(const TCustomRegistry& reg);
// The same through a settings component on the SETUP path.
void ReadProgramOptions();
