#pragma once
// TPSetup ("Program Properties"): the program options of the settings group
// SETUP\PRG on three pages (software and network, program start-up,
// parameter editing), the most nodes the network scan polls, the update
// notification and the way to the update's proxy settings.
//
// Created once at start with the other long-lived windows: its creation reads
// every option into its flag (ProgramOptions.h), so the program runs on the
// stored options from its first step. Showing it loads the boxes from the
// stored values; Accept writes them and reads the flags again; Cancel writes
// nothing.

#include "CustomRegistry.h"
#include "DeferredControls.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TLink;

// False while the window loads its boxes; the notes on L5 and L6 come only
// once it is True.
extern quint8 OptionsLoaded;
// The state of "Standard software" when the window was last shown.
extern bool StandardSoftwareAtShow;

// The question after "Standard software" was changed and accepted.
extern const QString StandardSoftwareChangedQuestion;

class TPSetup : public TDeferredDialog, public TAnswerableWindow<TPSetup> {
    Q_OBJECT
public:
    // Later: the controls are made by EnsureBuilt or the first showing.
    explicit TPSetup(QWidget* parent = nullptr, TBuildControls when = TBuildControls::Now);

    // Answers the window without showing it: the hook gets the loaded window
    // and works its controls as the user does. Tests set it; an empty hook
    // restores the modal window.
    using TAnswerableWindow<TPSetup>::SetAnswerHook;

    // Loads the boxes (FormShow), then shows the window modally. Without an
    // answer hook but with a message hook installed (the tests' safety net)
    // the window's caption goes through ShowMessage and it closes as by
    // "&Cancel".
    int exec() override;

    void FormShow();
    void SaveSetupClick();
    void CancelSetupClick();
    void HelpClick();
    void NextStepButtonClick();
    void BackStepButtonClick();
    void L1Click();
    void L5Click();
    void L6Click();
    void SCANNODEExit();
    void URLClick();

    // The box of that name ("L1" .. "L32", "L60"), or nullptr.
    QCheckBox* Box(const QString& name) const;

    QTabWidget* SetupTabs = nullptr;
    QWidget* GROUP1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet5 = nullptr;
    QLineEdit* SCANNODE = nullptr;
    QLabel* Label8 = nullptr;
    QRadioButton* L24 = nullptr;
    QRadioButton* L25 = nullptr;
    TLink* URL = nullptr;
    QCheckBox* L60 = nullptr;
    QPushButton* NextStepButton = nullptr;
    QPushButton* BackStepButton = nullptr;
    QPushButton* Help = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* CtrlOK = nullptr;
    TReg REGIST;

private:
    QWidget* addPage(const char* name, const QString& caption);
    QCheckBox* addBox(QWidget* page, const char* name);
    void createButtons();
    // The visible page step pages away from the current one, wrapping round.
    void stepPage(int step);
    // "NSC" into MaxScanNodes and the edit.
    void loadScanNodes();

    QList<QCheckBox*> m_boxes;
    void buildControls() override;
};

// The window created at start (the command makes its own when there is none).
extern TPSetup* PSetup;
