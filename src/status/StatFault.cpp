/*
 * Runs the status and fault window: it builds a menu, a command row, four tabbed pages and a
 * status strip, then drives a polling run and an event log. StartStatClick runs StatusPollingLoop
 * inside its own call, and the loop calls back through loopHooks: it reads the event history
 * before a pass while EventHistoryStop is clear, and it fills the labels through ShowStatusValues.
 * Demo mode fills the same labels from DemoTimer instead. The global flags StatusActive,
 * StatusStopRequested and EventHistoryStop are shared between the buttons and the loop, and
 * requestStop raises both stop flags. On each show the event log memo is loaded from the working
 * copy, and reject writes it back.
 */
#include "StatFault.h"

#include "DemoValues.h"
#include "DeviceState.h"
#include "EventHistory.h"
#include "EventLog.h"
#include "EventRecord.h"
#include "FileDialogs.h"
#include "Lamp.h"
#include "LedBar.h"
#include "Link.h"
#include "Messages.h"
#include "NodeLists.h"
#include "NwT.h"
#include "ParameterReport.h"
#include "RegisterLink.h"
#include "ReportExport.h"
#include "ReportExportPage.h"
#include "ReportOutput.h"
#include "SignalText.h"
#include "StatusLabels.h"
#include "StatusPanel.h"
#include "StatusPass.h"
#include "StatusReport.h"
#include "WindowHelpers.h"
#include "WuvoUiHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

// The destructor clears this pointer only while it still points at the window being destroyed.
TStatFault* StatFault = nullptr;
// The intervals are shared by every instance. DemoModeClick reads DemoInterval again on each
// start, so a changed value takes effect at the next demo.
TStatFaultTiming TStatFault::Timing;

namespace {

constexpr int ValueWidth = 64; // pixels a value column keeps, so values never jump
// Gauge1's fixed width, so the gauge does not resize as the row's other widgets change.
constexpr int GaugeWidth = 150;

// The order gives the tab indexes 0..3. The page buttons pass tags 1..3 to SetActiveTab, so Event
// History must stay at index 1, Event Log at 2 and Export at 3.
const char* const PageNames[] = {"Status", "Event History", "Event Log", "Export / E-Mail"};

// With auto-default off, pressing Enter in the dialog does not press whichever button last had the
// focus.
QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    return label;
}

// Header cells are bold. The caller's horizontal alignment is combined with vertical centring so
// that headers line up with the value rows beside them.
QLabel* headerLabel(const QString& text, QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The progress bar's colour while the event history is read; lime green at
// every other time.
const QColor EventReadingColor(220, 30, 30);
const QColor ProgressColor(0, 255, 0);

// If the icon theme has no icon of that name, the icon stays empty and only the text beside it
// shows.
QToolButton* makeToolButton(const QString& name, const QString& icon, const QString& text,
                            const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(QIcon::fromTheme(icon));
    button->setText(text);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// ---------------------------------------------------------------- creation

TStatFault::TStatFault(QWidget* parent, TBuildControls when)
    : TDeferredDialog(parent),
      TWindowReport(this, [this] { return StatusReportContent(StatusReportData()); }) {
    // The two hooks below are bound to this window's own methods: the polling loop calls
    // readEventHistory before its passes, and reject calls saveEventLog. Replacing either hook
    // changes what those paths do.
    setObjectName(QStringLiteral("StatFault"));
    setWindowTitle(QStringLiteral("Status and Fault Diagnoses"));
    setSizeGripEnabled(true);
    hooks.readEventHistory = [this] { ReadEventHistoryOfNode(); };
    hooks.saveEventLog = [this] { SaveEventLog(); };
    // The status strip's clock runs from creation; its ticks find the strip
    // once the controls are made.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    // Timer1 starts before BuildControls, possibly before any control exists, which is why
    // Timer1Timer returns at once while StatusPanel1 is null.
    Timer1.setInterval(Timing.StatusBarInterval);
    connect(&Timer1, &QTimer::timeout, this, &TStatFault::Timer1Timer);
    Timer1.start();
    DemoTimer.setObjectName(QStringLiteral("DemoTimer"));
    DemoTimer.setInterval(Timing.DemoInterval);
    connect(&DemoTimer, &QTimer::timeout, this, &TStatFault::DemoTimerTimer);
    BuildControls(when);
}

// The order matters: the command row and all pages must exist before showIdleCommands, which
// enables and disables buttons from the command row, the menus and the Event History page.
void TStatFault::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 0);
    layout->setSpacing(6);
    buildMenus(layout);
    layout->addWidget(buildCommandRow());

    // Tabs are added in PageNames order, so each tab's index matches the tag that SetActiveTab
    // receives.
    MonitorSelection = new QTabWidget(this);
    MonitorSelection->setObjectName(QStringLiteral("MonitorSelection"));
    MonitorSelection->addTab(buildStatusPage(), QString::fromLatin1(PageNames[0]));
    MonitorSelection->addTab(buildEventHistoryPage(), QString::fromLatin1(PageNames[1]));
    MonitorSelection->addTab(buildEventLogPage(), QString::fromLatin1(PageNames[2]));
    MonitorSelection->addTab(buildExportPage(), QString::fromLatin1(PageNames[3]));
    layout->addWidget(MonitorSelection, 1);

    // The left panel holds ONLINE or OFFLINE and the stretched right panel holds the status text.
    // Both keep these start texts until Timer1Timer first rewrites them.
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    StatusPanel1 = new TStatusPanel(bar);
    StatusPanel1->setObjectName(QStringLiteral("StatusPanel1"));
    StatusPanel1->setText(QStringLiteral("OFFLINE"));
    StatusPanel1->setMinimumWidth(80);
    StatusPanel2 = new TStatusPanel(bar);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    StatusPanel2->setText(QStringLiteral("STATUS: -"));
    bar->addWidget(StatusPanel1);
    bar->addWidget(StatusPanel2, 1);
    layout->addWidget(bar);

    showIdleCommands();
    // Keeps the height the layout asks for and widens the window to at least 900 pixels.
    resize(sizeHint().expandedTo(QSize(900, 0)));
}

TStatFault::~TStatFault() {
    if (StatFault == this)
        StatFault = nullptr;
}

