/*
 * Builds, wires and runs the main window from first show to close. The constructor calls the
 * create* methods, registers every command disabled, re-enables the window's own, connects them,
 * then creates the project, online, device and report helpers, which enable their own commands.
 * Many widgets mirror an action's enabled state by copying it once and then following
 * QAction::changed. The first showEvent runs FormShow once: it reads settings, picks the firmware,
 * rebuilds the device tables and then opens a command-line project or starts Timer1 for the
 * connect sequence. Closing goes through FormCloseQuery, then FormClose.
 */
#include "MainForm.h"

#include "BackstageView.h"
#include "Commands.h"
#include "CustomRegistry.h"
#include "DeviceBuilder.h"
#include "DeviceCommands.h"
#include "DeviceHooks.h"
#include "DeviceState.h"
#include "Documents.h"
#include "Lamp.h"
#include "Link.h"
#include "Messages.h"
#include "OnlineCommands.h"
#include "PSetup.h"
#include "ParameterPage.h"
#include "ProjectCommands.h"
#include "RecentDocuments.h"
#include "ReportCommands.h"
#include "ReportPanel.h"
#include "ShellState.h"
#include "StatusPanel.h"
#include "VisualSetupPage.h"
#include "WelcomePage.h"
#include "WuvoShared.h"
#include "ZolanApplication.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The macro sits in its own function at file scope because Q_INIT_RESOURCE cannot be used inside a
// namespace.
static void initZolanResources() {
    Q_INIT_RESOURCE(zolan);
}

void InitShellResources() {
    // The static flag makes every call after the first do nothing, so each window constructor can
    // call this.
    static bool done = false;
    if (!done) {
        initZolanResources();
        done = true;
    }
}

// Set by the constructor; the destructor clears it only while it still points at that window.
TMainForm* MainForm = nullptr;

