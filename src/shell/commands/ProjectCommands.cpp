/*
 * Carries out the project file commands: new, open, open backup, compare load, save and save as,
 * project information and restore defaults, for the main window and its backstage view. Each way
 * of opening ends in loadFile, which reads the file in two passes around a table rebuild. On
 * failure or refusal, a TProjectState snapshot puts the previous selection, values, names and
 * caption back. The Variant decides the firmware entry, whether the file becomes ProjectFileName,
 * and the caption prefix. Saving clears ParametersModified only after WriteProjectFile succeeds,
 * and each save returns false when nothing was written.
 */
#include "ProjectCommands.h"

#include "BackstageView.h"
#include "CtrlMeth.h"
#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "FileDrive.h"
#include "MainForm.h"
#include "Messages.h"
#include "ParameterPage.h"
#include "ParameterTransfer.h"
#include "RecentDocuments.h"
#include "RowChecks.h"
#include "UserInfo.h"
#include "ValueAccess.h"

#include <QAction>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

namespace {

const QString OpenTitle = QStringLiteral("Open KX-ZEN60 File");
const QString OpenFilter =
    QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S;*.KX-ZEN60O)|*.KX-ZEN60S;*.KX-ZEN60O|");
const QString BackupTitle = QStringLiteral("Open KX-ZEN60 Backup File");
const QString BackupFilter =
    QStringLiteral("KX-ZEN60 Recovery Backup Files (*.KX-ZEN60B)|*.KX-ZEN60B|");
const QString SaveTitle = QStringLiteral("Save KX-ZEN60 File");
const QString SaveFilter = QStringLiteral("KX-ZEN60 Program Files (*.KX-ZEN60S)|*.KX-ZEN60S|");
const QString DefaultProjectFile = QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60S");

const QString MissingFileText = QStringLiteral("The file you are trying to load does not exist!");
const QString FirmwareRefusedText = QStringLiteral("Firmware Version not supported by program.");
const QString ModelRefusedText = QStringLiteral("KX-ZEN60 model not supported by program.");
const QString ExtensionText = QStringLiteral(
    "The Extension specified does not match the program's file extension, the program will "
    "automatically update the specified extension to the correct extension.");
const QString SaveQuestion = QStringLiteral("Save KX-ZEN60 active parameter settings?");
const QString RestoreQuestion =
    QStringLiteral("Restore program parameters to factory default values, are you sure?");
const QString DownloadDefaultsQuestion =
    QStringLiteral("Would you like to download default parameters to the KX-ZEN60?");
const QString DownloadBackupQuestion =
    QStringLiteral("Would you like to download the backup parameters to the KX-ZEN60?");

// Compared without case, so "x.TRD" and "x.trd" count alike whatever TrendExtension holds.
bool isTrendFile(const QString& fileName) {
    return FileNameExtension(fileName).compare(TrendExtension, Qt::CaseInsensitive) == 0;
}

// The firmware entry of a file: the last entry with its number, except that
// for the standard firmware (0) the first one counts. -1 when none.
int firmwareEntryOf(quint16 number) {
    // Example: entries with numbers 5, 0, 5, 0 give 2 for number 5 and 1 for number 0. The loop
    // stops at FlashCount or MaxFlashVersions, whichever is smaller, and skips empty entries.
    int found = -1;
    for (int i = 0; i < FlashCount && i < MaxFlashVersions; ++i) {
        const auto& entry = FlashList[static_cast<std::size_t>(i)];
        if (entry && entry->FlashNum == number) {
            found = i;
            if (number == 0)
                break;
        }
    }
    return found;
}

// The last firmware entry with the number, the standard one included; -1 when
// none.
int lastFirmwareEntryOf(quint16 number) {
    // With the same entries 5, 0, 5, 0 this gives 3 for number 0, where firmwareEntryOf gives 1.
    int found = -1;
    for (int i = 0; i < FlashCount && i < MaxFlashVersions; ++i) {
        const auto& entry = FlashList[static_cast<std::size_t>(i)];
        if (entry && entry->FlashNum == number)
            found = i;
    }
    return found;
}

