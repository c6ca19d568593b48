#pragma once
// TUpdateAvailableDialog ("Automatic Update"): asks the update server whether
// a newer version exists, shows what is new and the files it consists of,
// and downloads the chosen files, each verified against its SHA-256, into
// the user's update download folder. It keeps the update notification
// setting, the first-start notice and the proxy settings.
//
// The program never executes or installs what it downloads: its installed
// files belong to the system's package manager. The last page therefore
// offers to open the download folder instead of restarting.
//
// The network work is UpdateClient's and runs in the background: a check or
// download never blocks the window. The proxy password lives in the keyring
// (ProxyPasswordStore), never in the settings file.

#include "CustomRegistry.h"
#include "UpdateClient.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class ProxyPasswordStore;
struct SecretBackend;
class TMainForm;

// Settings sections below the path initializeAU is given.
inline const QString UpdateNotificationSection =
    QStringLiteral("AutomaticUpdate\\UpdateNotification");
inline const QString ProxySettingsSection = QStringLiteral("AutomaticUpdate\\ProxySettings");
// The update server: "INFOURL" (the info file's address), "USER" and
// "PASSWORD" (sent only over HTTPS). No server configured: no update.
inline const QString UpdateServerSection = QStringLiteral("AutomaticUpdate\\Server");
inline const QString UpdateStartKey = QStringLiteral("KX-ZEN60_2");
inline const int DefaultProxyPort = 8080;

inline const QString UpdateNotInitializedText = QStringLiteral("Automatic Update Not Initialized!");
inline const QString NoUpdateAvailableText =
    QStringLiteral("No update available, you are currently using the most recent version of "
                   "this software.");
inline const QString CheckingForUpdatesText = QStringLiteral("Checking for updates...");
inline const QString UpdateAvailableText = QStringLiteral("Update Available");
inline const QString UpdatesMightBeAvailableText =
    QStringLiteral("Updates might be available for this software.");
inline const QString AbortUpdateQuestion = QStringLiteral("Abort update process?");

// The pages of cxUpdatePageControl, by index.
enum TUpdatePage {
    upFirstStart = 0,
    upCheckNow = 1,
    upUpdatesAvailable = 2,
    upWhatsNew = 3,
    upUnused = 4,
    upFiles = 5,
    upDownload = 6,
    upCompleted = 7,
    upProxy = 8,
};

// "Update aborted : <text>\r\rPlease check ..." for an error, where text is
// the error's own text followed by its number ("Signature Error #11").
QString UpdateAbortedText(UpdateError error);

class TUpdateAvailableDialog : public QDialog, public TAnswerableWindow<TUpdateAvailableDialog> {
    Q_OBJECT
public:
    explicit TUpdateAvailableDialog(QWidget* parent = nullptr);
    // A keyring of the caller's (tests); the default is the user's keyring.
    TUpdateAvailableDialog(const SecretBackend& keyring, QWidget* parent = nullptr);
    ~TUpdateAvailableDialog() override;

    // Answers the window without showing it: the hook gets the prepared
    // window and presses its buttons as a user would.
    using TAnswerableWindow<TUpdateAvailableDialog>::SetAnswerHook;
    // Replaces opening the download folder on the desktop.
    static void SetFolderOpener(std::function<void(const QString& folder)> opener);

    int exec() override;
    // Esc and the Cancel buttons: during the download Esc asks first.
    void reject() override;

    // Initialized when the settings path, the program name, the info file's
    // address and the start key are given (the server's credentials are
    // optional). Loads the proxy and notification settings; a proxy password
    // still in the settings moves to the keyring.
    void initializeAU(const QString& registryPath, const QString& programName,
                      const QString& httpUserName, const QString& httpPassword,
                      const QString& infoFileUrl, const QString& startKey);
    bool AuInitialized = false;
    bool AuFirstTimeStart = false;
    bool boolAutoUpdateNotificationEnabled = true;
    bool boolUpdateAvailable = false;
    bool boolAbortAutoUpdate = false;
    int intProxyReturnPage = 0;
    QString AU_strProgramName;
    QString AU_StartKey;

    // Sets the notification, selects R1 or R2 and stores it.
    void AUU_CheckForUpdateFlag(bool value);
    void Load_AutoUpdate_Check_Setting();
    void Save_AutoUpdate_Check_Setting();
    void Load_Proxy_settings();
    void Save_Proxy_settings();
    // The proxy page's settings into the client's connection.
    void Transfer_Settings();

