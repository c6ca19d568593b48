/*
 * Builds and runs the "Program Properties" dialog. A table of check boxes ties each box's control
 * name to the stored option it stands for. The constructor first reads the stored options into the
 * program's flags and then builds the pages, boxes and buttons. exec makes sure the controls
 * exist, and FormShow then loads each box from the settings or from a fixed value. SaveSetupClick
 * writes back every box that has a stored option, along with the update notification and the scan
 * node count, and then reads the flags again. OptionsLoaded and StandardSoftwareAtShow carry state
 * from FormShow to the box handlers and to Accept.
 */
#include "PSetup.h"

#include "DeviceState.h"
#include "Link.h"
#include "MainForm.h"
#include "Messages.h"
#include "OnlineCommands.h"
#include "ProgramOptionSettings.h"
#include "ShellState.h"
#include "WuvoUiHelper.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

quint8 OptionsLoaded = 0;
// SaveSetupClick compares the L1 box with this value to decide whether to ask
// StandardSoftwareChangedQuestion.
bool StandardSoftwareAtShow = false;
TPSetup* PSetup = nullptr;

// Asked only on Accept, and only when "Standard software" differs from its state at showing. A Yes
// opens the model selection.
const QString StandardSoftwareChangedQuestion =
    QStringLiteral("Standard software setup has been changed, to activate this function select "
                   "KX-ZEN60 model. Proceed?");

