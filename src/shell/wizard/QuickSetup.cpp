/*
 * Builds a five-step setup wizard whose setting controls come from one table of bindings, each
 * tying a control named "SP<page>_<nnn>" to a data item whose row DependencyRow finds in the
 * parameter table. On show, FormShow snapshots the current values and Set_Fields fills the
 * controls from their rows. Edits are range-checked against WorkingColumn while the dialog is
 * open. The two GO buttons store the controls back into ControlMode, then offer a device write or
 * a save. Closing without a transfer puts the snapshot back, so only a transfer leaves changed
 * values in the table.
 */
#include "QuickSetup.h"

#include "DeviceCommands.h"
#include "GroupPrm2.h"
#include "MainForm.h"
#include "Messages.h"
#include "OnlineCommands.h"
#include "ParameterControls.h"
#include "ParameterEditFilter.h"
#include "ParameterPage.h"
#include "ProjectCommands.h"
#include "RowChecks.h"
#include "ShellState.h"
#include "SvgPicture.h"
#include "TemperatureUnits.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QVBoxLayout>

// The destructor resets this to null, but only while it still points at the dialog being
// destroyed.
TQuickSetup* QuickSetup = nullptr;

namespace {

// buildControls fixes the dialog to this size, so the pages must fit inside it.
constexpr int ClientWidth = 1000;
constexpr int ClientHeight = 595;
constexpr int EditWidth = 70;
// The most characters a setting's line edit takes.
constexpr int EditLength = 6;
constexpr int ListWidth = 180;
constexpr int WideListWidth = 270;
const QString NextStepHint = QStringLiteral("Click on \"Next Step\" to proceed.");

// One setting control of the wizard and the data item it shows.
struct Binding {
    // The control's objectName, for example "SP3_015". createPages builds the same names to look
    // bindings up.
    QString name;
    TDependencyIndex item;
    // True for a combo box, false for a line edit with a unit label.
    bool list;
    // The title the control keeps when the firmware has no row for the item.
    QString design;
};

// Built once, on the first call. For the third RTD (n = 2), k = 1 yields "SP1_010" and item
// deiRTD01 + 9. In the analog inputs only k == 0, the name, is a list, so n = 1, k = 0 gives list
// "SP3_008" for deiAINP02NM. The table holds 57 bindings: 1 + 24 + 6 + 14 + 3 + 6 + 3.
const std::vector<Binding>& bindings() {
    static const std::vector<Binding> table = [] {
        std::vector<Binding> b;
        const auto add = [&b](int page, int number, TDependencyIndex item, bool list,
                              const QString& design) {
            b.push_back({QStringLiteral("SP%1_%2").arg(page).arg(number, 3, 10, QLatin1Char('0')),
                         item, list, design});
        };
        add(1, 0, deiTemperatureUnits, true, QStringLiteral("Unit of Temperature"));
        for (int n = 0; n < 6; ++n) {
            const auto item = [n](int k) {
                return static_cast<TDependencyIndex>(deiRTD01 + 4 * n + k);
            };
            const QString rtd = QStringLiteral("RTD %1 ").arg(n + 1);
            add(1, 4 * n + 1, item(0), true, rtd + QStringLiteral("Type"));
            add(1, 4 * n + 2, item(1), true, rtd + QStringLiteral("Description"));
            add(1, 4 * n + 3, item(2), false, rtd + QStringLiteral("Alarm Temperature"));
            add(1, 4 * n + 4, item(3), false, rtd + QStringLiteral("Trip Temperature"));
        }
        for (int n = 0; n < 3; ++n) {
            const QString input = QStringLiteral("Digital Input %1 ").arg(n + 1);
            // Digital inputs step their items by 2 from deiINP01 and deiINP01DLY, so input 2 uses
            // deiINP01 + 2 and deiINP01DLY + 2.
            add(2, 2 * n + 1, static_cast<TDependencyIndex>(deiINP01 + 2 * n), true,
                input + QStringLiteral("Select"));
            add(2, 2 * n + 2, static_cast<TDependencyIndex>(deiINP01DLY + 2 * n), false,
                input + QStringLiteral("Time Delay"));
        }
        const QString analog[] = {QStringLiteral("Name"),
                                  QStringLiteral("4 mA"),
                                  QStringLiteral("20 mA"),
                                  QStringLiteral("Alarm Level"),
                                  QStringLiteral("Alarm Time Delay"),
                                  QStringLiteral("Trip Level"),
                                  QStringLiteral("Trip Time Delay")};
        for (int n = 0; n < 2; ++n)
            for (int k = 0; k < 7; ++k)
                add(3, 7 * n + k + 1,
                    static_cast<TDependencyIndex>((n == 0 ? deiAINP01NM : deiAINP02NM) + k), k == 0,
                    QStringLiteral("Analog Input %1 ").arg(n + 1) + analog[k]);
        add(3, 15, deiAOP01, true, QStringLiteral("Analog Output"));
        add(3, 16, deiAOP01_4mA, false, QStringLiteral("Analog Output 4 mA"));
        add(3, 17, deiAOP01_20mA, false, QStringLiteral("Analog Output 20 mA"));
        add(4, 1, deiCT01_ALMLEV, false, QStringLiteral("Differential CT Alarm Level"));
        add(4, 2, deiCT01_ALMDELAY, false, QStringLiteral("Differential CT Alarm Delay"));
        add(4, 3, deiCT01_TRIPLEV, false, QStringLiteral("Differential CT Trip Level"));
        add(4, 4, deiCT01_TRIPDELAY, false, QStringLiteral("Differential CT Trip Delay"));
        add(4, 5, deiCT01_PRIMARY, false, QStringLiteral("Differential CT Primary"));
        add(4, 6, deiCT01_SECONDARY, true, QStringLiteral("Differential CT Secondary"));
        for (int n = 0; n < 3; ++n)
            add(4, 7 + n, static_cast<TDependencyIndex>(deiRelay01 + n), true,
                QStringLiteral("Relay %1 Setting").arg(n + 1));
        return b;
    }();
    return table;
}

// A linear search that returns -1 when no binding has the name. createPages only asks for names
// that exist, because it uses the same format and number ranges as the table.
int bindingIndex(const QString& name) {
    const auto& all = bindings();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// Built from ParameterTable on first use and shared by every method here.
const TRowTable& parameters() {
    static const TRowTable table(ParameterTable);
    return table;
}

// Empty unless SetPrinterChooser has set it. SpeedButton36Click falls back to ChoosePrinter while
// it is empty.
TPrinterChooser& printerChooser() {
    static TPrinterChooser chooser;
    return chooser;
}

QLabel* headerLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    // Six points above the label's default size.
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x1d, 0x46, 0x70));
    label->setPalette(p);
    return label;
}

} // namespace