// What opening a file may change before it is known to be good. A file that
// is refused or fails to read leaves the program as it was: the old values,
// the old selection and project information, the old file name, and the
// modified mark, so that neither a later "Save" writes over the refused file
// nor a close passes by unsaved changes.
class TProjectState {
public:
    // Taken before the first read pass, so the snapshot holds the state the user had.
    explicit TProjectState(const TMainForm& form)
        : m_caption(form.windowTitle()), m_selectedFlash(SelectedFlashIndex),
          m_selectedModel(SelectedModelIndex), m_scannedFlash(ScannedFlashIndex),
          m_scannedModel(ScannedModelIndex), m_flashNumber(FlashNumber), m_modelNumber(ModelNumber),
          m_standardFlash(StandardFlashIndex), m_modified(ParametersModified),
          m_projectName(ProjectName), m_userName(UserName), m_info(ProjectInfo) {
        // Row values are kept from row 1 up; vector index row - 1 holds row `row`.
        for (int row = 1; row <= ParameterCount; ++row)
            m_values.push_back(ParameterTable[static_cast<std::size_t>(row)]->Value_Index);
    }

    // rebuilt: the tables were rebuilt for the file's selection meanwhile.
    void restore(TMainForm& form, bool rebuilt) const {
        // Only a rebuild needs the selection back and the tables rebuilt before the saved values
        // are put in; otherwise the tables were never rebuilt for the file.
        if (rebuilt) {
            SelectedFlashIndex = m_selectedFlash;
            SelectedModelIndex = m_selectedModel;
            ScannedFlashIndex = m_scannedFlash;
            ScannedModelIndex = m_scannedModel;
            FlashNumber = m_flashNumber;
            ModelNumber = m_modelNumber;
            StandardFlashIndex = m_standardFlash;
            RebuildDeviceTables(1);
            // Bounded by both counts, so a rebuilt table of another length takes only the rows the
            // snapshot has.
            for (int row = 1; row <= ParameterCount && row <= int(m_values.size()); ++row) {
                PRM_REC& rec = *ParameterTable[static_cast<std::size_t>(row)];
                rec.Value_Index = m_values[static_cast<std::size_t>(row - 1)];
                // Each restored row is marked for refresh so its displayed value is updated.
                rec.Refresh_Prm = true;
            }
            UpdateModelLimits();
            // The grid refresh runs only once the forms exist and the hook is set.
            if (FormsCreated)
                if (const auto& refresh = DeviceShellHooks().refreshParameterGrid)
                    refresh();
        }
        // StandardFlashIndex is restored in both cases, together with the modified mark, names,
        // information and caption.
        StandardFlashIndex = m_standardFlash;
        ParametersModified = m_modified;
        ProjectName = m_projectName;
        UserName = m_userName;
        ProjectInfo = m_info;
        form.setWindowTitle(m_caption);
    }

private:
    QString m_caption;
    int m_selectedFlash;
    int m_selectedModel;
    quint16 m_scannedFlash;
    quint16 m_scannedModel;
    quint16 m_flashNumber;
    int m_modelNumber;
    quint8 m_standardFlash;
    quint8 m_modified;
    QString m_projectName;
    QString m_userName;
    std::array<INFO_REC, ProjectInfoLines> m_info;
    std::vector<std::array<Fixed4, 10>> m_values;
};

// A folder set for one command, put back afterwards whatever happens.
class TFolderForOneCommand {
public:
    // The referenced folder must outlive this object, because the destructor writes the old value
    // back through it.
    TFolderForOneCommand(QString& folder, const QString& value) : m_folder(folder), m_old(folder) {
        m_folder = value;
    }
    ~TFolderForOneCommand() { m_folder = m_old; }
    TFolderForOneCommand(const TFolderForOneCommand&) = delete;
    TFolderForOneCommand& operator=(const TFolderForOneCommand&) = delete;

private:
    QString& m_folder;
    QString m_old;
};

} // namespace