namespace {

const QString Caption = QStringLiteral("Program Properties");
const QString HelpTopic = QStringLiteral("Program_Setup");

// A check box of the window: its control name, the value it stands for (the
// control name unless said), caption and hint.
struct TOptionBox {
    // The name under which addBox makes the box and under which Box finds it.
    const char* Name;
    // The key that FindStored and FindFixed look up, and the settings key that SaveSetupClick
    // writes. For "L1" this is "L1A". L60's box is set after the loading loop from the main
    // window's update notification, and written back through it.
    const char* Value;
    const char* Caption;
    const char* Hint;
};

// The table is built on the first call and kept. FormShow and SaveSetupClick walk every entry and
// use the result of Box without a null check, so every entry must be placed on a page by
// buildControls. All 28 entries are placed, on GROUP1, TabSheet1, TabSheet2, TabSheet3 and
// TabSheet5.
const std::vector<TOptionBox>& OptionBoxes() {
    static const std::vector<TOptionBox> boxes = {
        {"L1", "L1A", "Standard software", "Software works independent from firmware revision"},
        {"L2", "L2", "Parameter change confirmation (KX-ZEN60)",
         "Confirmation before parameters are changed in memory."},
        {"L3", "L3", "Automatically scan for KX-ZEN60 type after going online",
         "Automatically scan type after going online"},
        {"L4", "L4", "Show welcome screen at program startup",
         "Select to show welcome message during startup of this program"},
        {"L5", "L5", "Startup questions (e.g. KX-ZEN60 connected, etc.)", "Ask startup questions"},
        {"L6", "L6", "Open Visual setup screen first after startup",
         "Open visual programming window during startup"},
        {"L7", "L7", "Open parameter overview window after reading parameters from the KX-ZEN60",
         "Open overview window after reading all parameters"},
        {"L8", "L8", "Open user information screen after a file has been loaded",
         "Open user information screen automatically (only when file contains information)"},
        {"L9", "L9", "Transparent Software ++",
         "Software works independent from drive software revision up to V3.06"},
        {"L12", "L12", "Show information dialog window after automatic KX-ZEN60 scan",
         "Check to show automatic scan dialog window."},
        {"L13", "L13", "Open parameter overview after a file has been loaded",
         "Open parameter overview after a parameter file has been loaded."},
        {"L14", "L14", "Serial heartbeat",
         "Sends out message to all drives connected to prevent drives from faulting on "
         "communication loss. "},
        {"L15", "L15", "Factory mode", "Allow editing of advanced parameters"},
        {"L16", "L16", "RUN command confirmation",
         "Program will ask for confirmation when the RUN key is pressed on the keypad"},
        {"L17", "L17", "STOP command confirmation", ""},
        {"L18", "L18", "RESET command confirmation", ""},
        {"L19", "L19", "Reference change confirmation", ""},
        {"L20", "L20", "Parameter change confirmation (Program)",
         "Confirmation before parameters are changed in program memory."},
        {"L21", "L21",
         "Show confirmation for closing the digital operator when serial control is active", ""},
        {"L22", "L22", "Ignore parameter communication errors",
         "Check to ignore parameters errors."},
        {"L23", "L23", "Direction (FWD/REV) command confirmation", ""},
        {"L26", "L26", "Program shows backup option after going online",
         "Program will ask the user to make a backup copy of the setting after going online"},
        {"L27", "L27", "Check parameter limits during read operation",
         "Verify parameter limits during read operation"},
        {"L28", "L28", "Show warning when activating the HMI / Keypad",
         "Program will ask to deactivate digital operator when serial control is active."},
        {"L30", "L30", "Custom mode", ""},
        {"L31", "L31", "Test mode", ""},
        {"L32", "L32", "Default to lastest standard software on startup", ""},
        {"L60", "", "Check for updates",
         "Check if program update is available on the update server"},
    };
    return boxes;
}

// A linear search by exact control name that gives nullptr for an unknown name. addBox asserts on
// that result.
const TOptionBox* FindBox(const QString& name) {
    for (const TOptionBox& box : OptionBoxes())
        if (name == QLatin1String(box.Name))
            return &box;
    return nullptr;
}

// Matches the stored option whose name equals the table's Value exactly. A box that matches
// neither this nor FindFixed is left unchanged by FormShow and is not written by SaveSetupClick.
const TStoredProgramOption* FindStored(const char* value) {
    for (const TStoredProgramOption& option : StoredProgramOptions())
        if (qstrcmp(option.Name, value) == 0)
            return &option;
    return nullptr;
}

const TFixedProgramOption* FindFixed(const char* value) {
    for (const TFixedProgramOption& option : FixedProgramOptions())
        if (qstrcmp(option.Name, value) == 0)
            return &option;
    return nullptr;
}

QLabel* Heading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// The edit's focus leaving it: the node count is normalised as the user
// leaves the edit.
class TExitFilter : public QObject {
public:
    TExitFilter(QObject* parent, std::function<void()> onExit)
        : QObject(parent), m_onExit(std::move(onExit)) {}

protected:
    // Calls the callback on every focus loss and still hands the event on to the base filter, so
    // the edit handles losing focus as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut)
            m_onExit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onExit;
};

} // namespace

