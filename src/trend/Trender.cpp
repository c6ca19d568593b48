/*
 * The trend recorder window. It builds the menus, three tabs, the chart, the signal rows and the
 * buttons, and wires them to commands that start and stop a live run, switch file recording on and
 * off, save a recording and close the window. The chart display and the playback are helper
 * objects made in buildParts; they call back into this window through hooks, and a live run is a
 * TrendRecordingLoop driven through runHooks. The commands share state through globals such as
 * TrendActive, TrendStopRequested, RecordingOn and UnsavedRecording. Most of them end with
 * ApplyControlStates, so that the enabled controls follow that state.
 */
#include "Trender.h"

#include "ColorChoice.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "LongTermPanel.h"
#include "Messages.h"
#include "NodeLists.h"
#include "NwT.h"
#include "RowChecks.h"
#include "SerialSetup.h"
#include "SevenSegment.h"
#include "SignalCombos.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "StripChart.h"
#include "TrendBuffer.h"
#include "TrendChartDisplay.h"
#include "TrendDemo.h"
#include "TrendRate.h"
#include "TrendReport.h"
#include "TrendTime.h"
#include "TrendTrigger.h"
#include "TrenderPlayback.h"
#include "WuvoUiHelper.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// The destructor clears this pointer only when it still points at that window.
TTrender* Trender = nullptr;

