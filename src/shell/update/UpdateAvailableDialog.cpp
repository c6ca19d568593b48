/*
 * Builds and drives the automatic-update dialog: a stack of pages (first-start notice, check now,
 * updates available, what's new, files, download, completed, proxy) that the user steps through
 * while an UpdateClient checks the server and downloads the chosen files. Settings go through
 * REGIST: the notification flag, the first-start key and the proxy values. The proxy password goes
 * to a ProxyPasswordStore instead, and every check waits for that store to load. m_checkFor and
 * m_downloading record which work is running, so stopWork, reject and closeEvent can cancel it and
 * late client signals are dropped. ConnectUpdateDialog hands the global dialog's entry points to
 * the main form, and checks do nothing until initializeAU has succeeded.
 */
#include "UpdateAvailableDialog.h"

#include "AppPaths.h"
#include "MainForm.h"
#include "Messages.h"
#include "ProxyPasswordStore.h"
#include "ShellState.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

// The single dialog that ConnectUpdateDialog wires to the main form; while it is null, that
// function wires nothing.
TUpdateAvailableDialog* UpdateAvailableDialog = nullptr;

namespace {

// The opener is a function-local static, so it exists on first use and is shared by every dialog.
// While it is empty, OpenFolderBtnClick falls back to QDesktopServices.
std::function<void(const QString&)>& folderOpener() {
    static std::function<void(const QString&)> opener;
    return opener;
}

// These are value names inside UpdateNotificationSection: the notification flag, and the start key
// last saved, which Load_AutoUpdate_Check_Setting compares with AU_StartKey.
const QString NotificationValue = QStringLiteral("UpdateNotification");
const QString FirstTimeStartValue = QStringLiteral("FirstTimeStartID");
const QString CheckOnStartupText =
    QStringLiteral("Check for updates on startup of this program (recommended).");
// This is the port range accepted both from the settings file and from the port field; a value
// outside it keeps m_storedProxyPort.
constexpr int MinProxyPort = 1;
constexpr int MaxProxyPort = 65535;
// The progress bar counts in thousandths, so files beyond 2 GB fit.
constexpr int ProgressSteps = 1000;

// Returns a word-wrapped label owned by parent. bold only changes its font weight.
QLabel* text(const QString& content, QWidget* parent, bool bold = false) {
    auto* label = new QLabel(content, parent);
    label->setWordWrap(true);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

// Auto-default is off, so a button that gains focus in the dialog does not become the one Enter
// presses. The minimum width keeps short captions such as "&Close" as wide as the others.
QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setMinimumWidth(110);
    return b;
}

// One page: a title, a body and a row of buttons at the bottom right.
struct PageParts {
    // The page widget, already added to the stack.
    QWidget* page;
    // The content area. It takes the page's spare height, so the button row stays at the bottom.
    QVBoxLayout* body;
    // The button row. Its leading stretch pushes added buttons to the right, and insertWidget(0,
    // ...) puts a button left of the stretch.
    QHBoxLayout* buttons;
};

// Adds the page at the next index of stack, so pages are numbered in the order build creates them.
// The heading's object name is name + "Title", which pageTitle looks up. With an empty title no
// heading is made, and pageTitle returns an empty string for that page. The heading is 1.35 times
// the base size, so a 9 pt font becomes 12.15 pt.
PageParts newPage(QStackedWidget* stack, const QString& name, const QString& title) {
    auto* page = new QWidget(stack);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->setSpacing(8);
    if (!title.isEmpty()) {
        QLabel* heading = text(title, page, true);
        heading->setObjectName(name + QStringLiteral("Title"));
        QFont font = heading->font();
        font.setPointSizeF(font.pointSizeF() * 1.35);
        heading->setFont(font);
        layout->addWidget(heading);
    }
    auto* body = new QVBoxLayout;
    body->setSpacing(6);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    layout->addLayout(buttons);
    stack->addWidget(page);
    return {page, body, buttons};
}

QLineEdit* edit(const QString& name, int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// Builds the abort message from the error's label followed by its numeric value, with no space
// before the number. For example, Signature gives "Update aborted : Signature Error #" followed by
// int(UpdateError::Signature), and then the retry advice. A value that no case names leaves the
// label empty, so only the number shows.
QString UpdateAbortedText(UpdateError error) {
    QString text;
    switch (error) {
    case UpdateError::Access:
        text = QStringLiteral("Access Error #");
        break;
    case UpdateError::NotFound:
        text = QStringLiteral("Update Not Found Error #");
        break;
    case UpdateError::IncorrectSource:
        text = QStringLiteral("Incorrect Source Error #");
        break;
    case UpdateError::Signature:
        text = QStringLiteral("Signature Error #");
        break;
    case UpdateError::FileReplace:
        text = QStringLiteral("File Replace Error #");
        break;
    case UpdateError::None:
        text = QStringLiteral("Automatic Update Error Code: #");
        break;
    }
    return QStringLiteral("Update aborted : ") + text + QString::number(int(error)) +
           QStringLiteral("\r\rPlease check your connection or retry at a later time.");
}

// ---------------------------------------------------------------- creation

TUpdateAvailableDialog::TUpdateAvailableDialog(QWidget* parent)
    : TUpdateAvailableDialog(KeyringSecretBackend(), parent) {}

// The client and the password store are children of the dialog, so they are destroyed with it. The
// keyring backend is passed in so a caller can choose the store's keyring; the other constructor
// passes the user's keyring. The signal lambdas use labels and the bar that build() creates, and
// they only run later, when the client emits.
TUpdateAvailableDialog::TUpdateAvailableDialog(const SecretBackend& keyring, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("UpdateAvailableDialog"));
    setWindowTitle(QStringLiteral("Automatic Update"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    InstallExceptionHandler(ClosingTextAborted);
    m_client = new UpdateClient(this);
    m_client->setCurrentVersion(ProgramVersion);
    m_proxyPassword = new ProxyPasswordStore(keyring, this);
    connect(m_client, &UpdateClient::checkFinished, this, &TUpdateAvailableDialog::onCheckFinished);
    connect(m_client, &UpdateClient::downloadFinished, this,
            &TUpdateAvailableDialog::onDownloadFinished);
    // Each new file shows its name and restarts the bar at zero.
    connect(m_client, &UpdateClient::fileStarted, this, [this](int, int, const QString& name) {
        lblFileName->setText(QStringLiteral("Downloading ") + name);
        ProgressSingleFile->setValue(0);
    });
    // The ratio is computed in 64 bits before narrowing to int. For example, 1.5 GB received of 3
    // GB gives 500 of 1000. An unknown or zero total shows a full bar instead of dividing by zero.
    connect(m_client, &UpdateClient::fileProgress, this, [this](qint64 received, qint64 total) {
        ProgressSingleFile->setValue(total > 0 ? int(received * ProgressSteps / total)
                                               : ProgressSteps);
    });
    // build() must come first: R1 and R2 only exist after it.
    build();
    // The notification setting is known before initializeAU (the splash
    // shows it); initializeAU reads it again and stores it.
    REGIST.SetPath(SetupSettingsPath);
    // A missing value reads as true, so notification is on by default.
    boolAutoUpdateNotificationEnabled =
        REGIST.ReadBoolean(UpdateNotificationSection, NotificationValue, true);
    R1->setChecked(boolAutoUpdateNotificationEnabled);
    R2->setChecked(!boolAutoUpdateNotificationEnabled);
}

// Stops any check or download before the client, a child, is destroyed along with the dialog.
TUpdateAvailableDialog::~TUpdateAvailableDialog() {
    m_client->cancel();
}

// Pages are added in a fixed order, so each page's stack index equals the number in the comment
// above it, and showPage takes these indexes.
void TUpdateAvailableDialog::build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    cxUpdatePageControl = new QStackedWidget(this);
    cxUpdatePageControl->setObjectName(QStringLiteral("cxUpdatePageControl"));
    layout->addWidget(cxUpdatePageControl);

    // 0: the first-start notice.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet9"),
                         QStringLiteral("Automatic Update Notification"));
        p.body->addWidget(text(QStringLiteral("This software has a built-in automatic update "
                                              "function that can automatically notify you when "
                                              "a new update becomes available for download."),
                               p.page));
        R1 = new QRadioButton(QStringLiteral("Yes, I would like to enable the automatic update "
                                             "notification (recommended)."),
                              p.page);
        R1->setObjectName(QStringLiteral("R1"));
        R2 = new QRadioButton(
            QStringLiteral("No, I would like to check for updates manually (See info below)."),
            p.page);
        R2->setObjectName(QStringLiteral("R2"));
        // This is only the initial state: the constructor then sets R1 and R2 from the stored
        // flag.
        R1->setChecked(true);
        p.body->addWidget(R1);
        p.body->addWidget(R2);
        p.body->addSpacing(6);
        p.body->addWidget(
            text(QStringLiteral("How to check for automatic updates manually:"), p.page, true));
        p.body->addWidget(text(QStringLiteral("Select \"Check for updates\" located under the "
                                              "help menu in the main window."),
                               p.page));
        p.body->addSpacing(6);
        p.body->addWidget(text(QStringLiteral("Important Note:"), p.page, true));
        p.body->addWidget(text(QStringLiteral("In order for the automatic update notification to "
                                              "work properly you must grant this software access "
                                              "to the internet when using any type of firewall or "
                                              "internet security software."),
                               p.page));
        p.body->addStretch(1);
        ProxyFirstStartBtn =
            button(QStringLiteral("ProxyFirstStartBtn"), QStringLiteral("&Proxy Settings"), p.page);
        AutoUpdateNoteCloseBtn =
            button(QStringLiteral("AutoUpdateNoteCloseBtn"), QStringLiteral("&Close"), p.page);
        // Inserted at 0, the proxy button sits at the far left, apart from Close.
        p.buttons->insertWidget(0, ProxyFirstStartBtn);
        p.buttons->addWidget(AutoUpdateNoteCloseBtn);
        connect(R1, &QRadioButton::clicked, this, [this] { R1Click(); });
        connect(R2, &QRadioButton::clicked, this, [this] { R2Click(); });
        connect(ProxyFirstStartBtn, &QPushButton::clicked, this, [this] { ProxyBtnClick(); });
        connect(AutoUpdateNoteCloseBtn, &QPushButton::clicked, this,
                [this] { AutoUpdateNoteCloseBtnClick(); });
    }
    // 1: check now.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet1"),
                         QStringLiteral("Would you like to check for updates now?"));
        // The status text is reset by ShowUpdateDialog and set by onCheckFinished.
        lblUpdateLabelStatus = text(UpdatesMightBeAvailableText, p.page);
        lblUpdateLabelStatus->setObjectName(QStringLiteral("lblUpdateLabelStatus"));
        p.body->addWidget(lblUpdateLabelStatus);
        p.body->addStretch(1);
        AutoUpdateNoteCheckBox = new QCheckBox(CheckOnStartupText, p.page);
        AutoUpdateNoteCheckBox->setObjectName(QStringLiteral("AutoUpdateNoteCheckBox"));
        p.body->addWidget(AutoUpdateNoteCheckBox);
        ProxyBtn = button(QStringLiteral("ProxyBtn"), QStringLiteral("&Proxy Settings"), p.page);
        CheckforUpdateBtn =
            button(QStringLiteral("CheckforUpdateBtn"), QStringLiteral("&Check Now"), p.page);
        DoNotCheckBtn = button(QStringLiteral("DoNotCheckBtn"), QStringLiteral("&Cancel"), p.page);
        p.buttons->insertWidget(0, ProxyBtn);
        p.buttons->addWidget(CheckforUpdateBtn);
        p.buttons->addWidget(DoNotCheckBtn);
        connect(AutoUpdateNoteCheckBox, &QCheckBox::clicked, this,
                [this] { AutoUpdateNoteCheckBoxClick(); });
        connect(ProxyBtn, &QPushButton::clicked, this, [this] { ProxyBtnClick(); });
        connect(CheckforUpdateBtn, &QPushButton::clicked, this,
                [this] { CheckforUpdateBtnClick(); });
        // Cancel goes through reject, which also stops a check started with Check Now.
        connect(DoNotCheckBtn, &QPushButton::clicked, this, [this] { reject(); });
    }
    // 2: updates available.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet2"),
                         QStringLiteral("Updates are available!"));
        p.body->addWidget(
            text(QStringLiteral("Click 'Update Now' button to start the update process"), p.page));
        p.body->addSpacing(6);
        p.body->addWidget(
            text(QStringLiteral("The update process will display the following steps:"), p.page));
        const QStringList steps = {
            QStringLiteral("What's new in this update"), QStringLiteral("License Agreement"),
            QStringLiteral("Files available for update"), QStringLiteral("Download files"),
            QStringLiteral("Finalize Update")};
        // The steps are numbered from 1, giving "1. What's new in this update" through "5.
        // Finalize Update".
        for (int i = 0; i < steps.size(); ++i) {
            QLabel* step = text(QString::number(i + 1) + QStringLiteral(". ") + steps[i], p.page);
            step->setIndent(16);
            p.body->addWidget(step);
        }
        p.body->addStretch(1);
        UpdateNowBtn =
            button(QStringLiteral("UpdateNowBtn"), QStringLiteral("&Update Now"), p.page);
        CancelBtn = button(QStringLiteral("CancelBtn"), QStringLiteral("&Cancel"), p.page);
        p.buttons->addWidget(UpdateNowBtn);
        p.buttons->addWidget(CancelBtn);
        connect(UpdateNowBtn, &QPushButton::clicked, this, [this] { UpdateNowBtnClick(); });
        connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    }
    // 3: what's new, as plain text only.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet3"),
                         QStringLiteral("What's new in this update"));
        UpdateInfoMemo = new QPlainTextEdit(p.page);
        UpdateInfoMemo->setObjectName(QStringLiteral("UpdateInfoMemo"));
        UpdateInfoMemo->setReadOnly(true);
        p.body->addWidget(UpdateInfoMemo, 1);
        NextBtn = button(QStringLiteral("NextBtn"), QStringLiteral("&Next"), p.page);
        CancelBtn2 = button(QStringLiteral("CancelBtn2"), QStringLiteral("&Cancel"), p.page);
        p.buttons->addWidget(NextBtn);
        p.buttons->addWidget(CancelBtn2);
        connect(NextBtn, &QPushButton::clicked, this, [this] { NextBtnClick(); });
        connect(CancelBtn2, &QPushButton::clicked, this, [this] { CancelBtn2Click(); });
    }
    // 4: not used.
    newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet4"), QString());
    // 5: the files.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet5"),
                         QStringLiteral("Files available for update"));
        p.body->addWidget(
            text(QStringLiteral("Select files to update then press Next to start update process"),
                 p.page));
        checklist = new QListWidget(p.page);
        checklist->setObjectName(QStringLiteral("checklist"));
        p.body->addWidget(checklist, 1);
        NextFilesBtn = button(QStringLiteral("NextFilesBtn"), QStringLiteral("&Next"), p.page);
        // Next stays disabled until checklistClickCheck counts at least one checked file.
        NextFilesBtn->setEnabled(false);
        CancelTab5Btn = button(QStringLiteral("CancelTab5Btn"), QStringLiteral("&Cancel"), p.page);
        p.buttons->addWidget(NextFilesBtn);
        p.buttons->addWidget(CancelTab5Btn);
        // itemChanged fires on each check toggle. NextBtnClick blocks it while it fills the list.
        connect(checklist, &QListWidget::itemChanged, this, [this] { checklistClickCheck(); });
        connect(NextFilesBtn, &QPushButton::clicked, this, [this] { NextFilesBtnClick(); });
        connect(CancelTab5Btn, &QPushButton::clicked, this, [this] { CancelBtn2Click(); });
    }
    // 6: the download.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet6"),
                         QStringLiteral("Downloading files from update server..."));
        auto* form = new QFormLayout;
        lblFileName = NewValueLabel(p.page, QStringLiteral("lblFileName"));
        lblFileCount = NewValueLabel(p.page, QStringLiteral("lblFileCount"));
        form->addRow(QStringLiteral("Active file: "), lblFileName);
        form->addRow(QStringLiteral("Number of files: "), lblFileCount);
        p.body->addLayout(form);
        p.body->addWidget(text(QStringLiteral("The automatic update will abort if the connection "
                                              "is lost for more than 20 sec."),
                               p.page));
        ProgressSingleFile = new QProgressBar(p.page);
        ProgressSingleFile->setObjectName(QStringLiteral("ProgressSingleFile"));
        // The bar's range matches the scale used in the fileProgress handler.
        ProgressSingleFile->setRange(0, ProgressSteps);
        ProgressSingleFile->setTextVisible(false);
        p.body->addWidget(ProgressSingleFile);
        p.body->addStretch(1);
        AbortUpdateBtn =
            button(QStringLiteral("AbortUpdateBtn"), QStringLiteral("&Abort Update"), p.page);
        p.buttons->addWidget(AbortUpdateBtn);
        connect(AbortUpdateBtn, &QPushButton::clicked, this, [this] { AbortUpdateBtnClick(); });
    }
    // 7: completed. The program installs nothing: it shows where the
    // verified files are.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet7"),
                         QStringLiteral("Download completed."));
        p.body->addWidget(
            text(QStringLiteral("The files were checked against their SHA-256 digests and saved "
                                "in the folder below. This program does not install them itself: "
                                "install the update with your system's package manager, then "
                                "restart the program."),
                 p.page));
        lblDownloadFolder = text(QString(), p.page);
        lblDownloadFolder->setObjectName(QStringLiteral("lblDownloadFolder"));
        lblDownloadFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // The path is selectable plain text, so a folder name containing markup characters is
        // shown exactly as it is.
        lblDownloadFolder->setTextFormat(Qt::PlainText);
        p.body->addWidget(lblDownloadFolder);
        p.body->addStretch(1);
        OpenFolderBtn = button(QStringLiteral("OpenFolderBtn"),
                               QStringLiteral("&Open Download Folder"), p.page);
        CancelTab7Btn = button(QStringLiteral("CancelTab7Btn"), QStringLiteral("&Close"), p.page);
        p.buttons->addWidget(OpenFolderBtn);
        p.buttons->addWidget(CancelTab7Btn);
        connect(OpenFolderBtn, &QPushButton::clicked, this, [this] { OpenFolderBtnClick(); });
        connect(CancelTab7Btn, &QPushButton::clicked, this, [this] { CancelBtn2Click(); });
    }
    // 8: the proxy.
    {
        auto p = newPage(cxUpdatePageControl, QStringLiteral("cxTabSheet8"),
                         QStringLiteral("Proxy Settings"));
        UseProxy = new QCheckBox(QStringLiteral("Use Proxy Server"), p.page);
        UseProxy->setObjectName(QStringLiteral("UseProxy"));
        p.body->addWidget(UseProxy);
        auto* form = new QFormLayout;
        ProxyAddress = edit(QStringLiteral("ProxyAddress"), 60, p.page);
        // Five characters fit 65535, but the field still accepts non-digits; Save_Proxy_settings
        // and Transfer_Settings parse the text and fall back on m_storedProxyPort.
        ProxyPortNumber = edit(QStringLiteral("ProxyPortNumber"), 5, p.page);
        ProxyPortNumber->setMaximumWidth(80);
        ProxyUsername = edit(QStringLiteral("ProxyUsername"), 60, p.page);
        ProxyPassword = edit(QStringLiteral("ProxyPassword"), 60, p.page);
        ProxyPassword->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("Address:"), ProxyAddress);
        form->addRow(QStringLiteral("Port:"), ProxyPortNumber);
        form->addRow(QStringLiteral("User name:"), ProxyUsername);
        form->addRow(QStringLiteral("Password:"), ProxyPassword);
        p.body->addLayout(form);
        p.body->addStretch(1);
        AutoUpdateNoteCheckBox2 = new QCheckBox(CheckOnStartupText, p.page);
        AutoUpdateNoteCheckBox2->setObjectName(QStringLiteral("AutoUpdateNoteCheckBox2"));
        p.body->addWidget(AutoUpdateNoteCheckBox2);
        AcceptBtn = button(QStringLiteral("AcceptBtn"), QStringLiteral("&Accept"), p.page);
        CancelTab8Btn = button(QStringLiteral("CancelTab8Btn"), QStringLiteral("&Cancel"), p.page);
        p.buttons->addWidget(AcceptBtn);
        p.buttons->addWidget(CancelTab8Btn);
        connect(AutoUpdateNoteCheckBox2, &QCheckBox::clicked, this,
                [this] { AutoUpdateNoteCheckBox2Click(); });
        connect(AcceptBtn, &QPushButton::clicked, this, [this] { AcceptBtnClick(); });
        connect(CancelTab8Btn, &QPushButton::clicked, this, [this] { CancelTab8BtnClick(); });
    }
    // Every page shares this fixed window size.
    setFixedSize(580, 400);
}