TProjectCommands::TProjectCommands(TMainForm& form, TRecentDocumentsController& recent)
    : QObject(&form), m_Form(form), m_Recent(recent) {
    setObjectName(QStringLiteral("ProjectCommands"));
    // Default actions; code elsewhere may replace them.
    showProjectInformation = [] { UserInformationWindow().exec(); };
    showSelection = [this] {
        if (!CtrlMeth) {
            // Creating the window starts its lists at the first firmware; the
            // selection in force stays what it is.
            const int flash = SelectedFlashIndex;
            CtrlMeth = new TCtrlMeth(&m_Form);
            SelectedFlashIndex = flash;
        }
        CtrlMeth->exec();
    };
    connectCommands();
    connectBackstage();
    m_Form.services.openProjectFile = [this](const QString& fileName) {
        OpenProjectFile(fileName);
    };
    m_Form.services.saveProjectAs = [this] { return SaveProjectAs(); };
    // Lets code elsewhere save through the normal Save command; the destructor clears the hook so
    // it never calls a destroyed object.
    DeviceShellHooks().saveProject = [this] { return Saveproject(false); };
}

TProjectCommands::~TProjectCommands() {
    DeviceShellHooks().saveProject = nullptr;
}

void TProjectCommands::connectCommands() {
    // The action is used without a null check, so every name must exist on the form.
    const auto on = [this](const char* name, auto slot) {
        QAction* action = m_Form.Command(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    on("New", [this] { NewClick(); });
    on("LoadDrivefile1", [this] { OpenProject(); });
    on("SaveFile", [this] { Saveproject(false); });
    on("SaveDriveFile1", [this] { SaveProjectAs(); });
    on("UserInformation1", [this] { UserInformation1Click(); });
    on("RestoreDefault", [this] { RestoreDefaultClick(); });
}

void TProjectCommands::connectBackstage() {
    TBackstageView* view = m_Form.BackstageView;
    connect(&m_Recent, &TRecentDocumentsController::documentChosen, this,
            &TProjectCommands::bvgcRecentDocumentsItemClick);
    connect(&m_Recent, &TRecentDocumentsController::folderChosen, this,
            &TProjectCommands::bvgcRecentPathsItemClick);
    // Both Browse buttons share one handler, which picks open or save from the backstage's active
    // tab.
    for (QPushButton* browse : {view->OpenBrowse, view->SaveAsBrowse}) {
        browse->setEnabled(true);
        connect(browse, &QPushButton::clicked, this, &TProjectCommands::btnBrowsePathClick);
    }
    connect(view, &TBackstageView::backupRequested, this, &TProjectCommands::BackupLocationClick);
}

// ---------------------------------------------------------------- opening

TProjectCommands::LoadResult TProjectCommands::loadFile(const QString& fileName, Variant variant) {
    // Every line the program writes ends with CR LF: a last line without its
    // end means the file was cut short (another writer crashed, a copy ran out
    // of room), and the parameters after the cut would silently keep their
    // old values. Asked before anything is applied; a hand-edited file
    // without a final line end still opens on "Yes".
    if (TextFileEndsInsideLine(fileName) &&
        ShowMessage(TMsgDlgType::mtConfirmation, CutFileQuestion, mbYesNo, QString(), mbNo) !=
            mrYes)
        return LoadResult::Declined;
    // The snapshot comes after the cut-file question, so declining it changes nothing and needs no
    // restore.
    const TProjectState before(m_Form);
    // FileFlashNumber and FileModelNumber, checked below, are the values this first pass leaves.
    if (!ReadProjectFile(fileName, ParameterTable, 0)) {
        before.restore(m_Form, false);
        return LoadResult::FirstPassFailed;
    }
    // A comparison takes the last matching entry even for the standard firmware (0); the other
    // variants take the first entry for 0.
    const int entry = variant == Variant::Compare ? lastFirmwareEntryOf(FileFlashNumber)
                                                  : firmwareEntryOf(FileFlashNumber);
    if (entry < 0) {
        ShowMessage(TMsgDlgType::mtWarning, FirmwareRefusedText, mbOK);
        before.restore(m_Form, false);
        return LoadResult::Refused;
    }
    // 0 means the model is unknown; otherwise the result is one above the model index. For
    // example, 3 selects model index 2.
    const int model = FindModelIndex(FileModelNumber, 0);
    if (model == 0) {
        ShowMessage(TMsgDlgType::mtWarning, ModelRefusedText, mbOK);
        before.restore(m_Form, false);
        return LoadResult::Refused;
    }
    // Loading a standard-firmware file resets StandardFlashIndex, except for a comparison.
    if (FileFlashNumber == 0 && variant != Variant::Compare)
        StandardFlashIndex = 0;
    FlashNumber = FileFlashNumber;
    SelectedFlashIndex = entry;
    ScannedFlashIndex = static_cast<quint16>(entry);
    SelectedModelIndex = model - 1;
    ScannedModelIndex = static_cast<quint16>(model - 1);
    ModelNumber = FileModelNumber;
    // The tables are rebuilt for the file's model and firmware before the second pass reads the
    // values into them.
    RebuildDeviceTables(1);

    if (!ReadProjectFile(fileName, ParameterTable, 1)) {
        // The tables are already rebuilt at this point, so restore must rebuild them for the old
        // selection.
        before.restore(m_Form, true);
        return LoadResult::SecondPassFailed;
    }
    // Only now is the file the project: its name is what "Save" writes to.
    if (variant != Variant::Backup)
        ParametersModified = 0;
    // A backup or a file compared with the device is not the project a
    // "Save" may write over.
    const bool project = variant != Variant::Backup && variant != Variant::Compare;
    ProjectFileName = project ? fileName : QString();
    // The values read into the transfer column become the current control
    // mode's, as after a read from the device.
    ApplyReceivedParameters();
    LoadProjectInformation();
    // Only the Dialog variant uses DialogCaptionPrefix; every other variant uses
    // FileCaptionPrefix.
    const QString& prefix = variant == Variant::Dialog ? DialogCaptionPrefix : FileCaptionPrefix;
    m_Form.setWindowTitle(prefix + QFileInfo(fileName).fileName());
    return LoadResult::Loaded;
}

void TProjectCommands::afterOpen() {
    // The information window opens only when both overview and info options are on and the file
    // had information lines; either way it is marked read-only.
    if (OptionOverviewAfterRead && FileInfoLineCount > 0) {
        ProjectInfoViewOnly = 1;
        if (OptionUserInfoAfterLoad)
            showProjectInformation();
    }
    // Limits follow the model the file selected.
    m_Form.services.refreshModelLimits();
    if (OptionOverviewAfterLoad)
        m_Form.cxTabSheet2->MemorySettings1Click();
}

void TProjectCommands::afterBackup() {
    if (OptionOverviewAfterRead) {
        if (FileInfoLineCount > 0) {
            ProjectInfoViewOnly = 1;
            if (OptionUserInfoAfterLoad)
                showProjectInformation();
        }
        m_Form.cxTabSheet2->MemorySettings1Click();
    }
    if (ShowMessage(TMsgDlgType::mtConfirmation, DownloadBackupQuestion, mbYesNo) != mrYes)
        return;
    // Offline, one communication setup is tried; if it does not bring the link online, the
    // download is dropped.
    if (!OnlineFlag) {
        m_Form.link.runCommunicationSetup();
        m_Form.UpdateStatusPanels();
        if (!OnlineFlag)
            return;
    }
    m_Form.services.writeParametersToDevice();
}

QString TProjectCommands::chooseFileToOpen(const QString& title, const QString& filter) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Open;
    request.title = title;
    request.filter = filter;
    // m_OpenFolder may have been set for this command only through TFolderForOneCommand.
    request.initialFolder = m_OpenFolder;
    return ChooseFileName(request, &m_Form);
}

bool TProjectCommands::OpenProject() {
    TMainForm::ShowActionNote(QStringLiteral("Opening KX-ZEN60 File..."));
    const QString fileName = chooseFileToOpen(OpenTitle, OpenFilter);
    // A cancelled dialog returns true, so a backstage caller closes the backstage as after an
    // open.
    if (fileName.isEmpty()) {
        m_Form.UpdateStatusPanels();
        return true;
    }
    // A trend file goes to the trend viewer and into the recent list, without any project loading.
    if (isTrendFile(fileName)) {
        m_Form.services.openTrendFile(fileName);
        AddRecentDocument(fileName);
        m_Form.UpdateStatusPanels();
        return true;
    }
    const LoadResult result = loadFile(fileName, Variant::Dialog);
    // Only a refusal returns false and skips the status update; a declined or failed read returns
    // true.
    if (result == LoadResult::Refused)
        return false;
    m_Form.UpdateStatusPanels();
    if (result == LoadResult::Loaded) {
        AddRecentDocument(fileName);
        afterOpen();
    }
    return true;
}

bool TProjectCommands::LoadCompareFile(const QString& fileName) {
    // A file the user chose not to open ends the comparison as well.
    const LoadResult result = loadFile(fileName, Variant::Compare);
    // A failed read pass still returns true; only a refusal or a declined cut-file question ends
    // the comparison.
    return result != LoadResult::Refused && result != LoadResult::Declined;
}

bool TProjectCommands::openByName(const QString& fileName, Variant variant) {
    TMainForm::ShowActionNote(QStringLiteral("Opening KX-ZEN60 File..."));
    if (!QFileInfo(fileName).isFile()) {
        ShowMessage(TMsgDlgType::mtInformation, MissingFileText, mbOK);
        return false;
    }
    // Only the Recent variant treats a trend file separately; ByName loads any file as a project.
    if (variant == Variant::Recent && isTrendFile(fileName)) {
        m_Form.services.openTrendFile(fileName);
        m_Form.UpdateStatusPanels();
        return true;
    }
    const LoadResult result = loadFile(fileName, variant);
    if (result == LoadResult::Refused)
        return false;
    m_Form.UpdateStatusPanels();
    // Cleared after any attempt that was not refused, whatever the result.
    CommandLineFileGiven = 0;
    if (result == LoadResult::Loaded)
        afterOpen();
    return true;
}

void TProjectCommands::OpenProjectFile(const QString& fileName) {
    openByName(fileName, Variant::ByName);
}

bool TProjectCommands::OpenFile(const QString& fileName) {
    return openByName(fileName, Variant::Recent);
}

bool TProjectCommands::LoadBackupfile1Click() {
    TMainForm::ShowActionNote(QStringLiteral("Loading KX-ZEN60 File..."));
    const QString fileName = chooseFileToOpen(BackupTitle, BackupFilter);
    // Unlike OpenProject, a cancelled dialog returns false here, so the backstage stays open.
    if (fileName.isEmpty()) {
        m_Form.UpdateStatusPanels();
        return false;
    }
    const LoadResult result = loadFile(fileName, Variant::Backup);
    if (result == LoadResult::Refused)
        return false;
    m_Form.UpdateStatusPanels();
    if (result != LoadResult::Loaded)
        return false;
    afterBackup();
    return true;
}

// ---------------------------------------------------------------- saving

bool TProjectCommands::Saveproject(bool saveAs) {
    // Falls back to Save As when there is no file name, when Save As is forced, or when the file
    // no longer exists.
    if (ProjectFileName.isEmpty() || saveAs || !QFileInfo(ProjectFileName).isFile())
        return SaveProjectAs();
    // The values count as saved once they are in the file, not before.
    if (!WriteProjectFile(ParameterTable, ProjectFileName))
        return false;
    ParametersModified = 0;
    return true;
}

bool TProjectCommands::SaveProjectAs() {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = SaveTitle;
    request.filter = SaveFilter;
    request.initialFolder = m_SaveFolder;
    // The suggested name is the project file, then the project name, then DefaultProjectFile.
    request.fileName = !ProjectFileName.isEmpty() ? ProjectFileName
                       : !ProjectName.isEmpty()   ? ProjectName
                                                  : DefaultProjectFile;
    // The save asks its own "already exists!" question below.
    request.callerAsksToReplace = true;
    QString fileName = ChooseFileName(request, &m_Form);
    if (fileName.isEmpty())
        return false;
    const QString extension = FileNameExtension(fileName);
    // An empty extension is added silently; a different one is warned about and then replaced. For
    // example, "plan.txt" becomes "plan" with ProjectExtension.
    if (!extension.isEmpty() && extension != ProjectExtension)
        ShowMessage(TMsgDlgType::mtWarning, ExtensionText, mbOK);
    fileName = ReplaceFileNameExtension(fileName, ProjectExtension);

    // Nothing written is no save: the caller (close, New, the backstage) must
    // not go on as if the project were safe.
    if (QFileInfo::exists(fileName) &&
        ShowMessage(TMsgDlgType::mtWarning,
                    fileName + QStringLiteral(" already exists!\rDo you want to replace it?"),
                    mbYesNo) != mrYes)
        return false;
    if (!WriteProjectFile(ParameterTable, fileName))
        return false;
    // These steps run only after a successful write.
    ParametersModified = 0;
    ProjectFileName = fileName;
    m_Form.UpdateStatusPanels();
    AddRecentDocument(fileName);
    return true;
}

// ---------------------------------------------------------------- new, info, restore

void TProjectCommands::NewClick() {
    if (ParametersModified) {
        const int answer =
            ShowMessage(TMsgDlgType::mtConfirmation, SaveQuestion, mbYes | mbNo | mbAbort);
        if (answer == mrYes) {
            // A save that was cancelled or failed keeps the values.
            if (!SaveProjectAs())
                return;
        } else if (answer != mrNo) {
            return;
        }
    }
    // Past this point the values are reset whether or not the user saved them.
    m_Form.ShowWelcomeScreen();
    ParametersModified = 0;
    RebuildDeviceTables(1);
    ProjectName.clear();
    UserName.clear();
    for (INFO_REC& info : ProjectInfo)
        info.LINE.clear();
    for (INFO_REC& info : ProjectInfoSaved)
        info.LINE.clear();
    ProjectInfoViewOnly = 0;
    showProjectInformation();
    // Cancelling the information window skips the selection and the parameter page, but the tables
    // are still reset and the file name cleared.
    const bool accepted = ProjectInfoCancelled == 0;
    if (accepted)
        showSelection();
    m_Form.UpdateStatusPanels();
    // Cleared after the status update, so the panels are refreshed before the name goes.
    ProjectFileName.clear();
    if (accepted)
        m_Form.cxTabSheet2->MemorySettings1Click();
}

void TProjectCommands::UserInformation1Click() {
    ProjectInfoViewOnly = 0;
    showProjectInformation();
}

void TProjectCommands::RestoreDefaultClick() {
    if (ShowMessage(TMsgDlgType::mtConfirmation, RestoreQuestion, mbYesNo) != mrYes)
        return;
    // The modified mark is cleared before the tables go back to defaults.
    ParametersModified = 0;
    RebuildDeviceTables(1);
    // The download question is asked only while online.
    if (OnlineFlag &&
        ShowMessage(TMsgDlgType::mtConfirmation, DownloadDefaultsQuestion, mbYesNo) == mrYes)
        m_Form.services.writeParametersToDevice();
}

void TProjectCommands::AddRecentDocument(const QString& fileName) {
    // A name that is not an existing file is never added.
    if (!QFileInfo(fileName).isFile())
        return;
    m_Recent.Add(fileName);
    // Kept at once as well as when the window closes, so that an abnormal end
    // loses nothing.
    m_Recent.SaveToIniFile(RecentDocumentsFileName());
}

// ---------------------------------------------------------------- backstage

void TProjectCommands::bvgcRecentDocumentsItemClick(const QString& fileName) {
    OpenFile(fileName);
    // The backstage closes whatever the open's result.
    m_Form.ShowBackstage(false);
}

void TProjectCommands::bvgcRecentPathsItemClick(const QString& folder) {
    bool done;
    // The active backstage tab decides between saving and opening; the clicked folder applies to
    // that one command only.
    if (m_Form.BackstageView->ActiveTab() == QLatin1String("bvtsSaveAs")) {
        const TFolderForOneCommand once(m_SaveFolder, folder);
        done = Saveproject(true);
    } else {
        const TFolderForOneCommand once(m_OpenFolder, folder);
        done = OpenProject();
    }
    // The backstage stays open when the save wrote nothing or the file was refused.
    if (done)
        m_Form.ShowBackstage(false);
}

void TProjectCommands::btnBrowsePathClick() {
    const bool done = m_Form.BackstageView->ActiveTab() == QLatin1String("bvtsSaveAs")
                          ? Saveproject(true)
                          : OpenProject();
    if (done)
        m_Form.ShowBackstage(false);
}

void TProjectCommands::BackupLocationClick() {
    // The backstage closes only after a backup was loaded and its follow-up steps ran.
    if (LoadBackupfile1Click())
        m_Form.ShowBackstage(false);
}