namespace {

const QString HelpTopic = QStringLiteral("Trend_Recorder");
constexpr TDateTime SmallestDateTime = -657434.0;       // 1 January 100 00:00
constexpr TDateTime LargestDateTime = 2958465.99999999; // 31 December 9999 23:59:59.999

// Default channel colours (the same for the value and the percentage set)
// until the display settings give their own.
const NumberedArray<QColor, TrendChannelCount> DefaultColors = {
    QColor(255, 0, 0),   QColor(0, 0, 255),   QColor(0, 128, 0),
    QColor(128, 0, 128), QColor(0, 160, 160), QColor(200, 120, 0)};

// The file name with any extension replaced by ".KX-ZEN60O"; the warning
// when the user typed another one.
QString WithTrendExtension(const QString& chosen) {
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    // The case is ignored. For example, "data.txt" gets the warning and becomes "data" plus the
    // trend extension, "data" is extended without a warning, and "data." warns and loses its dot
    // first.
    if (suffix.compare(TrendFileExtension, Qt::CaseInsensitive) == 0)
        return chosen;
    if (!suffix.isEmpty() || chosen.endsWith(QLatin1Char('.')))
        ShowMessage(TMsgDlgType::mtWarning,
                    QStringLiteral("The Extension specified does not match the trend recorder's "
                                   "file extension, the program will automatically update the "
                                   "specified extension to the correct extension."),
                    mbOK);
    QString base = chosen;
    // chop() removes the suffix together with its dot.
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    else if (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    return base + QLatin1Char('.') + TrendFileExtension;
}

} // namespace

QString LongTermRecordingPlace(const QString& lastFile) {
    const QFileInfo info(lastFile);
    return QStringLiteral("The long-term recording is already saved in its trend files in \"%1\"; "
                          "the last one is \"%2\".")
        .arg(QDir::toNativeSeparators(info.absolutePath()), info.fileName());
}

TTrender::TTrender(QWidget* parent, TBuildControls when)
    : TDeferredDialog(parent),
      TWindowReport(this, [this] { return TrendReportContent(TrendReportData()); }) {
    setObjectName(QStringLiteral("Trender"));
    // The recorder's shared state starts with its window.
    InitializeTrendState();
    setWindowTitle(TrenderCaption + QStringLiteral(" : "));
    // FormCreate, what does not wait for the controls: the demo is off, the
    // chart's span is "20 s" at half span.
    DemoStarted = 0;
    // This equals TimeBaseSpanDays(DefaultTrendTimeBase, DefaultTimeSpanPosition), which is
    // 0.00011574 days.
    m_dblChartSpan = 0.00023148 * 50 / 100;
    DemoTimer.setObjectName(QStringLiteral("DemoTimer"));
    DemoTimer.setInterval(TrendDemoIntervalMs);
    connect(&DemoTimer, &QTimer::timeout, this, &TTrender::DemoTimerTimer);
    // buildControls runs through BuildControls according to when. exec calls EnsureBuilt before
    // the window is first shown.
    BuildControls(when);
}

void TTrender::buildControls() {
    buildWindow();
    buildParts();
    // The controls' initial state.
    Triggerchannel->setCurrentIndex(0);
    Edge->setCurrentIndex(0);
    TRIGGERLEV->setText(FormatFixed4(0, 2, nfLocale, 0));
    // The writer reports each record count to the readout and brings the controls up to date when
    // recording stops on its own.
    Writer.hooks.showRecordCount = [this](int count) { POSREADOUT->SetValue(count, 0); };
    Writer.hooks.recordingStopped = [this] { ApplyControlStates(); };
    // The long-term panel uses the writer's clock hook when one is set, so both read one time
    // source.
    LongTerm->now = [this] {
        return Writer.hooks.now ? Writer.hooks.now() : QDateTime::currentDateTime();
    };
    layoutStatusBar();
    ApplyControlStates();
}

void TTrender::buildParts() {
    TrendChartDisplayHooks display;
    display.chartSpanChanged = [this](double days) { SetChartTimeSpan(days); };
    display.demoRunning = [this] { return DemoRunning(); };
    display.measureModeSwitched = [this] { ApplyControlStates(); };
    // A new time base starts a shown file's view at its home again, and the
    // axis it sets becomes the home view (the playback is made next).
    display.playbackHomeStart = [this]() -> std::optional<double> {
        if (!Playback)
            return std::nullopt;
        return Playback->HomeStartMsecs();
    };
    display.timeBaseApplied = [this](double minimum, double maximum) {
        if (Playback)
            Playback->KeepHomeView(minimum, maximum);
    };
    // The display must exist before the playback, because the playback receives it.
    Display = new TrendChartDisplay({this, OSC1, Scaling, this}, std::move(display));

    TrenderPlaybackHooks playback;
    // Loading a file for playback ends a running demo first.
    playback.demoRunning = [this] { return DemoRunning(); };
    playback.stopDemo = [this] { StopDemo(); };
    playback.clockTick = [this] { TriggerTick(); };
    playback.statusTick = [this] { ShowLinkState(); };
    playback.loadingChanged = [this](bool loading) { SetPlaybackLoading(loading); };
    // The file is closed whether the flag or the open file shows a recording, and then the flag is
    // cleared.
    playback.stopRecording = [this] {
        if (RecordingOn || Writer.TrendFileOpen())
            Writer.CloseRecordingFile();
        RecordingOn = 0;
    };
    playback.controlsChanged = [this] { ApplyControlStates(); };
    playback.autoPlaybackSwitched = [this] { FreeChannels(); };
    playback.setupChannel = [this](int n) { SetupChannelPresentation(n, true); };
    playback.showValue = [this](int n, Fixed4 v, Fixed4 max, Fixed4 min) {
        Plot_Array(n, v, max, min);
    };
    playback.chartSpan = [this] { return ChartTimeSpan(); };
    playback.fileShown = [this](const QString& fileText) {
        setWindowTitle(TrenderCaption + QStringLiteral(" : ") + fileText);
    };
    Playback = new TrenderPlayback(
        {this, PlaybackPanel, OSC1, MainPageControl, POSREADOUT, Timedisplay, this, Display},
        std::move(playback));
}

// Most commands call this first. Before buildParts has made the playback, it does nothing.
void TTrender::rewindPlayback() {
    if (Playback)
        Playback->HOME();
}

TTrender::~TTrender() {
    // A loop still on the stack sees the flag on its next check.
    TrendStopRequested = true;
    // An open recording file is closed through the writer before the window goes.
    if (Writer.TrendFileOpen())
        Writer.CloseRecordingFile();
    // Only this window's own entry is cleared, so a pointer to another window stays.
    if (Trender == this)
        Trender = nullptr;
}

// ---------------------------------------------------------------- window

void TTrender::buildWindow() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 6);
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = menu->addMenu(QStringLiteral("&File"));
    StartB = file->addAction(QStringLiteral("Trender On"));
    StopB = file->addAction(QStringLiteral("Trender Off"));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("E&xit"));
    QMenu* network = menu->addMenu(QStringLiteral("&Network"));
    ScanNetwork1 = network->addAction(QStringLiteral("&Scan Network"));
    NetworkTree1 = network->addAction(QStringLiteral("Network &Tree"));
    QMenu* edit = menu->addMenu(QStringLiteral("&Edit"));
    CopytoClipboard1 = edit->addAction(QStringLiteral("Copy"));
    Comments1 = edit->addAction(QStringLiteral("Trend Information"));
    StartB->setObjectName(QStringLiteral("StartB"));
    StopB->setObjectName(QStringLiteral("StopB"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    ScanNetwork1->setObjectName(QStringLiteral("ScanNetwork1"));
    NetworkTree1->setObjectName(QStringLiteral("NetworkTree1"));
    CopytoClipboard1->setObjectName(QStringLiteral("CopytoClipboard1"));
    Comments1->setObjectName(QStringLiteral("Comments1"));
    layout->setMenuBar(menu);

    // Tab 0 is the Trender page; FormShow and StartBClick select it by that index.
    MainPageControl = new QTabWidget(this);
    MainPageControl->setObjectName(QStringLiteral("MainPageControl"));
    MainPageControl->addTab(buildTrenderPage(), QStringLiteral("Trender"));
    MainPageControl->addTab(buildSetupPage(), QStringLiteral("Setup"));
    MainPageControl->addTab(buildExportPage(), QStringLiteral("Export / E-Mail"));
    buildDemoCommands(file);
    buildReportCommands(menu);
    SignalColors1 = edit->addAction(QStringLiteral("Signal Colors"));
    SignalColors1->setObjectName(QStringLiteral("SignalColors1"));
    QMenu* help = menu->addMenu(QStringLiteral("&Help"));
    Help2 = help->addAction(QStringLiteral("Help"));
    Help2->setObjectName(QStringLiteral("Help2"));
    layout->addWidget(MainPageControl);

    // These connections need the buttons made by buildTrenderPage, so they come after the tabs are
    // added.
    connect(START1, &QPushButton::clicked, this, [this] { StartBClick(); });
    connect(STOP1, &QPushButton::clicked, this, [this] { StopBClick(); });
    connect(CLEAR1, &QPushButton::clicked, this, [this] { ClearBClick(); });
    connect(CloseButton, &QPushButton::clicked, this, [this] { CloseBClick(); });
    connect(Recording1, &QPushButton::clicked, this, [this] { RecordingClick(); });
    connect(Recording_Off1, &QPushButton::clicked, this, [this] { Turn_record_off(); });
    connect(SaveRecord1, &QPushButton::clicked, this, [this] { SaveRecordClick(); });
    // Playback is used only when the button is clicked; buildParts, which runs after buildWindow,
    // creates it.
    connect(PlayBack1, &QPushButton::clicked, this, [this] { Playback->PlaybackClick(); });
    connect(StartB, &QAction::triggered, this, [this] { StartBClick(); });
    connect(StopB, &QAction::triggered, this, [this] { StopBClick(); });
    connect(Exit1, &QAction::triggered, this, [this] { CloseBClick(); });
    connect(ScanNetwork1, &QAction::triggered, this, [this] { ScanNetwClick(); });
    connect(NetworkTree1, &QAction::triggered, this, [this] { SHOWNWClick(); });
    connect(CopytoClipboard1, &QAction::triggered, this, [this] { OSC1->CopyToClipboard(); });
    connect(Comments1, &QAction::triggered, this, [this] { Comments1Click(); });
    connect(SignalColors1, &QAction::triggered, this, [this] { SetSignalColorsClick(); });
    connect(Help2, &QAction::triggered, this, [this] { HELPClick(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { SetSignalColorsClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { HELPClick(); });
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // Index 0 of a signal list means "no signal". QCheckBox emits toggled only on a change, so
        // ChannelOnOffClick runs before FollowChannelChoice only when the check really flips.
        connect(SCC[n], &QCheckBox::toggled, this, [this, n] { Display->ChannelOnOffClick(n); });
        // A channel given a signal is switched on; one without is off.
        connect(Signal[n], &QComboBox::currentIndexChanged, this, [this, n](int index) {
            SCC[n]->setChecked(index > 0);
            FollowChannelChoice(n);
        });
    }
}

QWidget* TTrender::buildTrenderPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    OSC1 = new StripChart(page);
    OSC1->setObjectName(QStringLiteral("OSC1"));
    OSC1->setToolTip(QStringLiteral("Click here to activate cursor, right button to hide cursor"));
    // The y range of 0..120 and the 7 major ticks match the defaults of TrendYRange and
    // TrendYAxisOptions.
    OSC1->SetBufferSize(99999);
    OSC1->SetXTitle(QStringLiteral("Time"));
    OSC1->SetXMajorTicks(6);
    OSC1->SetYRange(0, 120);
    OSC1->SetYTitle(QStringLiteral("%"));
    OSC1->SetYMajorTicks(7);
    OSC1->SetYLabelDecimals(2);
    OSC1->SetLegendVisible(false);
    OSC1->SetLegendWidth(150);
    // Chart channel c takes the colour of trend channel c % TrendChannelCount + 1, so channels n -
    // 1 and n + 5 share one colour. Only the channels from TrendChannelCount up, the percentage
    // set, start visible.
    for (int c = 0; c < StripChart::ChannelCount; ++c) {
        OSC1->SetChannelTitle(c, QStringLiteral("-"));
        OSC1->SetChannelWidth(c, 2);
        OSC1->SetChannelColor(c, DefaultColors[c % TrendChannelCount + 1]);
        OSC1->SetChannelVisible(c, c >= TrendChannelCount);
    }
    top->addWidget(OSC1, 1);

    // The commands two abreast, so that the column stays short enough for
    // small screens.
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    // A button goes to row slot / 2 and column slot % 2, so the ten buttons below fill rows 0 to
    // 4.
    int slot = 0;
    const auto button = [page, buttons, &slot](QPushButton*& target, const char* name,
                                               const QString& caption, const QString& hint) {
        target = new QPushButton(caption, page);
        target->setObjectName(QLatin1String(name));
        target->setToolTip(hint);
        target->setMinimumWidth(88);
        buttons->addWidget(target, slot / 2, slot % 2);
        ++slot;
    };
    button(START1, "START1", QStringLiteral("Trender On"), QStringLiteral("Start recording"));
    button(STOP1, "STOP1", QStringLiteral("Trender Off"), QStringLiteral("Stop recording"));
    button(CLEAR1, "CLEAR1", QStringLiteral("C&lear"), QStringLiteral("Clear the chart"));
    button(SaveRecord1, "SaveRecord1", QStringLiteral("&Save"), QStringLiteral("Save Trend Data"));
    button(Recording1, "Recording1", QStringLiteral("Rec.\nOn"), QStringLiteral("Recorder ON"));
    button(Recording_Off1, "Recording_Off1", QStringLiteral("Rec.\nOff"),
           QStringLiteral("Recorder OFF"));
    button(PlayBack1, "PlayBack1", QStringLiteral("&Playback"), QStringLiteral("Open Trend File"));
    button(DemoMode, "DemoMode", QStringLiteral("Demo On/Off"), QStringLiteral("Run Demo Mode"));
    button(Print1, "Print1", QStringLiteral("Print"), QStringLiteral("Print Trend Report"));
    button(Preview, "Preview", QStringLiteral("Preview"), QStringLiteral("Trend Report Preview"));
    // After ten buttons slot is 10: the label takes row 5, the readout row 6 and the stretch row
    // 7. slot then jumps to 16, which puts Help and Close side by side in row 8.
    auto* counter = new QLabel(QStringLiteral("Records:"), page);
    buttons->addWidget(counter, slot / 2, 0, 1, 2, Qt::AlignBottom);
    POSREADOUT = new SevenSegment(page);
    POSREADOUT->setObjectName(QStringLiteral("POSREADOUT"));
    POSREADOUT->setToolTip(QStringLiteral("Samples recorded, Active sample"));
    POSREADOUT->SetDigitCount(5);
    POSREADOUT->setMinimumHeight(34);
    POSREADOUT->SetValue(0, 0);
    buttons->addWidget(POSREADOUT, slot / 2 + 1, 0, 1, 2);
    buttons->setRowStretch(slot / 2 + 2, 1);
    slot += 6;
    button(HelpButton, "HelpButton", QStringLiteral("Help"), QStringLiteral("Help"));
    button(CloseButton, "CloseButton", QStringLiteral("Close"), QStringLiteral("Close"));
    top->addLayout(buttons);
    layout->addLayout(top, 1);
    // The second "Change signal colors"; the status bar's layout puts it at
    // the end of the chart's mode buttons above the signals.
    BitBtn3 = new QPushButton(QStringLiteral("Change signal colors"), page);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setAutoDefault(false);
    buildStatusControls(page);
    PlaybackPanel = new QWidget(page);
    PlaybackPanel->setObjectName(QStringLiteral("PlaybackPanel"));
    layout->addWidget(PlaybackPanel);

    auto* channels = new QGroupBox(QStringLiteral("Signals"), page);
    channels->setObjectName(QStringLiteral("SignalPanel"));
    auto* grid = new QGridLayout(channels);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("Signal"), channels), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Node"), channels), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Value"), channels), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Scale"), channels), 0, 4);
    // The rows start at 1 beneath the header row, and the widget arrays use the same 1-based
    // channel number.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const QString number = QString::number(n);
        auto* on = new QCheckBox(channels);
        on->setObjectName(QStringLiteral("S%1CC").arg(n));
        on->setToolTip(QStringLiteral("Turn signal On or Off"));
        // FormActivate clears these checks again when the firmware has changed.
        on->setChecked(true);
        auto* swatch = new QLabel(channels);
        swatch->setObjectName(QStringLiteral("SWATCH%1").arg(n));
        swatch->setFixedSize(14, 14);
        SetShapeColor(swatch, DefaultColors[n]);
        SWATCH[n] = swatch;
        auto* head = new QHBoxLayout;
        head->addWidget(on);
        head->addWidget(swatch);
        grid->addLayout(head, n, 0);
        auto* signal = new QComboBox(channels);
        signal->setObjectName(QStringLiteral("Signal") + number);
        signal->setMinimumWidth(260);
        signal->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        grid->addWidget(signal, n, 1);
        auto* node = new QComboBox(channels);
        node->setObjectName(QStringLiteral("Node") + number);
        node->setMinimumWidth(110);
        grid->addWidget(node, n, 2);
        // This "n:" text is the same one FormShow and FormActivate restore.
        auto* value = new QLabel(QStringLiteral("%1:").arg(n), channels);
        value->setObjectName(QStringLiteral("S%1C").arg(n));
        value->setMinimumWidth(150);
        grid->addWidget(value, n, 3);
        auto* scale = new QLabel(QStringLiteral("-"), channels);
        scale->setObjectName(QStringLiteral("SIG%1SCALE").arg(n));
        scale->setMinimumWidth(130);
        grid->addWidget(scale, n, 4);
        SCC[n] = on;
        Signal[n] = signal;
        Node[n] = node;
        SC[n] = value;
        SIGSCALE[n] = scale;
    }
    grid->setColumnStretch(4, 1);
    layout->addWidget(channels);

    return page;
}