// Controls are built through BuildControls according to when. exec calls EnsureBuilt before
// anything is shown.
TQuickSetup::TQuickSetup(QWidget* parent, TBuildControls when) : TDeferredDialog(parent) {
    setObjectName(QStringLiteral("QuickSetup"));
    setWindowTitle(QuickSetupCaption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    InstallExceptionHandler(ClosingTextAborted);
    BuildControls(when);
}

// The currentChanged connection comes last on purpose. Adding the first tab emits currentChanged,
// and WizardPagesChange would reach NextStepButton before createButtons had made it.
void TQuickSetup::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    WizardPages = new QTabWidget(this);
    WizardPages->setObjectName(QStringLiteral("WizardPages"));
    layout->addWidget(WizardPages, 1);
    createPages();
    createButtons();
    layout->addWidget(ButtonMenu);
    connect(WizardPages, &QTabWidget::currentChanged, this, &TQuickSetup::WizardPagesChange);
    setFixedSize(ClientWidth, ClientHeight);
}

TQuickSetup::~TQuickSetup() {
    if (QuickSetup == this)
        QuickSetup = nullptr;
}

void TQuickSetup::SetPrinterChooser(TPrinterChooser chooser) {
    printerChooser() = std::move(chooser);
}

// ---------------------------------------------------------------- building

