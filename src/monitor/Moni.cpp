/*
 * Implements the monitor panel dialog. It holds four meter boxes, each with a signal list, a node
 * list, a value readout and five display kinds sharing one place, plus menus, a command row and a
 * status strip. FormShow prepares the lists and meter settings each time the panel is shown.
 * DrawMeter pushes a MeterReading into every control of one meter, and a half-second timer keeps
 * the status strip in line with the online, demo and active flags. Help, meter selection and the
 * network scan can go through hooks, and menu items and buttons call the same handlers.
 */
#include "Moni.h"

#include "AngularGauge.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "Messages.h"
#include "MeterSettings.h"
#include "MonitorReport.h"
#include "MonitorScale.h"
#include "MonitorState.h"
#include "NetwScan.h"
#include "NodeLists.h"
#include "NwT.h"
#include "OperatorPanel.h"
#include "RegisterLink.h"
#include "Scale.h"
#include "SevenSegment.h"
#include "SignalCombos.h"
#include "SignalText.h"
#include "SlidingScale.h"
#include "StripChart.h"
#include "ValueReadout.h"
#include "WindowHelpers.h"
#include "WuvoUiHelper.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTabWidget>
#include <QVBoxLayout>

TMoni* Moni = nullptr;

namespace {

const QString HelpTopic = QStringLiteral("Monitor_Panel");
const QColor SelectedColor(Qt::yellow);
const QColor UnselectedColor(217, 233, 251);

// Joins a control name and a meter number for object names, e.g. "MonSig" and 2 give "MonSig2".
QString Numbered(const char* name, int n) {
    return QLatin1String(name) + QString::number(n);
}

} // namespace