// ---------------------------------------------------------------- modal use

void TUpdateAvailableDialog::SetFolderOpener(std::function<void(const QString&)> opener) {
    // This replaces the shared opener for every dialog instance. An empty function restores the
    // QDesktopServices fallback.
    folderOpener() = std::move(opener);
}

// Finds the heading that newPage named after the current page. Page 4 has no heading, and no page
// gives an empty string.
QString TUpdateAvailableDialog::pageTitle() const {
    QWidget* page = cxUpdatePageControl->currentWidget();
    auto* title =
        page ? page->findChild<QLabel*>(page->objectName() + QStringLiteral("Title")) : nullptr;
    return title ? title->text() : QString();
}

// FormShow syncs both checkboxes before the dialog is shown. When ExecAnswerable calls the lambda,
// it reports the window and page titles in an information message and closes the dialog as
// rejected. stopWork then runs whatever way the dialog ended.
int TUpdateAvailableDialog::exec() {
    FormShow();
    const int result = ExecAnswerable(*this, answerHook(), [this] {
        ShowMessage(TMsgDlgType::mtInformation, windowTitle() + QLatin1Char('\r') + pageTitle(),
                    mbOK, windowTitle());
        reject();
    });
    // Nothing the window started goes on once it is closed.
    stopWork();
    return result;
}

