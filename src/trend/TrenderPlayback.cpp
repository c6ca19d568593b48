/*
 * Loads a recorded trend file for playback and lets the user move the chart's time window over it.
 * A load first scans the file through Reader, then may switch the program to the file's firmware
 * and model, then sets up the channel lists and reads every record onto the chart and into the
 * trend buffer. Only after that can the buttons, the slide bar and the automatic playback move the
 * chart's X range. State is shared with the recorder window through globals such as
 * PlaybackLoaded, TrendActive, RecordingOn and OnlineFlag, and through the hooks that call back
 * into it. The three timers run only while the window is shown.
 */
#include "TrenderPlayback.h"

#include "CtrlSel.h"
#include "DeviceBuilder.h"
#include "DeviceHooks.h"
#include "DeviceItems.h"
#include "DeviceState.h"
#include "FileDialogs.h"
#include "FileDrive.h"
#include "Lamp.h"
#include "LoadTrendWindow.h"
#include "Messages.h"
#include "OscTransfer.h"
#include "SevenSegment.h"
#include "SignalCombos.h"
#include "StripChart.h"
#include "TrendChartDisplay.h"
#include "TrendFileWriter.h"
#include "TrendRun.h"
#include "TrendTime.h"
#include "WuvoUiHelper.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

const QString OpenTitle = QStringLiteral("Open KX-ZEN60 Trend Recorder Files");
const QString NoDataText = QStringLiteral("File contains no data.");
const QString SaveParametersQuestion = QStringLiteral("Save KX-ZEN60 active parameter settings?");
// The elapsed-time readout shows whole seconds, so one tick a second is enough; the status line is
// checked twice a second.
constexpr int ElapsedTickMs = 1000;
constexpr int StatusTickMs = 500;

// The first firmware entry with the number, -1 when none.
int firmwareEntry(quint16 number) {
    // Bounded by both the listed count and the array's size; empty entries are skipped.
    for (int i = 0; i < FlashCount && i < MaxFlashVersions; ++i) {
        const auto& entry = FlashList[i];
        if (entry && entry->FlashNum == number)
            return i;
    }
    return -1;
}

// The save identifier of a signal row, empty for none.
QString saveIdOf(int row) {
    const TRowTable table(SignalTable);
    // Rows are 1-based; row 0, a row past the table or an empty row gives an empty string, which
    // rowOfSaveId turns back into row 0.
    return row > 0 && row <= table.Count() && table.Row(row) ? table.Row(row)->SaveId : QString();
}

// The inverse of saveIdOf, matched without regard to case: the first matching row wins, and an
// empty id or no match gives 0, meaning no signal.
int rowOfSaveId(const QString& id) {
    if (id.isEmpty())
        return 0;
    const TRowTable table(SignalTable);
    for (int row = 1; row <= table.Count(); ++row)
        if (table.Row(row) && table.Row(row)->SaveId.compare(id, Qt::CaseInsensitive) == 0)
            return row;
    return 0;
}

// Puts a window of the program's own over the recorder window while it is in
// use, and lets it go afterwards: a window that belongs to no other would be
// blocked by the modal recorder window (the loading window's Abort with it).
class OverWindow {
public:
    // Reparents only a window that is not already the owner's child, and remembers doing so. The
    // Dialog flag keeps it a top-level window over the owner rather than a widget embedded in it.
    OverWindow(QWidget* window, QWidget* owner) : m_window(window) {
        if (m_window && m_window->parentWidget() != owner) {
            m_window->setParent(owner, m_window->windowFlags() | Qt::Dialog);
            m_borrowed = true;
        }
    }
    // Only a borrowed window is handed back, hidden and without a parent, so it is left as it was
    // found.
    ~OverWindow() {
        if (m_window && m_borrowed) {
            m_window->hide();
            m_window->setParent(nullptr, m_window->windowFlags() | Qt::Dialog);
        }
    }
    OverWindow(const OverWindow&) = delete;
    OverWindow& operator=(const OverWindow&) = delete;

private:
    // A QPointer, so a window deleted while borrowed is simply skipped by the destructor.
    QPointer<QWidget> m_window;
    bool m_borrowed = false;
};

} // namespace