// The settings path is set before ReadProgramOptions reads through REGIST. Reading comes before
// BuildControls, so the flags are valid even when the controls are made later.
TPSetup::TPSetup(QWidget* parent, TBuildControls when) : TDeferredDialog(parent) {
    setObjectName(QStringLiteral("PSetup"));
    setWindowTitle(Caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // FormCreate: the program runs on the stored options from here on,
    // whenever the controls are made.
    REGIST.SetPath(SetupSettingsPath);
    ReadProgramOptions(REGIST);
    BuildControls(when);
}

void TPSetup::buildControls() {
    // A white window on the light palette; the base colour keeps dark
    // desktops readable.
    QPalette white = palette();
    // The Window role takes the palette's own Base colour, so the page background stays a colour
    // of the current palette.
    white.setColor(QPalette::Window, white.color(QPalette::Base));
    setPalette(white);

    SetupTabs = new QTabWidget(this);
    SetupTabs->setObjectName(QStringLiteral("SetupTabs"));

    // Software and network.
    GROUP1 = addPage("GROUP1", QStringLiteral("KX-ZEN60 Software/Network"));
    // This cast holds because addPage gives every page a QVBoxLayout. The same holds for each page
    // cast below.
    auto* software = static_cast<QVBoxLayout*>(GROUP1->layout());
    software->addWidget(Heading(QStringLiteral("Software"), GROUP1));
    // The boxes appear on the page in the order of this list, not in the table's order.
    for (const char* name : {"L1", "L9", "L3", "L27", "L32", "L14"})
        addBox(GROUP1, name);
    Label8 = Heading(QStringLiteral("Drive Default Class"), GROUP1);
    Label8->setObjectName(QStringLiteral("Label8"));
    software->addWidget(Label8);
    // The group, owned by the dialog, makes the two radio buttons exclusive. L25 is checked here
    // and again in every FormShow.
    auto* motors = new QButtonGroup(this);
    L24 = new QRadioButton(QStringLiteral("220V/440V (50Hz Motor)"), GROUP1);
    L24->setObjectName(QStringLiteral("L24"));
    L25 = new QRadioButton(QStringLiteral("230V/460V (60Hz Motor)"), GROUP1);
    L25->setObjectName(QStringLiteral("L25"));
    for (QRadioButton* radio : {L24, L25}) {
        motors->addButton(radio);
        software->addWidget(radio);
    }
    L25->setChecked(true);
    software->addSpacing(8);
    auto* network = Heading(QStringLiteral("Network"), GROUP1);
    network->setObjectName(QStringLiteral("Label1"));
    software->addWidget(network);
    auto* nodes = new QHBoxLayout;
    auto* nodesLabel = new QLabel(QStringLiteral("Maximum Number of Nodes to Scan:"), GROUP1);
    nodesLabel->setObjectName(QStringLiteral("Label2"));
    SCANNODE = new QLineEdit(QString::number(ScanNodesDefault), GROUP1);
    SCANNODE->setObjectName(QStringLiteral("SCANNODE"));
    // At most three characters can be typed. SCANNODEExit and SaveSetupClick then keep the value
    // within ScanNodesMinimum and ScanNodesMaximum.
    SCANNODE->setMaxLength(3);
    SCANNODE->setFixedWidth(SCANNODE->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
    nodesLabel->setBuddy(SCANNODE);
    nodes->addWidget(nodesLabel);
    nodes->addWidget(SCANNODE);
    nodes->addStretch(1);
    software->addLayout(nodes);
    software->addStretch(1);
    // The key filter lets through only digits, a minus sign and a point. The exit filter then
    // normalises whatever text is left when focus leaves the edit.
    TKeyFilter::Install(SCANNODE, MakeCharSet(QStringLiteral("-.0123456789")));
    SCANNODE->installEventFilter(new TExitFilter(SCANNODE, [this] { SCANNODEExit(); }));

    // Program start-up.
    TabSheet1 = addPage("TabSheet1", QStringLiteral("Program Startup"));
    for (const char* name : {"L4", "L5", "L6", "L26", "L60"})
        addBox(TabSheet1, name);
    // L60 is kept as a member because FormShow, SaveSetupClick and URLClick all set or read it
    // directly.
    L60 = Box(QStringLiteral("L60"));
    URL = new TLink(QStringLiteral("Use Proxy Server"), TabSheet1);
    URL->setObjectName(QStringLiteral("URL"));
    auto* startup = static_cast<QVBoxLayout*>(TabSheet1->layout());
    startup->addSpacing(8);
    startup->addWidget(URL, 0, Qt::AlignLeft);
    startup->addStretch(1);

    // Parameter editing.
    TabSheet2 = addPage("TabSheet2", QStringLiteral("Parameter Edit/Overview"));
    for (const char* name : {"L7", "L8", "L13", "L2", "L20", "L12", "L22", "L15", "L30", "L31"})
        addBox(TabSheet2, name);
    static_cast<QVBoxLayout*>(TabSheet2->layout())->addStretch(1);

    // Pages no user sees.
    TabSheet3 = addPage("TabSheet3", QStringLiteral("Keypad Control"));
    for (const char* name : {"L16", "L28"})
        addBox(TabSheet3, name);
    TabSheet4 = addPage("TabSheet4", QStringLiteral("Program Layout"));
    TabSheet5 = addPage("TabSheet5", QStringLiteral("Keypad/Operator"));
    for (const char* name : {"L17", "L19", "L18", "L21", "L23"})
        addBox(TabSheet5, name);
    // These pages stay in the tab widget but are hidden. stepPage skips them, and their boxes are
    // still loaded and saved like any other.
    for (QWidget* page : {TabSheet3, TabSheet4, TabSheet5}) {
        static_cast<QVBoxLayout*>(page->layout())->addStretch(1);
        SetupTabs->setTabVisible(SetupTabs->indexOf(page), false);
    }

    // Options kept only in the settings: never shown, written back as stored.
    for (const char* name : {"L9", "L14", "L15", "L30", "L31"})
        Box(QString::fromLatin1(name))->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{L24, L25, Label8})
        hidden->hide();

    auto* layout = new QVBoxLayout(this);
    // With a fixed size constraint, the dialog always takes its layout's size and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(SetupTabs);
    // createButtons appends its row to this layout, so the layout must exist before the call.
    createButtons();

    // The clicked signal comes only from user clicks and click(), not from setChecked, so loading
    // the boxes in FormShow does not run these handlers.
    connect(Box(QStringLiteral("L1")), &QCheckBox::clicked, this, &TPSetup::L1Click);
    connect(Box(QStringLiteral("L5")), &QCheckBox::clicked, this, &TPSetup::L5Click);
    connect(Box(QStringLiteral("L6")), &QCheckBox::clicked, this, &TPSetup::L6Click);
    connect(URL, &TLink::clicked, this, &TPSetup::URLClick);

    // The controls take the values read at creation.
    SCANNODE->setText(QString::number(MaxScanNodes));
    SetupTabs->setCurrentWidget(GROUP1);
}

// Every page gets a vertical layout with spacing 6. The static_casts in buildControls rely on
// this.
QWidget* TPSetup::addPage(const char* name, const QString& caption) {
    auto* page = new QWidget(SetupTabs);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(6);
    SetupTabs->addTab(page, caption);
    return page;
}

// The name must be in OptionBoxes. The box is recorded in m_boxes, which is the only list Box
// searches.
QCheckBox* TPSetup::addBox(QWidget* page, const char* name) {
    const TOptionBox* def = FindBox(QString::fromLatin1(name));
    Q_ASSERT(def);
    auto* box = new QCheckBox(QString::fromLatin1(def->Caption), page);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(def->Hint));
    page->layout()->addWidget(box);
    m_boxes << box;
    return box;
}

