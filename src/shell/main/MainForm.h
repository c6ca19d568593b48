#pragma once
// TMainForm: the main window. A command bar of tabs and command groups (the
// ribbon) with the "FILE" button to the backstage view, the network bar, the
// four main pages (Welcome, Parameters, Visual, Help and Documentation) and
// the status strip with its panels and lamps.

#include "Help.h"
#include "MainFormLink.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>

class QAction;
class QComboBox;
class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTableView;
class TBackstageView;
class TDeviceCommands;
class TLamp;
class TLink;
class TOnlineCommands;
class TParameterPage;
class TProjectCommands;
class TRecentDocumentsController;
class TReportCommands;
class TStatusPanel;
class TVisualSetupPage;
class TWelcomePage;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The command of that objectName (see CommandTable), or nullptr.
    QAction* Command(const QString& name) const { return m_Commands.value(name); }

    // Page switching.
    void ShowWelcomeScreen();
    void ShowParameterScreen();
    void ShowVisualSetupScreen();
    // "Visual Setup": the terminal hints from the current values, then the page.
    void VisualSetupBtnClick();
    void ShowHelpScreen();
    void MainPageControlChange();

    // The backstage view in place of the main pages (or back).
    void ShowBackstage(bool show);
    bool BackstageShown() const;

    void UpdateStatusPanels();
    void OLNClick();
    // "Properties": the program options, then the strip and the grid again.
    void Programsetup1Click();
    void GetHelp(const QString& helpStr);
    void OpenPdfDocument(const QString& fileName);
    // The automatic update check's answer: shows or hides "Update Available".
    void SetUpdateAvailable(bool available);

    // Status texts of many commands; never shown.
    static void DebugTrace(const QString&) {}
    static void ShowActionNote(const QString&) {}

    MainFormLink link;
    MainFormServices services;

    QTabWidget* RibbonMenu = nullptr;
    QToolButton* FileButton = nullptr;
    QToolBar* QuickAccess = nullptr;
    QToolBar* NetworkBar = nullptr;
    QComboBox* Network = nullptr;
    QStackedWidget* RootStack = nullptr;
    QStackedWidget* MainPageControl = nullptr;
    TBackstageView* BackstageView = nullptr;
    TWelcomePage* WelcomePage = nullptr;
    TParameterPage* cxTabSheet2 = nullptr;
    QWidget* cxTabSheet3 = nullptr;
    TVisualSetupPage* cxTabSheet4 = nullptr;
    QTreeWidget* ParameterGroupTree = nullptr;
    QTableView* PRMGRID = nullptr;
    TStatusPanel* StatusPanel1 = nullptr;
    TStatusPanel* StatusPanel2 = nullptr;
    TStatusPanel* StatusPanel3 = nullptr;
    TStatusPanel* STATUSPANEL4 = nullptr;
    TLamp* HEARTBEAT = nullptr;
    TLamp* ilrAlrm = nullptr;
    TLamp* ilrTrip = nullptr;
    QToolButton* SearchPicture = nullptr;
    // The recent projects and folders, and the commands on project files.
    TRecentDocumentsController* FRecentDocumentsController = nullptr;
    TProjectCommands* ProjectCommands = nullptr;
    // The way online: connect sequence, online switch, heartbeat, network bar.
    TOnlineCommands* OnlineCommands = nullptr;
    // The commands that read, write and compare with the device, reset it
    // and set its clock.
    TDeviceCommands* DeviceCommands = nullptr;
    // The parameter report: preview, print, export and e-mail.
    TReportCommands* ReportCommands = nullptr;
    QTimer Timer1;
    QTimer Timer2;
    THelp hlpHelp;

public slots:
    // The start-up connect sequence (one tick, 500 ms after the show).
    void Timer1Timer();
    // The heartbeat (every 2500 ms).
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Status tips (a hovered command's hint) are dropped: they would hide the
    // status strip's panels; hints show as tool tips.
    bool event(QEvent* event) override;

private:
    void createCommands();
    void showReportOverview();
    void createRibbon();
    void createNetworkBar();
    void createPages();
    TParameterPage* createParametersPage();
    TVisualSetupPage* createVisualPage();
    QWidget* createHelpPage();
    void createStatusStrip();
    void connectCommands();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void resetLamps();
    void saveFromBackstage();

    QHash<QString, QAction*> m_Commands;
    bool m_Shown = false;
};

// The main window once created (the main block creates it first).
extern TMainForm* MainForm;

// Makes the program's pictures available (idempotent).
void InitShellResources();