// Each menu action is connected to the same slot as its button in the command row, so both paths
// behave alike.
void TStatFault::buildMenus(QVBoxLayout* layout) {
    auto* menus = new QMenuBar(this);
    const auto action = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    QMenu* file = menus->addMenu(QStringLiteral("&File"));
    Printpreview1 = action(file, "Printpreview1", QStringLiteral("Print preview"));
    Print1 = action(file, "Print1", QStringLiteral("Print..."));
    file->addSeparator();
    Exit1 = action(file, "Exit1", QStringLiteral("E&xit"));
    QMenu* diagnostics = menus->addMenu(QStringLiteral("&Diagnostics"));
    StartB = action(diagnostics, "StartB", QStringLiteral("Diagnostics On"));
    StopB = action(diagnostics, "StopB", QStringLiteral("Diagnostics Off"));
    DemoMode = action(diagnostics, "DemoMode", QStringLiteral("Demo Mode"));
    QMenu* network = menus->addMenu(QStringLiteral("&Network"));
    ScanNetw = action(network, "ScanNetw", QStringLiteral("&Scan Network"));
    ShowNW = action(network, "ShowNW", QStringLiteral("Network &Tree"));
    // Control1 stays a member because DigitalOperator1 is disabled after every polling run, even
    // though the menu itself is hidden.
    Control1 = menus->addMenu(QStringLiteral("&Control"));
    Control1->setObjectName(QStringLiteral("Control1"));
    DigitalOperator1 = action(Control1, "DigitalOperator1", QStringLiteral("HMI &Panel (Keypad)"));
    // The keypad exchange is not offered by this device.
    Control1->menuAction()->setVisible(false);
    QMenu* help = menus->addMenu(QStringLiteral("&Help"));
    GetHelp1 = action(help, "GetHelp1", QStringLiteral("Help"));

    connect(Printpreview1, &QAction::triggered, this, [this] { PreviewClick(); });
    connect(Print1, &QAction::triggered, this, [this] { PrintClick(); });
    connect(Exit1, &QAction::triggered, this, &TStatFault::CloseBClick);
    connect(StartB, &QAction::triggered, this, &TStatFault::StartStatClick);
    connect(StopB, &QAction::triggered, this, &TStatFault::STOPBClick);
    connect(DemoMode, &QAction::triggered, this, &TStatFault::DemoModeClick);
    connect(ScanNetw, &QAction::triggered, this, &TStatFault::ScanNetwClick);
    connect(ShowNW, &QAction::triggered, this, &TStatFault::SHOWNWClick);
    connect(DigitalOperator1, &QAction::triggered, this, &TStatFault::DigitalOperator1Click);
    connect(GetHelp1, &QAction::triggered, this, &TStatFault::HELPClick);
    layout->setMenuBar(menus);
}