// The report lambda runs MonitorReportData each time it is called, so a report shows the panel's
// state at that moment.
TMoni::TMoni(QWidget* parent, TBuildControls when)
    : TDeferredDialog(parent),
      TWindowReport(this, [this] { return MonitorReportContent(MonitorReportData()); }) {
    setObjectName(QStringLiteral("Moni"));
    setWindowTitle(QStringLiteral("KX-ZEN60 Monitor Panel : OFFLINE"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The status strip's clock runs from creation; its ticks find the strip
    // once the controls are made.
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(500);
    connect(&Timer1, &QTimer::timeout, this, &TMoni::Timer1Timer);
    Timer1.start();
    DemoTimer.setObjectName(QStringLiteral("DemoTimer"));
    // DemoTimer is prepared here but not started.
    DemoTimer.setInterval(100);
    connect(&DemoTimer, &QTimer::timeout, this, &TMoni::DemoTimerTimer);
    // exec calls EnsureBuilt before FormShow, so the controls exist whenever the panel is shown.
    BuildControls(when);
}

void TMoni::buildControls() {
    // Menus.
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    MonitorMenu = MainMenu->addMenu(QStringLiteral("&Monitor"));
    auto action = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    StartB = action(MonitorMenu, "StartB", QStringLiteral("Monitor &On"));
    StopB = action(MonitorMenu, "StopB", QStringLiteral("Monitor O&ff"));
    MonitorMenu->addSeparator();
    DemoMode = action(MonitorMenu, "DemoMode", QStringLiteral("Demo Mode"));
    // Demo Mode stays disabled until FormShow enables it from the global DemoMode flag.
    DemoMode->setEnabled(false);
    MonitorMenu->addSeparator();
    Loadsetup1 = action(MonitorMenu, "Loadsetup1", QStringLiteral("&Open Setup..."));
    Savesetup1 = action(MonitorMenu, "Savesetup1", QStringLiteral("&Save Setup..."));
    MonitorMenu->addSeparator();
    Printpreview1 = action(MonitorMenu, "Printpreview1", QStringLiteral("Print preview"));
    Print1 = action(MonitorMenu, "Print1", QStringLiteral("Print..."));
    MonitorMenu->addSeparator();
    Exit1 = action(MonitorMenu, "Exit1", QStringLiteral("E&xit"));
    QMenu* network = MainMenu->addMenu(QStringLiteral("&Network"));
    ScanNetw = action(network, "ScanNetw", QStringLiteral("&Scan Network"));
    ShowNW = action(network, "ShowNW", QStringLiteral("Network &Tree"));
    QMenu* help = MainMenu->addMenu(QStringLiteral("&Help"));
    GetHelp1 = action(help, "GetHelp1", QStringLiteral("Help"));
    connect(StartB, &QAction::triggered, this, &TMoni::StartBClick);
    connect(StopB, &QAction::triggered, this, &TMoni::STOPBClick);
    connect(Exit1, &QAction::triggered, this, &TMoni::ExitButtonClick);
    connect(DemoMode, &QAction::triggered, this, &TMoni::DemoModeClick);
    connect(Loadsetup1, &QAction::triggered, this, &TMoni::Loadsetup1Click);
    connect(Savesetup1, &QAction::triggered, this, &TMoni::Savesetup1Click);
    connect(Printpreview1, &QAction::triggered, this, [this] { PreviewClick(); });
    connect(Print1, &QAction::triggered, this, &TMoni::print1Click);
    connect(ScanNetw, &QAction::triggered, this, &TMoni::ScanNetwClick);
    connect(ShowNW, &QAction::triggered, this, &TMoni::SHOWNWClick);
    connect(GetHelp1, &QAction::triggered, this, &TMoni::HELPClick);

    // Pages.
    MonitorSelection = new QTabWidget(this);
    MonitorSelection->setObjectName(QStringLiteral("MonitorSelection"));
    MonitorPage = createMonitorPage();
    MonitorSelection->addTab(MonitorPage, QStringLiteral("Monitor"));
    // The export page is added as an empty tab and filled by buildExportPage.
    ExportPage = new QWidget;
    ExportPage->setObjectName(QStringLiteral("ExportPage"));
    MonitorSelection->addTab(ExportPage, QStringLiteral("Export / E-Mail"));
    buildExportPage();

    // Commands.
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // With autoDefault off, a focused button does not become the dialog's default, so Enter
        // does not click it.
        b->setAutoDefault(false);
        return b;
    };
    Start1 = button("Start1", QStringLiteral("Monitor On"),
                    QStringLiteral("Start monitoring the selected signals"));
    Stop1 = button("Stop1", QStringLiteral("Monitor Off"), QStringLiteral("Stop monitoring"));
    CloseButton = button("CloseButton", QStringLiteral("Close"), QStringLiteral("Close window"));
    HelpButton = button("HelpButton", QStringLiteral("Help"), QStringLiteral("Help"));
    // These buttons reuse the menu's handlers, so both paths run the same code.
    connect(Start1, &QPushButton::clicked, this, &TMoni::StartBClick);
    connect(Stop1, &QPushButton::clicked, this, &TMoni::STOPBClick);
    connect(CloseButton, &QPushButton::clicked, this, &TMoni::ExitButtonClick);
    connect(HelpButton, &QPushButton::clicked, this, &TMoni::HELPClick);
    DemoButton =
        button("DemoButton", QStringLiteral("Demo On/Off"), QStringLiteral("Run Demo Mode"));
    SaveFile = button("SaveFile", QStringLiteral("Save"), QStringLiteral("Save Signal Selection"));
    OpenFile =
        button("OpenFile", QStringLiteral("Open"), QStringLiteral("Open Configuration File"));
    Preview =
        button("Preview", QStringLiteral("Preview"), QStringLiteral("Monitor Report Preview"));
    Print = button("Print", QStringLiteral("Print"), QStringLiteral("Print Monitor Report"));
    connect(DemoButton, &QPushButton::clicked, this, &TMoni::DemoModeClick);
    connect(SaveFile, &QPushButton::clicked, this, &TMoni::Savesetup1Click);
    connect(OpenFile, &QPushButton::clicked, this, &TMoni::Loadsetup1Click);
    connect(Preview, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(Print, &QPushButton::clicked, this, &TMoni::print1Click);
    CommandRow = new QHBoxLayout;
    CommandRow->addWidget(Start1);
    CommandRow->addWidget(Stop1);
    CommandRow->addWidget(DemoButton);
    CommandRow->addSpacing(12);
    CommandRow->addWidget(OpenFile);
    CommandRow->addWidget(SaveFile);
    CommandRow->addSpacing(12);
    CommandRow->addWidget(Preview);
    CommandRow->addWidget(Print);
    CommandRow->addStretch();
    CommandRow->addWidget(HelpButton);
    CommandRow->addWidget(CloseButton);

    // Status strip.
    auto panel = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(4, 1, 4, 1);
        return label;
    };
    StatusPanel1 = panel("StatusPanel1");
    StatusPanel1->setMinimumWidth(90);
    StatusPanel2 = panel("StatusPanel2");
    auto* status = new QHBoxLayout;
    status->setSpacing(2);
    status->addWidget(StatusPanel1);
    status->addWidget(StatusPanel2, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MainMenu);
    layout->addWidget(MonitorSelection, 1);
    layout->addLayout(CommandRow);
    layout->addLayout(status);

    // FormCreate: every meter drawn once at 0 on 0..100.
    MeterReading start;
    // The text must be non-empty, because drawMeterControls disables a meter whose reading has
    // empty text.
    start.ValueText = QStringLiteral("0");
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        drawMeterControls(n, start);
        ShowMeterType(n);
    }
    // Fills the status strip now rather than at the first tick.
    Timer1Timer();
    resize(1180, 700);
}