namespace {

// The model's name as the selection shows it; "UNKNOWN" for a model the
// built-in list does not hold.
QString ModelNameOf(int modelNumber) {
    // Starts at index 1, so entry 0 is never examined. It stops at the smaller of ModelCount and
    // the list size: with ModelCount 5 and three entries, only i = 1 and 2 are read.
    for (int i = 1; i <= ModelCount && i < static_cast<int>(ModelList.size()); ++i) {
        const auto& model = ModelList[static_cast<std::size_t>(i)];
        // Null entries and entries with an empty InvStr are skipped, so a matching model without a
        // display name gives "UNKNOWN" unless a later entry matches.
        if (model && model->InvNum.IsSameModel(modelNumber) && !model->InvStr.isEmpty())
            return model->InvStr;
    }
    return QStringLiteral("UNKNOWN");
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    InitShellResources();
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Controller for Windows"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/version.svg")));
    setMinimumSize(1024, 700);

    // The handler for exceptions nothing else catches.
    InstallExceptionHandler(ClosingTextAborted);
    // Without a help folder hlpHelp keeps an empty folder, and GetHelp then does nothing.
    hlpHelp.SetChmFile(ApplicationHelpFile);

    // Commands come first: the ribbon, the network bar and the status strip look actions up
    // through Command(), which returns nullptr for a name not yet created.
    createCommands();
    createRibbon();
    createNetworkBar();
    createPages();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RibbonMenu);
    auto* ribbonLine = new QFrame(central);
    ribbonLine->setFrameShape(QFrame::HLine);
    ribbonLine->setFrameShadow(QFrame::Sunken);
    layout->addWidget(ribbonLine);
    layout->addWidget(NetworkBar);
    layout->addWidget(RootStack, 1);
    setCentralWidget(central);
    // The strip is built after the commands because SearchPicture copies the "search" action's
    // enabled state.
    createStatusStrip();

    // Commands that the window itself carries out; the others wait for their
    // part of the program and stay disabled until it connects them.
    static const char* const own[] = {"btnWelcome",
                                      "btnParameterOverview",
                                      "btnHelpPanel",
                                      "VisualSetupBtn",
                                      "MemorySettings1",
                                      "ModifiedParameters",
                                      "search",
                                      "HelpContents",
                                      "CheckforUpdate",
                                      "Exit",
                                      "OLN",
                                      CommandName::CommunicationSetup,
                                      "Programsetup1"};
    // Everything is disabled, then the window's own names are re-enabled. Each name in own must
    // exist in CommandTable, because Command()'s result is used without a null check.
    for (QAction* action : std::as_const(m_Commands))
        action->setEnabled(false);
    for (const char* name : own)
        Command(QString::fromLatin1(name))->setEnabled(true);
    // This runs after the enabling so the forwarded buttons copy the right initial state. The
    // lambdas that reach OnlineCommands run only on trigger, after OnlineCommands is created
    // below.
    connectCommands();

    // The recent documents of the last run, then the project commands, which
    // enable their own actions.
    FRecentDocumentsController = new TRecentDocumentsController(BackstageView, this);
    // The list saved by the destructor in the last run is loaded here, before the links are built
    // from it.
    FRecentDocumentsController->LoadFromIniFile(RecentDocumentsFileName());
    FRecentDocumentsController->SetLinks();
    // Created after the controller because it takes a reference to it.
    ProjectCommands = new TProjectCommands(*this, *FRecentDocumentsController);
    // The online commands get the window's parts through this bundle. Its callbacks capture this,
    // so they reach the live page and panels only when called.
    OnlineWindowAccess online;
    online.window = this;
    online.link = &link;
    online.networkBar = NetworkBar;
    online.network = Network;
    online.heartbeat = HEARTBEAT;
    online.command = [this](const QString& name) { return Command(name); };
    online.updateStatusPanels = [this] { UpdateStatusPanels(); };
    online.showSelection = [this] { ProjectCommands->showSelection(); };
    online.showMemorySettings = [this] { cxTabSheet2->MemorySettings1Click(); };
    OnlineCommands = new TOnlineCommands(std::move(online));
    DeviceCommands = new TDeviceCommands(*this);
    ReportCommands = new TReportCommands(*this);

    // Hidden for good.
    RibbonMenu->setTabVisible(
        RibbonMenu->indexOf(RibbonMenu->findChild<QWidget*>(QStringLiteral("TabWarranty"))), false);

    // The backstage opens on "Open" the first time; saveFromBackstage later switches it to "Save
    // As".
    BackstageView->SetActiveTab(QStringLiteral("bvtsOpen"));

    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Timer1 is only configured here. FormShow starts it, and Timer1Timer stops it after one tick.
    Timer1.setInterval(MainFormTiming.ConnectDelay);
    Timer2.setObjectName(QStringLiteral("Timer2"));
    Timer2.setInterval(MainFormTiming.HeartbeatInterval);
    connect(&Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    connect(&Timer2, &QTimer::timeout, this, &TMainForm::Timer2Timer);
    // The heartbeat timer runs from construction until FormClose stops it.
    Timer2.start();

    // Both hooks are reset to nullptr in the destructor, so device code never calls into a
    // destroyed window.
    DeviceShellHooks().setMainWindowCaption = [this](const QString& caption) {
        setWindowTitle(caption);
    };
    DeviceShellHooks().refreshParameterGrid = [this] { cxTabSheet2->RefreshAfterRebuild(); };

    // Centred, as large as the screen allows up to a comfortable size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // qBound(min, value, max) clamps the width to 1024..1440 and the height to 700..900. A
        // 1920x1040 area gives 1440x900. A 1280x680 area gives 1280x700, taller than the area.
        const QSize size(qBound(1024, area.width(), 1440), qBound(700, area.height(), 900));
        resize(size);
        // Subtracting half the size from the area's centre places the window's centre there.
        move(area.center() - QPoint(size.width() / 2, size.height() / 2));
    } else {
        resize(1024, 700);
    }
}