// The command buttons are grouped with gaps between run control, output and help/close, followed
// by the node selector and the progress gauge on the right.
QWidget* TStatFault::buildCommandRow() {
    auto* row = new QWidget(this);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    StartB1 = makeButton(QStringLiteral("StartB1"), QStringLiteral("Diagnostics On"), row);
    StopB1 = makeButton(QStringLiteral("StopB1"), QStringLiteral("Diagnostics Off"), row);
    DemoButton = makeButton(QStringLiteral("DemoButton"), QStringLiteral("Demo On/Off"), row);
    Preview = makeButton(QStringLiteral("Preview"), QStringLiteral("Preview"), row);
    Print = makeButton(QStringLiteral("Print"), QStringLiteral("Print"), row);
    HelpButton = makeButton(QStringLiteral("HelpButton"), QStringLiteral("Help"), row);
    CloseButton = makeButton(QStringLiteral("CloseButton"), QStringLiteral("Close"), row);
    for (QPushButton* b : {StartB1, StopB1, DemoButton})
        line->addWidget(b);
    line->addSpacing(12);
    for (QPushButton* b : {Preview, Print})
        line->addWidget(b);
    line->addSpacing(12);
    for (QPushButton* b : {HelpButton, CloseButton})
        line->addWidget(b);
    line->addStretch(1);

    // The selector starts with only the no-network entry; fillNodeList fills it after a network
    // scan.
    Node1 = new QComboBox(row);
    Node1->setObjectName(QStringLiteral("Node1"));
    Node1->addItem(NoNetworkText);
    Node1->setMinimumContentsLength(10);
    Node1->setToolTip(QStringLiteral("Network node to diagnose"));
    line->addWidget(Node1);
    Gauge1 = new LedBar(row);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    // The gauge counts the steps of one status pass. The event history read replaces its range and
    // colour while it runs, and beforePass restores the range before every pass.
    Gauge1->SetRange(0, StatusPassSteps);
    Gauge1->SetSegmentCount(16);
    Gauge1->SetColor(ProgressColor);
    Gauge1->setFixedWidth(GaugeWidth);
    Gauge1->setToolTip(QStringLiteral("Progress of the reading"));
    line->addWidget(Gauge1);

    connect(StartB1, &QPushButton::clicked, this, &TStatFault::StartStatClick);
    connect(StopB1, &QPushButton::clicked, this, &TStatFault::STOPBClick);
    connect(DemoButton, &QPushButton::clicked, this, &TStatFault::DemoModeClick);
    connect(Preview, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(Print, &QPushButton::clicked, this, [this] { PrintClick(); });
    connect(HelpButton, &QPushButton::clicked, this, &TStatFault::HELPClick);
    connect(CloseButton, &QPushButton::clicked, this, &TStatFault::CloseBClick);
    // activated is emitted only for the user's own choice, not for SetComboIndex, which is why
    // FormShow and ScanNetwClick call Node1Change themselves after setting the index.
    connect(Node1, &QComboBox::activated, this, [this] { Node1Change(); });
    return row;
}

// Each value label is registered in m_Labels under its object name. ShowStatusValues and
// StatusReportData find it only by that name, so names must match those that StatusLabels and
// FaultLabelName produce. The label has no parent until the layout adds it.
QLabel* TStatFault::valueLabel(const QString& name, Qt::Alignment alignment) {
    auto* label = new QLabel(QStringLiteral("-"));
    label->setObjectName(name);
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Only right-aligned number columns get the minimum width; left-aligned unit and text labels
    // size to their content.
    label->setMinimumWidth(alignment & Qt::AlignRight ? ValueWidth : 0);
    m_Labels.insert(name, label);
    return label;
}

// Grid: the RTD box spans rows 0-2 of column 0; signals, relays and page buttons stack in column
// 1; fault information fills row 3 across both columns.
QWidget* TStatFault::buildStatusPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("StatusPage"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(8);

    // RTD Information.
    auto* rtd = new QGroupBox(QStringLiteral("RTD Information"), page);
    rtd->setObjectName(QStringLiteral("RtdInformation"));
    auto* rtdGrid = new QGridLayout(rtd);
    rtdGrid->setHorizontalSpacing(12);
    rtdGrid->setVerticalSpacing(3);
    rtdGrid->addWidget(headerLabel(QStringLiteral("Current"), rtd, Qt::AlignRight), 0, 1);
    rtdGrid->addWidget(headerLabel(QStringLiteral("Highest"), rtd, Qt::AlignRight), 0, 2);
    // Rows 1..StatusRtdCount each hold a caption and three labels; for n = 3 their names are
    // "lblCurrTempRtd3_Valu", "lblHighTempRtd3_Valu" and "lblTempRtd3_Unit".
    for (int n = 1; n <= StatusRtdCount; ++n) {
        const QString number = QString::number(n);
        rtdGrid->addWidget(captionLabel(QStringLiteral("Temperature of RTD ") + number, rtd), n, 0);
        rtdGrid->addWidget(valueLabel(QStringLiteral("lblCurrTempRtd%1_Valu").arg(number)), n, 1);
        rtdGrid->addWidget(valueLabel(QStringLiteral("lblHighTempRtd%1_Valu").arg(number)), n, 2);
        rtdGrid->addWidget(
            valueLabel(QStringLiteral("lblTempRtd%1_Unit").arg(number), Qt::AlignLeft), n, 3);
    }
    // The hottest-sensor header goes in the row right after the last RTD; the 28-pixel minimum
    // height sets it apart, and its headers sit at the bottom of that taller row.
    const int hottestHeader = StatusRtdCount + 1;
    rtdGrid->setRowMinimumHeight(hottestHeader, 28);
    rtdGrid->addWidget(headerLabel(QStringLiteral("ID"), rtd, Qt::AlignRight), hottestHeader, 1,
                       Qt::AlignBottom);
    rtdGrid->addWidget(headerLabel(QStringLiteral("Temperature"), rtd, Qt::AlignRight),
                       hottestHeader, 2, Qt::AlignBottom);
    const struct {
        const char* caption;
        const char* name;
    } hottest[] = {{"Hottest Stator", "HottStat"}, {"Hottest Non-Stator", "HottNonStat"}};
    int row = hottestHeader + 1;
    for (const auto& h : hottest) {
        // This builds names such as "lblHottStat_Iden", "lblHottStat_Temp" and "lblHottStat_Unit",
        // one row per entry of hottest.
        const QString base = QStringLiteral("lbl") + QLatin1String(h.name);
        rtdGrid->addWidget(captionLabel(QString::fromLatin1(h.caption), rtd), row, 0);
        rtdGrid->addWidget(valueLabel(base + QStringLiteral("_Iden")), row, 1);
        rtdGrid->addWidget(valueLabel(base + QStringLiteral("_Temp")), row, 2);
        rtdGrid->addWidget(valueLabel(base + QStringLiteral("_Unit"), Qt::AlignLeft), row, 3);
        ++row;
    }
    rtdGrid->setColumnStretch(0, 1);
    rtdGrid->setColumnMinimumWidth(3, 40);
    grid->addWidget(rtd, 0, 0, 3, 1);

    // Main signals.
    auto* signals_ = new QGroupBox(QStringLiteral("Main KX-ZEN60 Signals"), page);
    signals_->setObjectName(QStringLiteral("MainSignals"));
    auto* signalGrid = new QGridLayout(signals_);
    signalGrid->setHorizontalSpacing(12);
    signalGrid->setVerticalSpacing(3);
    signalGrid->addWidget(captionLabel(QStringLiteral("Unit Temperature"), signals_), 0, 0);
    signalGrid->addWidget(valueLabel(QStringLiteral("lblUnitTemp_Valu")), 0, 1);
    signalGrid->addWidget(valueLabel(QStringLiteral("lblUnitTemp_Unit"), Qt::AlignLeft), 0, 2);
    int signalRow = 1;
    // The differential currents have no unit label: a fixed caption "A" stands in the unit column.
    for (const char phase : {'A', 'B', 'C'}) {
        signalGrid->addWidget(
            captionLabel(QStringLiteral("Differential Current Phase ") + QLatin1Char(phase),
                         signals_),
            signalRow, 0);
        signalGrid->addWidget(
            valueLabel(QStringLiteral("lblDiffCurrPhas%1_Valu").arg(QLatin1Char(phase))), signalRow,
            1);
        signalGrid->addWidget(captionLabel(QStringLiteral("A"), signals_), signalRow, 2);
        ++signalRow;
    }
    signalGrid->setColumnStretch(0, 1);
    signalGrid->setColumnMinimumWidth(2, 40);
    grid->addWidget(signals_, 0, 1);

    // Relays.
    auto* relays = new QGroupBox(QStringLiteral("Relay Outputs"), page);
    relays->setObjectName(QStringLiteral("RelayOutputs"));
    auto* relayGrid = new QGridLayout(relays);
    relayGrid->setVerticalSpacing(4);
    // RelayLeds is indexed by relay number from 1, the same numbering that ShowStatusValues and
    // StatusReportData use; grid rows start at 0, hence relay - 1.
    for (int relay = 1; relay <= StatusRelayCount; ++relay) {
        auto* led = new TLamp(QColor(230, 40, 40), relays);
        led->setObjectName(RelayLedName(relay));
        RelayLeds[relay] = led;
        relayGrid->addWidget(captionLabel(QStringLiteral("Relay %1 Status").arg(relay), relays),
                             relay - 1, 0);
        relayGrid->addWidget(led, relay - 1, 1, Qt::AlignLeft);
    }
    // The legend lamp is always lit, so it shows what an active relay looks like; it sits in the
    // row below the last relay.
    auto* legend = new TLamp(QColor(230, 40, 40), relays);
    legend->setObjectName(QStringLiteral("ilrLegend"));
    legend->SetLit(true);
    auto* legendRow = new QHBoxLayout;
    legendRow->addStretch(1);
    legendRow->addWidget(legend);
    legendRow->addWidget(captionLabel(QStringLiteral("= Active"), relays));
    relayGrid->addLayout(legendRow, StatusRelayCount, 0, 1, 2);
    relayGrid->setColumnStretch(0, 1);
    grid->addWidget(relays, 1, 1);

    // Page buttons.
    auto* pages = new QWidget(page);
    auto* pageColumn = new QVBoxLayout(pages);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    BitBtn3 = makeButton(QStringLiteral("BitBtn3"), QStringLiteral("Event History"), pages);
    BitBtn4 = makeButton(QStringLiteral("BitBtn4"), QStringLiteral("Event Log"), pages);
    BitBtn5 = makeButton(QStringLiteral("BitBtn5"), QStringLiteral("Export / E-Mail"), pages);
    // Tags start at 1, so the three buttons open tabs 1, 2 and 3. Each lambda captures its own
    // copy of tag.
    int tag = 1;
    for (QPushButton* b : {BitBtn3, BitBtn4, BitBtn5}) {
        pageColumn->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, tag] { SetActiveTab(tag); });
        ++tag;
    }
    pageColumn->addStretch(1);
    grid->addWidget(pages, 2, 1);

    // Fault history.
    auto* faults = new QGroupBox(QStringLiteral("Fault Information"), page);
    faults->setObjectName(QStringLiteral("FaultInformation"));
    auto* faultGrid = new QGridLayout(faults);
    faultGrid->setHorizontalSpacing(16);
    faultGrid->setVerticalSpacing(3);
    faultGrid->addWidget(headerLabel(QStringLiteral("Date"), faults, Qt::AlignLeft), 0, 1);
    faultGrid->addWidget(headerLabel(QStringLiteral("Time"), faults, Qt::AlignLeft), 0, 2);
    faultGrid->addWidget(headerLabel(QStringLiteral("Fault"), faults, Qt::AlignLeft), 0, 3);
    // Row r shows fault record r; ShowStatusValues fills its Date, Time and Code labels from the
    // decoded record.
    for (int r = 1; r <= FaultRecordCount; ++r) {
        faultGrid->addWidget(captionLabel(QStringLiteral("Fault History %1").arg(r), faults), r, 0);
        faultGrid->addWidget(valueLabel(FaultLabelName(r, "Date"), Qt::AlignLeft), r, 1);
        faultGrid->addWidget(valueLabel(FaultLabelName(r, "Time"), Qt::AlignLeft), r, 2);
        faultGrid->addWidget(valueLabel(FaultLabelName(r, "Code"), Qt::AlignLeft), r, 3);
    }
    faultGrid->setColumnMinimumWidth(1, 60);
    faultGrid->setColumnMinimumWidth(2, 70);
    faultGrid->setColumnStretch(3, 1);
    grid->addWidget(faults, 3, 0, 1, 2);

    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    // Extra height goes below the panels, never between their rows.
    grid->setRowStretch(4, 1);
    return page;
}