// The channel and display controls are held as references made from the pointers in controls, so
// those two pointers must not be null.
TrenderPlayback::TrenderPlayback(const TrenderPlaybackControls& controls,
                                 TrenderPlaybackHooks playbackHooks)
    : QObject(controls.window), hooks(std::move(playbackHooks)), m_window(controls.window),
      m_chart(controls.chart), m_pages(controls.pages), m_recordCount(controls.recordCount),
      m_clock(controls.clock), m_channels(*controls.channels), m_display(*controls.display) {
    setObjectName(QStringLiteral("TrenderPlayback"));
    buildControls(controls.panel);
    // The reader calls these during its passes: events keep being processed so Abort and
    // repainting work, and the loading window is closed only for an interactive load.
    Reader.hooks.processMessages = [] { QCoreApplication::processEvents(); };
    Reader.hooks.closeLoadingWindow = [this] {
        if (m_interactive)
            loadingWindow()->hide();
    };
    // The event filter ties the timers to the window being shown.
    m_window->installEventFilter(this);
}

// Only the windows this object created itself are deleted; the shared LoadTrendWindow and
// OscTransfer are left alone.
TrenderPlayback::~TrenderPlayback() {
    delete m_ownLoadingWindow;
    delete m_ownChoiceWindow;
}

void TrenderPlayback::buildControls(QWidget* panel) {
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto button = [panel, layout](QPushButton*& target, const char* name,
                                        const QString& caption, const QString& hint) {
        target = new QPushButton(caption, panel);
        target->setObjectName(QLatin1String(name));
        target->setToolTip(hint);
        target->setAutoDefault(false);
        target->setMaximumWidth(44);
        layout->addWidget(target);
    };
    button(HOMEStartPoint1, "HOMEStartPoint1", QStringLiteral("|<"),
           QStringLiteral("Rewind to starting point"));
    button(FastReverse1, "FastReverse1", QStringLiteral("<<"), QStringLiteral("Fast reverse"));
    button(Reverse1, "Reverse1", QStringLiteral("<"), QStringLiteral("Reverse"));
    button(Forward1, "Forward1", QStringLiteral(">"), QStringLiteral("Forward"));
    button(FastForward1, "FastForward1", QStringLiteral(">>"), QStringLiteral("Fast forward"));
    button(AutomaticPlayback1, "AutomaticPlayback1", QStringLiteral("Auto"),
           QStringLiteral("Automatic Playback"));
    AutomaticPlayback1->setMaximumWidth(60);
    PLAYBACKBAR = new QScrollBar(Qt::Horizontal, panel);
    PLAYBACKBAR->setObjectName(QStringLiteral("PLAYBACKBAR"));
    PLAYBACKBAR->setToolTip(QStringLiteral("Playback slide bar"));
    // A range of 1..1 until a loaded file sets the real record count.
    PLAYBACKBAR->setRange(1, 1);
    PLAYBACKBAR->setValue(1);
    PLAYBACKBAR->setMinimumWidth(200);
    layout->addWidget(PLAYBACKBAR, 1);
    auto* speedLabel = new QLabel(QStringLiteral("Playback speed:"), panel);
    layout->addWidget(speedLabel);
    Speedbar = new QScrollBar(Qt::Horizontal, panel);
    Speedbar->setObjectName(QStringLiteral("Speedbar"));
    Speedbar->setToolTip(QStringLiteral("Playback speed"));
    Speedbar->setRange(PlaybackSpeedMinimum, PlaybackSpeedMaximum);
    Speedbar->setValue(PlaybackSpeedDefault);
    Speedbar->setFixedWidth(110);
    layout->addWidget(Speedbar);
    RECORDLED = new TLamp(QColor(220, 30, 30), panel);
    RECORDLED->setObjectName(QStringLiteral("RECORDLED"));
    RECORDLED->setToolTip(QStringLiteral("Recording"));
    layout->addWidget(RECORDLED);
    Datedisplay = new QLabel(QStringLiteral("01/01/2000"), panel);
    Datedisplay->setObjectName(QStringLiteral("Datedisplay"));
    layout->addWidget(Datedisplay);
    Timelabel = new QLabel(QStringLiteral("00:00.00"), panel);
    Timelabel->setObjectName(QStringLiteral("Timelabel"));
    Timelabel->setToolTip(QStringLiteral("Elapsed time"));
    layout->addWidget(Timelabel);
    StatusPanel2 = new QLabel(panel);
    StatusPanel2->setObjectName(QStringLiteral("StatusPanel2"));
    layout->addWidget(StatusPanel2);

    connect(HOMEStartPoint1, &QPushButton::clicked, this, [this] { HOME(); });
    connect(FastReverse1, &QPushButton::clicked, this, [this] { FASTREVERSE(); });
    connect(Reverse1, &QPushButton::clicked, this, [this] { REVNORMAL(); });
    connect(Forward1, &QPushButton::clicked, this, [this] { FWDNORMAL(); });
    connect(FastForward1, &QPushButton::clicked, this, [this] { FASTFORWARD(); });
    connect(AutomaticPlayback1, &QPushButton::clicked, this, [this] { AUTOMATIC(); });
    connect(PLAYBACKBAR, &QScrollBar::valueChanged, this,
            [this](int position) { PLAYBACKBARChange(position); });
    // During an automatic playback a new speed takes effect at once; otherwise AUTOMATIC reads the
    // bar when playback starts.
    connect(Speedbar, &QScrollBar::valueChanged, this, [this](int speed) {
        if (m_autoPlayback)
            Timer1->setInterval(AutoPlaybackInterval(speed));
    });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Timer1 does two jobs: at ClockTickMs it updates the clock, and during an automatic playback
    // it steps the chart at the speed's interval.
    Timer1->setInterval(ClockTickMs);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Elapsedtime = new QTimer(this);
    Elapsedtime->setObjectName(QStringLiteral("Elapsedtime"));
    Elapsedtime->setInterval(ElapsedTickMs);
    connect(Elapsedtime, &QTimer::timeout, this, [this] { ElapsedtimeTimer(); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(StatusTickMs);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
}

// The timers run while the window is shown; showing it forgets the loaded
// file's moves.
bool TrenderPlayback::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        // Both ticks run once straight away so the clock, date and status text are filled before
        // the first timeout.
        if (event->type() == QEvent::Show) {
            Timer1->start();
            Elapsedtime->start();
            Timer2->start();
            Timer1Timer();
            Timer2Timer();
        } else if (event->type() == QEvent::Hide) {
            // Hiding the window ends an automatic playback, so it does not carry on unseen.
            if (m_autoPlayback)
                stopAutoPlayback();
            Timer1->stop();
            Elapsedtime->stop();
            Timer2->stop();
        }
    }
    // The base result is returned, so Show and Hide still reach the window.
    return QObject::eventFilter(watched, event);
}

