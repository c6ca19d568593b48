/*
 * Edits one parameter of the shared parameter table on a single tab page. FillControls finds the
 * first active row with the requested row's menu, submenu and number, then builds one line edit or
 * list bound to GroupEditEntry and lays out the page. Each edit is checked when the user leaves
 * the editor and stored in the working column, and the dependency rows are refreshed from it. Save
 * commits the editor into the ControlMode column and accepts. Write does the same, then transmits
 * the row and its leading rows through TRClick while the controls are disabled. FillControls must
 * run before exec, which wraps FormShow and FormClose around the modal run.
 */
#include "GroupPrm2.h"

#include "DeviceBuilder.h"
#include "DeviceCommands.h"
#include "DeviceHooks.h"
#include "DisplayRows.h"
#include "GroupDependencies.h"
#include "Messages.h"
#include "ParameterControls.h"
#include "ParameterEditFilter.h"
#include "ParameterTransfer.h"
#include "RowChecks.h"
#include "SerialSetup.h"
#include "ShellState.h"
#include "StatusWin.h"
#include "TemperatureUnits.h"
#include "TransferRuns.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

// The destructor resets this only when it points at the window being destroyed.
TGroupPrm2* GroupPrm2 = nullptr;

namespace {

// Where the generated controls go on the page.
constexpr int TitleLeft = 8;
constexpr int EditorLeft = 350;
constexpr int EditorTop = 17;
constexpr int NumberEditWidth = 100;
// NumberEditLength and TextEditLength are the maximum number of characters each kind of editor
// accepts.
constexpr int NumberEditLength = 6;
constexpr int TextEditWidth = 150;
constexpr int TextEditLength = 15;
constexpr int ListWidth = 400;
constexpr int UnitGap = 5;
constexpr int TitleGap = 12;
constexpr int PageMargin = 17;
// The window is never narrower than this, and layoutPage may widen it for a long title.
constexpr int WindowWidth = 800;

// The chooser is a function-local static, so one set through SetPrinterChooser serves every later
// print. While it is empty, Print_ButtonClick falls back to ChoosePrinter.
TPrinterChooser& printerChooser() {
    static TPrinterChooser chooser;
    return chooser;
}

// The table wrapper is built once, on first use, over ParameterTable, and every method of the
// window reads and writes through it.
const TRowTable& parameters() {
    static const TRowTable table(ParameterTable);
    return table;
}

// The list is chosen with the mouse or the cursor keys: typed characters are
// discarded. Leaving it stores the choice.
class GroupComboFilter : public QObject {
public:
    // Parenting the filter to the list deletes it together with the list.
    GroupComboFilter(TGroupPrm2& window, QComboBox* box) : QObject(box), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            // Returning false lets the list still handle its own focus loss. The value is stored
            // only when LeavesEditor accepts the event.
            if (LeavesEditor(event))
                m_window.CheckRange_ComboBox(watched);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // For example, typing "a" is swallowed, while Ctrl+A passes, and so do arrow keys because
        // their text is empty.
        return text.size() == 1 && text.at(0).isPrint() &&
               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    }

private:
    TGroupPrm2& m_window;
};

// Clears ShowInactiveParameterNotes for its lifetime.
class InactiveNotesOff {
public:
    // The destructor sets the flag back to 1 when the scope ends, even when a send throws.
    InactiveNotesOff() { ShowInactiveParameterNotes = 0; }
    ~InactiveNotesOff() { ShowInactiveParameterNotes = 1; }
    InactiveNotesOff(const InactiveNotesOff&) = delete;
    InactiveNotesOff& operator=(const InactiveNotesOff&) = delete;
};

// As the communication setup opens the link when it is shown and accepted,
// without showing it.
void openLinkSilently() {
    // Without the setup window nothing is opened, so OnlineFlag stays unset and TRClick goes on to
    // ask the user.
    if (!SerialSetup)
        return;
    SerialSetup->Load_Baud();
    // The address field is filled with DeviceAddress so the link opens to the node chosen last.
    SerialSetup->Address->setText(QString::number(DeviceAddress));
    SerialSetup->open_communications();
}

// The main window's communication-setup command (which also shows or hides
// the network bar); the setup window itself when there is no main window.
void runCommunicationSetup() {
    // The hook takes precedence, and the bare setup window is used only when no hook is set.
    if (const auto& run = DeviceShellHooks().runCommunicationSetup)
        run();
    else if (SerialSetup)
        SerialSetup->exec();
}