// The list shows the EventList model, which the event history read fills line by line. The list
// only displays it and cannot edit it.
QWidget* TStatFault::buildEventHistoryPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EventHistoryPage"));
    auto* column = new QVBoxLayout(page);
    lstEvntHist = new QListView(page);
    lstEvntHist->setObjectName(QStringLiteral("lstEvntHist"));
    lstEvntHist->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    lstEvntHist->setModel(&EventList);
    lstEvntHist->setUniformItemSizes(true);
    lstEvntHist->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Each line read comes into view as it is added.
    connect(&EventList, &QAbstractItemModel::rowsInserted, lstEvntHist,
            [this](const QModelIndex&, int, int last) {
                lstEvntHist->scrollTo(EventList.index(last));
            });
    column->addWidget(lstEvntHist, 1);
    auto* buttons = new QHBoxLayout;
    // Refresh only arms the read; the reading itself happens in the polling loop, so the button is
    // enabled only while a run is under way.
    btnEvntHist_Read =
        makeButton(QStringLiteral("btnEvntHist_Read"), QStringLiteral("Refresh"), page);
    btnEvntHist_Read->setToolTip(QStringLiteral("Read the event history from the KX-ZEN60"));
    btnEvntHist_Stop =
        makeButton(QStringLiteral("btnEvntHist_Stop"), QStringLiteral("Cancel"), page);
    btnEvntHist_Stop->setToolTip(QStringLiteral("Stop reading the event history"));
    // The link copies the history's fault lines into the Event Log memo.
    lnkSaveToEvntLog = new TLink(QStringLiteral("Save to Event Log"), page);
    lnkSaveToEvntLog->setObjectName(QStringLiteral("lnkSaveToEvntLog"));
    lnkSaveToEvntLog->setToolTip(QStringLiteral("Save Event History to Event Log"));
    buttons->addWidget(btnEvntHist_Read);
    buttons->addWidget(btnEvntHist_Stop);
    buttons->addStretch(1);
    buttons->addWidget(lnkSaveToEvntLog);
    column->addLayout(buttons);
    connect(btnEvntHist_Read, &QPushButton::clicked, this, &TStatFault::btnEvntHist_ReadClick);
    connect(btnEvntHist_Stop, &QPushButton::clicked, this, &TStatFault::btnEvntHist_StopClick);
    connect(lnkSaveToEvntLog, &TLink::clicked, this, &TStatFault::lnkSaveToEvntLogClick);
    return page;
}