void TUpdateAvailableDialog::showPage(int page) {
    cxUpdatePageControl->setCurrentIndex(page);
}

// Both checkboxes follow the stored flag each time the dialog opens.
void TUpdateAvailableDialog::FormShow() {
    AutoUpdateNoteCheckBox->setChecked(boolAutoUpdateNotificationEnabled);
    AutoUpdateNoteCheckBox2->setChecked(boolAutoUpdateNotificationEnabled);
}

// Only a Check Now check or a download is cancelled here. A Startup check keeps running after the
// window closes, and its result still reaches m_startupReport. Check Now is re-enabled so the next
// opening can check again.
void TUpdateAvailableDialog::stopWork() {
    if (m_checkFor == CheckFor::CheckNow || m_downloading) {
        m_client->cancel();
        m_checkFor = CheckFor::None;
        m_downloading = false;
        CheckforUpdateBtn->setEnabled(true);
    }
}

void TUpdateAvailableDialog::reject() {
    // Esc during the download asks first, as "Abort Update" does; the close
    // box cancels at once.
    if (!m_closing && m_downloading && cxUpdatePageControl->currentIndex() == upDownload) {
        AbortUpdateBtnClick();
        return;
    }
    stopWork();
    QDialog::reject();
}

// QDialog::closeEvent calls reject() while the dialog is visible, which is why m_closing stays set
// until it returns. boolAbortAutoUpdate is tested before stopWork clears the flags it depends on.
void TUpdateAvailableDialog::closeEvent(QCloseEvent* event) {
    // The close box cancels a check or download at once, without asking.
    m_closing = true;
    if (m_downloading || m_checkFor == CheckFor::CheckNow)
        boolAbortAutoUpdate = true;
    stopWork();
    QDialog::closeEvent(event);
    m_closing = false;
}