TMoni::~TMoni() = default;

QWidget* TMoni::createMonitorPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MonitorPage"));
    auto* row = new QHBoxLayout(page);
    for (int n = 1; n <= MonitorMeterCount; ++n)
        row->addWidget(createMeter(n), 1);
    return page;
}

QGroupBox* TMoni::createMeter(int n) {
    auto* box = new QGroupBox(QStringLiteral("Meter ") + QString::number(n));
    box->setObjectName(Numbered("Meter", n));
    // MeterBox and the other control arrays are indexed 1..4, like the meters.
    MeterBox[n] = box;

    MonSig[n] = new QComboBox(box);
    MonSig[n]->setObjectName(Numbered("MonSig", n));
    MonSig[n]->setToolTip(QStringLiteral("Select signal to monitor"));
    MonSig[n]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    MonSig[n]->setMinimumContentsLength(12);
    // Every index change repaints meter n's selection colours and resets its max marks, unless the
    // list's signals are blocked.
    connect(MonSig[n], &QComboBox::currentIndexChanged, this, [this, n] { MonSigChange(n); });
    Node[n] = new QComboBox(box);
    Node[n]->setObjectName(Numbered("Node", n));
    Node[n]->setToolTip(QStringLiteral("Select network node"));
    // Each node list starts with "No Network" alone, and FormShow resets it the same way before
    // any fill.
    Node[n]->addItem(NoNetworkText);

    V[n] = new ValueReadout(box);
    V[n]->setObjectName(Numbered("V", n));
    V[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    V[n]->setAutoFillBackground(true);
    V[n]->setFrameShape(QFrame::StyledPanel);
    V[n]->setContentsMargins(6, 2, 6, 2);
    QFont big = V[n]->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    V[n]->setFont(big);

    // The five kinds share one place; only the meter's kind is shown.
    auto* meters = new QWidget(box);
    meters->setObjectName(Numbered("MeterArea", n));
    meters->setMinimumHeight(290);
    auto* stack = new QVBoxLayout(meters);
    stack->setContentsMargins(0, 0, 0, 0);
    L[n] = new AngularGauge(meters);
    L[n]->setObjectName(Numbered("L", n));
    LS[n] = new SlidingScale(meters);
    LS[n]->setObjectName(Numbered("LS", n));
    DIGP[n] = new QWidget(meters);
    DIGP[n]->setObjectName(QStringLiteral("DIG%1P").arg(n));
    DIG[n] = new SevenSegment(DIGP[n]);
    DIG[n]->setObjectName(Numbered("DIG", n));
    DIG[n]->SetDigitCount(6);
    DIGB[n] = new LedBar(DIGP[n]);
    DIGB[n]->setObjectName(QStringLiteral("DIG%1B").arg(n));
    // The LED bar runs 0..100 because it is positioned by LedBarPercent, not by the signal's
    // range.
    DIGB[n]->SetRange(0, 100);
    auto* digits = new QVBoxLayout(DIGP[n]);
    digits->setContentsMargins(0, 0, 0, 0);
    digits->addStretch();
    digits->addWidget(DIG[n]);
    digits->addWidget(DIGB[n]);
    digits->addStretch();
    CHART[n] = new StripChart(meters);
    CHART[n]->setObjectName(QStringLiteral("CHART0%1").arg(n));
    CHART[n]->SetYTitle(QString());
    CHART[n]->SetYMajorTicks(5);
    CHART[n]->SetXMajorTicks(2);
    CHART[n]->SetXLabelFormat(QStringLiteral("hh:mm:ss"));
    LN[n] = new LinearGauge(meters);
    LN[n]->setObjectName(Numbered("LN", n));
    // A bar gauge reads best at its own height, centred in the meter's place.
    LN[n]->setMaximumHeight(LN[n]->sizeHint().height() + 30);
    for (QWidget* w : {static_cast<QWidget*>(L[n]), static_cast<QWidget*>(LS[n]), DIGP[n],
                       static_cast<QWidget*>(CHART[n]), static_cast<QWidget*>(LN[n])})
        stack->addWidget(w, 1);
    LNLabel[n] = new QLabel(box);
    // Meters 1 and 2 name the label "LN1Label1" while 3 and 4 use upper case "LN3LABEL1", so a
    // lookup by object name must match that exact case.
    LNLabel[n]->setObjectName(n <= 2 ? QStringLiteral("LN%1Label1").arg(n)
                                     : QStringLiteral("LN%1LABEL1").arg(n));
    // The label is hidden here. drawMeterControls reads its text as the meter's unit.
    LNLabel[n]->hide();

    auto button = [box](const QString& name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(name);
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    btnResetMax[n] = button(Numbered("btnResetMax", n), QStringLiteral("Reset Max"),
                            QStringLiteral("Reset Max"));
    SetScale[n] = button(Numbered("SetScale", n), QStringLiteral("Set Scale"),
                         QStringLiteral("Set 100 % value of the meter"));
    btnMeterType[n] = button(QStringLiteral("btnMeterType0%1").arg(n), QStringLiteral("Type"),
                             QStringLiteral("Select meter type"));
    connect(btnResetMax[n], &QPushButton::clicked, this, [this, n] { btnResetMaxClick(n); });
    connect(SetScale[n], &QPushButton::clicked, this, [this, n] { ScaleClick(n); });
    connect(btnMeterType[n], &QPushButton::clicked, this, [this, n] { SelectMeterClick(n); });
    // Reset Max starts hidden, and ShowMeterType shows it only for the angular gauge.
    btnResetMax[n]->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnResetMax[n]);
    buttons->addStretch();
    buttons->addWidget(SetScale[n]);
    buttons->addWidget(btnMeterType[n]);

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(MonSig[n]);
    layout->addWidget(Node[n]);
    layout->addWidget(V[n]);
    layout->addWidget(meters, 1);
    layout->addLayout(buttons);
    return box;
}

int TMoni::exec() {
    // EnsureBuilt must come first, because FormShow uses the controls.
    EnsureBuilt();
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // Nothing to ask: without an answer the panel closes as it opened.
        ExitButtonClick();
    });
}