// The memo InfoCenter holds the event log as free text. Each of the five tool buttons acts on the
// memo's text.
QWidget* TStatFault::buildEventLogPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("EventLogPage"));
    auto* column = new QVBoxLayout(page);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    SpeedButton5 = makeToolButton(QStringLiteral("SpeedButton5"), QStringLiteral("edit-clear"),
                                  QStringLiteral("Clear"), QStringLiteral("Clear event log"), page);
    SpeedButton1 = makeToolButton(QStringLiteral("SpeedButton1"), QStringLiteral("document-open"),
                                  QStringLiteral("Open"),
                                  QStringLiteral("Open previously saved event log"), page);
    SpeedButton4 = makeToolButton(QStringLiteral("SpeedButton4"), QStringLiteral("document-save"),
                                  QStringLiteral("Save"), QStringLiteral("Save event log"), page);
    SpeedButton3 =
        makeToolButton(QStringLiteral("SpeedButton3"), QStringLiteral("document-print"),
                       QStringLiteral("Print"), QStringLiteral("Print event log contents"), page);
    SpeedButton2 = makeToolButton(QStringLiteral("SpeedButton2"), QStringLiteral("edit-copy"),
                                  QStringLiteral("Copy"),
                                  QStringLiteral("Copy event log contents to the clipboard"), page);
    for (QToolButton* b : {SpeedButton5, SpeedButton1, SpeedButton4, SpeedButton3, SpeedButton2})
        tools->addWidget(b);
    tools->addStretch(1);
    column->addLayout(tools);
    InfoCenter = new QPlainTextEdit(page);
    InfoCenter->setObjectName(QStringLiteral("InfoCenter"));
    InfoCenter->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Without wrapping, each memo line stays one line of the saved file and one line of the
    // printed list.
    InfoCenter->setLineWrapMode(QPlainTextEdit::NoWrap);
    column->addWidget(InfoCenter, 1);
    connect(SpeedButton1, &QToolButton::clicked, this, &TStatFault::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TStatFault::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TStatFault::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TStatFault::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TStatFault::SpeedButton5Click);
    return page;
}

// The mail box hands back its status label and create button; they are kept so CreateMailClick can
// pass them back to the report page.
QWidget* TStatFault::buildExportPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("ExportPage"));
    auto* column = new QVBoxLayout(page);

    column->addWidget(NewReportExportBox(QStringLiteral("Export the status report to a file:"),
                                         page, ExportButtons,
                                         [this](const QString& format) { ExportClick(format); }));

    const TReportMailBox mail = AddReportMailBox(
        column,
        QStringLiteral("The status report is attached to a new message as a PDF; your e-mail "
                       "program asks for the recipient, the subject and the message."),
        [this] { CreateMailClick(); });
    MAILSTAT = mail.status;
    CreateMail = mail.createMail;
    return page;
}

// ---------------------------------------------------------------- showing

int TStatFault::exec() {
    // When an answer hook or a message hook is set, the window is shown without a modal loop, the
    // hook acts on it, and a window still visible afterwards is closed through CloseBClick, which
    // stops any run. The result is Rejected unless something set another one.
    EnsureBuilt();
    if (answerHook() || HasMessageHook()) {
        setResult(QDialog::Rejected);
        show();
        if (answerHook())
            answerHook()(*this);
        if (isVisible())
            CloseBClick();
        return result();
    }
    return QDialog::exec();
}

void TStatFault::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window restored from the task bar was never closed: it keeps its page
    // and the event log typed since it was opened.
    if (!event->spontaneous())
        FormShow();
}

void TStatFault::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    MinimizeRestoreOnStateChange(this, event);
}

// Multi-drop means a network of nodes; a single link uses DeviceAddress as it stands.
bool TStatFault::isMultiDrop() const {
    return ProgramLinkIsMultiDrop();
}

// The selector always shows the no-network entry; enabled decides only whether the selector and
// the scan and tree menu entries can still be used.
void TStatFault::setNoNetwork(bool enabled) {
    ShowNoNetwork(Node1);
    Node1->setEnabled(enabled);
    ScanNetw->setEnabled(enabled);
    ShowNW->setEnabled(enabled);
}

// The memo is reloaded from the working copy, which reject wrote on the last close. The window
// then returns to the Status tab, node index 0, an empty gauge and no demo.
void TStatFault::FormShow() {
    LoadEventLog();
    MonitorSelection->setCurrentIndex(0);
    ShowNoNetwork(Node1);
    StatusNodeIndex = 0;
    Setbar(0);
    KeypadState = 1;
    DemoTimer.stop();
    showIdleCommands();
    setWindowTitle(OnlineFlag ? QStringLiteral("KX-ZEN60 Status : ONLINE")
                              : QStringLiteral("KX-ZEN60 Status : OFFLINE"));
    Timer1Timer();
    // ::DemoMode is the global demo flag, not the menu action member of the same name.
    if (::DemoMode)
        setNoNetwork(false);
    // On a single link there is no node to choose, so the network controls stay off.
    if (!isMultiDrop()) {
        setNoNetwork(false);
        return;
    }
    ScanNetw->setEnabled(true);
    ShowNW->setEnabled(true);
    Node1->setEnabled(true);
    // When no scan is offered or the scan does not fill the list, the selector shows the
    // no-network entry but stays enabled, so the user can scan later.
    if (!OfferScanForNodeLists(StatusScanQuestion, true, nodeListScan())) {
        StatusNodeIndex = 0;
        setNoNetwork(true);
    }
    SetComboIndex(Node1, StatusNodeIndex);
    Node1Change();
}

void TStatFault::fillNodeList() {
    // Without its remembered entry the list starts at its first node.
    if (!FillNodeList(Node1, StatusNodeIndex))
        StatusNodeIndex = 0;
}

// The scan itself runs through hooks.scanNetwork; fillNodeList then loads its result into Node1.
NodeListScan TStatFault::nodeListScan() {
    NodeListScan scan;
    scan.scan = [this] { hooks.scanNetwork(); };
    scan.fill = [this] { fillNodeList(); };
    return scan;
}

// Only a multi-drop link takes the node from the selector. An item whose address is 0 or less
// leaves DeviceAddress as it was.
void TStatFault::Node1Change() {
    if (Node1->count() == 0 || !isMultiDrop())
        return;
    const int address = NodeItemAddress(Node1);
    if (address > 0)
        DeviceAddress = static_cast<quint16>(address);
}

// Both stop flags are raised and the run is marked inactive before the scan, so a polling loop
// still under way ends at its next check.
void TStatFault::ScanNetwClick() {
    requestStop();
    StatusActive = 0;
    showIdleCommands();
    if (!ScanForNodeLists(nodeListScan()))
        return;
    SetComboIndex(Node1, StatusNodeIndex);
    Node1Change();
}

// NodeTreeReady is cleared before the tree is shown.
void TStatFault::SHOWNWClick() {
    requestStop();
    StatusActive = 0;
    NodeTreeReady = 0;
    ShowNetworkTree();
}