QWidget* TQuickSetup::newPage(const QString& header, const QString& pictureName, bool nextHint) {
    // Each page starts with a vertical layout holding the picture, the header, the optional hint
    // and a rule. Callers cast page->layout() back to QVBoxLayout and append their group boxes to
    // it.
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(12, 10, 12, 8);
    column->setSpacing(8);
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    auto* picture =
        new TSvgPicture(QStringLiteral(":/icons/") + pictureName + QStringLiteral(".svg"), page);
    picture->setObjectName(page->objectName() + QStringLiteral("Picture"));
    picture->setFixedSize(40, 40);
    top->addWidget(picture, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(headerLabel(header, page));
    if (nextHint)
        titles->addWidget(new QLabel(NextStepHint, page));
    top->addLayout(titles, 1);
    column->addLayout(top);
    auto* line = new QFrame(page);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    return page;
}

void TQuickSetup::addSetting(QGridLayout* grid, int gridRow, int binding, int listWidth) {
    // The label goes in column 0. A list spans columns 1 and 2, while an edit takes column 1 and
    // leaves column 2 to its unit label. Set_Fields later finds both labels by the suffixes
    // "Label" and "Ext".
    const Binding& b = bindings()[static_cast<std::size_t>(binding)];
    QWidget* parent = grid->parentWidget();
    auto* title = new QLabel(b.design, parent);
    title->setObjectName(b.name + QStringLiteral("Label"));
    grid->addWidget(title, gridRow, 0);
    if (b.list) {
        auto* list = new QComboBox(parent);
        list->setObjectName(b.name);
        list->setFixedWidth(listWidth);
        // The placeholder item carries NoTag, which SP1_000Change ignores.
        list->addItem(QStringLiteral("-"), NoTag);
        grid->addWidget(list, gridRow, 1, 1, 2);
        title->setBuddy(list);
        return;
    }
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(b.name);
    edit->setFixedWidth(EditWidth);
    edit->setMaxLength(EditLength);
    // The key filter and range check of the group window's edits, so a
    // setting that can be switched off takes "Off" by its letter here too.
    edit->installEventFilter(
        new ParameterEditFilter(edit, [this](QObject* sender) { CheckRange(sender); }));
    grid->addWidget(edit, gridRow, 1);
    auto* unit = new QLabel(parent);
    unit->setObjectName(b.name + QStringLiteral("Ext"));
    unit->setMinimumWidth(30);
    grid->addWidget(unit, gridRow, 2);
    title->setBuddy(edit);
}

void TQuickSetup::createPages() {
    // Column 0 holds the titles and takes all spare width, so the controls line up on the right of
    // each box.
    const auto groupGrid = [](const QString& title, QWidget* page) {
        auto* box = new QGroupBox(title, page);
        auto* grid = new QGridLayout(box);
        grid->setContentsMargins(10, 6, 10, 6);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(0, 1);
        return std::pair{box, grid};
    };
    // Appends the bindings numbered first to last of that page, one per new row of the grid.
    const auto settings = [this](QGridLayout* grid, int page, int first, int last,
                                 int listWidth = ListWidth) {
        for (int n = first; n <= last; ++n)
            addSetting(
                grid, grid->rowCount(),
                bindingIndex(QStringLiteral("SP%1_%2").arg(page).arg(n, 3, 10, QLatin1Char('0'))),
                listWidth);
    };

    // Step 1: the unit of temperature, then RTD inputs 1 to 6.
    {
        QWidget* page = newPage(QStringLiteral("RTD Setup"), QStringLiteral("diagnostics"));
        page->setObjectName(QStringLiteral("cxTabSheet3"));
        // The cast holds because newPage gives every page a QVBoxLayout.
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        auto* unitRow = new QWidget(page);
        auto* unitGrid = new QGridLayout(unitRow);
        unitGrid->setContentsMargins(10, 0, 10, 0);
        addSetting(unitGrid, 0, bindingIndex(QStringLiteral("SP1_000")), ListWidth);
        unitGrid->setColumnStretch(3, 1);
        // activated fires only on a user's choice, so the refills that Set_Fields performs never
        // re-enter SP1_000Change.
        SP1_000 = unitRow->findChild<QComboBox*>(QStringLiteral("SP1_000"));
        connect(SP1_000, &QComboBox::activated, this, &TQuickSetup::SP1_000Change);
        column->addWidget(unitRow);
        auto* panel = new QWidget(page);
        panel->setObjectName(QStringLiteral("Panel1"));
        auto* rtds = new QGridLayout(panel);
        rtds->setContentsMargins(0, 0, 0, 0);
        rtds->setHorizontalSpacing(10);
        rtds->setVerticalSpacing(6);
        for (int n = 0; n < 6; ++n) {
            auto [box, grid] = groupGrid(QStringLiteral("RTD %1").arg(n + 1), panel);
            settings(grid, 1, 4 * n + 1, 4 * n + 4);
            // Six boxes in three rows of two. For example, RTD 4 (n = 3) goes to row 1, column 1.
            rtds->addWidget(box, n / 2, n % 2);
        }
        column->addWidget(panel);
        column->addStretch(1);
        WizardPages->addTab(page, QStringLiteral("Step 1"));
    }
    // Step 2: digital inputs.
    {
        QWidget* page = newPage(QStringLiteral("Digital Inputs"), QStringLiteral("keypad"));
        page->setObjectName(QStringLiteral("cxTabSheet4"));
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        for (int n = 0; n < 3; ++n) {
            auto [box, grid] =
                groupGrid(QStringLiteral("Digital Input %1 Configuration").arg(n + 1), page);
            // Each input owns two bindings; input 2 (n = 1) takes SP2_003 and SP2_004.
            settings(grid, 2, 2 * n + 1, 2 * n + 2);
            box->setMaximumWidth(640);
            column->addWidget(box);
        }
        column->addStretch(1);
        WizardPages->addTab(page, QStringLiteral("Step 2"));
    }
    // Step 3: analog inputs and the analog output.
    {
        QWidget* page =
            newPage(QStringLiteral("Analog Inputs / Analog Output"), QStringLiteral("monitor"));
        page->setObjectName(QStringLiteral("cxTabSheet5"));
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        auto* inputs = new QHBoxLayout;
        inputs->setSpacing(10);
        for (int n = 0; n < 2; ++n) {
            auto [box, grid] =
                groupGrid(QStringLiteral("Analog Input %1 Configuration").arg(n + 1), page);
            // Input 1 takes SP3_001 to SP3_007 and input 2 takes SP3_008 to SP3_014, matching 7 *
            // n + k + 1 in the table.
            settings(grid, 3, 7 * n + 1, 7 * n + 7);
            inputs->addWidget(box);
        }
        column->addLayout(inputs);
        auto [box, grid] = groupGrid(QStringLiteral("Analog Output Configuration"), page);
        settings(grid, 3, 15, 17, WideListWidth);
        box->setMaximumWidth(560);
        column->addWidget(box);
        column->addStretch(1);
        WizardPages->addTab(page, QStringLiteral("Step 3"));
    }
    // Step 4: differential CT and the relays.
    {
        QWidget* page =
            newPage(QStringLiteral("Differential CT / Relays Outputs"), QStringLiteral("compare"));
        page->setObjectName(QStringLiteral("cxTabSheet6"));
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        auto [ct, ctGrid] = groupGrid(QStringLiteral("Differential CT"), page);
        settings(ctGrid, 4, 1, 6, WideListWidth);
        ct->setMaximumWidth(640);
        column->addWidget(ct);
        auto [relays, relayGrid] = groupGrid(QStringLiteral("Relay Outputs"), page);
        settings(relayGrid, 4, 7, 9, WideListWidth);
        relays->setMaximumWidth(640);
        column->addWidget(relays);
        column->addStretch(1);
        WizardPages->addTab(page, QStringLiteral("Step 4"));
    }
    // Step 5: the two transfers.
    {
        // The last page has no "Next Step" hint, and WizardPagesChange hides the Next button
        // there.
        QWidget* page = newPage(QStringLiteral("Confirmation"), QStringLiteral("go"), false);
        page->setObjectName(QStringLiteral("cxTabSheet1"));
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        const auto transfer = [page, column](const QString& title, const QString& text,
                                             const char* name, const QString& hint) {
            auto* box = new QGroupBox(title, page);
            auto* row = new QHBoxLayout(box);
            row->setContentsMargins(12, 10, 12, 10);
            row->setSpacing(16);
            auto* go = new QPushButton(QStringLiteral("GO"), box);
            go->setObjectName(QString::fromLatin1(name));
            go->setToolTip(hint);
            go->setIcon(QIcon(QStringLiteral(":/icons/go.svg")));
            go->setIconSize(QSize(24, 24));
            go->setMinimumSize(96, 40);
            // With auto-default off, pressing Enter in an edit does not trigger a transfer.
            go->setAutoDefault(false);
            auto* note = new QLabel(text, box);
            note->setWordWrap(true);
            row->addWidget(go, 0, Qt::AlignVCenter);
            row->addWidget(note, 1);
            box->setMaximumWidth(760);
            column->addWidget(box);
            return go;
        };
        BitBtn3 = transfer(
            QStringLiteral("Transfer and write parameters to the Relay and RTD Montor"),
            QStringLiteral("This option will transfer all parameters from the quick setup steps "
                           "to the standard parameter list and to the relay device."),
            "BitBtn3", QStringLiteral("Transfer and write parameters to the starter"));
        BitBtn4 =
            transfer(QStringLiteral("Transfer and save parameters"),
                     QStringLiteral("This option will transfer all parameters from the "
                                    "quick setup steps to the standard parameter list and "
                                    "to disk (save)."),
                     "BitBtn4", QStringLiteral("Transfer parameters and save parameters to disk"));
        column->addStretch(1);
        connect(BitBtn3, &QPushButton::clicked, this, &TQuickSetup::TransmitParameters);
        connect(BitBtn4, &QPushButton::clicked, this, &TQuickSetup::SaveParaClick);
        WizardPages->addTab(page, QStringLiteral("Step 5"));
    }
}

void TQuickSetup::createButtons() {
    ButtonMenu = new QWidget(this);
    ButtonMenu->setObjectName(QStringLiteral("ButtonMenu"));
    // icon may be null for a button without an icon. Otherwise it names an SVG under ":/icons/".
    const auto button = [this](const char* name, const QString& text, const char* icon,
                               const QString& hint) {
        auto* b = new QPushButton(text, ButtonMenu);
        b->setObjectName(QString::fromLatin1(name));
        if (icon)
            b->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        b->setMinimumWidth(100);
        return b;
    };
    NextStepButton = button("NextStepButton", QStringLiteral("&Next Step"), nullptr,
                            QStringLiteral("Go to the next step"));
    BackStepButton = button("BackStepButton", QStringLiteral("&Back Step"), nullptr,
                            QStringLiteral("Go one step back"));
    BitBtn1 = button("BitBtn1", QStringLiteral("&Print Page"), "print",
                     QStringLiteral("Print page contents"));
    Help = button("Help", QStringLiteral("&Help"), "help", QStringLiteral("Get Help!"));
    F3OK = button("F3OK", QStringLiteral("&Close"), nullptr, QStringLiteral("Close window"));
    auto* row = new QHBoxLayout(ButtonMenu);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(BitBtn1);
    row->addWidget(Help);
    row->addStretch(1);
    row->addWidget(BackStepButton);
    row->addWidget(NextStepButton);
    row->addSpacing(12);
    row->addWidget(F3OK);
    connect(NextStepButton, &QPushButton::clicked, this, &TQuickSetup::NextPageClick);
    connect(BackStepButton, &QPushButton::clicked, this, &TQuickSetup::BackStepButtonClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TQuickSetup::SpeedButton36Click);
    connect(Help, &QPushButton::clicked, this, &TQuickSetup::HelpClick);
    connect(F3OK, &QPushButton::clicked, this, &TQuickSetup::F3OKClick);
}

// Searches all descendants by objectName and returns null when no control has the name.
QWidget* TQuickSetup::Setting(const QString& name) const {
    return findChild<QWidget*>(name);
}

// ---------------------------------------------------------------- show and close

int TQuickSetup::exec() {
    // Build, fill and snapshot, run the modal loop, then undo or keep. FormClose runs after the
    // loop returns, however it ended. The callback given to ExecAnswerable shows the title and the
    // current step's tab text, then closes the dialog the same way Close does.
    EnsureBuilt();
    FormShow();
    const int result = ExecAnswerable(*this, answerHook(), [this] {
        ShowMessage(TMsgDlgType::mtInformation,
                    windowTitle() + QLatin1Char('\r') +
                        WizardPages->tabText(WizardPages->currentIndex()),
                    mbOK, windowTitle());
        F3OKClick();
    });
    FormClose();
    return result;
}

void TQuickSetup::FormShow() {
    // Held from show until FormClose resets it.
    m_hold.emplace();
    // setCurrentIndex emits nothing when page 0 is already current, so the Next button's
    // visibility is set directly.
    WizardPages->setCurrentIndex(0);
    WizardPagesChange();
    // Stays true unless a transfer clears it. FormClose then restores the snapshot.
    WizardRestoreUnit = true;
    Set_Fields(WizardFillControls);
    const int unitRow = DependencyRow(deiTemperatureUnits);
    WizardUnitAtShow = static_cast<int>(
        Fixed4ToIntHalfEven(ParameterValue(parameters(), unitRow, ControlMode, false)));
    // The snapshot is taken after the fill, so it records the values the dialog opened with.
    takeSnapshot();
    // Centres the dialog over the main window, but only while that window is shown.
    if (MainForm && MainForm->isVisible())
        move(MainForm->frameGeometry().center() - rect().center());
    raise();
}

void TQuickSetup::FormClose() {
    // Only an exit without a transfer undoes the changes. A transfer has already cleared the flag.
    if (WizardRestoreUnit) {
        restoreSnapshot();
        WizardRestoreUnit = false;
    }
    m_snapshot.clear();
    refreshMainWindow();
    m_hold.reset();
}

// Rows are numbered from 1 to Count. Only the temperature unit row and the range-list rows are
// recorded, together with their SaveIds. The firmware number and the modified mark are kept as
// well, so restoreSnapshot can tell whether the table is still the one it saw.
void TQuickSetup::takeSnapshot() {
    const TRowTable& table = parameters();
    m_snapshot.clear();
    m_snapshotFlash = FlashNumber;
    m_snapshotModified = ParametersModified;
    for (int row = 1; row <= table.Count(); ++row) {
        if (row != DependencyRow(deiTemperatureUnits) && !IsRangeListParameter(table, row))
            continue;
        m_snapshot.push_back(
            {row, table.Row(row)->SaveId, ParameterValue(table, row, ControlMode, false)});
    }
}

// Only onto the tables the snapshot was taken of: after a change of firmware
// the rows are others and keep what the new selection gave them.
void TQuickSetup::restoreSnapshot() {
    // One missing row or changed SaveId abandons the whole restore, so a partial restore never
    // happens. After that, only values that differ are written back.
    const TRowTable& table = parameters();
    if (FlashNumber != m_snapshotFlash)
        return;
    for (const Snapshot& s : m_snapshot) {
        const PRM_REC* rec = table.Row(s.row);
        if (!rec || rec->SaveId != s.saveId)
            return;
    }
    bool changed = false;
    for (const Snapshot& s : m_snapshot) {
        if (ParameterValue(table, s.row, ControlMode, false) == s.value)
            continue;
        SetParameterValue(table, s.row, ControlMode, true, s.value);
        changed = true;
    }
    // Program memory is as it was: so is its modified mark.
    if (changed)
        ParametersModified = m_snapshotModified;
}

void TQuickSetup::refreshMainWindow() {
    // Refills the main window's selected group so it shows what the wizard stored or restored.
    if (MainForm && MainForm->cxTabSheet2)
        MainForm->cxTabSheet2->RefillSelectedGroup();
}

// ---------------------------------------------------------------- the controls

void TQuickSetup::Set_Fields(int mode) {
    // Fill reads rows into the controls and store writes the controls into ControlMode. Any other
    // mode does nothing.
    const TRowTable& table = parameters();
    if (mode == WizardStoreControls) {
        // WizardEntries and m_entryItems are filled in step, so index i names the same control in
        // both.
        for (std::size_t i = 0; i < WizardEntries.size(); ++i) {
            const TPrmEdit& entry = WizardEntries[i];
            // The tables were rebuilt for other rows since the fill: this
            // control no longer shows its item's row.
            if (DependencyRow(m_entryItems[i]) != entry.Index)
                continue;
            if (entry.EditBox)
                // Checked against the range first: a value typed but never
                // left would otherwise go to program memory unchecked.
                ParameterEditExit(table, ControlMode, entry.EditBox, true);
            else
                BindParameterControl(table, ControlMode, entry, true, iemEditToPrm);
        }
        return;
    }
    if (mode != WizardFillControls)
        return;
    // While true, CheckRange and SP1_000Change ignore the signals raised by setting values. The
    // rollback clears it on every return.
    const QScopedValueRollback<bool> filling(m_filling, true);
    WizardEntries.clear();
    m_entryItems.clear();
    for (const Binding& b : bindings()) {
        QWidget* control = Setting(b.name);
        auto* title = findChild<QLabel*>(b.name + QStringLiteral("Label"));
        auto* unit = findChild<QLabel*>(b.name + QStringLiteral("Ext"));
        // A binding whose item has no row gets no entry, so store mode never touches it.
        if (!ParameterSlotUsed(b.item)) {
            // Nothing to show or store: the control keeps its design texts
            // and takes no input that would be lost.
            if (title)
                title->setText(b.design);
            if (unit)
                unit->clear();
            if (control)
                control->setEnabled(false);
            continue;
        }
        const int row = DependencyRow(b.item);
        const PRM_REC& rec = *table.Row(row);
        // The control carries its row, which ParameterEditExit and CheckRange can reach through
        // the sender.
        SetControlTag(control, row);
        TPrmEdit entry;
        entry.Index = row;
        entry.Name = b.name;
        entry.ComboBox = qobject_cast<QComboBox*>(control);
        entry.EditBox = qobject_cast<QLineEdit*>(control);
        entry.Units = unit;
        if (unit)
            unit->setText(ParameterUnitText(table, row, ControlMode));
        if (title)
            title->setText(rec.PARAMETER_ID + QLatin1Char(' ') + rec.Title);
        WizardEntries.push_back(entry);
        m_entryItems.push_back(b.item);
        BindParameterControl(table, ControlMode, entry, true, iemPrmToEdit);
        if (entry.ComboBox)
            entry.ComboBox->setToolTip(entry.ComboBox->currentText());
        CopyParameterValue(table, row, ControlMode, WorkingColumn, false);
    }
    // The count of controls that are bound, with skipped items left out.
    WizardEntryCount = static_cast<int>(WizardEntries.size());
}

void TQuickSetup::CheckRange(QObject* sender) {
    if (m_filling || !sender)
        return;
    // Checks against WorkingColumn, the column the fill seeded. ControlMode changes only when a
    // transfer stores.
    ParameterEditExit(parameters(), WorkingColumn, sender, true);
}

void TQuickSetup::SP1_000Change() {
    if (m_filling || !SP1_000)
        return;
    const QVariant chosen = SP1_000->currentData();
    // The "-" placeholder and empty data change nothing.
    if (!chosen.isValid() || chosen.toInt() == NoTag)
        return;
    // Every temperature setting keeps its temperature in the new unit; the
    // pages show the new unit's texts and ranges. The same unit chosen again
    // changes nothing and keeps what was typed.
    if (ChangeTemperatureUnit(parameters(), DependencyRow(deiTemperatureUnits), ControlMode,
                              IntToFixed4(chosen.toInt())))
        Set_Fields(WizardFillControls);
}

// ---------------------------------------------------------------- navigation

void TQuickSetup::NextPageClick() {
    const int page = WizardPages->currentIndex();
    // Does nothing on the last page.
    if (page + 1 < WizardPages->count())
        WizardPages->setCurrentIndex(page + 1);
}

void TQuickSetup::BackStepButtonClick() {
    const int page = WizardPages->currentIndex();
    if (page > 0)
        WizardPages->setCurrentIndex(page - 1);
}

void TQuickSetup::WizardPagesChange() {
    // With five pages, the button is hidden only on index 4, the confirmation step.
    NextStepButton->setVisible(WizardPages->currentIndex() < WizardPages->count() - 1);
}

void TQuickSetup::HelpClick() {
    if (MainForm)
        MainForm->GetHelp(QuickSetupHelpTopic);
}

void TQuickSetup::F3OKClick() {
    // reject ends exec's loop, and FormClose then restores the snapshot unless a transfer cleared
    // the flag.
    reject();
}

void TQuickSetup::SpeedButton36Click() {
    QPrinter printer(QPrinter::HighResolution);
    const TPrinterChooser& chooser = printerChooser();
    // A chooser set through SetPrinterChooser takes precedence over the default dialog.
    const TPrinterChoice choice = chooser ? chooser(printer, this) : ChoosePrinter(printer, this);
    if (choice == TPrinterChoice::Cancelled)
        return;
    // Any choice other than Cancelled or Chosen ends in the printer error as well.
    bool printed = false;
    if (choice == TPrinterChoice::Chosen) {
        // The page without the button bar.
        ButtonMenu->hide();
        layout()->activate();
        printer.setPageOrientation(QPageLayout::Landscape);
        const QImage image = grab().toImage();
        ButtonMenu->show();
        layout()->activate();
        printed = PrintImage(printer, image);
    }
    if (!printed)
        ShowMessage(TMsgDlgType::mtError, PrinterUnavailableText);
}

// ---------------------------------------------------------------- transfers

void TQuickSetup::TransmitParameters() {
    // While offline, the user may open the serial setup. Even when that connects, nothing is
    // transferred; the user is told to click GO again.
    if (!OnlineFlag) {
        if (ShowMessage(TMsgDlgType::mtInformation, WizardOfflineQuestion, mbYesNo) == mrYes) {
            if (MainForm && MainForm->OnlineCommands)
                MainForm->OnlineCommands->SerialSetup1Click();
            if (OnlineFlag)
                ShowMessage(TMsgDlgType::mtInformation, WizardClickGoAgainText);
        }
        return;
    }
    if (ShowMessage(TMsgDlgType::mtWarning, WizardTransferQuestion, mbYes | mbCancel) != mrYes)
        return;
    // Cleared before the store, so closing afterwards keeps the stored values instead of restoring
    // the snapshot.
    WizardRestoreUnit = false;
    // Stores first, so the device write below sends the wizard's values.
    Set_Fields(WizardStoreControls);
    refreshMainWindow();
    if (ShowMessage(TMsgDlgType::mtInformation, WizardWriteQuestion, mbYesNo) == mrYes &&
        MainForm && MainForm->DeviceCommands)
        MainForm->DeviceCommands->Writesettingstodrive1Click();
    // Declining keeps the dialog open, and the stored values stay because the restore flag is
    // already cleared.
    if (ShowMessage(TMsgDlgType::mtConfirmation, WizardExitQuestion, mbYesNo) == mrYes)
        accept();
}

void TQuickSetup::SaveParaClick() {
    // Works like TransmitParameters without the online check, and offers a save instead of a
    // device write.
    if (ShowMessage(TMsgDlgType::mtWarning, WizardSaveTransferQuestion, mbYes | mbCancel) != mrYes)
        return;
    WizardRestoreUnit = false;
    Set_Fields(WizardStoreControls);
    refreshMainWindow();
    if (ShowMessage(TMsgDlgType::mtInformation, WizardSaveQuestion, mbYesNo) == mrYes && MainForm &&
        MainForm->ProjectCommands)
        MainForm->ProjectCommands->SaveProjectAs();
    if (ShowMessage(TMsgDlgType::mtConfirmation, WizardExitQuestion, mbYesNo) == mrYes)
        accept();
}
