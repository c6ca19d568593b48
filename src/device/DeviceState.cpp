#include "DeviceState.h"

#include "DeviceBuilder.h"

#include <QCoreApplication>
#include <QDir>

TParameterTable ParameterTable;
TSignalTable SignalTable;
std::array<std::unique_ptr<FLASH_REC>, MaxFlashVersions> FlashList;
std::array<std::unique_ptr<INVERTER_REC>, MaxModels + 1> ModelList;
int ParameterCount = 0;
int SignalCount = 0;
int FlashCount = 0;
int ModelCount = 0;
std::array<int, LastParameterItem + 1> DependencyMap{};
std::array<TSignalBlock, 4> SignalBlocks{};
std::array<quint16, SpecialRegisterCount> SpecialRegisters{};
std::array<quint16, MaxParameters> TransferRows{};
Fixed4 ModelCurrentLimit = 0;
const std::array<TModelRating, MaxModels + 1> ModelRatings = {{
    {0, 0, 0},
    {IntToFixed4(100), IntToFixed4(460), IntToFixed4(60)},
}};
TSignalScaling SignalScaling;

quint8 ControlMode = 0;
int SelectedFlashIndex = 0;
int SelectedModelIndex = 0;
quint16 FlashNumber = 0;
int ModelNumber = 0;
quint8 StandardFlashIndex = 0;
quint16 FileFlashNumber = 0;
int FileModelNumber = 0;
int FileInfoLineCount = 0;
quint16 ProbedRevision = 0;
QString ProbedModelName;

quint16 DeviceAddress = 1;
quint8 OnlineFlag = 0;
std::array<STAT_REC, MaxNetworkNodes + 1> NetworkNodes;
quint8 NetworkScanned = 0;
quint8 NetworkScanCancel = 0;
int MaxScanNodes = 16;
std::atomic<int> BusyCounter{0};

quint8 FormsCreated = 0;
quint8 DemoMode = 0;
quint8 TrendDemoMode = 0;
quint8 MonitorActive = 0;
quint8 StatusActive = 0;
quint8 TrendActive = 0;
quint8 HeartbeatRunning = 0;
int KeypadState = 1;
quint8 StartupConnectDone = 0;
qint16 TrendSampleDivisor = 10;
int SelectedParameterRow = 0;
quint8 MainViewMode = 0;

QString ProjectName;
QString UserName;
std::array<INFO_REC, ProjectInfoLines> ProjectInfo;
std::array<INFO_REC, ProjectInfoLines> ProjectInfoSaved;
QString ProjectFileName;
quint8 ParametersModified = 0;
QString CommandLineFile;
quint8 CommandLineFileGiven = 0;
QString ProgramFolder;
QString TempFolder;

QLocale LocaleFormat = QLocale::c();

quint8 OptionStandardSoftware = 0;
quint8 OptionConfirmTransmit = 0;
quint8 OptionAutoScanAfterOnline = 0;
quint8 OptionShowWelcome = 0;
quint8 OptionStartupQuestions = 0;
quint8 OptionVisualSetupFirst = 0;
quint8 OptionOverviewAfterRead = 0;
quint8 OptionUserInfoAfterLoad = 0;
quint8 OptionShowScanResults = 0;
quint8 OptionOverviewAfterLoad = 0;
quint8 OptionFactoryMode = 0;
std::array<quint8, 5> OptionKeypadConfirmations{};
quint8 OptionConfirmProgramChange = 0;
quint8 OptionConfirmKeypadClose = 0;
quint8 OptionIgnoreCommErrors = 0;
quint8 OptionMotor50Hz = 0;
quint8 OptionBackupAfterOnline = 0;
quint8 OptionCheckLimitsOnRead = 0;
quint8 OptionKeypadWarning = 0;
quint8 OptionCustomMode = 0;
quint8 OptionTestMode = 0;
quint8 OptionLatestStandardAtStart = 0;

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

QString WithoutClosingSeparator(const QString& folder) {
    if (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder.left(folder.size() - 1);
    return folder;
}

QString GetTempFolder() {
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void InitializeDeviceData() {
    FormsCreated = 0;

    // The locale copy is ours; the separators derived from it are foundation's.
    LocaleFormat = QLocale::system();
    ReadLocaleSeparators();

    ParameterCount = 0;
    SignalCount = 0;
    FlashCount = 0;
    ModelCount = 0;
    FlashNumber = 0;
    ControlMode = 0;
    SelectedFlashIndex = 0;
    ModelNumber = 0;
    SelectedModelIndex = 0;
    DeviceAddress = 1;

    for (int i = 0; i < ProjectInfoLines; ++i) {
        ProjectInfo[i] = INFO_REC{};
        ProjectInfoSaved[i] = INFO_REC{};
    }

    // An application object may not exist yet (tools, early tests): then the
    // folder stays empty rather than guessed.
    ProgramFolder = QCoreApplication::instance()
                        ? WithoutClosingSeparator(QCoreApplication::applicationDirPath())
                        : QString();
    TempFolder = WithoutClosingSeparator(GetTempFolder());

    DemoMode = 0;
    TrendSampleDivisor = 10;
    OptionStandardSoftware = 1;
    OptionConfirmTransmit = 1;
    OptionShowWelcome = 1;
    OptionStartupQuestions = 0;
    OptionVisualSetupFirst = 0;
    OptionOverviewAfterRead = 0;
    OptionUserInfoAfterLoad = 0;
    OptionOverviewAfterLoad = 0;
    OptionFactoryMode = 0;
    OptionKeypadConfirmations.fill(0);
    OptionConfirmProgramChange = 1;
    OptionConfirmKeypadClose = 1;
    OptionIgnoreCommErrors = 0;
    OptionMotor50Hz = 0;
    OptionBackupAfterOnline = 1;
    OptionCheckLimitsOnRead = 0;
    OptionKeypadWarning = 1;
    OnlineFlag = 0;
    KeypadState = 1;
    StatusActive = 0;
    MonitorActive = 0;
    TrendActive = 0;
    HeartbeatRunning = 0;

    for (int i = 1; i <= MaxNetworkNodes; ++i) {
        NetworkNodes[i].NODE_ID = false;
        NetworkNodes[i].SREV = 0;
    }

    NetworkScanCancel = 0;
    NetworkScanned = 0;
    StartupConnectDone = 0;
    MainViewMode = 0;
    FileInfoLineCount = 0;
    CommandLineFile.clear();
    CommandLineFileGiven = 0;
    ResetDefinitionRow();
    ProjectFileName.clear();
    ParametersModified = 0;
    ProjectName.clear();
    UserName.clear();
    StandardFlashIndex = 0;
    MaxScanNodes = 16;
    BusyCounter = 0;
}