// ---------------------------------------------------------------- settings

void TUpdateAvailableDialog::initializeAU(const QString& registryPath, const QString& programName,
                                          const QString& httpUserName, const QString& httpPassword,
                                          const QString& infoFileUrl, const QString& startKey) {
    // The server's credentials are optional: a server may ask for none.
    if (registryPath.isEmpty() || programName.isEmpty() || infoFileUrl.trimmed().isEmpty() ||
        startKey.isEmpty()) {
        AuInitialized = false;
        return;
    }
    AuInitialized = true;
    REGIST.SetPath(registryPath);
    AU_strProgramName = programName;
    AU_StartKey = startKey;
    UpdateConnection connection = m_client->connection();
    connection.infoUrl = QUrl(infoFileUrl.trimmed());
    connection.httpUserName = httpUserName;
    connection.httpPassword = httpPassword;
    m_client->setConnection(connection);
    // With page 0 as the return page, Accept or Cancel on the proxy page goes back to the
    // first-start notice.
    intProxyReturnPage = 0;
    // Proxy settings are loaded before the notification setting. Both read from the path just set.
    Load_Proxy_settings();
    Load_AutoUpdate_Check_Setting();
}

// The flag is written to the settings file at once. R1 and R2 follow it so the first-start page
// agrees.
void TUpdateAvailableDialog::AUU_CheckForUpdateFlag(bool value) {
    boolAutoUpdateNotificationEnabled = value;
    R1->setChecked(value);
    R2->setChecked(!value);
    REGIST.WriteBoolean(UpdateNotificationSection, NotificationValue, value);
}