// Tags outside the tab range are ignored.
void TStatFault::SetActiveTab(int tag) {
    if (tag >= 0 && tag < MonitorSelection->count())
        MonitorSelection->setCurrentIndex(tag);
}

void TStatFault::Setbar(int position) {
    Gauge1->SetPosition(position);
}

void TStatFault::HELPClick() {
    hooks.showHelp(StatusHelpTopic);
}

void TStatFault::DigitalOperator1Click() {
    if (hooks.showKeypad)
        hooks.showKeypad();
}

// ---------------------------------------------------------------- loop

void TStatFault::showIdleCommands() {
    StartB->setEnabled(true);
    StartB1->setEnabled(true);
    const bool demo = DemoTimer.isActive();
    StopB->setEnabled(demo);
    StopB1->setEnabled(demo);
    btnEvntHist_Read->setEnabled(false);
    btnEvntHist_Stop->setEnabled(false);
}

// Only the flags are set; the loop and the history read check them and end at their next check.
// Callers clear StatusActive themselves.
void TStatFault::requestStop() {
    StatusStopRequested = true;
    EventHistoryStop = true;
}

// The loop runs inside this call and processes events, so a second click must not start a second
// loop. Going online, stopping the demo and, on a network, having a node chosen all come before
// the run starts.
void TStatFault::StartStatClick() {
    if (StatusActive || m_run.Running())
        return;
    if (!LiveRunOnline(StatusOfflineStartText))
        return;
    if (DemoTimer.isActive())
        STOPBClick();
    // A network needs a node to read: never the broadcast address 0, which
    // no device answers.
    if (!LiveRunNetworkReady(StatusScanFirstText, NodeItemAddress(Node1) > 0))
        return;

    LiveRun run(this, m_run);
    StartB->setEnabled(false);
    StartB1->setEnabled(false);
    StopB->setEnabled(true);
    StopB1->setEnabled(true);
    btnEvntHist_Read->setEnabled(static_cast<bool>(hooks.readEventHistory));
    btnEvntHist_Stop->setEnabled(false);
    StatusStopRequested = false;
    StatusActive = 1;
    FaultHistory.fill(0);
    Setbar(0);
    Timer1Timer();

    // Run returns only when the loop ends. The window may be closed meanwhile, and End receives
    // both the clean-up that restores the idle state and a second action that rejects the window.
    StatusPollingLoop(loopHooks(run)).Run();
    run.End(
        [this] {
            StatusPanelTrigger = 0;
            StatusActive = 0;
            DigitalOperator1->setEnabled(false);
            showIdleCommands();
            Timer1Timer();
        },
        [this] { reject(); });
}

// alive and beforePass capture run by reference, so these hooks may be used only while run exists,
// that is inside StartStatClick's call to Run.
StatusLoopHooks TStatFault::loopHooks(const LiveRun& run) {
    StatusLoopHooks h;
    h.processMessages = [] { QCoreApplication::processEvents(); };
    h.alive = [&run] { return !run.WindowGone(); };
    // On a network each pass reads the node chosen now, so a new choice takes effect at the next
    // pass.
    h.node = [this] {
        return isMultiDrop() ? static_cast<quint16>(NodeItemAddress(Node1)) : DeviceAddress;
    };
    // The history is read only while EventHistoryStop is clear, which btnEvntHist_ReadClick does.
    // The read changes the gauge's range, so the range and position are set back to the status
    // pass afterwards.
    h.beforePass = [this, &run] {
        if (!EventHistoryStop && hooks.readEventHistory) {
            // A copy: the window, with its hooks, may go while the lost-link
            // message of the read is open.
            const std::function<void()> read = hooks.readEventHistory;
            read();
            // If the window went away during the read, the gauge no longer exists and must not be
            // touched.
            if (run.WindowGone())
                return;
        }
        Gauge1->SetRange(0, StatusPassSteps);
        Setbar(0);
    };
    h.progress = [this](int step) { Setbar(step); };
    h.isOnline = [] { return OnlineFlag != 0; };
    // After the message both stop flags are raised, so the loop and any history read end quietly.
    h.communicationLost = [this] {
        ShowMessage(TMsgDlgType::mtInformation, StatusLinkLostText, mbOK);
        requestStop();
        StatusActive = 0;
    };
    // A failed pass leaves the run inactive and shows the idle commands before the warning.
    h.passFailed = [this] {
        StatusActive = 0;
        showIdleCommands();
        Beep();
        ShowMessage(TMsgDlgType::mtWarning, StatusPassFailedText, mbOK);
    };
    h.showValues = [this] { ShowStatusValues(); };
    h.passDone = [this] { hooks.synchronizeWithKeypad(StatusPanelTrigger); };
    return h;
}

// In demo mode the fault history and the signal values are replaced by demo data before display.
// Every label takes its text for TransferColumn: unit labels from DependencyUnitText, values from
// DependencyDisplayText.
void TStatFault::ShowStatusValues() {
    const bool demo = DemoTimer.isActive();
    if (demo) {
        FaultHistory.fill(0);
        RandomizeDemoValues();
        ResetSignalScaling();
        FaultHistory = DemoFaultHistory();
    }
    for (const TStatusLabel& label : StatusLabels()) {
        const QString text = label.unit
                                 ? DependencyUnitText(label.item, TransferColumn, QString(), demo)
                                 : DependencyDisplayText(label.item, TransferColumn, false, demo);
        SetControlText(m_Labels.value(label.name), text);
    }
    for (int relay = 1; relay <= StatusRelayCount; ++relay) {
        const bool lit =
            RelayTextLit(DependencyDisplayText(RelayItems()[relay], TransferColumn, false, demo));
        TLamp* led = RelayLeds[relay];
        // A lamp is repainted only when its state changes.
        if (led->IsLit() != lit)
            led->SetLit(lit);
    }
    for (int row = 1; row <= FaultRecordCount; ++row) {
        // Row r decodes the record that starts at word (r - 1) * FaultRecordWords; with four words
        // per record, row 2 starts at word 4, its time at word 6 and its date at word 7.
        const TEventRecordText text = DecodeEventRecord(FaultHistory, (row - 1) * FaultRecordWords);
        SetControlText(m_Labels.value(FaultLabelName(row, "Date")), text.DateText);
        SetControlText(m_Labels.value(FaultLabelName(row, "Time")), text.TimeText);
        SetControlText(m_Labels.value(FaultLabelName(row, "Code")), text.FaultText);
    }
}

