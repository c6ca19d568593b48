#pragma once
// TGroupPrm2 ("KX-ZEN60 Parameters"): edits one parameter on a page named
// after its group. The editor works on the working column (9) of the
// parameter table, so Cancel leaves program memory as it was; "&Save Working
// Value" (offline) stores the value into the control-mode column, "&Write to
// KX-ZEN60 and Save Working Value" (online) stores it and writes it to the
// device after the parameters it depends on. A change of the unit of
// temperature converts every temperature setting, but only on Save or Write:
// until then it stays in the working column like any other edit.

#include "DeviceState.h"
#include "WindowImagePrint.h"
#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;

inline const QString GroupPrm2Caption = QStringLiteral("KX-ZEN60 Parameters");
inline const QString ConfirmProgramChangeText =
    QStringLiteral("Setting will now be changed, continue?");
inline const QString ReadOnlyParameterText =
    QStringLiteral("This parameter cannot be changed through this program.");
inline const QString AdvancedParameterText =
    QStringLiteral("You currently do not have permission to edit/transmit parameter in the "
                   "advanced parameter group.\rCheck the \"Edit/View advanced parameters\" "
                   "checkbox to enable this feature.");
inline const QString PrinterUnavailableText =
    QStringLiteral("The selected printer is currently unavailable.");
inline const QString EditParametersHelpTopic = QStringLiteral("Edit_Parameters");

// What the window asks of the main window. The program's wiring fills it
// (ConnectGroupPrm2, ProgramWiring.h); until then the window opens where it
// is and its help buttons do nothing.
struct GroupPrm2Hooks {
    // The main window, or nullptr once it is gone; the window opens centred
    // on it while it is shown.
    std::function<QWidget*()> mainWindow;
    std::function<void(const QString& topic)> showHelp;
};

// The one instance the wiring fills, whichever window exists.
GroupPrm2Hooks& GroupPrm2MainWindow();

class TGroupPrm2 : public QDialog, public TAnswerableWindow<TGroupPrm2> {
    Q_OBJECT
public:
    explicit TGroupPrm2(QWidget* parent = nullptr);
    ~TGroupPrm2() override;

    // Answers the window without showing it: the hook gets the filled and
    // shown window and presses its buttons as a user would.
    using TAnswerableWindow<TGroupPrm2>::SetAnswerHook;
    // Replaces the printer dialog (an empty chooser restores it).
    static void SetPrinterChooser(TPrinterChooser chooser);

    // Holds the link from show to close; with only a message hook installed
    // it reports its caption and page and closes as cancelled.
    int exec() override;

    // Builds the page of the row (nothing when the row is not active in the
    // control mode); the title is red with highlight.
    void FillControls(int prm_index, bool highlight);
    // The limits that follow the device model, refreshed.
    static void RefreshModelLimits();
    // 1: SaveControls; anything else does nothing.
    void set_fields(int mode);
    // A pending change of the unit of temperature, then the editor's value,
    // into the control-mode column; then the model limits.
    void SaveControls();
    // Writes the row in the Tag of the button Sender, after the rows it
    // depends on, from the working column.
    void TRClick(QObject* Sender);

    void FormShow();
    void FormClose();
    void ESCCANCELClick();
    void SavePrmButtonClick();
    void WriteToDriveClick();
    void btnDefaultClick();
    void Print_ButtonClick();
    void Help_ButtonClick();
    // Leaving the edit: the text checked and stored into the working column.
    void CheckRange(QObject* sender);
    // Leaving the list: the choice stored into the working column.
    void CheckRange_ComboBox(QObject* sender);
    void UpdateDependencies_Field();
    void UpdateHint();

    // The row the last fill was asked for.
    int GroupShownRow = 0;
    // The page of that row's group (the only page).
    int GroupActivePage = 0;
    // The editor of the page; GroupEditCount is 0 when the page has none.
    TPrmEdit GroupEditEntry;
    int GroupEditCount = 0;

    QTabWidget* ParameterTabs = nullptr;
    QPushButton* BitBtn1 = nullptr; // print
    QPushButton* BitBtn2 = nullptr; // help
    QPushButton* SavePrmButton = nullptr;
    QPushButton* ESCCANCEL = nullptr;
    QPushButton* Help_Button = nullptr;
    QPushButton* WriteToDrive = nullptr;
    QPushButton* btnDefault = nullptr;
    // Hidden templates whose fonts the generated controls take.
    QLabel* FontLabel = nullptr;
    QLabel* FontCombo = nullptr;
    QLabel* FontEdit = nullptr;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createButtons();
    void clearPages();
    void createEditor(QWidget* box, int row);
    void layoutPage(QScrollArea* scroll, QWidget* box, QLabel* title);
    // The editor's value checked and stored into the working column (what
    // leaving it does), so a button pressed by its shortcut sees the value
    // the user typed.
    void commitEditor();
    // Takes the typed value, asks the change confirmation when that option is on
    // and saves the working values; false when nothing was saved.
    bool saveConfirmed();
    void refreshDependencyItems();
    void setWriting(bool writing, QWidget* sender);

    std::optional<TBusyHold> m_hold;
    bool m_writing = false;
    bool m_checking = false;
};

// The window created at start.
extern TGroupPrm2* GroupPrm2;