QWidget* TTrender::buildSetupPage() {
    auto* page = new QWidget;
    // Two columns, so that the page fits small screens: trigger, rate and
    // the per-channel settings on the left; long-term recording and the
    // chart's settings (added by the chart display) on the right.
    auto* columns = new QHBoxLayout(page);
    auto* layout = new QVBoxLayout;
    auto* chartColumn = new QVBoxLayout;
    chartColumn->setObjectName(QStringLiteral("ChartColumn"));
    columns->addLayout(layout, 1);
    columns->addLayout(chartColumn, 1);
    Trigger1 = new QGroupBox(QStringLiteral("Trigger"), page);
    Trigger1->setObjectName(QStringLiteral("Trigger1"));
    auto* grid = new QGridLayout(Trigger1);
    Triggerchannel = new QComboBox(Trigger1);
    Triggerchannel->setObjectName(QStringLiteral("Triggerchannel"));
    // After "Auto" comes "Signal n" at index n, so StartBClick can take the index directly as the
    // trigger's channel number.
    Triggerchannel->addItem(QStringLiteral("Auto"));
    for (int n = 1; n <= TrendChannelCount; ++n)
        Triggerchannel->addItem(QStringLiteral("Signal %1").arg(n));
    Edge = new QComboBox(Trigger1);
    Edge->setObjectName(QStringLiteral("Edge"));
    // Index 1, "Fall", sets TriggerOnFall in StartBClick.
    Edge->addItems({QStringLiteral("Rise"), QStringLiteral("Fall")});
    TRIGGERLEV = new QLineEdit(Trigger1);
    TRIGGERLEV->setObjectName(QStringLiteral("TRIGGERLEV"));
    Singleshot = new QCheckBox(QStringLiteral("Single shot"), Trigger1);
    Singleshot->setObjectName(QStringLiteral("Singleshot"));
    grid->addWidget(new QLabel(QStringLiteral("Trigger channel:"), Trigger1), 0, 0);
    grid->addWidget(Triggerchannel, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Edge:"), Trigger1), 1, 0);
    grid->addWidget(Edge, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Level:"), Trigger1), 2, 0);
    grid->addWidget(TRIGGERLEV, 2, 1);
    grid->addWidget(Singleshot, 3, 1);
    grid->setColumnStretch(2, 1);
    layout->addWidget(Trigger1);
    ConnectTriggerControls(Trigger1, Triggerchannel, Edge, TRIGGERLEV, Singleshot);
    Panel6 = new TrendRatePanel(page);
    layout->addWidget(Panel6);
    Scaling = new QWidget(page);
    Scaling->setObjectName(QStringLiteral("Scaling"));
    // The chart display receives Scaling and fills this empty layout.
    new QVBoxLayout(Scaling);
    Scaling->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Scaling);
    layout->addStretch(1);
    LongTerm = new TrendLongTermPanel(page);
    chartColumn->addWidget(LongTerm);
    chartColumn->addStretch(1);
    return page;
}

// ---------------------------------------------------------------- life cycle

int TTrender::exec() {
    // Building has to happen before FormShow and FormActivate, which use the controls. With an
    // answer or message hook the window is shown without a modal loop. The hook drives it, and if
    // it left the window open with no run going, the window is closed through CloseBClick.
    EnsureBuilt();
    m_blnClosing = false;
    FormShow();
    FormActivate();
    const auto& hook = answerHook();
    if (hook || HasMessageHook()) {
        show();
        if (hook)
            hook(*this);
        if (!m_blnClosing && !m_run.Running())
            CloseBClick();
        return result();
    }
    return QDialog::exec();
}

void TTrender::FormShow() {
    FormSettingsLoaded = 0;
    DemoStarted = 0;
    MainPageControl->setCurrentIndex(0);
    // Demo mode makes this offline use, where recording is refused.
    m_blnOfflineUse = TrendDemoMode != 0;
    m_blnNetworkLink = ProgramLinkIsMultiDrop();
    m_blnCloseAsked = false;
    // During a run the settings are not reloaded, so reopening the window keeps the settings of
    // that run.
    if (!TrendActive) {
        PlaybackLoaded = 0;
        Display->LoadSettings();
        LongTerm->LoadSettings();
        FormSettingsLoaded = 1;
    }
    POSREADOUT->SetValue(Writer.TrendFileRecordCount(), 0);
    setWindowTitle(TrenderCaption);
    const QDateTime now = QDateTime::currentDateTime();
    // The x range ends now and reaches back one chart span. With the default 0.00011574 days, that
    // is about ten seconds.
    OSC1->SetXRange(now.addMSecs(-qRound64(m_dblChartSpan * MillisecondsPerDay)), now);
    Osc1_ClearData();
    Display->ApplyYAxisRange(true);
    ApplyControlStates();
    // A recording file left behind counts as unsaved, so Save and a later "Rec. On" offer it.
    if (QFile::exists(RecordingFileName())) {
        RecordingFileExists = 1;
        UnsavedRecording = 1;
    } else {
        RecordingFileExists = 0;
    }
    for (int n = 1; n <= TrendChannelCount; ++n) {
        setLabel(SIGSCALE[n], QStringLiteral("-"));
        setLabel(SC[n], QStringLiteral("%1:").arg(n));
    }
    setLabel(Timedisplay, QStringLiteral("-"));

    const bool multiDrop = ProgramLinkIsMultiDrop();
    // When a multi-drop link's scan offer is taken, the scan fills the node lists itself.
    // Otherwise every list is set through ShowNoNetwork.
    if (multiDrop &&
        OfferScanForNodeLists(
            QStringLiteral("Network has not been scanned!, would you like to scan it now?"),
            OnlineFlag != 0, nodeListScan(false)))
        return;
    for (int n = 1; n <= TrendChannelCount; ++n)
        ShowNoNetwork(Node[n]);
}

void TTrender::fillNodeLists(bool selectOwnNow) {
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // Without its remembered entry a list shows its first node, or none
        // right after a scan of its own.
        const bool kept = FillNodeList(Node[n], NodePreselect[n]);
        // If the entry was kept, it is selected. If it was not kept and the window's own scan
        // asked for selection, the list shows none (-1). Otherwise the list stays as FillNodeList
        // left it.
        if (selectOwnNow || kept)
            Node[n]->setCurrentIndex(kept ? NodePreselect[n] : -1);
    }
}

