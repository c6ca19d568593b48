/*
 * Builds the "I/O Configuration" page: buttons placed over a terminal picture from a static list
 * of terminals. A left click opens an information window for control power, the CTs and the analog
 * output, and emits searchRequested with a grid search text for the other kinds. For kinds that
 * have a link table, a right click shows what the linked parameter is set to through
 * ShowTerminalLink. If modifying is then requested, that function opens GroupPrm2 at the
 * parameter's row and refreshes the button hints. Link tables map a terminal's tag (from 1) to a
 * parameter identifier, which is looked up among the active rows of the parameter table.
 */
#include "VisualSetupPage.h"

#include "Dlg1.h"
#include "GroupPrm2.h"
#include "Messages.h"
#include "RowChecks.h"
#include "SvgPicture.h"
#include "ValueAccess.h"
#include "ValueRanges.h"
#include "ValueText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace {

// The button rows over the terminal picture (terminals.svg draws its blocks
// under these places).
constexpr int ButtonWidth = 66;
// A button's x within its panel is slot × 72; slot 3, for example, starts at 216.
constexpr int ButtonHeight = 30;
constexpr int ButtonGap = 6;
constexpr int TopRowY = 44;
constexpr int BottomRowY = 428;

enum class TerminalKind { ControlPower, Relay, DigitalInput, AnalogInput, AnalogOutput, Ct, Rtd };

// Every button carries its panel's position, but only the first button of a panel places it.
struct TerminalButton {
    const char* panel;
    int panelX;
    bool top;
    int slot; // position within the panel
    TerminalKind kind;
    int tag; // number within its kind
};

// Names, captions and hints follow from kind and tag.
const std::vector<TerminalButton>& terminalButtons() {
    using K = TerminalKind;
    // Built once. A button's position in this list is the index stored on it and read back on
    // click. There are 25 entries: 1+3+3+2+1+3+12.
    static const std::vector<TerminalButton> buttons = [] {
        std::vector<TerminalButton> b = {{"TB1", 70, true, 0, K::ControlPower, 1}};
        for (int n = 1; n <= 3; ++n)
            b.push_back({"TB1", 70, true, n, K::Relay, n});
        // The digital inputs take TB2 slots 0 to 2, the analog inputs slots 3 and 4, and the
        // analog output slot 5.
        for (int n = 1; n <= 3; ++n)
            b.push_back({"TB2", 392, true, n - 1, K::DigitalInput, n});
        for (int n = 1; n <= 2; ++n)
            b.push_back({"TB2", 392, true, n + 2, K::AnalogInput, n});
        b.push_back({"TB2", 392, true, 5, K::AnalogOutput, 1});
        for (int n = 1; n <= 3; ++n)
            b.push_back({"TB7", 858, true, n - 1, K::Ct, n});
        const std::pair<const char*, int> rtdPanels[] = {
            {"TB3", 85}, {"TB4", 345}, {"TB5", 605}, {"TB6", 865}};
        // The RTD tags per panel: TB3 holds 7 to 9, TB4 10 to 12, TB5 1 to 3 and TB6 4 to 6.
        const int firstRtd[] = {7, 10, 1, 4};
        for (int p = 0; p < 4; ++p)
            for (int k = 0; k < 3; ++k)
                b.push_back(
                    {rtdPanels[p].first, rtdPanels[p].second, false, k, K::Rtd, firstRtd[p] + k});
        return b;
    }();
    return buttons;
}

// The texts of a kind of terminal; a numbered kind adds the tag to each.
struct TerminalKindTexts {
    TerminalKind kind;
    bool numbered;
    const char* objectName;
    const char* caption;
    const char* name; // the designed hint; also the name in the Configuration window
};