// The unit of temperature a column holds.
TTemperatureUnit temperatureUnit(int column) {
    // The unit row's value in the given column is looked up in that row's value list to give the
    // unit.
    const int unitRow = DependencyRow(deiTemperatureUnits);
    return ValueListUnit(parameters(), unitRow,
                         ParameterValue(parameters(), unitRow, column, false));
}

} // namespace

TGroupPrm2::TGroupPrm2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GroupPrm2"));
    setWindowTitle(GroupPrm2Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The handler for exceptions nothing else catches.
    InstallExceptionHandler(ClosingTextAborted);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(8);
    ParameterTabs = new QTabWidget(this);
    ParameterTabs->setObjectName(QStringLiteral("ParameterTabs"));
    layout->addWidget(ParameterTabs, 1);

    FontLabel = new QLabel(this);
    FontLabel->setObjectName(QStringLiteral("FontLabel"));
    // These three labels stay hidden and only carry the fonts that the generated title, editor,
    // unit and list controls copy.
    FontCombo = new QLabel(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontEdit = new QLabel(this);
    FontEdit->setObjectName(QStringLiteral("FontEdit"));
    for (QLabel* font : {FontLabel, FontCombo, FontEdit})
        font->hide();

    createButtons();
    // This lambda is invoked immediately and returns the button row, with print, help and default
    // on the left and the rest on the right.
    layout->addLayout([this] {
        auto* row = new QHBoxLayout;
        row->setSpacing(6);
        row->addWidget(BitBtn1);
        row->addWidget(BitBtn2);
        row->addWidget(btnDefault);
        row->addStretch(1);
        row->addWidget(SavePrmButton);
        row->addWidget(WriteToDrive);
        row->addWidget(ESCCANCEL);
        row->addWidget(Help_Button);
        return row;
    }());
    // The height comes from the size hint here, and layoutPage resizes the window again after each
    // fill.
    setFixedSize(WindowWidth, sizeHint().height());
}

TGroupPrm2::~TGroupPrm2() {
    // Clearing the pages first resets GroupEditEntry before its widgets are deleted.
    clearPages();
    if (GroupPrm2 == this)
        GroupPrm2 = nullptr;
}

void TGroupPrm2::createButtons() {
    // Every button is built without auto-default, and a null icon name leaves it without an icon.
    const auto button = [this](const char* name, const QString& text, const char* icon,
                               const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        if (icon)
            b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    // BitBtn1 and BitBtn2 carry no text, only an icon and a tooltip.
    BitBtn1 = button("BitBtn1", QString(), "print", QStringLiteral("Print page contents"));
    BitBtn2 = button("BitBtn2", QString(), "help", QStringLiteral("Get Help !"));
    SavePrmButton = button("SavePrmButton", QStringLiteral("&Save Working Value"), "save",
                           QStringLiteral("Accept"));
    ESCCANCEL =
        button("ESCCANCEL", QStringLiteral("&Cancel"), nullptr, QStringLiteral("Discard changes"));
    Help_Button = button("Help_Button", QStringLiteral("&Help"), nullptr,
                         QStringLiteral("View program help"));
    WriteToDrive = button(
        "WriteToDrive", QStringLiteral("&Write to KX-ZEN60 and Save Working Value"), "write",
        QStringLiteral("Save working value and all dependencies to the KX-ZEN60 and project"));
    btnDefault = button("btnDefault", QStringLiteral("&Default"), "restore",
                        QStringLiteral("Set parameter back to default value"));
    for (QPushButton* b : {SavePrmButton, ESCCANCEL, Help_Button, btnDefault})
        b->setMinimumWidth(92);

    connect(BitBtn1, &QPushButton::clicked, this, &TGroupPrm2::Print_ButtonClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TGroupPrm2::Help_ButtonClick);
    // Both help buttons run the same slot.
    connect(Help_Button, &QPushButton::clicked, this, &TGroupPrm2::Help_ButtonClick);
    connect(SavePrmButton, &QPushButton::clicked, this, &TGroupPrm2::SavePrmButtonClick);
    connect(WriteToDrive, &QPushButton::clicked, this, &TGroupPrm2::WriteToDriveClick);
    connect(ESCCANCEL, &QPushButton::clicked, this, &TGroupPrm2::ESCCANCELClick);
    connect(btnDefault, &QPushButton::clicked, this, &TGroupPrm2::btnDefaultClick);
}

void TGroupPrm2::SetPrinterChooser(TPrinterChooser chooser) {
    // Assigning an empty chooser brings back the ChoosePrinter fallback.
    printerChooser() = std::move(chooser);
}

int TGroupPrm2::exec() {
    // FormShow runs before the modal run and FormClose after it, whatever the result, so m_hold is
    // held only during exec.
    FormShow();
    // The lambda reports the title and the trimmed tab caption (which is padded with spaces when
    // the page is added), then closes as Cancel.
    const int result = ExecAnswerable(*this, answerHook(), [this] {
        ShowMessage(TMsgDlgType::mtInformation,
                    windowTitle() + QLatin1Char('\r') +
                        ParameterTabs->tabText(ParameterTabs->currentIndex()).trimmed(),
                    mbOK, windowTitle());
        ESCCANCELClick();
    });
    FormClose();
    return result;
}

// ---------------------------------------------------------------- fill

void TGroupPrm2::clearPages() {
    // Leaving an editor that is about to go must not store anything.
    GroupEditEntry = TPrmEdit{};
    // With a count of zero, commitEditor, SaveControls and btnDefault treat the window as having
    // no editor.
    GroupEditCount = 0;
    // Each page is removed from the tab widget before it is deleted, so the widget never holds a
    // deleted page. Index 0 is always the next one.
    while (ParameterTabs->count() > 0) {
        QWidget* page = ParameterTabs->widget(0);
        ParameterTabs->removeTab(0);
        delete page;
    }
}

void TGroupPrm2::FillControls(int prm_index, bool highlight) {
    clearPages();
    GroupActivePage = 0;
    // The requested index is kept, not the matched row, and it is the row that WriteToDriveClick
    // marks for refresh.
    GroupShownRow = prm_index;
    // A fill without a page leaves nothing for Write to send, not the row
    // of an earlier fill.
    SetControlTag(WriteToDrive, 0);

    const TRowTable& table = parameters();
    const PRM_REC* wanted = table.Row(prm_index);
    // An invalid index leaves an empty window with Write's tag at 0.
    if (!wanted)
        return;
    int row = 0;
    // Rows are 1-based. For example, if requested row 40 is inactive in ControlMode but row 38
    // shares its menu, submenu and number and is active, row 38 is the one edited.
    for (int r = 1; r <= table.Count(); ++r) {
        const PRM_REC* rec = table.Row(r);
        if (rec && rec->Menu == wanted->Menu && rec->Menu_Sub == wanted->Menu_Sub &&
            rec->PRMNUM == wanted->PRMNUM && IsParameterActive(table, r, ControlMode, 2)) {
            row = r;
            break;
        }
    }
    // When no matching row is active, no page is added at all.
    if (row == 0)
        return;

    const PRM_REC& rec = *table.Row(row);
    // The menu and submenu together name the page's objects and select the tab caption.
    const QString group = QString(rec.Menu) + rec.Menu_Sub;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("GROUP_") + group);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("SCROLLBOX_") + group);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* box = new QWidget;
    scroll->setWidget(box);
    pageLayout->addWidget(scroll);
    ParameterTabs->addTab(page, QLatin1Char(' ') + GetGroupName(group) + QLatin1Char(' '));

    // A continuation row gets a page but no title, editor or Write row, so Write's tag stays 0.
    if (!rec.IsContinuation) {
        auto* title = new QLabel(rec.PARAMETER_ID + QLatin1Char(' ') + rec.Title, box);
        title->setFont(FontLabel->font());
        // Highlighting colours only the title red.
        if (highlight) {
            QPalette red = title->palette();
            red.setColor(QPalette::WindowText, Qt::red);
            title->setPalette(red);
        }
        SetControlTag(WriteToDrive, row);
        createEditor(box, row);
        layoutPage(scroll, box, title);
    }
    // Each fill item starts from its program-memory value, copied from ControlMode into the
    // working column.
    for (TDependencyIndex item : GroupFillItems)
        CopyParameterValue(table, DependencyRow(item), ControlMode, WorkingColumn, false);
}