TMainForm::~TMainForm() {
    // Saved on destruction, so the recent list survives only a run that destroys the window.
    FRecentDocumentsController->SaveToIniFile(RecentDocumentsFileName());
    DeviceShellHooks().setMainWindowCaption = nullptr;
    DeviceShellHooks().refreshParameterGrid = nullptr;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::connectCommands() {
    // A generic lambda, so each slot can be any callable. The window is the context object, so the
    // connections end with it.
    const auto on = [this](const char* name, auto slot) {
        connect(Command(QString::fromLatin1(name)), &QAction::triggered, this, slot);
    };
    on("btnWelcome", [this] { ShowWelcomeScreen(); });
    on("btnParameterOverview", [this] { ShowParameterScreen(); });
    on("btnHelpPanel", [this] {
        ShowBackstage(false);
        ShowHelpScreen();
    });
    on("VisualSetupBtn", [this] { VisualSetupBtnClick(); });
    on("MemorySettings1", [this] { cxTabSheet2->MemorySettings1Click(); });
    on("ModifiedParameters", [this] { cxTabSheet2->ModifiedParametersClick(); });
    on("search", [this] { cxTabSheet2->searchClick(); });
    connect(cxTabSheet2, &TParameterPage::showParameterScreenRequested, this,
            [this] { ShowParameterScreen(); });
    // The page's "&Print" is the report's print command.
    QAction* print = Command(QStringLiteral("print_report"));
    // The page's button copies the print_report action's state now and follows each later change,
    // since the report commands enable that action only after this runs.
    QPushButton* printButton = cxTabSheet2->PrintButton;
    printButton->setEnabled(print->isEnabled());
    connect(print, &QAction::changed, printButton,
            [printButton, print] { printButton->setEnabled(print->isEnabled()); });
    // Clicking the button triggers the action itself, so both paths run the same handlers.
    connect(printButton, &QPushButton::clicked, print, &QAction::trigger);
    on("HelpContents", [this] { GetHelp(QStringLiteral("contents")); });
    on("CheckforUpdate", [this] {
        ShowBackstage(false);
        // The service may be empty; FormShow also disables this command in that case.
        if (services.showUpdateDialog)
            services.showUpdateDialog();
    });
    on("Programsetup1", [this] { Programsetup1Click(); });
    on("Exit", [this] { close(); });
    on("OLN", [this] { OLNClick(); });
    on(CommandName::CommunicationSetup, [this] { OnlineCommands->SerialSetup1Click(); });

    connect(FileButton, &QToolButton::clicked, this, [this] { ShowBackstage(!BackstageShown()); });
    connect(BackstageView, &TBackstageView::closeRequested, this, [this] { ShowBackstage(false); });
    connect(BackstageView, &TBackstageView::saveRequested, this, [this] { saveFromBackstage(); });
    // Each backstage button mirrors its command's enabled state. A click closes the backstage
    // before triggering, so the command runs with the main pages in view.
    const auto forward = [this](QToolButton* button, const char* name) {
        QAction* action = Command(QString::fromLatin1(name));
        button->setEnabled(action->isEnabled());
        connect(action, &QAction::changed, button,
                [button, action] { button->setEnabled(action->isEnabled()); });
        connect(button, &QToolButton::clicked, action, [this, action] {
            ShowBackstage(false);
            action->trigger();
        });
    };
    forward(BackstageView->NewBtnFileMenu, "New");
    forward(BackstageView->dxbtnPrint, "print_report");
    forward(BackstageView->dxbtnProperties, "Programsetup1");
    // The Save tab only mirrors SaveFile's enabled state here.
    QToolButton* saveTab = BackstageView->Tab(QStringLiteral("bvtsSave"));
    QAction* save = Command(QStringLiteral("SaveFile"));
    saveTab->setEnabled(save->isEnabled());
    connect(save, &QAction::changed, saveTab,
            [saveTab, save] { saveTab->setEnabled(save->isEnabled()); });
    connect(BackstageView->ProgramHelpLink, &TLink::clicked, this,
            [this] { GetHelp(QStringLiteral("contents")); });
    // Both documentation links lead to the Help and Documentation page rather than to a PDF.
    for (TLink* docs : {BackstageView->ProductDocumentationLink, BackstageView->DocumentationLink})
        connect(docs, &TLink::clicked, this, [this] {
            ShowBackstage(false);
            ShowHelpScreen();
        });
    connect(BackstageView->CheckForUpdateLink, &TLink::clicked,
            Command(QStringLiteral("CheckforUpdate")), &QAction::trigger);

    // Welcome page.
    connect(WelcomePage->HotSpot_NewProject, &QPushButton::clicked, Command(QStringLiteral("New")),
            &QAction::trigger);
    connect(WelcomePage->HotSpot_OpenProject, &QPushButton::clicked,
            Command(QStringLiteral("LoadDrivefile1")), &QAction::trigger);
    connect(WelcomePage->HotSpot_ParameterOverview, &QPushButton::clicked,
            Command(QStringLiteral("MemorySettings1")), &QAction::trigger);
    connect(WelcomePage->HotSpot_HelpDoc, &QPushButton::clicked, this,
            [this] { ShowHelpScreen(); });
    connect(WelcomePage->Image4, &QPushButton::clicked, this, [this] { ShowHelpScreen(); });

    // Help page.
    const auto helpLink = [this](const char* name) {
        // findChild looks up objectName, so these names must match those createHelpPage gives; a
        // missing one yields nullptr and that connection is not made.
        return cxTabSheet3->findChild<TLink*>(QString::fromLatin1(name));
    };
    connect(helpLink("Link1"), &TLink::clicked, this,
            [this] { GetHelp(QStringLiteral("contents")); });
    // ExternalDocuments is indexed 0 to 2 directly, so it must hold at least three entries, in the
    // order of Link11 to Link13.
    connect(helpLink("Link11"), &TLink::clicked, this,
            [this] { OpenPdfDocument(ExternalDocuments[0].FileName); });
    connect(helpLink("Link12"), &TLink::clicked, this,
            [this] { OpenPdfDocument(ExternalDocuments[1].FileName); });
    connect(helpLink("Link13"), &TLink::clicked, this,
            [this] { OpenPdfDocument(ExternalDocuments[2].FileName); });
    connect(helpLink("Link2"), &TLink::clicked, Command(QStringLiteral("CheckforUpdate")),
            &QAction::trigger);
    connect(cxTabSheet3->findChild<QToolButton*>(QStringLiteral("GotoWelcome")),
            &QToolButton::clicked, this, [this] { ShowWelcomeScreen(); });

    // Status strip.
    connect(StatusPanel1, &TStatusPanel::clicked, this, [this] { OLNClick(); });
    // The model panel and the firmware panel both open the firmware selection.
    connect(StatusPanel2, &TStatusPanel::clicked,
            Command(QString::fromLatin1(CommandName::SelectFirmware)), &QAction::trigger);
    connect(StatusPanel3, &TStatusPanel::clicked,
            Command(QString::fromLatin1(CommandName::SelectFirmware)), &QAction::trigger);
    connect(STATUSPANEL4, &TStatusPanel::clicked, Command(QStringLiteral("CheckforUpdate")),
            &QAction::trigger);
    connect(SearchPicture, &QToolButton::clicked, Command(QStringLiteral("search")),
            &QAction::trigger);
    // SearchPicture's initial state is copied in createStatusStrip; from here on it follows the
    // action.
    QAction* search = Command(QStringLiteral("search"));
    connect(search, &QAction::changed, SearchPicture,
            [this, search] { SearchPicture->setEnabled(search->isEnabled()); });

    // Every page change, whether from a command, a link or code, refreshes the view commands.
    connect(MainPageControl, &QStackedWidget::currentChanged, this,
            [this] { MainPageControlChange(); });
}

// ---------------------------------------------------------------- pages

void TMainForm::ShowWelcomeScreen() {
    // Page indices follow the order in createPages: 0 Welcome, 1 Parameters, 2 Visual, 3 Help.
    MainPageControl->setCurrentIndex(0);
    showReportOverview();
}

void TMainForm::ShowParameterScreen() {
    MainPageControl->setCurrentIndex(1);
    showReportOverview();
    // Focus goes to the group tree so the keyboard works in the page at once.
    ParameterGroupTree->setFocus();
}

// The report panel's first page again, with its hint to preview; whether the
// panel is shown stays as it is.
void TMainForm::showReportOverview() {
    TReportPanel* panel = cxTabSheet2->ReportSelection;
    // Sets the page and then calls ReportSelectionChange explicitly, so the panel's hint refreshes
    // even when the overview page was already current.
    panel->setCurrentIndex(TReportPanel::OverviewPage);
    panel->ReportSelectionChange();
}

void TMainForm::ShowVisualSetupScreen() {
    MainPageControl->setCurrentIndex(2);
}

void TMainForm::VisualSetupBtnClick() {
    cxTabSheet4->RefreshTerminalHints();
    ShowVisualSetupScreen();
}

void TMainForm::ShowHelpScreen() {
    MainPageControl->setCurrentIndex(3);
}

void TMainForm::MainPageControlChange() {
    const int page = MainPageControl->currentIndex();
    // Each view command is disabled while its own page is current. An entry for page 1 is off on
    // the Parameters page and on everywhere else.
    for (const ActiveViewCommand& view : ActiveViewCommands())
        Command(view.command)->setEnabled(view.page != page);
}

void TMainForm::ShowBackstage(bool show) {
    // RootStack index 0 holds the main pages and index 1 the backstage, in the order createPages
    // adds them. The FILE button's checked state is set too, so showing or hiding from code keeps
    // the toggle in step.
    RootStack->setCurrentIndex(show ? 1 : 0);
    FileButton->setChecked(show);
    if (show)
        BackstageView->setFocus();
}

bool TMainForm::BackstageShown() const {
    return RootStack->currentIndex() == 1;
}

void TMainForm::saveFromBackstage() {
    // As the ribbon's "Save", then back to the pages; the next visit opens
    // on "Save As".
    Command(QStringLiteral("SaveFile"))->trigger();
    ShowBackstage(false);
    BackstageView->SetActiveTab(QStringLiteral("bvtsSaveAs"));
}

void TMainForm::Programsetup1Click() {
    // The shared setup window is used when it exists; otherwise a local one is made and destroyed
    // when this block ends.
    if (PSetup) {
        PSetup->exec();
    } else {
        // Before the window exists (it is created at start): one used once.
        TPSetup window(this);
        window.exec();
    }
    // The options may change what the strip and the grid show.
    UpdateStatusPanels();
    cxTabSheet2->RefillSelectedGroup();
}

void TMainForm::GetHelp(const QString& helpStr) {
    // The result is ignored: with no help folder or no such page, nothing happens.
    hlpHelp.HelpTopic(helpStr);
}

void TMainForm::OpenPdfDocument(const QString& fileName) {
    ::OpenPdfDocument(fileName);
}

void TMainForm::SetUpdateAvailable(bool available) {
    // The text is set on every call; only the visibility depends on the answer.
    STATUSPANEL4->setText(QStringLiteral("Update Available"));
    STATUSPANEL4->setVisible(available);
}

// ---------------------------------------------------------------- status strip

void TMainForm::resetLamps() {
    // The heartbeat is switched off as well as hidden, so it is dark when shown again.
    HEARTBEAT->SetLit(false);
    for (TLamp* lamp : {HEARTBEAT, ilrAlrm, ilrTrip})
        lamp->hide();
}

void TMainForm::UpdateStatusPanels() {
    QString state;
    // Lamps are reset when offline and again for a multi-drop link, so they can stay in view only
    // for a single online link. Online with multi-drop gives " ONLINE, NETWORK" and hidden lamps.
    if (OnlineFlag) {
        state = QStringLiteral("ONLINE, ");
    } else {
        state = QStringLiteral("OFFLINE, ");
        resetLamps();
    }
    if (link.isMultiDrop()) {
        state += QStringLiteral("NETWORK");
        resetLamps();
    } else {
        state += QStringLiteral("SINGLE");
    }
    StatusPanel1->setText(QStringLiteral(" ") + state);
    const QString model = ModelNameOf(ModelNumber);
    StatusPanel2->setText(QStringLiteral(" ") + model);
    StatusPanel2->setToolTip(model + QStringLiteral(" (Click to change)"));
    QString firmware;
    // Out-of-range indexes and null entries leave the firmware empty, so the panel reads "
    // Firmware: " alone.
    if (SelectedFlashIndex >= 0 && SelectedFlashIndex < static_cast<int>(FlashList.size()) &&
        FlashList[static_cast<std::size_t>(SelectedFlashIndex)])
        firmware = FlashList[static_cast<std::size_t>(SelectedFlashIndex)]->FlashVersionDisplay;
    StatusPanel3->setText(QStringLiteral(" Firmware: ") + firmware);
}

// ---------------------------------------------------------------- link switch

void TMainForm::OLNClick() {
    OnlineCommands->OLNClick();
}

// ---------------------------------------------------------------- timers

void TMainForm::Timer1Timer() {
    // Stopping before the sequence makes the tick one-shot. The sequence runs once per start, even
    // if it takes long or lets the event loop run.
    if (!Timer1.isActive())
        return;
    Timer1.stop();
    OnlineCommands->ConnectSequence();
}

void TMainForm::Timer2Timer() {
    OnlineCommands->Timer2Timer();
}

// ---------------------------------------------------------------- show

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // m_Shown limits FormShow to the first show; later shows, such as a restore from minimized,
    // skip it.
    if (!m_Shown) {
        m_Shown = true;
        FormShow();
    }
}