// The shared loading window is preferred; otherwise one is made on first use and kept until the
// destructor deletes it.
TLoadTrendWindow* TrenderPlayback::loadingWindow() {
    if (LoadTrendWindow)
        return LoadTrendWindow;
    if (!m_ownLoadingWindow)
        m_ownLoadingWindow = new TLoadTrendWindow;
    return m_ownLoadingWindow;
}

TOscTransfer* TrenderPlayback::choiceWindow() {
    if (OscTransfer)
        return OscTransfer;
    if (!m_ownChoiceWindow)
        m_ownChoiceWindow = new TOscTransfer;
    return m_ownChoiceWindow;
}

// ---------------------------------------------------------------- the choice

void TrenderPlayback::PlaybackClick() {
    int choice = tfcNone;
    {
        // Scoped so the choice window goes back to its old owner before any file is loaded.
        const OverWindow over(choiceWindow(), m_window);
        choice = choiceWindow()->ShowTrendFileChoice();
    }
    switch (choice) {
    case tfcLastRecording: {
        const QString last = TrendRecordingFileName();
        if (QFile::exists(last))
            LoadPlaybackFile(last, true);
        else
            ShowMessage(TMsgDlgType::mtInformation, QStringLiteral("Data file does not exist."),
                        mbOK);
        break;
    }
    case tfcFromDisk: {
        TFileDialogRequest request;
        request.kind = TFileDialogRequest::Kind::Open;
        request.title = OpenTitle;
        request.filter = TrendFileFilter;
        // The dialog opens with a pattern for the trend file extension as its file name.
        request.fileName = QStringLiteral("*.") + TrendFileExtension;
        const QString chosen = ChooseFileName(request, m_window);
        if (!chosen.isEmpty())
            LoadPlaybackFile(chosen, true);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------- the load

bool TrenderPlayback::LoadPlaybackFile(const QString& fileName, bool interactive) {
    // Events processed during the passes can close the window, so this guard is checked before the
    // window is touched again.
    const QPointer<QWidget> form(m_window);
    // A running demo would keep drawing on the chart over the file, so it is stopped first.
    if (hooks.demoRunning && hooks.demoRunning() && hooks.stopDemo)
        hooks.stopDemo();
    // During an automatic playback HOME only stops it; the flag is cleared right after in any
    // case.
    if (m_autoPlayback)
        HOME();
    m_autoPlayback = false;
    m_interactive = interactive;
    const OverWindow over(interactive ? loadingWindow() : nullptr, m_window);

    // Puts the window into its Loading phase, which turns off most of its controls until the
    // matching call with false below.
    if (hooks.loadingChanged)
        hooks.loadingChanged(true);
    for (int n = 1; n <= TrendChannelCount; ++n)
        m_channels.SIGSCALE[n]->setText(QStringLiteral("-"));

    if (hooks.stopRecording)
        hooks.stopRecording();

    if (interactive)
        loadingWindow()->FormShow();
    // Cleared so a stop requested earlier does not cut this read short.
    TrendStopRequested = false;

    bool loaded = false;
    int count = 0;
    // The first pass counts the records; the units are taken whenever the scan succeeded, even
    // when there are no records.
    const bool scanned = Reader.ScanTrendFile(fileName, count);
    if (scanned)
        m_display.TakeFileUnits(Reader);
    if (!scanned || count < 1) {
        if (interactive)
            loadingWindow()->hide();
        // This message is shown for non-interactive loads too.
        ShowMessage(TMsgDlgType::mtInformation, NoDataText, mbOK);
    } else if (!form.isNull()) {
        const QFileInfo info(fileName);
        if (hooks.fileShown)
            hooks.fileShown(info.fileName() + QStringLiteral(" : ") +
                            info.lastModified().date().toString(QStringLiteral("MM/dd/yyyy")));
        // The count is capped before the bar and the readout take it.
        m_span = PlaybackSpan{};
        // The capped count is what the bar's range, the record readout and the read pass are
        // given.
        m_span.RecordCount = std::min(count, PlaybackRecordLimit);
        bool known = false;
        // A channel counts as known when the scan mapped it to a row above 0.
        for (const int row : Reader.TrendChannelSignal)
            known = known || row > 0;
        if (!known) {
            // No signal of the file is one this program knows: nothing to show.
            if (interactive) {
                loadingWindow()->hide();
                ShowMessage(TMsgDlgType::mtInformation, NoDataText, mbOK);
            }
        } else if (ActivateTrendFileFirmware(interactive)) {
            if (interactive)
                loadingWindow()->FormShow();
            // Set before the view is prepared because LoadTrendData clears it on a failed read and
            // showAxisFrom is then skipped; reading it back gives the load's result.
            PlaybackLoaded = 1;
            PreparePlaybackView(fileName);
            loaded = PlaybackLoaded != 0;
        }
    }
    // The window was closed during the load: nothing of it is touched.
    if (form.isNull())
        return false;

    if (interactive)
        loadingWindow()->hide();
    // Loaded or not, the window is the user's again ("Print" included).
    if (hooks.loadingChanged)
        hooks.loadingChanged(false);
    m_pages->setCurrentIndex(0);
    return loaded;
}

// Returns whether the load may go on and replace the device tables. With no unsaved edits it does.
// A non-interactive load with edits stops. "No" goes on and drops the edits, "Cancel" stops, and
// "Yes" goes on only if the main window's save hook exists and reports success.
bool TrenderPlayback::askBeforeDroppingEdits(bool interactive) {
    if (!ParametersModified)
        return true;
    // A file handed over without questions never costs the user's edits.
    if (!interactive)
        return false;
    const int answer =
        ShowMessage(TMsgDlgType::mtConfirmation, SaveParametersQuestion, mbYesNoCancel);
    if (answer == mrNo)
        return true;
    if (answer != mrYes)
        return false;
    // The loading window is hidden so it does not cover the save that follows.
    if (interactive)
        loadingWindow()->hide();
    // The main window's save; one that was cancelled or failed keeps the
    // edits and the selection.
    const auto& save = DeviceShellHooks().saveProject;
    return save && save();
}

// Clears the scaling, value labels and scale labels in every case. A file made with the firmware
// and model in use needs nothing more. Otherwise the program switches to the file's firmware and
// model, if both are known and the user's edits allow it, and the file's channel rows are
// translated into the rebuilt tables.
bool TrenderPlayback::ActivateTrendFileFirmware(bool interactive) {
    ResetSignalScaling();
    for (int n = 1; n <= TrendChannelCount; ++n) {
        m_channels.SC[n]->setText(QStringLiteral("%1:").arg(n));
        m_channels.SIGSCALE[n]->setText(QStringLiteral("-"));
    }
    if (FileModelNumber == ModelNumber && FileFlashNumber == FlashNumber)
        return true;
    const int entry = firmwareEntry(FileFlashNumber);
    if (entry < 0) {
        if (interactive) {
            loadingWindow()->hide();
            ShowMessage(TMsgDlgType::mtWarning,
                        QStringLiteral("Firmware Version not supported by program."), mbOK);
        }
        return false;
    }
    // A return of 0 means the model was not found; otherwise the index is 1-based, as the model -
    // 1 stores below show.
    const int model = FindModelIndex(FileModelNumber, 0);
    if (model == 0) {
        if (interactive) {
            loadingWindow()->hide();
            ShowMessage(TMsgDlgType::mtWarning,
                        QStringLiteral("KX-ZEN60 type not supported by program."), mbOK);
        }
        return false;
    }
    if (!askBeforeDroppingEdits(interactive))
        return false;
    // The scan named the file's signals by rows of the tables in use; they are
    // found again by name in the rebuilt tables.
    NumberedArray<QString, TrendChannelCount> ids;
    for (int n = 1; n <= TrendChannelCount; ++n)
        ids[n] = saveIdOf(Reader.TrendChannelSignal[n]);
    // The selected, combo and scanned firmware indexes all take the file's entry, and the model
    // fields take the zero-based model, before the tables are rebuilt from them.
    SelectedFlashIndex = entry;
    CombosFirmwareIndex = entry;
    ScannedFlashIndex = static_cast<quint16>(entry);
    FlashNumber = FileFlashNumber;
    SelectedModelIndex = model - 1;
    ScannedModelIndex = static_cast<quint16>(model - 1);
    ModelNumber = FileModelNumber;
    ResetSignalScaling();
    RebuildForTrendFile();
    for (int n = 1; n <= TrendChannelCount; ++n)
        Reader.TrendChannelSignal[n] = rowOfSaveId(ids[n]);
    return true;
}

void TrenderPlayback::RebuildForTrendFile() {
    // The edits were either saved or given up in askBeforeDroppingEdits, so the rebuilt tables
    // start unmodified.
    ParametersModified = 0;
    RebuildDeviceTables(1);
    RefillSignalLists();
}

void TrenderPlayback::RefillSignalLists() {
    QList<QComboBox*> lists;
    for (int n = 1; n <= TrendChannelCount; ++n)
        lists << m_channels.Signal[n];
    // Once the lists are filled, each starts on item 0, "No Signal Selected", until
    // PreparePlaybackView picks the file's signals.
    if (FillSignalCombos(lists, true) > 0)
        for (QComboBox* list : lists)
            list->setCurrentIndex(0);
}

// Selects each channel's signal from the file, sets up the channels through the window, and fixes
// the bar's range before the records are read. The view then starts at the file's first record.
void TrenderPlayback::PreparePlaybackView(const QString& fileName) {
    m_chart->SetTool(StripChart::Tool::Plot);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        const int row = Reader.TrendChannelSignal[n];
        QComboBox* list = m_channels.Signal[n];
        int index = 0;
        // No break, so when several items carry the row's tag the last one is chosen; a row that
        // is not listed leaves item 0, and its channel gets signal -1.
        for (int i = 1; row > 0 && i < list->count(); ++i)
            if (GetComboTag(list, i, -1) == row)
                index = i;
        list->setCurrentIndex(index);
        TrendChannels[n].Signal = index > 0 ? row : -1;
        TrendChannels[n].Active = false;
    }
    for (int n = 1; n <= TrendChannelCount; ++n)
        if (hooks.setupChannel)
            hooks.setupChannel(n);
    // The chart shows percentages of the file's own ranges: the cursor
    // read-out turns them back into the recorded values and units.
    m_display.TakeFileRanges(Reader);
    // Called once before the read so the window shows the file's channels, and again after it
    // because a failed read clears PlaybackLoaded.
    if (hooks.controlsChanged)
        hooks.controlsChanged();
    {
        // Blocked so setting the range does not run PLAYBACKBARChange and move an axis that has no
        // data yet; max(…, 1) keeps the range valid when there are no records.
        const QSignalBlocker quiet(PLAYBACKBAR);
        PLAYBACKBAR->setRange(1, std::max(m_span.RecordCount, 1));
        PLAYBACKBAR->setValue(1);
    }
    m_recordCount->SetValue(m_span.RecordCount, 0);
    LoadTrendData(fileName);
    if (hooks.controlsChanged)
        hooks.controlsChanged();
    m_display.ApplyYAxisRange(false);
    // Skipped when the read failed and PlaybackLoaded was cleared.
    if (PlaybackLoaded)
        showAxisFrom(m_span.HomeStart);
}

// The span is in days, since callers multiply it by MillisecondsPerDay; with no hook it is 0 and
// the X range collapses to a single point.
double TrenderPlayback::chartSpan() const {
    return hooks.chartSpan ? hooks.chartSpan() : 0;
}

// A TDateTime holds days, with the time of day as the fraction. For example, 45000.25 splits into
// day 45000 and 0.25 of a day, which gives the cached midnight plus 21,600,000 ms (6 hours),
// rounded to a whole millisecond. The midnight is converted again only when the day changes;
// m_dayKey = -1 forces that.
double TrenderPlayback::chartMsecs(TDateTime time) {
    // Local midnight of each day once; the time of day added to it.
    const double day = std::floor(time);
    if (day != m_dayKey) {
        m_dayKey = day;
        m_dayMsecs = static_cast<double>(FromTrendDateTime(day).toMSecsSinceEpoch());
    }
    return m_dayMsecs + std::round((time - day) * MillisecondsPerDay);
}

void TrenderPlayback::LoadTrendData(const QString& fileName) {
    // The chart is cleared even when there are no records, so a failed scan leaves no old file on
    // it.
    m_chart->Clear();
    ChartPointIndex = 0;
    if (m_span.RecordCount < 1)
        return;
    StripChart* chart = m_chart;
    const QPointer<QWidget> form(m_window);
    const double spanMs = chartSpan() * MillisecondsPerDay;
    // Only channels mapped to a known row are drawn and given value labels.
    NumberedArray<bool, TrendChannelCount> plotted{};
    for (int n = 1; n <= TrendChannelCount; ++n)
        plotted[n] = Reader.TrendChannelSignal[n] > 0;
    TrendRecord last;
    m_dayKey = -1;

    chart->BeginUpdate();
    chart->Clear();
    // The trend buffer is emptied so it holds this file's samples alone.
    TrendBuffer().ResetTrendBuffer();
    PlaybackPassHooks pass;
    pass.progress = [this](int percent) {
        if (m_interactive)
            loadingWindow()->SetProgress(percent);
    };
    // Runs once per record in file order. The first record sets the home view and an X range one
    // chart span wide. Every record adds a chart point, plots each known channel against the
    // file's maximum and minimum, and is stored in the trend buffer.
    pass.take = [&](int index, const TrendRecord& record) {
        if (form.isNull())
            return;
        if (index == 0) {
            m_span.HomeStart = record.Time;
            m_span.HomeEnd = record.Time + chartSpan();
            const double start = chartMsecs(record.Time);
            chart->SetXRange(start, start + spanMs);
        }
        const int point = chart->AddPoint(chartMsecs(record.Time));
        ChartPointIndex = point;
        // Drawn as a run draws: the axis follows the file's values.
        for (int n = 1; n <= TrendChannelCount; ++n)
            if (plotted[n])
                m_display.PlotFileValue(n, record.Values[n], Reader.TrendFileMaximum[n],
                                        Reader.TrendFileMinimum[n]);
        TrendBuffer().StoreSample(record.Values, record.Time);
        // The point index goes back to 0 once it passes PlaybackRecordLimit - 1.
        if (ChartPointIndex > PlaybackRecordLimit - 1)
            ChartPointIndex = 0;
        m_span.EndTime = record.Time;
        last = record;
    };
    bool ok = false;
    bool any = false;
    for (const bool channel : plotted)
        any = any || channel;
    // With no channel of the file known, nothing is read.
    if (any)
        ok = ReadPlaybackRecords(Reader, fileName, m_span.RecordCount,
                                 Reader.TrendTimeHasMilliseconds, pass);
    if (form.isNull())
        return;
    if (ok) {
        // The value labels show the last record.
        for (int n = 1; n <= TrendChannelCount; ++n)
            if (plotted[n])
                if (hooks.showValue)
                    hooks.showValue(n, last.Values[n], Reader.TrendFileMaximum[n],
                                    Reader.TrendFileMinimum[n]);
    } else {
        // An aborted or failed read shows nothing of the file.
        chart->Clear();
        TrendBuffer().ResetTrendBuffer();
        // The span is reset too, so the bar and the move buttons see no records.
        m_span = PlaybackSpan{};
        PlaybackLoaded = 0;
        m_recordCount->SetValue(0, 0);
    }
    chart->EndUpdate();
    // Both passes read the whole file and decoded every line: the heap they
    // left behind goes back to the system now rather than staying with the
    // window for as long as the file is shown.
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// ---------------------------------------------------------------- moves

TDateTime TrenderPlayback::AxisMinimum() const {
    // Turns the chart's millisecond X values back into TDateTime; the cast drops any fraction of a
    // millisecond.
    return ToTrendDateTime(
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_chart->XMinimum())));
}

TDateTime TrenderPlayback::AxisMaximum() const {
    return ToTrendDateTime(
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(m_chart->XMaximum())));
}