// AU_StartKey is never empty here, because initializeAU checks it first. So a missing stored key
// also counts as a first start, as does a key left by a different start key.
void TUpdateAvailableDialog::Load_AutoUpdate_Check_Setting() {
    AUU_CheckForUpdateFlag(REGIST.ReadBoolean(UpdateNotificationSection, NotificationValue, true));
    const QString stored = REGIST.ReadString(UpdateNotificationSection, FirstTimeStartValue, {});
    AuFirstTimeStart = stored != AU_StartKey;
}

// R1 decides the flag. Saving the current start key makes later starts skip the first-start
// notice.
void TUpdateAvailableDialog::Save_AutoUpdate_Check_Setting() {
    boolAutoUpdateNotificationEnabled = R1->isChecked();
    REGIST.WriteBoolean(UpdateNotificationSection, NotificationValue,
                        boolAutoUpdateNotificationEnabled);
    REGIST.WriteString(UpdateNotificationSection, FirstTimeStartValue, AU_StartKey);
    AuFirstTimeStart = false;
}

// The port is read with DefaultProxyPort and the allowed range as arguments, and is kept in
// m_storedProxyPort as the fallback for bad field text. The password field shows whatever the
// store holds now, and withProxyPassword fills it in once the keyring answers.
void TUpdateAvailableDialog::Load_Proxy_settings() {
    UseProxy->setChecked(REGIST.ReadBoolean(ProxySettingsSection, QStringLiteral("USE"), false));
    ProxyAddress->setText(REGIST.ReadString(ProxySettingsSection, QStringLiteral("ADDR"), {}));
    m_storedProxyPort = REGIST.ReadInteger(ProxySettingsSection, QStringLiteral("PORT"),
                                           DefaultProxyPort, MinProxyPort, MaxProxyPort);
    ProxyPortNumber->setText(QString::number(m_storedProxyPort));
    ProxyUsername->setText(REGIST.ReadString(ProxySettingsSection, QStringLiteral("UN"), {}));
    // A password an earlier version kept in the settings file moves to the
    // keyring (or this session) and leaves the file.
    if (REGIST.ValueExists(ProxySettingsSection, QStringLiteral("PW"))) {
        const QString old = REGIST.ReadString(ProxySettingsSection, QStringLiteral("PW"), {});
        REGIST.DeleteValue(ProxySettingsSection, QStringLiteral("PW"));
        if (!old.isEmpty())
            m_proxyPassword->store(old);
    }
    ProxyPassword->setText(m_proxyPassword->password());
    Transfer_Settings();
    withProxyPassword({});
}

