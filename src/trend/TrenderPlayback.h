#pragma once
// The trend recorder's playback: "&Playback" with its choice of the last
// recording or a file, the load of a trend file into the chart and the sample
// buffer (two reading passes under the non-modal loading window, which can
// abort them), the switch to the file's firmware, the playback moves, the
// playback bar and the automatic playback, and the window's clock, elapsed
// time and status texts.
//
// It lives as a child of the recorder window, puts its controls into the
// window's playback panel and knows of the window only the controls and
// parts TrenderPlaybackControls names and its hooks.

#include "Fixed4.h"
#include "TrendChannelControls.h"
#include "TrendFileReader.h"
#include "TrendPlayback.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>

class QLabel;
class QPushButton;
class QScrollBar;
class QTabWidget;
class QTimer;
class QWidget;
class SevenSegment;
class StripChart;
class TLamp;
class TLoadTrendWindow;
class TOscTransfer;
class TrendChartDisplay;

// The recorder window's controls and parts the playback works with; the
// window makes them before the playback.
struct TrenderPlaybackControls {
    // The window: the playback's owner and the parent of the windows it
    // opens; showing it starts the clocks, hiding it stops them.
    QWidget* window = nullptr;
    // The row under the chart that takes the playback's controls.
    QWidget* panel = nullptr;
    StripChart* chart = nullptr;
    QTabWidget* pages = nullptr;
    SevenSegment* recordCount = nullptr;
    QLabel* clock = nullptr;
    const TrendChannelControls* channels = nullptr;
    // The chart's display: a file's units, ranges and values go through it.
    TrendChartDisplay* display = nullptr;
};

struct TrenderPlaybackHooks {
    // Stops the trend demo before a file is loaded.
    std::function<void()> stopDemo;
    // The trend demo runs (status text).
    std::function<bool()> demoRunning;
    // Every tick of the clock timer (the trigger lamp blinks with it).
    std::function<void()> clockTick;
    // Every tick of the status timer (the link state follows).
    std::function<void()> statusTick;
    // A load begins (true) or ends; the load owns the window meanwhile.
    std::function<void(bool loading)> loadingChanged;
    // Before a load: the recording file is closed and recording is off.
    std::function<void()> stopRecording;
    // What the load changed: the window's controls follow.
    std::function<void()> controlsChanged;
    // The automatic playback began or ended: the channels' on/off boxes and
    // value labels are held off while it runs and free after it.
    std::function<void()> autoPlaybackSwitched;
    // Channel n set up for the file's signal (on/off box, labels, range).
    std::function<void(int n)> setupChannel;
    // Channel n's value v of the range min..max shown on the chart and in
    // its labels.
    std::function<void(int n, Fixed4 v, Fixed4 max, Fixed4 min)> showValue;
    // The chart's time span in days.
    std::function<double()> chartSpan;
    // The file shown, for the window's caption ("name : MM/dd/yyyy").
    std::function<void(const QString& fileText)> fileShown;
};

class TrenderPlayback : public QObject {
    Q_OBJECT
public:
    TrenderPlayback(const TrenderPlaybackControls& controls, TrenderPlaybackHooks playbackHooks);
    ~TrenderPlayback() override;

    TrenderPlaybackHooks hooks;
    TrendFileReader Reader;

    // Loads a trend file for playback; interactive shows the loading window
    // and the messages. True when the file is shown.
    bool LoadPlaybackFile(const QString& fileName, bool interactive);
    // "&Playback".
    void PlaybackClick();
    // Switches the firmware and model selection to the file's; true when the
    // file's firmware and model are in use afterwards.
    bool ActivateTrendFileFirmware(bool interactive);
    void RebuildForTrendFile();
    void RefillSignalLists();
    void PreparePlaybackView(const QString& fileName);
    // The second pass: the chart and the sample buffer filled with the file's
    // records (at most 50,000).
    void LoadTrendData(const QString& fileName);

    // Moves of a loaded file.
    void HOME();
    void FASTREVERSE();
    void REVNORMAL();
    void FWDNORMAL();
    void FASTFORWARD();
    void AUTOMATIC();
    void PLAYBACKBARChange(int position);

    void Timer1Timer();
    void ElapsedtimeTimer();
    void Timer2Timer();

    const PlaybackSpan& Span() const { return m_span; }
    // The start of the home view in chart time (ms), where a new time base
    // puts the axis back to while a file is shown.
    double HomeStartMsecs() { return chartMsecs(m_span.HomeStart); }
    // After the time base set the axis (chart time, ms): the home view from
    // now on.
    void KeepHomeView(double minimum, double maximum);
    bool AutoPlayback() const { return m_autoPlayback; }
    // The chart's axis in trend time.
    TDateTime AxisMinimum() const;
    TDateTime AxisMaximum() const;

    // Controls (in the recorder window's playback panel).
    QPushButton* HOMEStartPoint1 = nullptr;
    QPushButton* FastReverse1 = nullptr;
    QPushButton* Reverse1 = nullptr;
    QPushButton* Forward1 = nullptr;
    QPushButton* FastForward1 = nullptr;
    QPushButton* AutomaticPlayback1 = nullptr;
    QScrollBar* PLAYBACKBAR = nullptr;
    QScrollBar* Speedbar = nullptr;
    TLamp* RECORDLED = nullptr;
    QLabel* Datedisplay = nullptr;
    QLabel* Timelabel = nullptr;
    QLabel* StatusPanel2 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Elapsedtime = nullptr;
    QTimer* Timer2 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(QWidget* panel);
    double chartSpan() const;
    void stopAutoPlayback();
    void move(PlaybackMove kind);
    void showAxisFrom(TDateTime start);
    bool askBeforeDroppingEdits(bool interactive);
    TLoadTrendWindow* loadingWindow();
    TOscTransfer* choiceWindow();
    double chartMsecs(TDateTime time);

    QWidget* m_window;
    StripChart* m_chart;
    QTabWidget* m_pages;
    SevenSegment* m_recordCount;
    QLabel* m_clock;
    const TrendChannelControls& m_channels;
    TrendChartDisplay& m_display;
    PlaybackSpan m_span;
    bool m_autoPlayback = false;
    bool m_interactive = false;
    bool m_timerMessageShown = false;
    QDateTime m_elapsedStart;
    // Loading window and choice of our own when the program made none.
    QPointer<TLoadTrendWindow> m_ownLoadingWindow;
    QPointer<TOscTransfer> m_ownChoiceWindow;
    // The chart time (ms since the epoch) of the last day converted.
    double m_dayKey = -1;
    double m_dayMsecs = 0;
};