// Records a given X range, in chart milliseconds rounded to whole ones, as the view HOME returns
// to.
void TrenderPlayback::KeepHomeView(double minimum, double maximum) {
    m_span.HomeStart = ToTrendDateTime(QDateTime::fromMSecsSinceEpoch(std::llround(minimum)));
    m_span.HomeEnd = ToTrendDateTime(QDateTime::fromMSecsSinceEpoch(std::llround(maximum)));
}

// Shows one chart span starting at the given time.
void TrenderPlayback::showAxisFrom(TDateTime start) {
    const double from = chartMsecs(start);
    m_chart->SetXRange(from, from + chartSpan() * MillisecondsPerDay);
}

void TrenderPlayback::HOME() {
    if (!PlaybackLoaded)
        return;
    if (m_autoPlayback) {
        stopAutoPlayback();
        return;
    }
    // Returns to the start of the home view.
    showAxisFrom(m_span.HomeStart);
}

// MovedAxisMinimum works out the new left edge from the span and the current view; the chart is
// redrawn only when that edge changes.
void TrenderPlayback::move(PlaybackMove kind) {
    if (!PlaybackLoaded)
        return;
    const TDateTime from = AxisMinimum();
    const TDateTime to = MovedAxisMinimum(m_span, from, AxisMaximum(), kind);
    if (to != from)
        showAxisFrom(to);
}