NodeListScan TTrender::nodeListScan(bool selectOwnNow) {
    NodeListScan scan;
    scan.scan = [this] {
        if (hooks.scanNetwork)
            hooks.scanNetwork();
    };
    // The control-state table locks the lists while the window's scan runs.
    scan.fill = [this, selectOwnNow] { fillNodeLists(selectOwnNow); };
    return scan;
}

void TTrender::FormActivate() {
    // While a run is active the signal lists are not refilled under it.
    if (TrendActive)
        return;
    NumberedArray<int, TrendChannelCount> kept{};
    const bool sameFirmware = CombosFirmwareIndex == SelectedFlashIndex;
    // The selections are taken before the lists are refilled, so they can be restored when the
    // firmware is unchanged.
    for (int n = 1; n <= TrendChannelCount; ++n)
        kept[n] = Signal[n]->currentIndex();
    QList<QComboBox*> lists;
    for (int n = 1; n <= TrendChannelCount; ++n)
        lists << Signal[n];
    const int listed = FillSignalCombos(lists, true);
    if (sameFirmware) {
        if (listed > 0)
            for (int n = 1; n <= TrendChannelCount; ++n)
                Signal[n]->setCurrentIndex(kept[n]);
    } else {
        CombosFirmwareIndex = SelectedFlashIndex;
        for (int n = 1; n <= TrendChannelCount; ++n) {
            setLabel(SIGSCALE[n], QStringLiteral("-"));
            setLabel(SC[n], QStringLiteral("%1:").arg(n));
            SCC[n]->setChecked(false);
            // Setting index 0 also unchecks the channel through the currentIndexChanged
            // connection.
            Signal[n]->setCurrentIndex(listed > 0 ? 0 : -1);
        }
    }
    // Without a signal to choose, neither a report nor a run makes sense.
    m_blnSignalsListed = listed > 0;
    if (listed == 0) {
        ApplyControlStates();
        return;
    }
    // The window starts with recording off, so a file still open is closed.
    if (Writer.TrendFileOpen())
        Writer.CloseRecordingFile();
    RecordingOn = 0;
    ApplyControlStates();
    // The file to load is used once and then forgotten.
    if (!m_strFileToLoad.isEmpty()) {
        Playback->LoadPlaybackFile(m_strFileToLoad, false);
        m_strFileToLoad.clear();
    }
}