void TMoni::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // The base handler runs first, then the state change goes to MinimizeRestoreOnStateChange.
    MinimizeRestoreOnStateChange(this, event);
}

// ---------------------------------------------------------------- showing

void TMoni::FormShow() {
    // Each show clears the demo flag, keeps the width and sets the height back to 700, and opens
    // on the Monitor page.
    MonitorDemoRunning = 0;
    resize(width(), 700);
    MonitorSelection->setCurrentIndex(0);
    setWindowTitle(OnlineFlag ? QStringLiteral("KX-ZEN60 Monitor Panel : ONLINE")
                              : QStringLiteral("KX-ZEN60 Monitor Panel : OFFLINE"));

    // Node lists.
    for (int n = 1; n <= MonitorMeterCount; ++n)
        ShowNoNetwork(Node[n]);
    // Every node list is reset to "No Network" first. Only a multi-drop link can then scan and
    // fill them; on a single link they keep "No Network", and MeterNode uses DeviceAddress.
    const bool multiDrop = ProgramLinkIsMultiDrop();
    ScanNetw->setEnabled(multiDrop);
    ShowNW->setEnabled(multiDrop);
    // The question is asked only while online. Offline, the lists are filled only if the network
    // was scanned earlier.
    if (multiDrop)
        OfferScanForNodeLists(QStringLiteral("Network has not been scanned!, would you like to "
                                             "scan it now?"),
                              OnlineFlag != 0, nodeListScan());

    for (int n = 1; n <= MonitorMeterCount; ++n)
        btnResetMax[n]->hide();

    // While MonitorActive is set, meter settings, signal lists and scaling are left as they are.
    // Only the chart axes and selection colours below are refreshed.
    if (!MonitorActive) {
        LoadMeterSettings();
        for (int n = 1; n <= MonitorMeterCount; ++n) {
            ShowMeterType(n);
            DIG[n]->SetSegmentColor(LedColorOf(MeterLedColor[n]));
            CHART[n]->SetChannelColor(0, ChartColorOf(MeterChartColor[n]));
        }
        if (FormsCreated) {
            QList<QComboBox*> lists;
            NumberedArray<int, MonitorMeterCount> kept{};
            for (int n = 1; n <= MonitorMeterCount; ++n) {
                lists << MonSig[n];
                kept[n] = MonSig[n]->currentIndex();
            }
            // The firmware comparison decides whether earlier choices carry over. With the same
            // FlashNumber each list gets its kept index back; otherwise every list goes to entry
            // 0.
            const bool sameFirmware = FlashNumber == MonitorCombosFirmware;
            int added = 0;
            {
                // All four lists are blocked during the fill, so MonSigChange does not fire for
                // each entry added. The blockers end with this scope.
                std::vector<std::unique_ptr<QSignalBlocker>> blocks;
                for (QComboBox* box : lists)
                    blocks.push_back(std::make_unique<QSignalBlocker>(box));
                added = FillSignalCombos(lists, false);
            }
            if (sameFirmware) {
                if (added > 0)
                    for (int n = 1; n <= MonitorMeterCount; ++n)
                        SetComboIndex(MonSig[n], std::max(0, kept[n]));
            } else {
                // With new firmware and nothing added, the lists are disabled and FormShow returns
                // early. This skips the demo menu item, the scaling reset, the chart axes and
                // MonSigChange below.
                if (added == 0) {
                    for (QComboBox* box : lists)
                        box->setEnabled(false);
                    return;
                }
                // The firmware is recorded only after a fill that added entries, so the next show
                // fills again after a fill that added none.
                MonitorCombosFirmware = FlashNumber;
                for (QComboBox* box : lists)
                    box->setCurrentIndex(0);
            }
            setSignalListsEnabled(true);
            for (int n = 1; n <= MonitorMeterCount; ++n) {
                L[n]->SetDialText(QString());
                LNLabel[n]->clear();
            }
        }
        // The :: prefix picks the global DemoMode flag over the member action of the same name.
        // Scaling is reset only outside demo mode.
        DemoMode->setEnabled(::DemoMode != 0);
        if (!::DemoMode)
            ResetSignalScaling();
    }

    // Chart time axes restart from the current time on every show.
    SetChartTimeAxes();
    raise();
    // MonSigChange reapplies colours and resets max marks for all four meters, since the lists may
    // have changed while their signals were blocked.
    for (int n = 1; n <= MonitorMeterCount; ++n)
        MonSigChange(n);
}