void TrenderPlayback::FASTREVERSE() {
    move(PlaybackMove::FastReverse);
}

void TrenderPlayback::REVNORMAL() {
    move(PlaybackMove::Reverse);
}

void TrenderPlayback::FWDNORMAL() {
    move(PlaybackMove::Forward);
}

void TrenderPlayback::FASTFORWARD() {
    move(PlaybackMove::FastForward);
}

void TrenderPlayback::stopAutoPlayback() {
    // The tick goes back to the clock rate, and the hook lets the window update its controls for
    // the change.
    m_autoPlayback = false;
    Timer1->setInterval(ClockTickMs);
    if (hooks.autoPlaybackSwitched)
        hooks.autoPlaybackSwitched();
}

// Toggles automatic playback: stopping always works, while starting needs a loaded file and takes
// its tick interval from the speed bar.
void TrenderPlayback::AUTOMATIC() {
    if (m_autoPlayback) {
        stopAutoPlayback();
        return;
    }
    if (!PlaybackLoaded)
        return;
    m_autoPlayback = true;
    Timer1->setInterval(AutoPlaybackInterval(Speedbar->value()));
    if (hooks.autoPlaybackSwitched)
        hooks.autoPlaybackSwitched();
}

void TrenderPlayback::PLAYBACKBARChange(int position) {
    // With nothing loaded the bar snaps back to its minimum without raising another change.
    if (m_span.RecordCount <= 0 || !PlaybackLoaded) {
        const QSignalBlocker quiet(PLAYBACKBAR);
        PLAYBACKBAR->setValue(PLAYBACKBAR->minimum());
        return;
    }
    // The record readout follows the bar, and the view starts at the time PlaybackBarStart gives
    // for that position.
    m_recordCount->SetValue(position, 0);
    showAxisFrom(PlaybackBarStart(m_span, position));
}