void TTrender::FormClose() {
    // Stopping comes first, so that a demo or a recording ends before the settings are saved.
    StopBClick();
    TrendStopRequested = true;
    TrendActive = 0;
    Display->FormClose();
    LongTerm->SaveSettings();
}

void TTrender::closeEvent(QCloseEvent* event) {
    if (m_blnClosing) {
        event->accept();
        return;
    }
    // The close box behaves as "Close": the window goes once the save
    // question is answered and the loop has returned.
    event->ignore();
    CloseBClick();
}

void TTrender::reject() {
    if (m_blnClosing) {
        QDialog::reject();
        return;
    }
    // Escape follows the same path as Close, with its save question.
    CloseBClick();
}

void TTrender::closeWindow() {
    FormClose();
    // The flag is set before done(), so the closeEvent or reject that done() may cause is accepted
    // at once.
    m_blnClosing = true;
    done(QDialog::Rejected);
}

// ---------------------------------------------------------------- commands

void TTrender::HELPClick() {
    if (hooks.showHelp)
        hooks.showHelp(HelpTopic);
}

void TTrender::SetSignalColorsClick() {
    Display->SetSignalColorsClick();
}

void TTrender::StopBClick() {
    // When StopDemo reports true, this click ends only the demo.
    if (StopDemo())
        return;
    TrendActive = 0;
    TrendStopRequested = true;
    // Stop ends what a failed start left behind.
    m_blnFailedStart = false;
    // In offline use there is no recording to switch off.
    if (!m_blnOfflineUse && RecordingOn)
        Turn_record_off();
    ApplyControlStates();
}

void TTrender::ClearBClick() {
    rewindPlayback();
    // Clearing resets the y axis envelopes, the chart points and the trend buffer together.
    Display->ApplyYAxisRange(true);
    Osc1_ClearData();
    TrendBuffer().ResetTrendBuffer();
}

void TTrender::CloseBClick() {
    // A second Close while the first one is still being handled does nothing.
    if (m_blnClosing)
        return;
    rewindPlayback();
    TrendActive = 0;
    TrendStopRequested = true;
    // A long-term series is in place as it is written: nothing to save.
    if (RecordingOn && Writer.longTerm.Enabled) {
        Writer.CloseRecordingFile();
    } else if (RecordingOn) {
        if (ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Save recorder data?"),
                        mbYesNo) == mrYes) {
            Writer.CloseRecordingFile();
            if (UnsavedRecording)
                SaveRecording();
            else
                ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("No data recorded!"), mbOK);
        } else {
            Writer.CloseRecordingFile();
        }
    }
    RecordingOn = 0;
    m_blnCloseAsked = true;
    ApplyControlStates();
    if (!m_run.DeferClose()) // else the loop closes the window when it returns
        closeWindow();
}

void TTrender::RecordingClick() {
    rewindPlayback();
    // In offline use only playback is offered.
    if (m_blnOfflineUse) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("Option not active, playback mode only!"), mbOK);
        return;
    }
    bool any = false;
    for (int n = 1; n <= TrendChannelCount; ++n)
        any = any || ChannelSelected(n);
    if (!any) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("No trend signals selected, please use dropdown boxes below to "
                                   "select signals."),
                    mbOK);
        return;
    }
    if (LongTerm->RefuseRecording())
        return;
    Writer.setFileInterval(0);
    m_strOscTempFile = RecordingFileName();
    // The first file of a long-term series is new: nothing to ask about.
    if (LongTerm->ApplyToRecording(Writer, m_strOscTempFile)) {
        RecordingFileExists = 0;
        BeginRecordingFile();
        return;
    }
    RecordingFileExists = QFile::exists(m_strOscTempFile) ? 1 : 0;
    // With no earlier file, or one already saved, recording starts without a question.
    if (!RecordingFileExists || !UnsavedRecording) {
        BeginRecordingFile();
        return;
    }
    const int answer = ShowMessage(TMsgDlgType::mtInformation,
                                   QStringLiteral("Save previous recording?"), mbYesNoCancel);
    // The file is closed before the save, so the copy reads all of its records.
    if (Writer.TrendFileOpen())
        Writer.CloseRecordingFile();
    // A save that was cancelled or failed keeps the earlier recording: the
    // new one does not start over it.
    if (answer == mrYes && SaveRecording()) {
        BeginRecordingFile();
    } else if (answer == mrNo) {
        BeginRecordingFile();
    } else {
        RecordingOn = 0;
        ApplyControlStates();
    }
}