void TGroupPrm2::createEditor(QWidget* box, int row) {
    const TRowTable& table = parameters();
    const PRM_REC& rec = *table.Row(row);
    TPrmEdit entry;
    entry.Index = row;
    // The numeric test comes before the value-list test. A row that is neither gets no editor, and
    // GroupEditCount stays 0.
    if (IsNumericParameter(table, row)) {
        const bool text = IsTextParameter(table, row);
        auto* edit = new QLineEdit(box);
        edit->setObjectName(QStringLiteral("Edt_") + QString::number(row));
        edit->setFont(FontEdit->font());
        edit->setFixedWidth(text ? TextEditWidth : NumberEditWidth);
        edit->setMaxLength(text ? TextEditLength : NumberEditLength);
        SetControlTag(edit, row);
        // Checked when the user moves on within the window, and always
        // before Save and Write.
        edit->installEventFilter(
            new ParameterEditFilter(edit, [this](QObject* sender) { CheckRange(sender); }));
        auto* unit = new QLabel(ParameterUnitText(table, row, ControlMode), box);
        unit->setObjectName(QStringLiteral("Ext_") + QString::number(row));
        unit->setFont(FontLabel->font());
        // The unit label's tag holds the row's ENGINEERING value, not a row number.
        SetControlTag(unit, rec.ENGINEERING);
        entry.EditBox = edit;
        entry.Name = edit->objectName();
        entry.Units = unit;
    } else if (IsValueListParameter(table, row)) {
        auto* list = new QComboBox(box);
        list->setObjectName(QStringLiteral("Cmb_") + QString::number(row));
        list->setFont(FontCombo->font());
        list->setFixedWidth(ListWidth);
        SetControlTag(list, row);
        list->installEventFilter(new GroupComboFilter(*this, list));
        // Only a user's choice (activated) stores the value, while any index change, programmatic
        // ones included, just updates the tooltip.
        connect(list, &QComboBox::activated, this, [this, list] { CheckRange_ComboBox(list); });
        connect(list, &QComboBox::currentIndexChanged, this, &TGroupPrm2::UpdateDependencies_Field);
        entry.ComboBox = list;
        entry.Name = list->objectName();
    } else {
        return;
    }
    // The entry is published only once its control exists. The page holds at most one editor, so
    // the count is 1.
    GroupEditEntry = entry;
    GroupEditCount = 1;
    // The editor is filled from ControlMode, and the row is then copied into the working column so
    // that edits start from program memory.
    BindParameterControl(table, ControlMode, GroupEditEntry, true, iemPrmToEdit);
    CopyParameterValue(table, row, ControlMode, WorkingColumn, false);
}