namespace {

// The splash is found by the objectName "Loading" among the top-level widgets; without one, this
// does nothing.
void HideSplash() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Loading"))
            w->hide();
}

// Shows or hides the splash's update note, if the splash and the note exist.
void SetSplashNote(bool visible) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Loading"))
            if (QWidget* note = w->findChild<QWidget*>(QStringLiteral("lblUpdateSplash")))
                note->setVisible(visible);
}

} // namespace

void TMainForm::FormShow() {
    RibbonMenu->setCurrentIndex(0);
    UpdateStatusPanels();
    // The title set in the constructor is replaced here with ProgramTitle.
    setWindowTitle(ProgramTitle);
    WelcomePage->URL->setText(MakerWebAddress);
    WelcomePage->URL->SetURL(MakerWebAddress);
    WelcomePage->URL->adjustSize();
    BackstageView->UrlLink->setText(MakerWebAddress);
    BackstageView->UrlLink->SetURL(MakerWebAddress);
    Network->setCurrentText(QStringLiteral("KX-ZEN60 Network"));
    // The connection settings are loaded here and saved back in FormClose.
    link.loadConnectionSettings();
    ShowWelcomeScreen();
    // Called explicitly because setCurrentIndex(0) emits currentChanged only on a change, and the
    // welcome page is already current at first show.
    MainPageControlChange();

    // The update: its first-start notice is a modal window, which the
    // stay-on-top splash must not cover; the check itself runs in the
    // background and shows "Update Available" when its answer comes.
    SetSplashNote(services.updateNotificationEnabled());
    if (services.initializeUpdate) {
        // The splash goes first so the modal first-start notice is not covered.
        HideSplash();
        services.initializeUpdate();
    }
    STATUSPANEL4->hide();
    if (services.checkForUpdateAuto) {
        // The answer may come after the window is destroyed; the QPointer is then null and the
        // answer is dropped.
        QPointer<TMainForm> self(this);
        services.checkForUpdateAuto([self](bool available) {
            if (self)
                self->SetUpdateAvailable(available);
        });
    }
    // The command is enabled only when an update dialog service is set.
    Command(QStringLiteral("CheckforUpdate"))->setEnabled(bool(services.showUpdateDialog));
    // The network bar is shown only for a multi-drop link.
    NetworkBar->setVisible(link.isMultiDrop());

    TReg reg;
    reg.SetPath(SetupSettingsPath);
    // The search text is restored from the "FHIS"/"SF" entry; FormClose writes it back.
    SearchText = reg.ReadString(QStringLiteral("FHIS"), QStringLiteral("SF"), QString());
    reg.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("INSTALLPATH"), ProgramFolder);
    reg.WriteString(QStringLiteral("PROGRAM"), QStringLiteral("VERSION"), ProgramVersion);
    OptionStandardSoftware =
        reg.ReadBoolean(QStringLiteral("PRG"), QStringLiteral("L1A"), false) ? 1 : 0;

    // With standard software, the index is 1 when StandardFlashIndex is nonzero and 0 otherwise,
    // and FlashNumber takes the same value: StandardFlashIndex 3 gives index 1 and FlashNumber 1.
    if (OptionStandardSoftware) {
        SelectedFlashIndex = StandardFlashIndex != 0 ? 1 : 0;
        FlashNumber = static_cast<quint16>(SelectedFlashIndex);
    } else if (OptionLatestStandardAtStart) {
        SelectedFlashIndex = 14;
        FlashNumber = 202;
    } else {
        SelectedFlashIndex = 0;
        FlashNumber = 0;
    }
    ParametersModified = 0;
    // Runs only after SelectedFlashIndex and FlashNumber are set for this start.
    RebuildDeviceTables(1);
    services.refreshModelLimits();
    UpdateStatusPanels();

    // Only an existing file counts; a path to a missing file or to a folder acts as no file.
    CommandLineFileGiven = !CommandLineFile.isEmpty() && QFileInfo(CommandLineFile).isFile();
    if (CommandLineFileGiven) {
        HideSplash();
        if (services.openProjectFile)
            services.openProjectFile(CommandLineFile);
        UpdateStatusPanels();
    } else if (OptionShowWelcome) {
        StartupConnectDone = 1;
    } else if (!StartupConnectDone) {
        StartupConnectDone = 1;
        Timer1.start();
    }
    // A final hide covers the paths that did not hide the splash earlier.
    HideSplash();
}