    // The silent start-up check, in the background: report(true) once an
    // update is known to be available. Nothing is asked of the server when
    // the notification is off, and nothing is reported when the update is
    // not initialized or the check fails.
    void CheckForUpdateAuto(std::function<void(bool available)> report);
    // Shows the first-start notice, the available update or the check page.
    void ShowUpdateDialog(const QString& strCaption);
    // Shows the proxy page alone.
    void ShowProxySettingDialog();

    void FormShow();
    void CheckforUpdateBtnClick();
    void UpdateNowBtnClick();
    void NextBtnClick();
    void NextFilesBtnClick();
    void CancelBtn2Click();
    void AbortUpdateBtnClick();
    void OpenFolderBtnClick();
    void checklistClickCheck();
    void ProxyBtnClick();
    void AcceptBtnClick();
    void CancelTab8BtnClick();
    void AutoUpdateNoteCloseBtnClick();
    void AutoUpdateNoteCheckBoxClick();
    void AutoUpdateNoteCheckBox2Click();
    void R1Click();
    void R2Click();

    UpdateClient& Client() { return *m_client; }
    ProxyPasswordStore& PasswordStore() { return *m_proxyPassword; }
    // The folder downloads go to (the user's update download folder unless
    // set).
    QString DownloadFolder() const;
    void SetDownloadFolder(const QString& folder) { m_downloadFolder = folder; }

    QStackedWidget* cxUpdatePageControl = nullptr;
    // 0 first start
    QRadioButton* R1 = nullptr;
    QRadioButton* R2 = nullptr;
    QPushButton* AutoUpdateNoteCloseBtn = nullptr;
    QPushButton* ProxyFirstStartBtn = nullptr;
    // 1 check
    QLabel* lblUpdateLabelStatus = nullptr;
    QCheckBox* AutoUpdateNoteCheckBox = nullptr;
    QPushButton* CheckforUpdateBtn = nullptr;
    QPushButton* DoNotCheckBtn = nullptr;
    QPushButton* ProxyBtn = nullptr;
    // 2 available
    QPushButton* UpdateNowBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    // 3 what's new
    QPlainTextEdit* UpdateInfoMemo = nullptr;
    QPushButton* NextBtn = nullptr;
    QPushButton* CancelBtn2 = nullptr;
    // 5 files
    QListWidget* checklist = nullptr;
    QPushButton* NextFilesBtn = nullptr;
    QPushButton* CancelTab5Btn = nullptr;
    // 6 download
    QLabel* lblFileName = nullptr;
    QLabel* lblFileCount = nullptr;
    QProgressBar* ProgressSingleFile = nullptr;
    QPushButton* AbortUpdateBtn = nullptr;
    // 7 completed
    QLabel* lblDownloadFolder = nullptr;
    QPushButton* OpenFolderBtn = nullptr;
    QPushButton* CancelTab7Btn = nullptr;
    // 8 proxy
    QCheckBox* UseProxy = nullptr;
    QLineEdit* ProxyAddress = nullptr;
    QLineEdit* ProxyPortNumber = nullptr;
    QLineEdit* ProxyUsername = nullptr;
    QLineEdit* ProxyPassword = nullptr;
    QCheckBox* AutoUpdateNoteCheckBox2 = nullptr;
    QPushButton* AcceptBtn = nullptr;
    QPushButton* CancelTab8Btn = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void showPage(int page);
    void onCheckFinished(UpdateError error, bool available);
    void onDownloadFinished(UpdateError error, const QStringList& saved);
    void abortWith(UpdateError error);
    void stopWork();
    // Runs then once the proxy password is known.
    void withProxyPassword(std::function<void()> then);
    int checkedFiles() const;
    QString pageTitle() const;

    TReg REGIST;
    UpdateClient* m_client = nullptr;
    ProxyPasswordStore* m_proxyPassword = nullptr;
    QString m_downloadFolder;
    int m_storedProxyPort = DefaultProxyPort;
    // What the running check answers: the Check Now button or the start-up.
    enum class CheckFor { None, CheckNow, Startup } m_checkFor = CheckFor::None;
    std::function<void(bool)> m_startupReport;
    bool m_downloading = false;
    bool m_closing = false;
};

// The dialog the main block creates (second of the long-lived windows).
extern TUpdateAvailableDialog* UpdateAvailableDialog;

// The update server's settings below SETUP\AutomaticUpdate\Server.
struct UpdateServerSettings {
    QString infoUrl;
    QString userName;
    QString password;
};
UpdateServerSettings ReadUpdateServerSettings();

// Fills the main window's update services from UpdateAvailableDialog: the
// start-up (initializeAU with the server's settings, the first-start notice,
// the background check), the Help command and Program Properties' settings.
void ConnectUpdateDialog(TMainForm& form);