// The title beside the editor, centred on the editor's line; a title longer
// than the room before the editor pushes the editor to the right.
void TGroupPrm2::layoutPage(QScrollArea* scroll, QWidget* box, QLabel* title) {
    title->adjustSize();
    QWidget* editor = GroupEditEntry.EditBox ? static_cast<QWidget*>(GroupEditEntry.EditBox)
                                             : GroupEditEntry.ComboBox;
    int right = TitleLeft + title->width();
    int bottom = EditorTop + title->height();
    if (editor) {
        // For example, a 200-pixel title gives 8+200+12 = 220, so the editor stays at 350, while a
        // 400-pixel title moves it to 420.
        const int left = std::max(EditorLeft, TitleLeft + title->width() + TitleGap);
        const int height = editor->sizeHint().height();
        editor->setGeometry(left, EditorTop, editor->width(), height);
        // The title and the unit are both centred on this line of the editor.
        const int middle = EditorTop + height / 2;
        title->move(TitleLeft, middle - title->height() / 2);
        right = editor->geometry().right();
        bottom = EditorTop + height;
        if (QLabel* unit = GroupEditEntry.Units) {
            unit->adjustSize();
            unit->move(editor->geometry().right() + 1 + UnitGap, middle - unit->height() / 2);
            right = std::max(right, unit->geometry().right());
        }
    } else {
        title->move(TitleLeft, EditorTop);
    }
    // PageMargin is left clear to the right of and below the rightmost and lowest control.
    box->setMinimumSize(right + PageMargin, bottom + PageMargin);
    // The page shows the whole box; the window grows with it.
    scroll->setMinimumSize(box->minimumSize());
    ParameterTabs->updateGeometry();
    layout()->activate();
    // The width grows with a wide page but never drops below WindowWidth.
    setFixedSize(std::max(WindowWidth, sizeHint().width()), sizeHint().height());
}

// ---------------------------------------------------------------- show and close