void TMoni::fillNodeLists() {
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        // A remembered entry that the list no longer has (the device's own
        // node is missing from this scan) falls back to the first node.
        if (!FillNodeList(Node[n], MonitorNodePreselect[n]))
            MonitorNodePreselect[n] = 0;
        // When the own node is found, each list gets the same index from FillNodeList, so all four
        // meters start on that node.
        Node[n]->setCurrentIndex(MonitorNodePreselect[n]);
    }
}

NodeListScan TMoni::nodeListScan() {
    // Built afresh on each call. The scan prefers the scanNetwork hook and otherwise runs
    // ScanNetwork on the panel, and the locked lists are the four node lists.
    NodeListScan scan;
    scan.scan = [this] {
        if (hooks.scanNetwork)
            hooks.scanNetwork();
        else
            ScanNetwork(this);
    };
    scan.fill = [this] { fillNodeLists(); };
    for (int n = 1; n <= MonitorMeterCount; ++n)
        scan.lockedLists << Node[n];
    return scan;
}

void TMoni::setSignalListsEnabled(bool enabled) {
    for (int n = 1; n <= MonitorMeterCount; ++n)
        MonSig[n]->setEnabled(enabled);
}

void TMoni::MonSigChange(int n) {
    if (n < 1 || n > MonitorMeterCount)
        return;
    // Changing a meter's signal clears its max needle and pointer, so peaks start afresh for the
    // new signal.
    btnResetMaxClick(n);
    // Entry 0 counts as no selection. A selected meter gets SelectedColor with black text, and any
    // other gets UnselectedColor with a grey readout.
    const bool selected = SignalIsSelected(n);
    const QColor back = selected ? SelectedColor : UnselectedColor;
    QPalette list = MonSig[n]->palette();
    // All three colour groups are set, so a disabled list (as after a fill that added nothing)
    // keeps the same background.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        list.setColor(group, QPalette::Base, back);
        list.setColor(group, QPalette::Button, back);
        list.setColor(group, QPalette::Text, Qt::black);
        list.setColor(group, QPalette::ButtonText, Qt::black);
    }
    MonSig[n]->setPalette(list);
    QPalette value = V[n]->palette();
    value.setColor(QPalette::Window, back);
    value.setColor(QPalette::WindowText, selected ? QColor(Qt::black) : QColor(Qt::gray));
    V[n]->setPalette(value);
}