void TUpdateAvailableDialog::Save_Proxy_settings() {
    REGIST.WriteBoolean(ProxySettingsSection, QStringLiteral("USE"), UseProxy->isChecked());
    REGIST.WriteString(ProxySettingsSection, QStringLiteral("ADDR"),
                       ProxyAddress->text().trimmed());
    // A port that is no whole number in range keeps the stored one.
    const std::optional<qint32> port =
        TCustomRegistry::ParseInteger(ProxyPortNumber->text().trimmed());
    if (port && *port >= MinProxyPort && *port <= MaxProxyPort)
        m_storedProxyPort = *port;
    ProxyPortNumber->setText(QString::number(m_storedProxyPort));
    REGIST.WriteInteger(ProxySettingsSection, QStringLiteral("PORT"), m_storedProxyPort);
    REGIST.WriteString(ProxySettingsSection, QStringLiteral("UN"), ProxyUsername->text());
    // The password never stays in the settings file, even one that Load_Proxy_settings did not
    // move.
    REGIST.DeleteValue(ProxySettingsSection, QStringLiteral("PW"));
    // The store is written when the password changed, or when the last keyring write failed, so an
    // unchanged password is retried in the keyring.
    if (ProxyPassword->text() != m_proxyPassword->password() || !m_proxyPassword->inKeyring())
        m_proxyPassword->store(ProxyPassword->text());
    Transfer_Settings();
}

// Copies the proxy fields into the client's connection, with no write to the settings file; only
// Save_Proxy_settings writes. The proxy is used only when it is checked and the address is not
// blank. When it is off, host, user name and password are cleared, and proxyPort keeps its last
// value.
void TUpdateAvailableDialog::Transfer_Settings() {
    UpdateConnection connection = m_client->connection();
    connection.useProxy = UseProxy->isChecked() && !ProxyAddress->text().trimmed().isEmpty();
    if (connection.useProxy) {
        connection.proxyHost = ProxyAddress->text().trimmed();
        const std::optional<qint32> port =
            TCustomRegistry::ParseInteger(ProxyPortNumber->text().trimmed());
        // Field text that parses in range wins; otherwise the stored port is used. For example,
        // "abc" with 3128 stored gives 3128.
        connection.proxyPort = quint16(
            port && *port >= MinProxyPort && *port <= MaxProxyPort ? *port : m_storedProxyPort);
        connection.proxyUserName = ProxyUsername->text();
        connection.proxyPassword = ProxyPassword->text();
    } else {
        connection.proxyHost.clear();
        connection.proxyUserName.clear();
        connection.proxyPassword.clear();
    }
    m_client->setConnection(connection);
}

// Runs then once the password store has loaded; that happens at once if it already has. QPointer
// drops the callback if the dialog was destroyed while the keyring was busy. wasLoaded is taken
// before load(), so only the first answer fills the field. A later call leaves the page as it is.
void TUpdateAvailableDialog::withProxyPassword(std::function<void()> then) {
    QPointer<TUpdateAvailableDialog> self(this);
    const bool wasLoaded = m_proxyPassword->loaded();
    m_proxyPassword->load([self, wasLoaded, then] {
        if (!self)
            return;
        // The keyring's answer fills the page unless the user typed there.
        if (!wasLoaded && !self->ProxyPassword->isModified()) {
            self->ProxyPassword->setText(self->m_proxyPassword->password());
            self->Transfer_Settings();
        }
        if (then)
            then();
    });
}

// ---------------------------------------------------------------- checks

void TUpdateAvailableDialog::CheckForUpdateAuto(std::function<void(bool)> report) {
    // The report is kept even when no check starts, and onCheckFinished also sends Check Now
    // results to it.
    m_startupReport = std::move(report);
    // Not configured: the start-up says nothing. Notification off: the server
    // is not asked at all.
    if (!AuInitialized || !boolAutoUpdateNotificationEnabled)
        return;
    boolAbortAutoUpdate = false;
    m_checkFor = CheckFor::Startup;
    QPointer<TUpdateAvailableDialog> self(this);
    // The check waits for the password. If the user pressed Check Now meanwhile, m_checkFor is no
    // longer Startup, so only one check goes out.
    withProxyPassword([self] {
        if (self && self->m_checkFor == CheckFor::Startup)
            self->m_client->check();
    });
}

void TUpdateAvailableDialog::CheckforUpdateBtnClick() {
    if (!AuInitialized) {
        ShowMessage(TMsgDlgType::mtError, UpdateNotInitializedText, mbOK);
        return;
    }
    // Reloading resets the proxy fields to the saved settings before the check, so the check never
    // uses unsaved edits.
    Load_Proxy_settings();
    boolAbortAutoUpdate = false;
    lblUpdateLabelStatus->setText(CheckingForUpdatesText);
    // The button stays disabled until onCheckFinished or stopWork.
    CheckforUpdateBtn->setEnabled(false);
    m_checkFor = CheckFor::CheckNow;
    QPointer<TUpdateAvailableDialog> self(this);
    withProxyPassword([self] {
        if (self && self->m_checkFor == CheckFor::CheckNow)
            self->m_client->check();
    });
}