const TerminalKindTexts& kindTexts(TerminalKind kind) {
    using K = TerminalKind;
    static const TerminalKindTexts texts[] = {
        {K::ControlPower, false, "ControlPower", "Info", "Control Power"},
        {K::Relay, true, "R", "Relay ", "Relay "},
        {K::DigitalInput, true, "IN", "DI ", "Digital Input "},
        {K::AnalogInput, true, "AI", "AI ", "Analog Input "},
        {K::AnalogOutput, false, "AO", "AO", "Analog Output"},
        {K::Ct, true, "CT", "CT ", "Differential CT "},
        {K::Rtd, true, "RTD", "RTD ", "RTD Input "},
    };
    // The lookup is linear. Every kind appears in the table, and texts[0] is returned only if one
    // were missing.
    for (const TerminalKindTexts& t : texts)
        if (t.kind == kind)
            return t;
    return texts[0];
}

// The member pointer picks the text column. A relay with tag 2 gives object name "R2", caption
// "Relay 2" and name "Relay 2". Control power gives "ControlPower", "Info" and "Control Power"
// without a number.
QString kindText(const TerminalButton& t, const char* TerminalKindTexts::*text) {
    const TerminalKindTexts& texts = kindTexts(t.kind);
    const QString base = QString::fromLatin1(texts.*text);
    return texts.numbered ? base + QString::number(t.tag) : base;
}

QString buttonName(const TerminalButton& t) {
    return kindText(t, &TerminalKindTexts::objectName);
}

QString buttonCaption(const TerminalButton& t) {
    return kindText(t, &TerminalKindTexts::caption);
}

QString terminalName(const TerminalButton& t) {
    return kindText(t, &TerminalKindTexts::name);
}

// Control power and the CTs have no table. Their buttons get no right-click handling and no hint
// refresh.
const TLinkTable* linkTable(TerminalKind kind) {
    switch (kind) {
    case TerminalKind::Relay:
        return &RelayLinks();
    case TerminalKind::DigitalInput:
        return &DigitalInputLinks();
    case TerminalKind::AnalogInput:
        return &AnalogInputLinks();
    case TerminalKind::AnalogOutput:
        return &AnalogOutputLinks();
    case TerminalKind::Rtd:
        return &RtdLinks();
    default:
        return nullptr;
    }
}

// The grid search a button of an input or a relay asks for.
QString searchText(const TerminalButton& t) {
    // For RTDs, tags 1 to 6 give the stator text with the tag appended directly, 7 and 8 the
    // bearings, and 9 to 12 "RTD n". buttonClicked deals with the other kinds before calling this.
    const QString n = QString::number(t.tag);
    switch (t.kind) {
    case TerminalKind::Relay:
        return QStringLiteral("Relay ") + n;
    case TerminalKind::DigitalInput:
        return QStringLiteral("Digital Input ") + n;
    case TerminalKind::AnalogInput:
        return QStringLiteral("Analog Input ") + n;
    case TerminalKind::Rtd:
        if (t.tag <= 6)
            return QStringLiteral("Stator Phase A") + n;
        if (t.tag == 7)
            return QStringLiteral("Front Bearing");
        if (t.tag == 8)
            return QStringLiteral("Rear Bearing");
        return QStringLiteral("RTD ") + n;
    default:
        return QString();
    }
}

// The property holds the button's index in terminalButtons. It is separate from the "Tag"
// property, which holds the number within its kind.
const char* const ButtonKindProperty = "terminalIndex";

const TRowTable& parameters() {
    static const TRowTable table(ParameterTable);
    return table;
}

bool activeRow(int row) {
    // A row counts only when IsParameterActive accepts it for the current ControlMode.
    return IsParameterActive(parameters(), row, ControlMode, 2);
}

