/*
 * Defines the program-wide device state, including the tables and lists the builder fills, the
 * link, activity and project state, and fixed tables such as model ratings, document names and
 * search words. InitializeDeviceData returns the runtime state to its defaults and reads the
 * locale and the program and temp folders. It leaves the builder's tables to the builder
 * functions.
 */
#include "DeviceState.h"

#include "DeviceBuilder.h"

#include <QCoreApplication>
#include <QDir>

TParameterTable ParameterTable;
TSignalTable SignalTable;
std::array<std::unique_ptr<FLASH_REC>, MaxFlashVersions> FlashList;
std::array<std::unique_ptr<INVERTER_REC>, MaxModels + 1> ModelList;
std::array<int, LastParameterItem + 1> DependencyMap{};
NumberedArray<TSignalBlock, SignalBlockCount> SignalBlocks{};
std::array<quint16, SpecialRegisterCount> SpecialRegisters{};
std::array<quint16, MaxParameters> TransferRows{};
Fixed4 ModelCurrentLimit = 0;
// Indexed by model number; entry 0 holds zeros, and SetModelLimits reads Current from the selected
// entry.
const std::array<TModelRating, MaxModels + 1> ModelRatings = {{
    {0, 0, 0},
    {IntToFixed4(100), IntToFixed4(460), IntToFixed4(60)},
}};
TSignalScaling SignalScaling;

TTableSelection TableSelection;
quint16 FileFlashNumber = 0;
int FileModelNumber = 0;
quint16 ProbedRevision = 0;
QString ProbedModelName;

TLinkState LinkState;
NumberedArray<STAT_REC, MaxNetworkNodes> NetworkNodes;
std::atomic<int> BusyCounter;

TActivityState ActivityState;
quint8 TrendDemoMode = 0;
int SelectedParameterRow = 0;

TProjectStatus ProjectStatus;
QString ProgramFolder;
QString TempFolder;

QLocale LocaleFormat;

TProgramOptions ProgramOptions;

const std::array<TExternalDocument, 3> ExternalDocuments = {{
    {QStringLiteral("Brochure (PDF)"), QStringLiteral("KX-ZEN60BR.PDF")},
    {QString(), QString()},
    {QStringLiteral("User manual (PDF)"), QStringLiteral("KX-ZEN60MAN.PDF")},
}};

const std::array<QString, 12> SearchSuggestions = {
    QStringLiteral("%"),           QStringLiteral("A."),      QStringLiteral("Analog"),
    QStringLiteral("CT"),          QStringLiteral("Current"), QStringLiteral("Phase"),
    QStringLiteral("Relay"),       QStringLiteral("RTD"),     QStringLiteral("Stator"),
    QStringLiteral("Temperature"), QStringLiteral("Time"),    QStringLiteral("Trip"),
};

// Removes one trailing slash or backslash: C:/App/ gives C:/App, and only one separator is
// dropped.
QString WithoutClosingSeparator(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder.left(folder.size() - 1);
    return folder;
}

QString GetTempFolder() {
    // Adds a trailing slash if the path lacks one; InitializeDeviceData strips it again through
    // WithoutClosingSeparator.
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void InitializeDeviceData() {
    ActivityState = TActivityState{};

    // The locale copy is ours; the separators derived from it are foundation's.
    LocaleFormat = QLocale::system();
    ReadLocaleSeparators();

    TableSelection = TTableSelection{};
    LinkState = TLinkState{};
    ProjectStatus = TProjectStatus{};

    // An application object may not exist yet (tools, early tests): then the
    // folder stays empty rather than guessed.
    ProgramFolder = QCoreApplication::instance()
                        ? WithoutClosingSeparator(QCoreApplication::applicationDirPath())
                        : QString();
    TempFolder = WithoutClosingSeparator(GetTempFolder());

    ProgramOptions = TProgramOptions{};

    // Each node's answer and revision; its text is kept.
    for (int i = 1; i <= MaxNetworkNodes; ++i) {
        NetworkNodes[i].NODE_ID = false;
        NetworkNodes[i].SREV = 0;
    }

    // With the row counter at 0, existingRow finds no current row, so the row helpers do nothing
    // until the next Add.
    ResetDefinitionRow();
    // The busy counter starts again from zero.
    BusyCounter = 0;
}