// ---------------------------------------------------------------- stop, demo, close

void TStatFault::STOPBClick() {
    if (DemoTimer.isActive()) {
        DemoTimer.stop();
        if (!m_run.Running())
            showIdleCommands();
        Timer1Timer();
        return;
    }
    requestStop();
    StatusActive = 0;
    showIdleCommands();
    Timer1Timer();
}

// StatusPanelTrigger is cleared before closing, so the keypad is no longer kept in step with this
// window.
void TStatFault::CloseBClick() {
    requestStop();
    StatusPanelTrigger = 0;
    close();
}

// The working copy is written on every close that gets this far, so what the memo holds then is
// kept.
void TStatFault::reject() {
    requestStop();
    // The loop still under way further down the stack closes the window once
    // it has returned.
    if (m_run.DeferClose())
        return;
    StatusActive = 0;
    DemoTimer.stop();
    hooks.hideKeypad();
    hooks.saveEventLog();
    QDialog::reject();
}

// Demo mode toggles: a second click stops it. A polling run is stopped before the demo starts.
void TStatFault::DemoModeClick() {
    if (DemoTimer.isActive()) {
        STOPBClick();
        return;
    }
    if (m_run.Running() || StatusActive)
        STOPBClick();
    DemoTimer.setInterval(Timing.DemoInterval);
    DemoTimer.start();
    StopB->setEnabled(true);
    StopB1->setEnabled(true);
    // The first demo values show at once instead of after one interval.
    DemoTimerTimer();
    Timer1Timer();
}

void TStatFault::DemoTimerTimer() {
    ShowStatusValues();
}