void TUpdateAvailableDialog::onCheckFinished(UpdateError error, bool available) {
    // Clearing m_checkFor first means that a second signal, or one arriving after stopWork set
    // None, falls through to the return below.
    const CheckFor checkFor = std::exchange(m_checkFor, CheckFor::None);
    CheckforUpdateBtn->setEnabled(true);
    if (checkFor == CheckFor::Startup) {
        // The silent check reports nothing when it fails.
        if (error != UpdateError::None)
            return;
        // While notification is off, a startup result never reports an update.
        boolUpdateAvailable = available && boolAutoUpdateNotificationEnabled;
        if (m_startupReport)
            m_startupReport(boolUpdateAvailable);
        return;
    }
    if (checkFor != CheckFor::CheckNow)
        return;
    if (error != UpdateError::None) {
        lblUpdateLabelStatus->setText(UpdatesMightBeAvailableText);
        // abortWith shows the error and closes the dialog.
        abortWith(error);
        return;
    }
    boolUpdateAvailable = available;
    // The status strip follows what the user just learnt.
    if (m_startupReport)
        m_startupReport(available);
    if (available) {
        lblUpdateLabelStatus->setText(UpdateAvailableText);
        showPage(upUpdatesAvailable);
    } else {
        lblUpdateLabelStatus->setText(UpdatesMightBeAvailableText);
        ShowMessage(TMsgDlgType::mtInformation, NoUpdateAvailableText, mbOK);
    }
}

// Sets the abort flag and stops work before the message is shown. Calling QDialog::reject directly
// skips this class's reject, so no abort question is asked and stopWork does not run twice.
void TUpdateAvailableDialog::abortWith(UpdateError error) {
    boolAbortAutoUpdate = true;
    stopWork();
    ShowMessage(TMsgDlgType::mtError, UpdateAbortedText(error), mbOK);
    QDialog::reject();
}

// ---------------------------------------------------------------- showing

void TUpdateAvailableDialog::ShowUpdateDialog(const QString& strCaption) {
    // A first start shows the notice. A known available update skips straight to its page.
    // Anything else offers a new check.
    if (AuFirstTimeStart)
        showPage(upFirstStart);
    else if (boolUpdateAvailable && m_client->info())
        showPage(upUpdatesAvailable);
    else
        showPage(upCheckNow);
    lblUpdateLabelStatus->setText(UpdatesMightBeAvailableText);
    setWindowTitle(strCaption.isEmpty() ? QStringLiteral("Check for Update")
                                        : strCaption + QStringLiteral(" - Check for Update"));
    exec();
}

// A return page of -1 makes Accept and Cancel close the dialog instead of changing pages.
void TUpdateAvailableDialog::ShowProxySettingDialog() {
    Load_Proxy_settings();
    intProxyReturnPage = -1;
    showPage(upProxy);
    setWindowTitle(QStringLiteral("Automatic Update"));
    exec();
}

// ---------------------------------------------------------------- update pages

void TUpdateAvailableDialog::UpdateNowBtnClick() {
    const std::optional<UpdateInfo>& info = m_client->info();
    // The stored info is checked again against the running version, so a stale result sends the
    // user back to Check Now.
    if (!info || !IsUpdateAvailable(*info, ProgramVersion)) {
        showPage(upCheckNow);
        return;
    }
    // Outside text, shown as text: never read as markup.
    UpdateInfoMemo->setPlainText(info->whatsNew);
    showPage(upWhatsNew);
}