void TPSetup::createButtons() {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The lambda captures row by reference, so each button goes into the same row, in call order,
    // after the leading stretch.
    const auto button = [&](QPushButton*& target, const char* name, const char* caption,
                            const char* hint) {
        target = new QPushButton(QString::fromLatin1(caption), this);
        target->setObjectName(QString::fromLatin1(name));
        target->setToolTip(QString::fromLatin1(hint));
        target->setAutoDefault(false);
        row->addWidget(target);
    };
    // Back before next, each with its arrow: the two captions differ only in
    // their mnemonic.
    button(BackStepButton, "BackStepButton", "&Page", "Go to previous page");
    button(NextStepButton, "NextStepButton", "P&age", "Go to the next page");
    BackStepButton->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    NextStepButton->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
    // Right-to-left direction puts the forward arrow after the caption, mirroring the back button.
    NextStepButton->setLayoutDirection(Qt::RightToLeft);
    button(Help, "Help", "&Help", "Get Help!");
    button(Cancel, "Cancel", "&Cancel", "Discard changes");
    button(CtrlOK, "CtrlOK", "&Accept", "Accept drive setup");
    // Auto-default is off on every button, so Enter always goes to Accept rather than to whichever
    // button has focus.
    CtrlOK->setDefault(true);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);

    connect(NextStepButton, &QPushButton::clicked, this, &TPSetup::NextStepButtonClick);
    connect(BackStepButton, &QPushButton::clicked, this, &TPSetup::BackStepButtonClick);
    connect(Help, &QPushButton::clicked, this, &TPSetup::HelpClick);
    connect(Cancel, &QPushButton::clicked, this, &TPSetup::CancelSetupClick);
    connect(CtrlOK, &QPushButton::clicked, this, &TPSetup::SaveSetupClick);
}