// Called at creation by the clock before the controls exist; the null check covers that case.
void TStatFault::Timer1Timer() {
    if (!StatusPanel1) // the controls are not made yet
        return;
    SetControlText(StatusPanel1, OnlineFlag ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    SetControlText(StatusPanel2,
                   StatusBarText(DemoTimer.isActive(), StatusActive != 0, OnlineFlag != 0));
}

// ---------------------------------------------------------------- event history

void TStatFault::btnEvntHist_ReadClick() {
    // This only arms the read: the next beforePass of the running loop performs it.
    if (!StatusActive || !hooks.readEventHistory)
        return;
    EventHistoryStop = false;
    btnEvntHist_Read->setEnabled(false);
    btnEvntHist_Stop->setEnabled(true);
}

// Refresh is offered again only while a run is going and the reader hook exists.
void TStatFault::btnEvntHist_StopClick() {
    EventHistoryStop = true;
    btnEvntHist_Read->setEnabled(StopB1->isEnabled() && m_run.Running() &&
                                 static_cast<bool>(hooks.readEventHistory));
    btnEvntHist_Stop->setEnabled(false);
}

// The read fills EventList while the gauge shows its progress: red while records are read, green
// otherwise. The buttons are reset whatever the outcome.
void TStatFault::ReadEventHistoryOfNode() {
    const TEventHistoryEnd end =
        ReadEventHistory(StatusNode, EventList, [this](int position, int maximum, bool reading) {
            Gauge1->SetRange(0, maximum);
            Gauge1->SetColor(reading ? EventReadingColor : ProgressColor);
            Setbar(position);
        });
    btnEvntHist_Read->setEnabled(StopB1->isEnabled() && m_run.Running());
    btnEvntHist_Stop->setEnabled(false);
    if (end == TEventHistoryEnd::LinkLost && m_run.Running()) {
        // The pass that follows ends quietly on the stop flag.
        ShowMessage(TMsgDlgType::mtInformation, StatusLinkLostText, mbOK);
        requestStop();
        StatusActive = 0;
    }
}

// ---------------------------------------------------------------- event log

QStringList TStatFault::EventLogLines() const {
    const QString text = InfoCenter->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TStatFault::setEventLogLines(const QStringList& lines) {
    InfoCenter->setPlainText(lines.join(QLatin1Char('\n')));
}

// The scroll bar is set as well, so the last line is in view even when the cursor alone would
// leave it partly hidden.
void TStatFault::scrollEventLogToEnd() {
    InfoCenter->moveCursor(QTextCursor::End);
    InfoCenter->ensureCursorVisible();
    InfoCenter->verticalScrollBar()->setValue(InfoCenter->verticalScrollBar()->maximum());
}

// Three cases: a readable working copy is shown; an unreadable one leaves the memo empty, warns
// and marks the log unread; a missing one is created at once with a new header, and a failed write
// there is only warned about. Clearing the modified flag lets SaveEventLog tell whether the user
// has changed anything since.
void TStatFault::LoadEventLog() {
    m_EventLogUnread = false;
    InfoCenter->clear();
    const QString file = EventLogWorkingCopy();
    QString why;
    if (QFileInfo::exists(file)) {
        QStringList lines;
        if (ReadEventLogFile(file, lines, &why)) {
            setEventLogLines(lines);
        } else {
            // Written over only once the user has put something in its place.
            m_EventLogUnread = true;
            ShowMessage(TMsgDlgType::mtWarning,
                        EventLogLoadErrorText.arg(QDir::toNativeSeparators(file), why), mbOK);
        }
    } else {
        setEventLogLines(NewEventLog());
        if (!WriteEventLogFile(file, EventLogLines(), &why))
            ShowMessage(TMsgDlgType::mtWarning,
                        EventLogKeepErrorText.arg(QDir::toNativeSeparators(file), why), mbOK);
    }
    InfoCenter->document()->setModified(false);
}

void TStatFault::SaveEventLog() {
    // A log that could not be read and was never edited is left on disk untouched.
    if (m_EventLogUnread && !InfoCenter->document()->isModified())
        return;
    const QString file = EventLogWorkingCopy();
    QString why;
    // A working copy that could not be read holds what the memo never
    // showed: it moves aside before the memo's text takes its place.
    QString kept;
    if (m_EventLogUnread && QFileInfo(file).isFile()) {
        if (!KeepEventLogAside(file, kept, &why)) {
            ShowMessage(TMsgDlgType::mtWarning,
                        EventLogKeepErrorText.arg(QDir::toNativeSeparators(file), why), mbOK);
            return;
        }
    }
    // The kept-aside notice is shown whether or not the write then succeeds, because the old file
    // has already moved either way.
    const bool written = WriteEventLogFile(file, EventLogLines(), &why);
    if (!kept.isEmpty())
        ShowMessage(TMsgDlgType::mtInformation,
                    EventLogKeptAsideText.arg(QDir::toNativeSeparators(file),
                                              QDir::toNativeSeparators(kept)),
                    mbOK);
    if (!written) {
        ShowMessage(TMsgDlgType::mtWarning,
                    EventLogKeepErrorText.arg(QDir::toNativeSeparators(file), why), mbOK);
        return;
    }
    // Only a successful write ends the unread state, so a later close tries again.
    m_EventLogUnread = false;
    InfoCenter->document()->setModified(false);
}

// The history's fault lines are appended as new paragraphs at the end of the memo; an empty
// history adds nothing.
void TStatFault::lnkSaveToEvntLogClick() {
    const QStringList lines = EventList.FaultLines();
    if (lines.isEmpty())
        return;
    InfoCenter->appendPlainText(lines.join(QLatin1Char('\n')));
    scrollEventLogToEnd();
}

QString TStatFault::chooseEventLogFile(bool save, const QString& title, const QString& fileName) {
    // The save asks its own replace question, for the name it really writes.
    return ChooseFileToOpenOrSave(save, title, EventLogFilter, fileName, this);
}

// If reading fails, the memo keeps its text. Marking the memo modified lets the next close write
// the opened log over an unread working copy, after that copy has moved aside.
void TStatFault::SpeedButton1Click() {
    const QString file = chooseEventLogFile(false, EventLogOpenTitle, EventLogPattern);
    if (file.isEmpty())
        return;
    QStringList lines;
    if (!ReadEventLogFile(file, lines)) {
        ShowMessage(TMsgDlgType::mtError, EventLogOpenErrorText, mbOK);
        return;
    }
    setEventLogLines(lines);
    InfoCenter->document()->setModified(true);
}

void TStatFault::SpeedButton2Click() {
    // The selection only: with nothing selected the clipboard keeps what it
    // holds.
    InfoCenter->copy();
}

// A set printer hook decides alone; with a message hook set no dialog is shown and printing is
// refused.
bool TStatFault::choosePrinter(QPrinter& printer) {
    if (hooks.choosePrinter)
        return hooks.choosePrinter(printer);
    if (HasMessageHook())
        return false;
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

// Three cases: a printer that is not ready gets a warning and then the dialog; no default printer
// means a warning and no printing; otherwise the dialog alone. The empty-log check comes only
// after a printer was chosen.
void TStatFault::SpeedButton3Click() {
    QPrinter printer(QPrinter::HighResolution);
    if (!(hooks.printerReady ? hooks.printerReady() : PrinterReady())) {
        ShowMessage(TMsgDlgType::mtWarning, EventLogNotReadyText, mbOK);
        // The printer chosen in the dialog is the one the message points to:
        // the log is printed there.
        if (!choosePrinter(printer))
            return;
    } else if (!(hooks.hasDefaultPrinter ? hooks.hasDefaultPrinter() : HasDefaultPrinter())) {
        ShowMessage(TMsgDlgType::mtWarning, EventLogNoPrinterText, mbOK);
        return;
    } else if (!choosePrinter(printer)) {
        return;
    }
    const QStringList lines = EventLogLines();
    if (lines.isEmpty()) {
        ShowMessage(TMsgDlgType::mtWarning, EventLogEmptyText, mbOK);
        return;
    }
    if (!PrintEventLog(printer, lines))
        ShowMessage(TMsgDlgType::mtError, EventLogPrintErrorText, mbOK);
}

// The extension is forced: "log.txt" becomes "log.KX-ZEN60Log" with a warning, while "log" gets
// the extension with no warning. The replace question, defaulting to No, is about that final name.
// The working copy and the memo's modified flag are not touched.
void TStatFault::SpeedButton4Click() {
    const QString chosen = chooseEventLogFile(true, EventLogSaveTitle, EventLogProposedName());
    if (chosen.isEmpty())
        return;
    bool wrongExtension = false;
    const QString file = EventLogSaveName(chosen, wrongExtension);
    if (wrongExtension)
        ShowMessage(TMsgDlgType::mtWarning, EventLogExtensionText, mbOK);
    if (QFileInfo::exists(file) &&
        ShowMessage(TMsgDlgType::mtWarning,
                    QDir::toNativeSeparators(file) +
                        QStringLiteral(" already exists!\rDo you want to replace it?"),
                    mbYesNo, QString(), mbNo) != mrYes)
        return;
    if (!WriteEventLogFile(file, EventLogLines()))
        ShowMessage(TMsgDlgType::mtError, EventLogSaveErrorText, mbOK);
}

// The memo is marked modified so the next close writes the new log even over a working copy that
// could not be read.
void TStatFault::SpeedButton5Click() {
    setEventLogLines(NewEventLog());
    InfoCenter->document()->setModified(true);
}

// ---------------------------------------------------------------- report

TStatusReportData TStatFault::StatusReportData() const {
    TStatusReportData data;
    for (auto it = m_Labels.cbegin(); it != m_Labels.cend(); ++it)
        data.fields.insert(ReportFieldName(it.key()), it.value()->text());
    for (int relay = 1; relay <= StatusRelayCount; ++relay)
        data.relaysLit[relay] = RelayLeds[relay]->IsLit();
    data.network = isMultiDrop();
    data.node = Node1->currentText();
    data.onlineLabel = StatusOnlineLabel(OnlineFlag != 0, DemoTimer.isActive());
    data.information = ProjectInformationLines();
    data.printed = QDateTime::currentDateTime();
    return data;
}

void TStatFault::ExportClick(const QString& format) {
    // Export receives PrepareReport as a callback and builds the report only when it is needed,
    // while Mail builds the report before the call.
    m_reportPage.Export(
        format, StatusReportKind, [this] { return PrepareReport(); }, this);
}

void TStatFault::CreateMailClick() {
    m_reportPage.Mail({nullptr, MAILSTAT, CreateMail}, PrepareReport(), StatusReportKind);
}