void TGroupPrm2::FormShow() {
    // m_hold is held from FormShow until FormClose resets it.
    m_hold.emplace();
    setWindowTitle(GroupPrm2Caption);
    const bool online = OnlineFlag != 0;
    // Exactly one of Save and Write is visible: Save offline, Write online.
    SavePrmButton->setVisible(!online);
    WriteToDrive->setVisible(online);
    const auto& mainWindow = GroupPrm2MainWindow().mainWindow;
    // The window is centred over the main window only when that window exists and is visible.
    if (QWidget* main = mainWindow ? mainWindow() : nullptr; main && main->isVisible())
        move(main->frameGeometry().center() - rect().center());
    raise();
}

void TGroupPrm2::FormClose() {
    m_hold.reset();
}

void TGroupPrm2::reject() {
    // Not while a write is under way: the window closes when it has ended.
    if (m_writing)
        return;
    // Every cancel path updates the model limits before closing.
    UpdateModelLimits();
    QDialog::reject();
}

void TGroupPrm2::closeEvent(QCloseEvent* event) {
    // The close box is ignored during a write, just as reject is.
    if (m_writing) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// ---------------------------------------------------------------- editing

void TGroupPrm2::CheckRange(QObject* sender) {
    // A check shows messages (a value off the step); it never runs inside
    // itself.
    if (!sender || sender != GroupEditEntry.EditBox || m_checking)
        return;
    // The rollback clears m_checking on return or on an exception.
    const QScopedValueRollback<bool> checking(m_checking, true);
    // The edited value is stored in the working column.
    ParameterEditExit(parameters(), WorkingColumn, sender, true);
    refreshDependencyItems();
}

void TGroupPrm2::CheckRange_ComboBox(QObject* sender) {
    // The same guards apply to the list, which stores its choice through ParameterComboChange.
    if (!sender || sender != GroupEditEntry.ComboBox || m_checking)
        return;
    const QScopedValueRollback<bool> checking(m_checking, true);
    ParameterComboChange(parameters(), WorkingColumn, sender);
    refreshDependencyItems();
}

void TGroupPrm2::UpdateDependencies_Field() {
    // A change of index only refreshes the tooltip; storing happens on activation or when focus
    // leaves the list.
    UpdateHint();
}

void TGroupPrm2::UpdateHint() {
    if (QComboBox* list = GroupEditEntry.ComboBox)
        list->setToolTip(list->currentText());
}

void TGroupPrm2::commitEditor() {
    // A value typed but not yet left is stored here through the same check a user's move would
    // run.
    if (GroupEditCount == 0)
        return;
    if (GroupEditEntry.EditBox)
        CheckRange(GroupEditEntry.EditBox);
    else if (GroupEditEntry.ComboBox)
        CheckRange_ComboBox(GroupEditEntry.ComboBox);
}

void TGroupPrm2::refreshDependencyItems() {
    const TRowTable& table = parameters();
    // The shown row is 0 when there is no editor, and 0 matches no dependency row.
    const int shown = GroupEditCount > 0 ? GroupEditEntry.Index : 0;
    // The shown row is read from its editor into the working column. The other rows are copied
    // from ControlMode, and invalid rows are skipped.
    for (TDependencyIndex item : GroupStepItems) {
        const int row = DependencyRow(item);
        if (!ValidParameterIndex(table, row))
            continue;
        if (row == shown)
            BindParameterControl(table, WorkingColumn, GroupEditEntry, true, iemEditToPrm);
        else
            CopyParameterValue(table, row, ControlMode, WorkingColumn, false);
    }
    // The limits are set from the refreshed working values. After that, an editor showing one of
    // the two motor rows is refilled from the working column.
    SetModelLimits();
    for (TDependencyIndex item : {deiMotorFla, deiMotorFla2}) {
        const int row = DependencyRow(item);
        if (shown > 0 && row == shown)
            BindParameterControl(table, WorkingColumn, GroupEditEntry, true, iemPrmToEdit);
    }
}

// ---------------------------------------------------------------- saving

void TGroupPrm2::RefreshModelLimits() {
    UpdateModelLimits();
    UpdateModelLimits();
}

void TGroupPrm2::set_fields(int mode) {
    // Only mode 1 saves anything, and any other mode does nothing.
    if (mode == 1)
        SaveControls();
}

void TGroupPrm2::SaveControls() {
    const TRowTable& table = parameters();
    if (GroupEditCount > 0) {
        QComboBox* list = GroupEditEntry.ComboBox;
        // When the unit-of-temperature row is edited, the chosen unit is changed first, unless its
        // data is missing or NoTag, and only then is the editor bound into ControlMode.
        if (list && GroupEditEntry.Index == DependencyRow(deiTemperatureUnits)) {
            const QVariant chosen = list->currentData();
            if (chosen.isValid() && chosen.toInt() != NoTag)
                ChangeTemperatureUnit(table, GroupEditEntry.Index, ControlMode,
                                      IntToFixed4(chosen.toInt()));
        }
        // The editor's value is written into the ControlMode column.
        BindParameterControl(table, ControlMode, GroupEditEntry, true, iemEditToPrm);
    }
    RefreshModelLimits();
}

bool TGroupPrm2::saveConfirmed() {
    // No save is made while a write is running.
    if (m_writing)
        return false;
    commitEditor();
    // The confirmation is asked only when the option is set, and any answer but Yes leaves program
    // memory untouched.
    if (OptionConfirmProgramChange &&
        ShowMessage(TMsgDlgType::mtWarning, ConfirmProgramChangeText, mbYes | mbCancel) != mrYes)
        return false;
    SaveControls();
    UpdateModelLimits();
    return true;
}

void TGroupPrm2::SavePrmButtonClick() {
    // The window closes only after a confirmed save.
    if (saveConfirmed())
        accept();
}

void TGroupPrm2::WriteToDriveClick() {
    if (!saveConfirmed())
        return;
    // Offline as well: the write then goes online first or says why not,
    // rather than closing as if it had written.
    TRClick(WriteToDrive);
    // The shown row is marked for refresh whatever the write's outcome.
    if (PRM_REC* rec = parameters().Row(GroupShownRow))
        rec->Refresh_Prm = true;
    accept();
}

void TGroupPrm2::ESCCANCELClick() {
    reject();
}

void TGroupPrm2::btnDefaultClick() {
    // The default cannot be applied during a write.
    if (m_writing)
        return;
    const TRowTable& table = parameters();
    if (GroupEditCount > 0) {
        // The default into the working column only: program memory changes
        // on Save or Write, a pending change of the unit of temperature too.
        const int row = GroupEditEntry.Index;
        if (IsRangeListParameter(table, row)) {
            // The default is a temperature in the default unit; the working
            // column may be in the other one.
            const Fixed4 value = ConvertTemperatureSetting(
                table, row, WorkingColumn, ParameterValue(table, row, DefaultColumn, false),
                temperatureUnit(DefaultColumn), temperatureUnit(WorkingColumn));
            SetParameterValue(table, row, WorkingColumn, false, value);
        } else {
            CopyParameterValue(table, row, DefaultColumn, WorkingColumn, false);
        }
        // After the editor is refilled, the same exit or change handler a user's edit triggers is
        // run, so its messages and stores are the same.
        BindParameterControl(table, WorkingColumn, GroupEditEntry, true, iemPrmToEdit);
        if (GroupEditEntry.EditBox)
            ParameterEditExit(table, WorkingColumn, GroupEditEntry.EditBox, true);
        else
            ParameterComboChange(table, WorkingColumn, GroupEditEntry.ComboBox);
    }
    // This runs even without an editor, so the dependency rows and limits are refreshed every
    // time.
    refreshDependencyItems();
    RefreshModelLimits();
}

// ---------------------------------------------------------------- writing

void TGroupPrm2::setWriting(bool writing, QWidget* sender) {
    m_writing = writing;
    // The pressed button is included, and a null control is skipped.
    for (QWidget* control : {static_cast<QWidget*>(ESCCANCEL), static_cast<QWidget*>(SavePrmButton),
                             static_cast<QWidget*>(WriteToDrive), static_cast<QWidget*>(btnDefault),
                             static_cast<QWidget*>(ParameterTabs), sender})
        if (control)
            control->setEnabled(!writing);
}

void TGroupPrm2::TRClick(QObject* Sender) {
    auto* button = qobject_cast<QPushButton*>(Sender);
    const TRowTable& table = parameters();
    // The button's tag is the row FillControls set, or 0 when the page has no row.
    const int row = button ? ControlTag(button) : 0;
    if (!ValidParameterIndex(table, row))
        return;
    // Monitor-only rows are refused before any link is opened.
    if (table.Row(row)->MONITOR_ONLY) {
        ShowMessage(TMsgDlgType::mtInformation, ReadOnlyParameterText);
        return;
    }
    if (!IsParameterVisible(table, row)) {
        ShowMessage(TMsgDlgType::mtInformation, AdvancedParameterText);
        return;
    }
    // First the link is opened quietly. If it is still offline, the user is asked. After the setup
    // the write goes on whatever OnlineFlag now is.
    if (!OnlineFlag)
        openLinkSilently();
    if (!OnlineFlag) {
        if (ShowMessage(TMsgDlgType::mtConfirmation, GoOnlineQuestion, mbYesNo) != mrYes)
            return;
        runCommunicationSetup();
    }

    // The transfer column holds the device's values of a comparison: it is
    // lent to the write as the backup of program memory and given back.
    std::vector<Fixed4> transfer(static_cast<std::size_t>(table.Count()) + 1, 0);
    // The vector has Count+1 slots so it can be indexed by the 1-based row, and slot 0 stays
    // unused.
    for (int r = 1; r <= table.Count(); ++r)
        transfer[static_cast<std::size_t>(r)] = table.Row(r)->Value_Index[TransferColumn];
    // This is paired with RestoreControlModeValues after the write, which runs whatever the checks
    // and sends do. set_fields(1) then stores the editor into ControlMode.
    SaveControlModeValues();
    set_fields(1);
    // Clearing the flag stops an earlier abort from ending this write.
    TransferAbort = false;
    setWriting(true, button);

    std::vector<int> written;
    // When the check fails nothing is sent, but the cleanup below still runs.
    if (CheckBeforeTransmit(1)) {
        const TGroupWriteOrder order = GroupWriteOrder(table, row);
        bool ok = true;
        // Sending stops at the first failure. Only rows actually transmitted are recorded, and
        // invalid rows are skipped.
        const auto send = [&](int r) {
            if (!ok || !ValidParameterIndex(table, r))
                return;
            ok = TransmitSingleParameter(ParameterTable, static_cast<quint16>(r), WorkingColumn);
            if (ok)
                written.push_back(r);
        };
        {
            // Inactive-parameter notes are off only while the leading rows are sent, and the
            // target row is sent with them on.
            const InactiveNotesOff notesOff;
            for (int r : order.Leading)
                send(r);
        }
        send(order.Row);
    }

    HideStatusWindow();
    setWriting(false, button);
    RestoreControlModeValues();
    // The transfer column is first given back in full. For example, if row r was written, each
    // listed item of r then takes its working value.
    for (int r = 1; r <= table.Count(); ++r)
        table.Row(r)->Value_Index[TransferColumn] = transfer[static_cast<std::size_t>(r)];
    // What was written is what the device holds now.
    const TTransferListing listing{TTransferDirection::Write, WorkingColumn};
    for (int r : written)
        for (int item : ItemRows(table, r))
            if (TransferRowListed(ParameterTable, item, listing))
                table.Row(item)->Value_Index[TransferColumn] =
                    table.Row(item)->Value_Index[WorkingColumn];
}

// ---------------------------------------------------------------- print and help

void TGroupPrm2::Print_ButtonClick() {
    // Printing is done at high resolution.
    QPrinter printer(QPrinter::HighResolution);
    const TPrinterChooser& chooser = printerChooser();
    // An injected chooser takes precedence over ChoosePrinter.
    const TPrinterChoice choice = chooser ? chooser(printer, this) : ChoosePrinter(printer, this);
    if (choice == TPrinterChoice::Cancelled)
        return;
    // The printout is a grab of the window as it is shown. An unavailable printer or a failed
    // print gives the same error.
    if (choice == TPrinterChoice::Unavailable || !PrintImage(printer, grab().toImage()))
        ShowMessage(TMsgDlgType::mtError, PrinterUnavailableText);
}

void TGroupPrm2::Help_ButtonClick() {
    // Without a help hook, the button does nothing.
    if (const auto& showHelp = GroupPrm2MainWindow().showHelp)
        showHelp(EditParametersHelpTopic);
}

// ---------------------------------------------------------------- main window

GroupPrm2Hooks& GroupPrm2MainWindow() {
    // One set of hooks is shared by every window, and it stays empty until they are assigned.
    static GroupPrm2Hooks hooks;
    return hooks;
}