// ---------------------------------------------------------------- close

bool TMainForm::FormCloseQuery() {
    bool canClose = true;
    // Anything but OK on the first question keeps the window open, and nothing is saved.
    if (ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("End Software?"), mbOKCancel) !=
        mrOk)
        return false;
    if (ParametersModified &&
        ShowMessage(TMsgDlgType::mtConfirmation,
                    QStringLiteral("Save KX-ZEN60 active parameter settings?"), mbYesNo) == mrYes)
        // A save that was cancelled or failed keeps the window (and the
        // edits) rather than losing them.
        canClose = services.saveProjectAs();
    // Pending events get a chance to run before and after the short wait, before the close goes
    // on.
    QCoreApplication::processEvents();
    WaitMilliseconds(100);
    QCoreApplication::processEvents();
    return canClose;
}

void TMainForm::FormClose() {
    // Runs only after FormCloseQuery allowed the close: settings and the search text are written,
    // the link is closed if open, then both timers stop.
    link.saveConnectionSettings();
    TReg reg;
    reg.SetPath(SetupSettingsPath);
    reg.WriteString(QStringLiteral("FHIS"), QStringLiteral("SF"), SearchText);
    if (link.isLinkOpened())
        link.closeCommunications();
    Timer1.stop();
    Timer2.stop();
}

bool TMainForm::event(QEvent* event) {
    // QMainWindow shows a status tip as a temporary message, which hides the
    // link state, model and firmware panels exactly while the user reaches for
    // a command.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // A refused close ignores the event, so the window stays and FormClose does not run.
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}