// ---------------------------------------------------------------- timers

void TrenderPlayback::Timer1Timer() {
    const QDateTime now = QDateTime::currentDateTime();
    m_clock->setText(ClockText(now.time(), m_display.AMPM->isChecked()));
    Datedisplay->setText(now.date().toString(QStringLiteral("MM/dd/yyyy")));
    switch (m_chart->CurrentTool()) {
    case StripChart::Tool::Plot:
        m_chart->setToolTip(
            QStringLiteral("DRAW MODE: Click here to activate the measurement cursor"));
        break;
    case StripChart::Tool::ZoomBox:
        m_chart->setToolTip(
            QStringLiteral("ZOOM MODE: Hold right mouse button down to draw zoom box"));
        break;
    case StripChart::Tool::Cursor:
        m_chart->setToolTip(QStringLiteral("CURSOR MODE: Click right mouse button to hide cursor"));
        break;
    case StripChart::Tool::Scroll:
        m_chart->setToolTip(QStringLiteral("Hold left mouse button down to scroll"));
        break;
    }
    // Counts the channels that have a signal and whose on/off box is ticked.
    int shown = 0;
    for (int n = 1; n <= TrendChannelCount; ++n)
        if (m_channels.ChannelSelected(n) && m_channels.SCC[n]->isChecked())
            ++shown;
    // Reset on every tick, so the interval always matches the current mode and speed.
    Timer1->setInterval(m_autoPlayback ? AutoPlaybackInterval(Speedbar->value()) : ClockTickMs);
    // Guarded because the modal message processes events, and further ticks could stack more
    // messages; the timer is stopped while it shows and restarted only if the window is still
    // visible.
    if (m_autoPlayback && shown == 0 && !m_timerMessageShown) {
        m_timerMessageShown = true;
        Timer1->stop();
        ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("NO PLAYBACK SIGNALS SELECTED!"), mbOK);
        m_timerMessageShown = false;
        stopAutoPlayback();
        if (m_window->isVisible())
            Timer1->start();
    } else if (m_autoPlayback) {
        // At the last record HOME runs while m_autoPlayback is still set, so automatic playback
        // stops there instead of rewinding.
        if (LastRecordInView(m_span, AxisMaximum()))
            HOME();
        else
            showAxisFrom(AxisMinimum() + PlaybackStepDays);
    }
    if (hooks.clockTick)
        hooks.clockTick();
    // The record LED toggles on each tick while recording, so it blinks, and stays off otherwise.
    RECORDLED->SetLit(RecordingOn ? !RECORDLED->IsLit() : false);
}

