#pragma once
// TQuickSetup ("Start-up Wizard"): the device's basic settings on four pages
// (RTD inputs, digital inputs, analog inputs and output, differential CT and
// relays) and a fifth that moves them into program memory, then to the
// device ("Write to KX-ZEN60") or to a file ("Save As..."). Each setting
// control is bound to a data item; the controls work on the working column
// (9) and reach program memory only when the user confirms a transfer.
//
// The unit of temperature is the exception: choosing it changes program
// memory at once, converting every temperature setting as the parameter
// window does (a trip level of 130 °C becomes 266 °F, not 130 °F). Closing
// without a confirmed transfer puts the unit and those settings back as they
// were when the wizard was shown.

#include "DeferredControls.h"
#include "DeviceState.h"
#include "WindowImagePrint.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

inline const QString QuickSetupCaption = QStringLiteral("Start-up Wizard");
inline const QString WizardOfflineQuestion =
    QStringLiteral("This option is only available when communication with the KX-ZEN60 has been "
                   "established!\r\rWould you like to setup communication now?");
inline const QString WizardClickGoAgainText = QStringLiteral("Please click GO and try again.");
inline const QString WizardTransferQuestion =
    QStringLiteral("Settings will now be transfered to program memory!, Continue?");
inline const QString WizardWriteQuestion = QStringLiteral("Transfer settings to starter?");
inline const QString WizardSaveTransferQuestion =
    QStringLiteral("Settings will be transfered to program memory, continue?");
inline const QString WizardSaveQuestion = QStringLiteral("Save setup to disk?");
inline const QString WizardExitQuestion =
    QStringLiteral("Would you like to exit the startup wizard?");
inline const QString QuickSetupHelpTopic = QStringLiteral("QuickSetup");

// Set_Fields modes.
inline constexpr int WizardFillControls = 0;  // program memory to the controls
inline constexpr int WizardStoreControls = 1; // the controls to program memory

class TQuickSetup : public TDeferredDialog, public TAnswerableWindow<TQuickSetup> {
    Q_OBJECT
public:
    // Later: the controls are made by EnsureBuilt or the first showing.
    explicit TQuickSetup(QWidget* parent = nullptr, TBuildControls when = TBuildControls::Now);
    ~TQuickSetup() override;

    // Answers the window without showing it: the hook gets the filled and
    // shown window and plays the user.
    using TAnswerableWindow<TQuickSetup>::SetAnswerHook;
    // Replaces the printer dialog (an empty chooser restores it).
    static void SetPrinterChooser(TPrinterChooser chooser);

    // Shown modally; holds the link from show to close.
    int exec() override;

    // WizardFillControls or WizardStoreControls.
    void Set_Fields(int mode);
    // The first "GO": into program memory, then the offer to write to the
    // device.
    void TransmitParameters();
    // The second "GO": into program memory, then the offer to save a file.
    void SaveParaClick();

    void FormShow();
    void FormClose();
    void NextPageClick();
    void BackStepButtonClick();
    void WizardPagesChange();
    void SpeedButton36Click();
    void HelpClick();
    void F3OKClick();
    void SP1_000Change();
    // Leaving an edit: its text checked against the row's range and stored
    // into the working column.
    void CheckRange(QObject* sender);

    // The control of a bound setting by name ("SP1_003"), or nullptr.
    QWidget* Setting(const QString& name) const;

    QTabWidget* WizardPages = nullptr;
    QWidget* ButtonMenu = nullptr;
    QPushButton* NextStepButton = nullptr;
    QPushButton* BackStepButton = nullptr;
    QPushButton* BitBtn1 = nullptr; // print
    QPushButton* Help = nullptr;
    QPushButton* F3OK = nullptr;
    QPushButton* BitBtn3 = nullptr; // GO: write
    QPushButton* BitBtn4 = nullptr; // GO: save
    QComboBox* SP1_000 = nullptr;

    // One entry per bound control whose item has a row, in binding order.
    std::vector<TPrmEdit> WizardEntries;
    int WizardEntryCount = 0;
    // The unit of temperature when the wizard was shown.
    int WizardUnitAtShow = 0;
    // True from the show until a transfer is confirmed: closing then puts
    // the unit and the temperature settings back.
    bool WizardRestoreUnit = false;

private:
    void createPages();
    void createButtons();
    QWidget* newPage(const QString& header, const QString& pictureName, bool nextHint = true);
    // Title label, control and unit label of the binding on the grid's row.
    void addSetting(class QGridLayout* grid, int gridRow, int binding, int listWidth);
    // Program memory of the unit and of every temperature setting.
    void takeSnapshot();
    void restoreSnapshot();
    void refreshMainWindow();

    struct Snapshot {
        int row = 0;
        QString saveId;
        Fixed4 value = 0;
    };
    std::vector<Snapshot> m_snapshot;
    quint16 m_snapshotFlash = 0;
    quint8 m_snapshotModified = 0;
    // The data item of each entry (parallel to WizardEntries).
    std::vector<int> m_entryItems;
    std::optional<TBusyHold> m_hold;
    void buildControls() override;
    bool m_filling = false;
};

// The window created at start.
extern TQuickSetup* QuickSetup;
