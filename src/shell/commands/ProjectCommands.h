#pragma once
// The main window's commands on project files: New, Open (the dialog, by
// name, a recent project, a backup file), Save and Save As, the project
// information, Restore, and the backstage handlers of the recent projects and
// folders. Project and backup files share one format (FileDrive.h); a trend
// file chosen to open goes to the trend recorder.

#include <QObject>
#include <QString>
#include <functional>

class TMainForm;
class TRecentDocumentsController;

inline const QString ProjectExtension = QStringLiteral(".KX-ZEN60S");
inline const QString BackupExtension = QStringLiteral(".KX-ZEN60B");
inline const QString TrendExtension = QStringLiteral(".KX-ZEN60O");

// The caption prefixes after a file was opened: through the open dialog, and
// by name, from the recent projects or as a backup.
inline const QString DialogCaptionPrefix = QStringLiteral("KX-ZEN60 Series Zolan Software: ");
inline const QString FileCaptionPrefix = QStringLiteral("KX-ZEN60 Software: ");

class TProjectCommands : public QObject {
    Q_OBJECT
public:
    // Connects the window's project commands and its backstage pages, and
    // answers the close and selection questions' "save" with these commands.
    TProjectCommands(TMainForm& form, TRecentDocumentsController& recent);
    ~TProjectCommands() override;

    void NewClick();
    // False only when the file's firmware or model was refused.
    bool OpenProject();
    // The file named on the command line.
    void OpenProjectFile(const QString& fileName);
    // A recent project; false when it is missing or was not loaded.
    bool OpenFile(const QString& fileName);
    // True when a backup file was loaded.
    bool LoadBackupfile1Click();
    // Loads a file to compare with the device (no project name kept); false
    // when its firmware or model was refused or the user chose not to open
    // it, which ends the comparison.
    bool LoadCompareFile(const QString& fileName);
    // Saves under ProjectFileName (Save As when there is none, when it is
    // gone, or when asked); true when the file was written.
    bool Saveproject(bool saveAs);
    // True when the project was written under the chosen name.
    bool SaveProjectAs();
    void UserInformation1Click();
    void RestoreDefaultClick();
    // Adds the file to the recent documents when it exists.
    void AddRecentDocument(const QString& fileName);

    // The backstage "Open" and "Save As" pages.
    void bvgcRecentDocumentsItemClick(const QString& fileName);
    void bvgcRecentPathsItemClick(const QString& folder);
    void btnBrowsePathClick();
    void BackupLocationClick();

    // The modal windows these commands show; tests may answer in their place.
    // Each leaves its answer where the window does (ProjectInfoCancelled,
    // SelectionCancelled).
    std::function<void()> showProjectInformation;
    std::function<void()> showSelection;

private:
    enum class Variant { Dialog, ByName, Recent, Backup, Compare };
    // Declined: the user chose not to open a file that looks cut short.
    enum class LoadResult { Loaded, Declined, FirstPassFailed, Refused, SecondPassFailed };
    LoadResult loadFile(const QString& fileName, Variant variant);
    // The open dialog in the folder of the last file opened; empty when cancelled.
    QString chooseFileToOpen(const QString& title, const QString& filter);
    void afterOpen();
    void afterBackup();
    bool openByName(const QString& fileName, Variant variant);
    void connectCommands();
    void connectBackstage();

    TMainForm& m_Form;
    TRecentDocumentsController& m_Recent;
    // The folders the open and save dialogs start in; empty: the platform's
    // choice. A recent folder sets one for a single command.
    QString m_OpenFolder;
    QString m_SaveFolder;
};