void TTrender::Turn_record_off() {
    rewindPlayback();
    RecordingOn = 0;
    if (Writer.TrendFileOpen())
        Writer.CloseRecordingFile();
    ApplyControlStates();
}

void TTrender::SaveRecordClick() {
    rewindPlayback();
    // After a long-term recording the temporary file holds an older one:
    // saving it under a new name would pass it off as this recording.
    if (Writer.longTerm.Enabled && !Writer.fileName().isEmpty()) {
        ShowMessage(TMsgDlgType::mtInformation, LongTermRecordingPlace(Writer.fileName()), mbOK);
        return;
    }
    // Both flags must show an unsaved file on disk.
    if (!RecordingFileExists || !UnsavedRecording) {
        ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("No recording to save!"), mbOK);
        return;
    }
    if (ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Save recording?"), mbYesNo) !=
        mrYes)
        return;
    if (Writer.TrendFileOpen())
        Writer.CloseRecordingFile();
    SaveRecording();
}

// Cancelling the dialog leaves the recording marked unsaved, so a later
// "Rec. On" still offers it. The chosen file is written as a whole next to
// its final name and then put in its place in one step, so a failure never
// costs an existing file of that name, and the recording file stays in the
// temporary folder for playback.
bool TTrender::SaveRecording() {
    // The proposal falls back from the project file name to the project name, and then to a fixed
    // name.
    QString proposed = ProjectFileName;
    if (proposed.isEmpty())
        proposed = ProjectName;
    if (proposed.isEmpty())
        proposed = QStringLiteral("KX-ZEN60 PROJECT.KX-ZEN60O");
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = QStringLiteral("Save File");
    request.filter = TrendFileFilter;
    request.fileName = proposed;
    // The save asks its own "already exists!" question below.
    request.callerAsksToReplace = true;
    const QString chosen = ChooseFileName(request, this);
    // A cancelled dialog returns false and leaves the flags as they were.
    if (chosen.isEmpty())
        return false;
    const QString target = WithTrendExtension(chosen);
    const bool existed = QFile::exists(target);
    if (existed && ShowMessage(TMsgDlgType::mtWarning,
                               target + QStringLiteral(" already exists!") + QLatin1Char('\r') +
                                   QStringLiteral("Do you want to replace it?"),
                               mbYesNo) != mrYes) {
        // Declining to replace keeps the recording marked unsaved.
        RecordingFileExists = 1;
        UnsavedRecording = 1;
        return false;
    }
    QFile source(RecordingFileName());
    QSaveFile out(target);
    // The file is copied in 64 KiB blocks.
    bool ok = source.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly);
    qint64 copied = 0;
    while (ok && !source.atEnd()) {
        const QByteArray block = source.read(1 << 16);
        // An empty read before the end, or a short write, stops the loop with ok false.
        ok = !block.isEmpty() && out.write(block) == block.size();
        copied += block.size();
    }
    // The last block may still sit in the buffer: a full disk shows only when
    // it is flushed, and commit() would put a cut file in place all the same.
    ok = ok && source.error() == QFileDevice::NoError && out.flush() &&
         out.error() == QFileDevice::NoError && out.size() == copied;
    if (!ok) {
        // cancelWriting discards the partial copy, so the target is not touched.
        out.cancelWriting();
        ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("Error saving Trend Recorder file!"),
                    mbOK);
        return false;
    }
    if (!out.commit()) {
        ShowMessage(TMsgDlgType::mtWarning,
                    existed ? QStringLiteral("File error!")
                            : QStringLiteral("Error saving Trend Recorder file!"),
                    mbOK);
        return false;
    }
    // Only a committed copy clears the unsaved mark.
    UnsavedRecording = 0;
    return true;
}

bool TTrender::BeginRecordingFile() {
    if (m_strOscTempFile.isEmpty())
        m_strOscTempFile = RecordingFileName();
    const TRowTable table(SignalTable);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const int row = ChannelSignal(n);
        Writer.channels.SignalText[n] = Signal[n]->currentText();
        // A channel without a valid signal row is written with signal 0.
        Writer.channels.Signal[n] = ValidSignalIndex(table, row) ? row : 0;
    }
    // The file first: recording is on only once it exists with its head.
    if (!Writer.WriteTrendFileHeader(m_strOscTempFile)) {
        RecordingOn = 0;
        ApplyControlStates();
        return false;
    }
    RecordingOn = 1;
    ApplyControlStates();
    // A new file starts the record count at zero.
    POSREADOUT->SetValue(0, 0);
    return true;
}

void TTrender::ScanNetwClick() {
    // The flag is set for the length of the scan, which runs before the call returns, so
    // ApplyControlStates can lock the controls while it runs.
    m_blnScanning = true;
    ApplyControlStates();
    ScanForNodeLists(nodeListScan(true));
    m_blnScanning = false;
    ApplyControlStates();
}

void TTrender::SHOWNWClick() {
    // The node picked there is not used here.
    NodeTreeReady = 0;
    if (NwT)
        NwT->exec();
}

// ---------------------------------------------------------------- channels

int TTrender::ChannelNode(int n) const {
    // A channel number out of range gives 0. A link that is not multi-drop uses DeviceAddress for
    // every channel, and a multi-drop link reads the channel's node list.
    if (n < 1 || n > TrendChannelCount)
        return 0;
    if (!ProgramLinkIsMultiDrop())
        return DeviceAddress;
    return NodeItemAddress(Node[n]);
}

void TTrender::setLabel(QLabel* label, const QString& text) {
    // Setting only changed texts avoids redrawing labels that repeat on every plotted sample.
    if (label->text() != text)
        label->setText(text);
}

void TTrender::Plot_Array(int n, Fixed4 v, Fixed4 max, Fixed4 min) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // The writer keeps the limits that the recording file carries for this channel.
    Writer.channels.Maximum[n] = max;
    Writer.channels.Minimum[n] = min;
    Display->PlotValue(n, v, max, min);
    const TRowTable table(SignalTable);
    const int row = TrendChannels[n].Signal;
    const QString unit = Display->ChannelUnit(n, SignalUnitText(table, row, false));
    const int decimals = SignalDecimals(table, row);
    // Signals with a value list show that list's text; others show the number with the signal's
    // decimals. For example, 12.5 in A on channel 3 gives "3: 12.5 A".
    QString text = HasSignalValueList(table, row) ? SignalListText(table, row, QString(), v)
                                                  : FormatFixed4(0, decimals, nfLocale, v);
    setLabel(SC[n], QStringLiteral("%1: ").arg(n) + text + QLatin1Char(' ') + unit);
    setLabel(SIGSCALE[n], QStringLiteral("100% = ") + FormatFixed4(0, decimals, nfLocale, max) +
                              QLatin1Char(' ') + unit);
    // CurrentSample keeps the last value shown for each channel.
    CurrentSample[n] = v;
}