// "\r" in the window's texts is a line break.
QString displayText(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The hourglass while the parameter window is prepared.
class WaitCursor {
public:
    // The override is restored when the object goes out of scope, so the hourglass ends on every
    // exit from its block.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Entries fill the table from index 0 in the order given; the slots after them keep their default
// values.
TLinkTable linksOf(std::initializer_list<TLinkTableValue> entries) {
    TLinkTable table;
    std::size_t i = 0;
    for (const TLinkTableValue& e : entries)
        table[i++] = e;
    return table;
}

} // namespace

// ---------------------------------------------------------------- link tables

const TLinkTable& AnalogInputLinks() {
    // Tag n uses entry n-1, so Analog Input 1 is F057 and 2 is F064. The empty name and
    // description make ShowTerminalLink fall back to the button's caption.
    static const TLinkTable t =
        linksOf({{QStringLiteral("F057"), {}, {}}, {QStringLiteral("F064"), {}, {}}});
    return t;
}

const TLinkTable& AnalogOutputLinks() {
    static const TLinkTable t = linksOf({{QStringLiteral("F071"), {}, {}}});
    return t;
}

const TLinkTable& DigitalInputLinks() {
    static const TLinkTable t = linksOf({{QStringLiteral("F051"), {}, {}},
                                         {QStringLiteral("F053"), {}, {}},
                                         {QStringLiteral("F055"), {}, {}}});
    return t;
}

const TLinkTable& RelayLinks() {
    static const TLinkTable t = [] {
        const QString description =
            QStringLiteral("Programmable form C relay with 5A contact rating pilot duty");
        TLinkTable table;
        // Relays 1 to 3 link to F082, F083 and F084, padded to three digits. They share one
        // description.
        for (int n = 1; n <= 3; ++n)
            table[static_cast<std::size_t>(n - 1)] = {
                QStringLiteral("F%1").arg(81 + n, 3, 10, QLatin1Char('0')),
                QStringLiteral("Relay %1").arg(n), description};
        return table;
    }();
    return t;
}

const TLinkTable& RtdLinks() {
    static const TLinkTable t = [] {
        TLinkTable table;
        // RTD n links to F(4n-3): RTD 1 is F001, RTD 2 is F005 and RTD 12 is F045. Only the
        // identifier is set.
        for (int n = 1; n <= 12; ++n)
            table[static_cast<std::size_t>(n - 1)].Identifier =
                QStringLiteral("F%1").arg(4 * n - 3, 3, 10, QLatin1Char('0'));
        return table;
    }();
    return t;
}

// ---------------------------------------------------------------- linked parameters

QString LinkedParameterText(const QString& identifier) {
    // Rows are numbered from 1. The identifier matches without regard to case. Each active match
    // with a value overwrites the result, so the last such row wins; with none, the result is
    // empty.
    const TRowTable& table = parameters();
    QString result;
    for (int row = 1; row <= table.Count(); ++row) {
        const PRM_REC& rec = *table.Row(row);
        if (rec.PARAMETER_ID.compare(identifier, Qt::CaseInsensitive) != 0 || !activeRow(row))
            continue;
        QString value;
        QString unit;
        // A numeric row gives its display text and unit. A value-list row gives the list text of
        // its value rounded to a whole number. Any other row leaves the value empty and is
        // skipped.
        if (IsNumericParameter(table, row)) {
            value = ParameterDisplayText(table, row, ControlMode, false);
            unit = ParameterUnitText(table, row, ControlMode);
        } else if (IsValueListParameter(table, row)) {
            const Fixed4 rounded =
                IntToFixed4(Fixed4ToIntHalfEven(ParameterValue(table, row, ControlMode, false)));
            value = ValueListText(table, row, ControlMode, QString(), rounded);
        }
        if (value.isEmpty())
            continue;
        // The result has the form "F051 = value", with " unit" appended when a unit exists.
        result = rec.PARAMETER_ID + QStringLiteral(" = ") + value;
        if (!unit.isEmpty())
            result += QLatin1Char(' ') + unit;
    }
    return result;
}

// Unlike LinkedParameterText, this match is case-sensitive and the first active row is returned. 0
// means not found, since rows start at 1.
int FindLinkedParameter(const QString& identifier) {
    const TRowTable& table = parameters();
    for (int row = 1; row <= table.Count(); ++row)
        if (table.Row(row)->PARAMETER_ID == identifier && activeRow(row))
            return row;
    return 0;
}

// ---------------------------------------------------------------- the page

TVisualSetupPage::TVisualSetupPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cxTabSheet4"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 8);
    layout->setSpacing(4);
    auto* title = new QLabel(QStringLiteral("I/O Configuration"), this);
    title->setObjectName(QStringLiteral("IOConfigurationTitle"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 7);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* note = new QLabel(
        QStringLiteral("Click buttons for additional information or to program terminal."), this);
    note->setObjectName(QStringLiteral("IOConfigurationNote"));
    layout->addWidget(note);
    auto* more = new QLabel(
        QStringLiteral("Right-click an input, output or relay to see what it is programmed for."),
        this);
    QPalette muted = more->palette();
    muted.setColor(QPalette::WindowText, QColor(93, 109, 126));
    more->setPalette(muted);
    layout->addWidget(more);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("TerminalScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignCenter);
    auto* picture = new TSvgPicture(QStringLiteral(":/pictures/terminals.svg"));
    picture->setObjectName(QStringLiteral("TerminalPicture"));
    // The picture keeps its natural size, so the scroll area scrolls instead of squeezing it. The
    // buttons are placed in the picture's coordinates.
    picture->setFixedSize(picture->sizeHint());
    createButtons(picture);
    scroll->setWidget(picture);
    layout->addWidget(scroll, 1);
}

void TVisualSetupPage::createButtons(QWidget* picture) {
    // Panels are created on demand, keyed by name, and the first button of each panel sets its
    // position.
    QHash<QString, QFrame*> panels;
    const auto& buttons = terminalButtons();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const TerminalButton& t = buttons[i];
        const QString panelName = QString::fromLatin1(t.panel);
        QFrame* panel = panels.value(panelName);
        if (!panel) {
            panel = new QFrame(picture);
            panel->setObjectName(panelName);
            panel->setFrameShape(QFrame::NoFrame);
            panel->move(t.panelX, t.top ? TopRowY : BottomRowY);
            panels.insert(panelName, panel);
        }
        auto* button = new QPushButton(buttonCaption(t), panel);
        button->setObjectName(buttonName(t));
        button->setToolTip(terminalName(t));
        button->setProperty("Tag", t.tag);
        button->setProperty(ButtonKindProperty, static_cast<int>(i));
        button->setGeometry(t.slot * (ButtonWidth + ButtonGap), 0, ButtonWidth, ButtonHeight);
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        // The lambda passes the clicked button along, so one handler serves all the buttons.
        connect(button, &QPushButton::clicked, this, [this, button] { buttonClicked(button); });
        // The table is a function-local static, so the pointer captured by the lambda stays valid
        // for the life of the program.
        if (const TLinkTable* table = linkTable(t.kind)) {
            button->setContextMenuPolicy(Qt::CustomContextMenu);
            const QString name = terminalName(t);
            connect(button, &QWidget::customContextMenuRequested, this,
                    [this, button, table, name] { ShowTerminalLink(button, *table, name); });
        }
        // The panel grows to cover its rightmost button. Slot 5 ends at 5×72+66 = 426, so the
        // panel becomes 426 wide.
        panel->resize(std::max(panel->width(), button->geometry().right() + 1), ButtonHeight);
    }
}

QPushButton* TVisualSetupPage::Button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

// Replaces the designed hints of linked buttons with "identifier = value unit". When no active row
// has a value, the hint becomes empty. Buttons are found by object name, which is unique per kind
// and tag.
void TVisualSetupPage::RefreshTerminalHints() {
    for (const TerminalButton& t : terminalButtons()) {
        const TLinkTable* table = linkTable(t.kind);
        if (!table || t.tag < 1 || t.tag > static_cast<int>(table->size()))
            continue;
        if (QPushButton* button = Button(buttonName(t)))
            button->setToolTip(
                LinkedParameterText((*table)[static_cast<std::size_t>(t.tag - 1)].Identifier));
    }
}

void TVisualSetupPage::buttonClicked(QPushButton* button) {
    bool ok = false;
    const int index = button->property(ButtonKindProperty).toInt(&ok);
    // This rejects a missing or non-numeric property and any index outside the terminal list.
    if (!ok || index < 0 || index >= static_cast<int>(terminalButtons().size()))
        return;
    const TerminalButton& t = terminalButtons()[static_cast<std::size_t>(index)];
    switch (t.kind) {
    case TerminalKind::AnalogOutput:
        // The analog output shows the same window on a left click as on a right click.
        ShowTerminalLink(button, AnalogOutputLinks(), QStringLiteral("Analog Output"));
        return;
    case TerminalKind::ControlPower:
        ShowTerminalInfo(QStringLiteral("Control Power"), QString(), false,
                         ControlPowerDescription);
        return;
    case TerminalKind::Ct:
        ShowTerminalInfo(QStringLiteral("Differential CTs"), QString(), false,
                         DifferentialCtDescription);
        return;
    default:
        emit searchRequested(searchText(t));
        return;
    }
}

// Fills the information window for a terminal. When its tag is in the table, the linked entry
// supplies the name, the description and the parameter's current setting, and the program button
// is allowed. Empty texts fall back to the button's caption: for RTD 3 both the terminal and the
// description become "RTD 3". After the window closes, a requested modification opens the
// parameter window at the linked row.
void TVisualSetupPage::ShowTerminalLink(QPushButton* button, const TLinkTable& table,
                                        const QString& name) {
    QString terminal = name;
    QString description = name;
    QString programmedFor;
    bool allowed = false;
    const int tag = button ? button->property("Tag").toInt() : 0;
    const TLinkTableValue* entry = nullptr;
    if (tag >= 1 && tag <= static_cast<int>(table.size())) {
        entry = &table[static_cast<std::size_t>(tag - 1)];
        description = entry->Description;
        programmedFor = LinkedParameterText(entry->Identifier);
        terminal = entry->Name;
        allowed = true;
    }
    if (terminal.isEmpty() && button)
        terminal = button->text();
    if (description.isEmpty() && button)
        description = button->text();
    ShowTerminalInfo(terminal, programmedFor, allowed, description);
    // Going on requires both that TerminalModifyRequested is set once the information window has
    // closed and that a table entry was found.
    if (!TerminalModifyRequested || !entry)
        return;

    const int row = FindLinkedParameter(entry->Identifier);
    if (row == 0) {
        ShowMessage(TMsgDlgType::mtError, RelatedParameterMissingText);
    } else if (GroupPrm2) {
        {
            // The inner scope ends the hourglass before the modal parameter window opens.
            const WaitCursor wait;
            GroupPrm2->FillControls(row, true);
            GroupPrm2->ParameterTabs->setCurrentIndex(GroupPrm2->GroupActivePage);
        }
        GroupPrm2->exec();
        // This is emitted whenever the parameter window closes, however it was left.
        emit parameterEdited();
    }
    // Runs after the error message too, so the hints always match the current parameters.
    RefreshTerminalHints();
}

void TVisualSetupPage::ShowTerminalInfo(const QString& terminal, const QString& programmedFor,
                                        bool allowed, const QString& description) {
    // When Dlg1 does not exist yet, a temporary window is owned here and deleted on return.
    std::unique_ptr<TDlg1> own;
    TDlg1* window = Dlg1;
    if (!window) {
        // Before the window exists (it is created at start): one used once.
        own = std::make_unique<TDlg1>(this);
        window = own.get();
    }
    const QString programmed = programmedFor.trimmed();
    window->TERMINALTEXT->setText(terminal);
    window->TERMINALPROGRAMMEDFOR->setText(programmed.isEmpty() ? QStringLiteral("N/A")
                                                                : programmed);
    window->TERMINALDESCRIPTION->setText(displayText(description));
    window->PRGBUTTON->setVisible(allowed);
    window->exec();
}