// A linear search by object name among the boxes that addBox made. It gives nullptr for any other
// name, including the radio buttons.
QCheckBox* TPSetup::Box(const QString& name) const {
    for (QCheckBox* box : m_boxes)
        if (box->objectName() == name)
            return box;
    return nullptr;
}

int TPSetup::exec() {
    // FormShow uses the controls, so they must exist first.
    EnsureBuilt();
    FormShow();
    // Centred on the main window, which does not own it.
    if (MainForm && MainForm->isVisible()) {
        adjustSize();
        move(MainForm->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    // The fallback closes the dialog through CancelSetupClick, so the result is a rejection and
    // nothing is written.
    return ExecAnswerable(*this, answerHook(), [&] {
        ShowMessage(TMsgDlgType::mtInformation, Caption, mbOK, Caption);
        CancelSetupClick();
    });
}

// ---------------------------------------------------------------- show

void TPSetup::loadScanNodes() {
    MaxScanNodes = ReadMaxScanNodes(REGIST);
    SCANNODE->setText(QString::number(MaxScanNodes));
}

void TPSetup::FormShow() {
    // Kept at 0 until every box is set, so the notes in L5Click and L6Click stay silent during
    // loading.
    OptionsLoaded = 0;
    REGIST.SetPath(SetupSettingsPath);
    // The selection window may have cleared the flag since the last Accept.
    const QString standard = QStringLiteral("L1A");
    // The stored "L1A" is written only when it differs from the current flag. The loop below then
    // loads the L1 box from that key, so the box shows the flag as it is now.
    if (REGIST.ReadBoolean(ProgramOptionsSection, standard, false) != (OptionStandardSoftware != 0))
        REGIST.WriteBoolean(ProgramOptionsSection, standard, OptionStandardSoftware != 0);

    // A stored option is read with its own default. Otherwise a fixed option gives its fixed
    // value. A box matching neither keeps its state.
    for (const TOptionBox& def : OptionBoxes()) {
        QCheckBox* box = Box(QString::fromLatin1(def.Name));
        if (const TStoredProgramOption* stored = FindStored(def.Value))
            box->setChecked(REGIST.ReadBoolean(ProgramOptionsSection,
                                               QString::fromLatin1(stored->Name), stored->Default));
        else if (const TFixedProgramOption* fixed = FindFixed(def.Value))
            box->setChecked(fixed->Value != 0);
    }
    L25->setChecked(true);

    QCheckBox* l1 = Box(QStringLiteral("L1"));
    // This is the same rule as L1Click: L9 can be changed only while Standard software is checked.
    Box(QStringLiteral("L9"))->setEnabled(l1->isChecked());
    StandardSoftwareAtShow = l1->isChecked();
    // Without a main window the box shows unchecked.
    L60->setChecked(MainForm && MainForm->services.updateNotificationEnabled());
    loadScanNodes();
    OptionsLoaded = 1;
}

// ---------------------------------------------------------------- accept, cancel

void TPSetup::SaveSetupClick() {
    // Only boxes with a stored option are written, under their Value key, so the L1 box is saved
    // as "L1A". Fixed options are never written.
    for (const TOptionBox& def : OptionBoxes())
        if (FindStored(def.Value))
            REGIST.WriteBoolean(ProgramOptionsSection, QString::fromLatin1(def.Value),
                                Box(QString::fromLatin1(def.Name))->isChecked());
    if (MainForm && MainForm->services.setUpdateNotification)
        MainForm->services.setUpdateNotification(L60->isChecked());
    // Only a whole number is stored, kept within the network's addresses.
    REGIST.WriteIntegerAsString(ProgramOptionsSection, ScanNodesValue, SCANNODE->text(),
                                ScanNodesMinimum, ScanNodesMaximum);
    // Reading again makes the new choices take effect at once, without reopening the dialog.
    ReadProgramOptions(REGIST);

    // The question is asked only when L1 changed since showing. The model selection runs only on
    // Yes and only when the main window has its online commands. In every case the dialog is
    // accepted afterwards.
    if (Box(QStringLiteral("L1"))->isChecked() != StandardSoftwareAtShow &&
        ShowMessage(TMsgDlgType::mtWarning, StandardSoftwareChangedQuestion, mbYesNo) == mrYes &&
        MainForm && MainForm->OnlineCommands)
        MainForm->OnlineCommands->Drive_Selection_Click();
    accept();
}

void TPSetup::CancelSetupClick() {
    reject();
}

void TPSetup::HelpClick() {
    if (MainForm)
        MainForm->GetHelp(HelpTopic);
}

// ---------------------------------------------------------------- pages

void TPSetup::stepPage(int step) {
    // Worked example: tabs 0 to 2 are visible and 3 to 5 are hidden. Stepping back from 0 tries 5,
    // 4 and 3 and stops at 2. The loop makes at most count tries, so if no tab were visible the
    // page would not change.
    const int count = SetupTabs->count();
    int index = SetupTabs->currentIndex();
    for (int i = 0; i < count; ++i) {
        // Adding count before the modulo keeps a step of -1 from 0 out of the negatives: (0 - 1 +
        // 6) % 6 = 5.
        index = (index + step + count) % count;
        if (SetupTabs->isTabVisible(index)) {
            SetupTabs->setCurrentIndex(index);
            return;
        }
    }
}

void TPSetup::NextStepButtonClick() {
    stepPage(1);
}

void TPSetup::BackStepButtonClick() {
    stepPage(-1);
}

// ---------------------------------------------------------------- boxes

void TPSetup::L1Click() {
    Box(QStringLiteral("L9"))->setEnabled(Box(QStringLiteral("L1"))->isChecked());
}

void TPSetup::L5Click() {
    // The note appears only on a user click that checks L5 while the welcome screen option is also
    // checked.
    if (OptionsLoaded && Box(QStringLiteral("L5"))->isChecked() &&
        Box(QStringLiteral("L4"))->isChecked())
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Uncheck the welcome screen option for the startup questions "
                                   "to work!"),
                    mbOK);
}

void TPSetup::L6Click() {
    if (OptionsLoaded && Box(QStringLiteral("L6"))->isChecked() &&
        Box(QStringLiteral("L4"))->isChecked())
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Please uncheck the welcome screen option for this option to "
                                   "work!"),
                    mbOK);
}

void TPSetup::SCANNODEExit() {
    // Trimming first means " 7 " parses as 7. An empty edit becomes the minimum, a parsed number
    // is clamped to the range, and unparsable text is left as typed for SaveSetupClick to handle.
    const QString text = SCANNODE->text().trimmed();
    if (text.isEmpty()) {
        SCANNODE->setText(QString::number(ScanNodesMinimum));
        return;
    }
    if (const std::optional<qint32> value = TCustomRegistry::ParseInteger(text))
        SCANNODE->setText(
            QString::number(TCustomRegistry::Clamp(*value, ScanNodesMinimum, ScanNodesMaximum)));
}

void TPSetup::URLClick() {
    if (!MainForm)
        return;
    if (MainForm->services.showProxySettingDialog)
        MainForm->services.showProxySettingDialog();
    // The proxy dialog can change the update notification, so L60 is read back from the main
    // window after it closes.
    L60->setChecked(MainForm->services.updateNotificationEnabled());
}