void TrenderPlayback::ElapsedtimeTimer() {
    const QDateTime now = QDateTime::currentDateTime();
    // While no trend is active the start keeps being reset to now, so the next run counts from
    // zero.
    if (!TrendActive || !m_elapsedStart.isValid()) {
        m_elapsedStart = now;
        if (!TrendActive)
            return;
    }
    // Shown as hours:minutes:seconds; for example, 3725 s gives 01:02:05. The hours are not
    // wrapped, so 100 hours shows as 100.
    const qint64 seconds = m_elapsedStart.secsTo(now);
    Timelabel->setText(QStringLiteral("%1:%2:%3")
                           .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                           .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(seconds % 60, 2, 10, QLatin1Char('0')));
}

void TrenderPlayback::Timer2Timer() {
    // The status text is chosen in order: a running demo, an active online trend, online but off,
    // and offline.
    QString text;
    if (hooks.demoRunning && hooks.demoRunning())
        text = QStringLiteral(" STATUS: DEMO RUNNING");
    else if (TrendActive && OnlineFlag)
        text = QStringLiteral(" STATUS: ACTIVE");
    else if (OnlineFlag)
        text = QStringLiteral(" STATUS: OFF (Click start button to activate trend-recorder "
                              "real-time)");
    else
        text = QStringLiteral(" STATUS: OFF");
    // The label is set only when its text changes.
    if (StatusPanel2->text() != text)
        StatusPanel2->setText(text);
    if (hooks.statusTick)
        hooks.statusTick();
}