void TTrender::SetupChannelPresentation(int n, bool check) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // The selection is read before FollowChannelChoice runs.
    const bool selected = ChannelSelected(n);
    FollowChannelChoice(n);
    // Playback passes true to align the check with the selection; StartBClick passes false.
    if (check)
        SCC[n]->setChecked(selected);
    const TRowTable table(SignalTable);
    const int row = TrendChannels[n].Signal;
    const bool has = selected && ValidSignalIndex(table, row);
    SelectScalingSlot(SignalScaling, n);
    const QString title = has ? table.Row(row)->Title : QStringLiteral("-");
    // Both chart channels of a trend channel, the value one and the percentage one, carry the same
    // title.
    OSC1->SetChannelTitle(n - 1, title);
    OSC1->SetChannelTitle(n + 5, title);
    // The range is switched on only for a valid signal whose channel is checked; without a signal
    // no limits are passed.
    Display->SetupChannelRange(
        n, has && SCC[n]->isChecked(),
        has ? std::optional(std::pair(SignalMinimum(table, row), SignalMaximum(table, row)))
            : std::nullopt);
    if (has) {
        Writer.channels.Maximum[n] = SignalMaximum(table, row);
        Writer.channels.Minimum[n] = SignalMinimum(table, row);
    }
}

void TTrender::Osc1_BeginUpdate() {
    OSC1->BeginUpdate();
}

void TTrender::Osc1_EndUpdate() {
    OSC1->EndUpdate();
}

void TTrender::Osc1_ClearData() {
    // Clearing inside the update bracket repaints the chart once.
    Osc1_BeginUpdate();
    OSC1->Clear();
    Osc1_EndUpdate();
}

// ---------------------------------------------------------------- the run

TrendRunHooks TTrender::runHooks(const LiveRun& run) {
    TrendRunHooks h;
    // Processing events during the loop keeps the window and its Stop and Close commands
    // responsive.
    h.processMessages = [] { QCoreApplication::processEvents(); };
    // This captures run by reference, so these hooks must not outlive the LiveRun in StartBClick
    // that holds both.
    h.alive = [&run] { return !run.WindowGone(); };
    h.readBlocks = [](quint8 node, quint8 mask) {
        // The address of TrendStopRequested lets a Stop made during a read end that read.
        return ReadMonitorBlocks(node, mask, &TrendStopRequested);
    };
    // A link that reports itself closed is lost even before the program has
    // gone offline (the heartbeat that would notice stays away during a run).
    h.isOnline = [] { return OnlineFlag != 0 && SerialSetup && SerialSetup->IsConnected(); };
    h.communicationLost = [] {
        ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Communication has been lost."),
                    mbOK);
    };
    // Each point is stamped with the current time; the call returns the point's index.
    h.addChartPoint = [this] { return OSC1->AddPoint(QDateTime::currentDateTime()); };
    h.clearChart = [this] { Osc1_ClearData(); };
    h.beginUpdate = [this] { Osc1_BeginUpdate(); };
    h.endUpdate = [this] { Osc1_EndUpdate(); };
    // Live values are plotted against the signal's full range from the signal table.
    h.plot = [this](int k, Fixed4 value) {
        const TRowTable table(SignalTable);
        const int row = TrendChannels[k].Signal;
        Plot_Array(k, value, SignalMaximum(table, row), SignalMinimum(table, row));
    };
    h.storeSample = [](const TrendValues& values, TDateTime time) {
        TrendBuffer().StoreSample(values, time);
    };
    h.writeRecord = [this](const TrendValues& values, bool mark) {
        // A file's units line comes with its first record: the unit edits
        // as the channels' labels show them then.
        Writer.channels.Units = Display->UnitTexts();
        Writer.WriteTrendRecord(values, mark);
    };
    h.cycleDone = [this] {
        // m_lngCycles counts completed loop cycles; StartBClick sets it to zero before the run.
        ++m_lngCycles;
        if (hooks.synchronizeWithKeypad)
            hooks.synchronizeWithKeypad();
    };
    h.singleShot = [this] { return Singleshot->isChecked(); };
    h.outsideLongTermWindow = [this](TDateTime now) {
        // The long-term panel decides whether now lies outside the run window.
        return LongTerm->OutsideRunWindow(now, m_datRecordingStartTime, m_datRecordingStopTime);
    };
    return h;
}

void TTrender::restoreControls() {
    m_blnStarting = false;
    // The tooltip taken away at the start of a run comes back here.
    OSC1->setToolTip(QStringLiteral("Click here to activate cursor, right button to hide cursor"));
    ApplyControlStates();
}

void TTrender::RestoreAfterFailedRun() {
    // "&Playback" and the trigger stay off until Stop is clicked.
    m_blnFailedStart = true;
    restoreControls();
}

// The last chart point takes, for every channel not drawn there yet, the
// value the channel holds at the point before, so the lines end level rather
// than with a gap.
void TTrender::completeLastPoint(int fromChannel) {
    // A previous point is needed, so zero or one point does nothing. For example, with 5 points, a
    // NaN at index 4 takes its channel's value at index 3.
    const int index = OSC1->PointCount() - 1;
    if (index <= 0)
        return;
    const TRowTable table(SignalTable);
    // Channels before fromChannel were already drawn at this point.
    for (int n = std::max(fromChannel, 1); n <= TrendChannelCount; ++n) {
        const int row = TrendChannels[n].Signal;
        // Channels without a valid signal, or with a scale of zero or less, are skipped.
        if (!ValidSignalIndex(table, row) || SignalScale(table, row) <= 0)
            continue;
        for (const int c : {n - 1, n + 5}) {
            if (std::isnan(OSC1->Value(c, index)))
                OSC1->SetValue(c, index, OSC1->Value(c, index - 1));
        }
    }
}