void TMoni::btnResetMaxClick(int n) {
    if (n < 1 || n > MonitorMeterCount)
        return;
    L[n]->ResetMaxNeedle();
    LN[n]->ResetMaxPointer();
}

void TMoni::ScaleClick(int n) {
    if (n < 1 || n > MonitorMeterCount || !Scale)
        return;
    // ScaleChannel tells the scale dialog which meter it edits. Nothing happens when that dialog
    // does not exist.
    ScaleChannel = static_cast<quint8>(n);
    Scale->exec();
}

void TMoni::SelectMeterClick(int n) {
    MonitorSetup(n);
}

void TMoni::MonitorSetup(int n) {
    if (n < 1 || n > MonitorMeterCount)
        return;
    SetupMeter = n;
    // The selection dialog runs only when MeterSetupDialogOn is set and a hook exists. Either way
    // the settings are stored, and the meter's colours, chart axes and type are reapplied.
    if (MeterSetupDialogOn && hooks.showMeterSelection)
        hooks.showMeterSelection(n);
    StoreMeterSettings(n);
    DIG[n]->SetSegmentColor(LedColorOf(MeterLedColor[n]));
    CHART[n]->SetChannelColor(0, ChartColorOf(MeterChartColor[n]));
    SetChartTimeAxes();
    ShowMeterType(n);
}