// The signal blocker keeps each added item from running checklistClickCheck; it runs once after
// the list is filled. Items keep the order of info->files, and NextFilesBtnClick pairs them by
// index.
void TUpdateAvailableDialog::NextBtnClick() {
    const std::optional<UpdateInfo>& info = m_client->info();
    if (!info)
        return;
    const QSignalBlocker blocker(checklist);
    checklist->clear();
    const QLocale locale;
    for (const UpdateFile& file : info->files) {
        // The size uses the locale's default data-size format; 1536 bytes reads as "1.50 KiB" in
        // English.
        auto* item = new QListWidgetItem(file.name + QStringLiteral("  (") +
                                             locale.formattedDataSize(file.size) + QLatin1Char(')'),
                                         checklist);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    checklistClickCheck();
    showPage(upFiles);
}

int TUpdateAvailableDialog::checkedFiles() const {
    int count = 0;
    for (int i = 0; i < checklist->count(); ++i)
        if (checklist->item(i)->checkState() == Qt::Checked)
            ++count;
    return count;
}

void TUpdateAvailableDialog::checklistClickCheck() {
    const int count = checkedFiles();
    lblFileCount->setText(QString::number(count));
    NextFilesBtn->setEnabled(count > 0);
}

// Rows and files are paired by index, and the loop stops at the shorter of the two lists.
// m_downloading is set before download() is called, so a finish signal for this download is
// accepted.
void TUpdateAvailableDialog::NextFilesBtnClick() {
    const std::optional<UpdateInfo>& info = m_client->info();
    if (!info || checkedFiles() == 0)
        return;
    QList<UpdateFile> chosen;
    for (int i = 0; i < checklist->count() && i < info->files.size(); ++i)
        if (checklist->item(i)->checkState() == Qt::Checked)
            chosen.append(info->files.at(i));
    ProgressSingleFile->setValue(0);
    lblFileName->clear();
    showPage(upDownload);
    m_downloading = true;
    boolAbortAutoUpdate = false;
    m_client->download(chosen, DownloadFolder());
}

// A signal after the download was cancelled finds m_downloading false and is ignored.
void TUpdateAvailableDialog::onDownloadFinished(UpdateError error, const QStringList&) {
    if (!m_downloading)
        return;
    m_downloading = false;
    if (error != UpdateError::None) {
        abortWith(error);
        return;
    }
    // The completed page shows the folder in the platform's separator style.
    lblDownloadFolder->setText(QDir::toNativeSeparators(DownloadFolder()));
    showPage(upCompleted);
}

void TUpdateAvailableDialog::AbortUpdateBtnClick() {
    if (ShowMessage(TMsgDlgType::mtConfirmation, AbortUpdateQuestion, mbYes | mbCancel) != mrYes)
        return;
    // The download may have ended while the question was open.
    boolAbortAutoUpdate = true;
    stopWork();
    QDialog::reject();
}

void TUpdateAvailableDialog::CancelBtn2Click() {
    reject();
}

QString TUpdateAvailableDialog::DownloadFolder() const {
    // A non-empty m_downloadFolder overrides the default download folder.
    return m_downloadFolder.isEmpty() ? UpdateDownloadFolder() : m_downloadFolder;
}

// The folder is opened through the shared opener if one is set, and the dialog then closes as
// accepted.
void TUpdateAvailableDialog::OpenFolderBtnClick() {
    const QString folder = DownloadFolder();
    if (folderOpener())
        folderOpener()(folder);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    accept();
}

// ---------------------------------------------------------------- notification, proxy

void TUpdateAvailableDialog::AutoUpdateNoteCheckBoxClick() {
    AUU_CheckForUpdateFlag(AutoUpdateNoteCheckBox->isChecked());
    AutoUpdateNoteCheckBox2->setChecked(boolAutoUpdateNotificationEnabled);
}

// The proxy page's checkbox saves the flag at once, and the check-now page's checkbox follows it.
void TUpdateAvailableDialog::AutoUpdateNoteCheckBox2Click() {
    AUU_CheckForUpdateFlag(AutoUpdateNoteCheckBox2->isChecked());
    AutoUpdateNoteCheckBox->setChecked(boolAutoUpdateNotificationEnabled);
}

// Only the checkboxes change here; the flag itself is saved when Close calls
// Save_AutoUpdate_Check_Setting.
void TUpdateAvailableDialog::R1Click() {
    AutoUpdateNoteCheckBox->setChecked(R1->isChecked());
    AutoUpdateNoteCheckBox2->setChecked(R1->isChecked());
}

void TUpdateAvailableDialog::R2Click() {
    AutoUpdateNoteCheckBox->setChecked(false);
    AutoUpdateNoteCheckBox2->setChecked(false);
}

// Closing the first-start notice saves R1's choice and the start key, so the notice is not shown
// on the next start.
void TUpdateAvailableDialog::AutoUpdateNoteCloseBtnClick() {
    Save_AutoUpdate_Check_Setting();
    accept();
}

// The current page is remembered, so Accept or Cancel on the proxy page returns to it.
void TUpdateAvailableDialog::ProxyBtnClick() {
    intProxyReturnPage = cxUpdatePageControl->currentIndex();
    showPage(upProxy);
}

// Saving also moves the new settings into the client's connection.
void TUpdateAvailableDialog::AcceptBtnClick() {
    Save_Proxy_settings();
    if (intProxyReturnPage < 0)
        accept();
    else
        showPage(intProxyReturnPage);
}

// Nothing is saved and the client keeps the saved settings. Edited fields keep their text until
// the next Load_Proxy_settings.
void TUpdateAvailableDialog::CancelTab8BtnClick() {
    if (intProxyReturnPage < 0)
        reject();
    else
        showPage(intProxyReturnPage);
}

// ---------------------------------------------------------------- wiring

UpdateServerSettings ReadUpdateServerSettings() {
    // A separate TReg on the setup path leaves REGIST's path untouched. Missing values come back
    // empty, and initializeAU then refuses an empty URL.
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    UpdateServerSettings settings;
    settings.infoUrl = reg.ReadString(UpdateServerSection, QStringLiteral("INFOURL"), {});
    settings.userName = reg.ReadString(UpdateServerSection, QStringLiteral("USER"), {});
    settings.password = reg.ReadString(UpdateServerSection, QStringLiteral("PASSWORD"), {});
    return settings;
}

// The services capture the dialog pointer itself. initializeUpdate also opens the first-start
// notice when the start key is new, and showUpdateDialog refuses with a message until initializeAU
// has succeeded.
void ConnectUpdateDialog(TMainForm& form) {
    if (!UpdateAvailableDialog)
        return;
    TUpdateAvailableDialog* dialog = UpdateAvailableDialog;
    form.services.initializeUpdate = [dialog] {
        const UpdateServerSettings server = ReadUpdateServerSettings();
        dialog->initializeAU(SetupSettingsPath, ProgramTitle, server.userName, server.password,
                             server.infoUrl, UpdateStartKey);
        if (dialog->AuInitialized && dialog->AuFirstTimeStart)
            dialog->ShowUpdateDialog(QString());
    };
    form.services.updateNotificationEnabled = [dialog] {
        return dialog->boolAutoUpdateNotificationEnabled;
    };
    form.services.checkForUpdateAuto = [dialog](std::function<void(bool)> report) {
        dialog->CheckForUpdateAuto(std::move(report));
    };
    form.services.showUpdateDialog = [dialog] {
        if (!dialog->AuInitialized) {
            ShowMessage(TMsgDlgType::mtError, UpdateNotInitializedText, mbOK);
            return;
        }
        dialog->ShowUpdateDialog(QString());
    };
    form.services.setUpdateNotification = [dialog](bool enabled) {
        dialog->AUU_CheckForUpdateFlag(enabled);
    };
    form.services.showProxySettingDialog = [dialog] { dialog->ShowProxySettingDialog(); };
}