void TTrender::endRun(const TrendRunResult& result) {
    // No bracket outlives the run: the chart paints again from here.
    while (OSC1->UpdateDepth() > 0)
        Osc1_EndUpdate();
    TriggerArmed = 0;
    // The run window returns to its widest limits, as StartBClick sets them before the long-term
    // panel narrows them.
    m_datRecordingStartTime = SmallestDateTime;
    m_datRecordingStopTime = LargestDateTime;
    const bool atPassEnd = result.end == TrendRunEnd::AtPassEnd;
    // At the end of a pass every channel is completed; otherwise only the channels from the one
    // the run ended on.
    completeLastPoint(atPassEnd ? 1 : result.channel);
    restoreControls();
    // At the end of a pass the whole Stop path runs, recording included; otherwise only
    // TrendActive is cleared.
    if (atPassEnd)
        StopBClick();
    else
        TrendActive = 0;
    OSC1->update();
}

void TTrender::StartBClick() {
    // A second start while one is active or running does nothing.
    if (TrendActive || m_run.Running())
        return;
    MainPageControl->setCurrentIndex(0);
    // The start is abandoned when the online check or the network check fails.
    if (!LiveRunOnline(QStringLiteral(
            "You are currently OFFLINE, in order to use the trend recorder real-time you must "
            "first establish communication with the unit.\rSelect the \"Go Online\" option "
            "from the main window to establish communication.")))
        return;
    if (!LiveRunNetworkReady(QStringLiteral("Please scan network first!")))
        return;
    const bool multiDrop = LiveRunMultiDrop();
    rewindPlayback();
    SampleCounter = 0;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        setLabel(SIGSCALE[n], QStringLiteral("-"));
        setLabel(SC[n], QStringLiteral("%1: ").arg(n));
    }
    // max() turns an empty selection (-1) into 0, which means "Auto".
    TriggerChannel = static_cast<quint16>(std::max(Triggerchannel->currentIndex(), 0));
    // A level that cannot be read becomes 0.
    TriggerLevel = TextToFixed4(TRIGGERLEV->text(), nfLocale, 0);
    TriggerOnFall = Edge->currentIndex() == 1 ? 1 : 0;

    // From here the run owns the window (the trigger included).
    m_blnStarting = true;
    m_blnFailedStart = false;
    ApplyControlStates();
    OSC1->setToolTip(QString());
    // Clearing the stop request lets the scaling reads and the loop run.
    TrendStopRequested = false;

    TriggerArmed = 0;
    TrendContinuous = 1;
    // A trigger on a channel that is not selected falls back to "Auto" with a message, and the run
    // goes on without a trigger.
    if (TriggerChannel != 0) {
        if (ChannelSelected(TriggerChannel)) {
            TriggerArmed = 1;
        } else {
            Triggerchannel->setCurrentIndex(0);
            TriggerChannel = 0;
            ShowMessage(TMsgDlgType::mtInformation,
                        QStringLiteral("Trigger channel selected is not activated!"), mbOK);
        }
    }
    m_datRecordingStartTime = SmallestDateTime;
    m_datRecordingStopTime = LargestDateTime;
    // The long-term panel may narrow the window to its own start and stop times.
    LongTerm->TakeRunWindow(m_datRecordingStartTime, m_datRecordingStopTime);

    NumberedArray<int, TrendChannelCount> nodes;
    NumberedArray<int, TrendChannelCount> signalRows;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        nodes[n] = ChannelNode(n);
        // Item 0 means no signal; the run treats it as none.
        signalRows[n] = ChannelSelected(n) ? ChannelSignal(n) : -1;
    }
    BuildTrendChannels(TrendChannels, nodes, signalRows);
    ChartPointIndex = 0;
    Osc1_ClearData();

    // Without any signal, the start state set above is undone and the run does not begin.
    if (NoTrendSignals(TrendChannels)) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("No trend signals selected, please use dropdown boxes below to "
                                   "select signals."),
                    mbOK);
        TrendStopRequested = true;
        TriggerArmed = 0;
        m_datRecordingStartTime = SmallestDateTime;
        m_datRecordingStopTime = LargestDateTime;
        restoreControls();
        return;
    }

    LiveRun run(this, m_run);
    OSC1->SetTool(StripChart::Tool::Plot);
    const QDateTime now = QDateTime::currentDateTime();
    // For a live run the x range starts now and reaches one chart span ahead.
    OSC1->SetXRange(now, now.addMSecs(qRound64(m_dblChartSpan * MillisecondsPerDay)));
    // TrendActive is set before the reads, so a second start and a refill of the lists in
    // FormActivate are both refused during them.
    TrendActive = 1;

    for (int n = 1; n <= TrendChannelCount; ++n) {
        const TrendChannel& c = TrendChannels[n];
        if (!c.Active)
            continue;
        // The scaling is read for each active channel from its own node.
        const bool ok = ReadSignalScaling(static_cast<quint8>(c.Node), static_cast<quint8>(n),
                                          !multiDrop, false, &TrendStopRequested);
        // If the window went during the read, nothing here may touch it again.
        if (run.WindowGone())
            return;
        // A read that failed is told apart from one ended by Stop, which ends quietly.
        if (!ok || TrendStopRequested) {
            const bool stopped = TrendStopRequested;
            TrendStopRequested = true;
            // run.End is given the clean-up and closeWindow; a Close asked for during the run was
            // put off by CloseBClick until this point.
            run.End(
                [this, stopped] {
                    TrendActive = 0;
                    // A read cut short by Stop or Close ends as a stopped run.
                    if (stopped)
                        restoreControls();
                    else
                        RestoreAfterFailedRun();
                    if (!stopped)
                        ShowMessage(TMsgDlgType::mtWarning,
                                    QStringLiteral("Communication failed, Trend recorder "
                                                   "stopped!, Press Start to Retry."),
                                    mbOK);
                },
                [this] { closeWindow(); });
            return;
        }
    }

    // The presentation is set up after the scaling reads.
    for (int n = 1; n <= TrendChannelCount; ++n)
        SetupChannelPresentation(n, false);
    PlaybackLoaded = 0;
    // A triggered run begins with one point at the start time.
    if (TriggerArmed) {
        Osc1_BeginUpdate();
        ChartPointIndex = OSC1->AddPoint(QDateTime::currentDateTime());
        Osc1_EndUpdate();
    }
    TrendBuffer().ResetTrendBuffer();

    m_lngCycles = 0;
    TrendRecordingLoop loop(runHooks(run));
    // Run returns only when the run ends; events are handled through processMessages meanwhile.
    const TrendRunResult result = loop.Run();
    // endRun tidies the chart and the controls; a Close put off during the run closes the window
    // here.
    run.End([this, &result] { endRun(result); }, [this] { closeWindow(); });
}