void TMoni::ShowMeterType(int n) {
    if (n < 1 || n > MonitorMeterCount)
        return;
    const int type = MeterType[n];
    // The type button depends only on the hook. It is set before the range check, so it applies
    // for any stored type.
    btnMeterType[n]->setEnabled(static_cast<bool>(hooks.showMeterSelection));
    // An out-of-range type leaves every control's visibility as it was.
    if (type < 0 || type >= MeterTypeCount)
        return;
    // Each display kind is shown only when it matches the type. Reset Max goes with the angular
    // gauge, which carries the max needle.
    SetControlVisible(btnResetMax[n], type == mtAngularGauge);
    SetControlVisible(L[n], type == mtAngularGauge);
    SetControlVisible(LS[n], type == mtSlidingScale);
    SetControlVisible(DIGP[n], type == mtLedDisplay);
    SetControlVisible(CHART[n], type == mtStripChart);
    SetControlVisible(LN[n], type == mtLinearGauge);
}

void TMoni::SetChartTimeAxes() {
    // Each chart's x range starts at the current time in milliseconds since the epoch, the same
    // unit as the points AddValue receives. It spans TimeSpanSeconds of the meter's time base.
    const double now = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        const int base = MeterTimeBase[n];
        CHART[n]->SetXRange(now, now + 1000.0 * TimeSpanSeconds(base));
        CHART[n]->SetXTitle(QStringLiteral("Time Span: ") + TimeSpanText(base));
    }
}

// ---------------------------------------------------------------- meters

int TMoni::GetNum(int n) const {
    if (n < 1 || n > MonitorMeterCount)
        return -1;
    // Gives -1 for a bad meter number as well as when no tag is selected.
    return GetCxComboSelectedTag(MonSig[n], -1);
}

bool TMoni::SignalIsSelected(int n) const {
    if (n < 1 || n > MonitorMeterCount)
        return false;
    // Entry 0 of a signal list never counts as a selected signal.
    return MonSig[n]->currentIndex() > 0;
}

quint16 TMoni::MeterNode(int n) const {
    if (n < 1 || n > MonitorMeterCount)
        return 0;
    // On a link that is not multi-drop, every meter reads the device's own address, whatever its
    // node list shows.
    if (!ProgramLinkIsMultiDrop())
        return DeviceAddress;
    // A list showing "No Network" gives 0, which the read plan treats as no node.
    return static_cast<quint16>(NodeItemAddress(Node[n]));
}

double TMoni::MeterMinimum(int n) const {
    return n >= 1 && n <= MonitorMeterCount ? m_meterMinimum[n] : 0.0;
}

double TMoni::MeterMaximum(int n) const {
    return n >= 1 && n <= MonitorMeterCount ? m_meterMaximum[n] : 0.0;
}

void TMoni::ShowValue(int n) {
    // The text comes from the stored value, decimals and unit, so ResetAllGauges can redraw it
    // without a reading.
    V[n]->setText(FormatFloatText(0, m_vDecimals[n], nfLocale, m_vValue[n]) + m_vUnit[n]);
}

// Only the angular gauge, the sliding scale, the LED digits and the readout are zeroed here.
void TMoni::ResetAllGauges() {
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        L[n]->SetValue(0);
        LS[n]->SetPosition(0);
        DIG[n]->SetValue(0, m_vDecimals[n]);
        m_vValue[n] = 0;
        ShowValue(n);
    }
}

void TMoni::DrawMeter(int n, const MeterReading& reading) {
    if (n < 1 || n > MonitorMeterCount)
        return;
    // Pending events are processed before each draw, so the window repaints and takes input
    // between meters while polling.
    QCoreApplication::processEvents();
    drawMeterControls(n, reading);
}

void TMoni::drawMeterControls(int n, const MeterReading& reading) {
    // Empty text disables the readout, linear gauge and sliding scale, and leaves every value as
    // it was.
    if (reading.ValueText.isEmpty()) {
        V[n]->setEnabled(false);
        LN[n]->setEnabled(false);
        LS[n]->setEnabled(false);
        return;
    }
    const double value = static_cast<double>(reading.Value) / static_cast<double>(Fixed4One);
    const QString unit = LNLabel[n]->text();
    V[n]->setEnabled(true);
    m_vValue[n] = value;
    m_vDecimals[n] = reading.Decimals;
    // The unit gets a leading space, e.g. "V" is stored as " V" after the number.
    m_vUnit[n] = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    ShowValue(n);
    L[n]->SetDialText(unit);
    L[n]->SetValue(value);
    // Max needle and pointer only rise here. btnResetMaxClick lowers them, and MonSigChange calls
    // it on each signal change.
    if (value > L[n]->MaxNeedleValue())
        L[n]->SetMaxNeedleValue(value);
    if (value > LN[n]->MaxPointerValue())
        LN[n]->SetMaxPointerValue(value);
    LN[n]->setEnabled(true);
    LN[n]->SetValue(value);
    LS[n]->setEnabled(true);
    LS[n]->SetPosition(value);
    LS[n]->SetDecimals(reading.Decimals);

    StripChart* chart = CHART[n];
    chart->BeginUpdate();
    // Each drawn value adds one chart point stamped with the current time.
    chart->AddValue(0, static_cast<double>(QDateTime::currentMSecsSinceEpoch()), value);

    // The Fixed4 scale becomes a double. While MonitorScaleActive is set, the ranges come from it
    // instead of the reading's Minimum and Maximum.
    const MeterRanges ranges =
        MeterRangesFor(reading.Minimum, reading.Maximum, MonitorScaleActive[n] != 0,
                       static_cast<double>(MonitorScale[n]) / static_cast<double>(Fixed4One));
    L[n]->SetRange(ranges.Minimum, ranges.Maximum);
    chart->SetYRange(ranges.Minimum, ranges.Maximum);
    chart->SetYLabelDecimals(reading.Decimals);
    chart->EndUpdate();
    LN[n]->SetRange(ranges.Minimum, ranges.Maximum);
    LS[n]->SetSpan(ranges.SlidingSpan);
    // Stored for MeterMinimum and MeterMaximum, which therefore report the drawn range including
    // any 100 % scale.
    m_meterMinimum[n] = ranges.Minimum;
    m_meterMaximum[n] = ranges.Maximum;

    DIG[n]->SetValue(value, reading.Decimals);
    L[n]->SetValueFormat(GaugeValueFormat(reading.Decimals));
    QVector<LinearGauge::Section> sections;
    for (const MeterSection& s : LinearGaugeSectionsFor(ranges.Minimum, ranges.Maximum))
        sections.append({s.End, s.Color});
    LN[n]->SetSections(sections);
    // The per cent is taken against the drawn maximum: with a scale of 50, a value of 25 fills 50
    // %.
    DIGB[n]->SetPosition(LedBarPercent(value, ranges.Maximum));
}

// ---------------------------------------------------------------- commands

void TMoni::HELPClick() {
    // The hook is called without a check, so showHelp must be set before Help is used.
    hooks.showHelp(HelpTopic);
}

void TMoni::ScanNetwClick() {
    ScanForNodeLists(nodeListScan());
}

void TMoni::SHOWNWClick() {
    // NodeTreeReady is cleared before the tree window is shown. Nothing is shown when that window
    // does not exist.
    NodeTreeReady = 0;
    if (NwT)
        NwT->exec();
}

void TMoni::Timer1Timer() {
    if (!StatusPanel1) // the controls are not made yet
        return;
    StatusPanel1->setText(OnlineFlag ? QStringLiteral("ONLINE") : QStringLiteral("OFFLINE"));
    QString text;
    // Demo takes precedence over active. ACTIVE needs both monitoring and an online link, and the
    // start hint appears only while online.
    if (MonitorDemoRunning)
        text = QStringLiteral(" STATUS: DEMO RUNNING");
    else if (MonitorActive && OnlineFlag)
        text = QStringLiteral(" STATUS: ACTIVE");
    else if (OnlineFlag)
        text = QStringLiteral(" STATUS: OFF (Click start button to activate monitor real-time)");
    else
        text = QStringLiteral(" STATUS: OFF");
    StatusPanel2->setText(text);
}
