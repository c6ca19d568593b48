#pragma once
// What the trend recorder's chart shows and how the user shapes it: the two
// sets of chart channels (actual values 0..5, percentages 6..11) and which
// one is displayed, the y axis with automatic adjustment, the time base,
// colours, line widths, grid, legend, 12-hour time, the per-channel units and
// levels, the chart's tool modes with the cursor read-out, and the measure
// mode between two cursors. It adds its controls to the recorder window's
// pages and keeps their settings below OSC\SETTINGS. Of the window it knows
// only the controls TrendChartDisplayControls names and its hooks.

#include "Fixed4.h"
#include "StripChart.h"
#include "TrendChannelControls.h"
#include "TrendDisplaySettings.h"
#include "TrendMeasure.h"
#include "TrendState.h"
#include "TrendYAxis.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// Trend files are exchanged with other installations in Windows-1252; %1
// lists the characters of a typed unit that they turn into "?".
inline const QString TrendUnitLossText = QStringLiteral(
    "Trend files keep only Western European characters (Windows-1252). These characters of the "
    "unit will be saved as \"?\": %1");

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QToolButton;
class TrendFileReader;

// The recorder window's controls the display works with; the window makes
// them before the display.
struct TrendChartDisplayControls {
    // The window: the display's owner and the parent of the dialogs it opens.
    QWidget* window = nullptr;
    StripChart* chart = nullptr;
    // The setup page's box for the per-channel settings; the chart's own
    // settings go to the page's "ChartColumn".
    QWidget* scaling = nullptr;
    const TrendChannelControls* channels = nullptr;
};

struct TrendChartDisplayHooks {
    // The time base gave the chart a new span (days); also while the display
    // is being made.
    std::function<void(double days)> chartSpanChanged;
    // The window's demo runs: the chart keeps its tool meanwhile.
    std::function<bool()> demoRunning;
    // Measure mode began or ended: the window's controls follow.
    std::function<void()> measureModeSwitched;
    // With a file loaded for playback: the start of its home view, where the
    // time base puts the axis minimum back to.
    std::function<std::optional<double>()> playbackHomeStart;
    // After the time base set the axis: its minimum and maximum (msecs), the
    // playback's home view from now on.
    std::function<void(double minimum, double maximum)> timeBaseApplied;
};

class TrendChartDisplay : public QObject {
    Q_OBJECT
public:
    TrendChartDisplay(const TrendChartDisplayControls& controls,
                      TrendChartDisplayHooks displayHooks);

    // ---------------------------------------------------------------- settings
    // Reads the display settings into the controls and applies them (the
    // window's FormShow while no run is active).
    void LoadSettings();
    // Writes them all but the colours (FormClose).
    void SaveSettings() const;
    // The controls' present settings.
    TrendDisplaySettings CurrentSettings() const;
    // FormClose: measure mode ends, the chart is back in plot mode, the
    // settings are written.
    void FormClose();

    // ---------------------------------------------------------------- plotting
    // Plots x (fixed point) on trend channel n's chart channel of set at the
    // newest chart point and widens the set's envelope; the displayed set's
    // axis follows when automatic adjustment allows.
    void PlotOnSet(int n, int set, Fixed4 x);
    // Sets the y axis from the settings and envelopes (with reset: back to
    // the percentage range, envelopes restarted).
    void ApplyYAxisRange(bool reset);
    TrendYAxisOptions YAxisOptions() const;
    // The unit channel n shows: the unit edit's when its check box is
    // checked; else the signal's, which the unit edit then shows too.
    QString ChannelUnit(int n, const QString& signalUnit);
    // Chart channel of trend channel n (1..6) in the displayed set.
    int DisplayedChannel(int n) const { return n - 1 + m_choChannelBase; }
    int OtherChannel(int n) const { return m_choChannelBase == 0 ? n + 5 : n - 1; }
    // Channel n prepared for a run, the demo or a loaded file: the displayed
    // chart channel is shown when visible, the other hidden; the range that
    // turns a displayed percentage back into a value is the signal's
    // (minimum..maximum) when it has one, else 0..0.
    void SetupChannelRange(int n, bool visible, std::optional<std::pair<Fixed4, Fixed4>> range);

    // ---------------------------------------------------------------- trend files
    // What the display gives to and takes from a trend file.
    // Plots trend channel n's value v of the range min..max at the newest
    // chart point on both sets: as the value and as its percentage.
    void PlotValue(int n, Fixed4 v, Fixed4 max, Fixed4 min);
    // A played-back record's value: as PlotValue, but an actual value above
    // the axis while actual values are shown without automatic scaling
    // switches automatic scaling (both adjustments) on first, so that the
    // file's values stay in view.
    void PlotFileValue(int n, Fixed4 v, Fixed4 max, Fixed4 min);
    // The texts of the six unit edits: the units a recording file carries.
    NumberedArray<QString, TrendChannelCount> UnitTexts() const;
    // After a trend file was read: its units into the unit edits, and, when
    // it says which channels use their own unit, the unit check boxes after
    // the special scaling the user accepted (all off when declined).
    void TakeFileUnits(const TrendFileReader& reader);
    // A loaded file's ranges and units: the cursor read-out turns the file's
    // percentages back into its values with them.
    void TakeFileRanges(const TrendFileReader& reader);

    // ---------------------------------------------------------------- handlers
    void TIMEBASEChange();
    // Signal1Change..Signal6Change: the list's colour shows whether channel
    // n has a signal (enabling and checking its on/off box is the window's).
    void SignalChange(int n);
    // S1CCClick..S6CCClick.
    void ChannelOnOffClick(int n);
    void REALVALClick();
    void AutoScaleCheckBoxClick();
    void YAXISRANGINGChange();
    void GridSelectChange();
    void AMPMClick();
    void Showlegend1Click();
    void WChange(int n);
    void MINLExit(int n);
    void MAXLExit(int n);
    // Unit edit n left: a unit with characters that trend files cannot keep
    // is named once (TrendUnitLossText); the edit keeps what was typed.
    void SIGUNITExit(int n);
    // Colour shape n clicked (SIGCOLOR1MouseDown..).
    void SIGCOLORMouseDown(int n);
    void SetSignalColorsClick();
    void CSRCLRMouseDown();
    // Gives both chart channels of n and its colour shape the colour.
    void SetSignalColor(int n, const QColor& color);
    QColor SignalColor(int n) const;

    void SetTool(StripChart::Tool tool);
    void OSC1MouseDown(Qt::MouseButton button);
    void TimeSelectChange();
    void OSC1CursorChange();
    // Channel n's value at a chart point, as the signal's value (a displayed
    // percentage turned back with the channel's range); none where the chart
    // holds no value.
    std::optional<double> CursorValue(int n, int index) const;

    void bibMeasModeClick();
    // Makes measure cursor k (1 or 2) current.
    void MeasCursorClick(int k);
    void bibMeasMode_CalcClick();
    void bibMeasMode_CnclClick();
    bool MeasureModeShown() const;
    int MeasureCursorIndex(int k) const {
        return k == 1 ? m_intMeasMode_CursorIndex1 : m_intMeasMode_CursorIndex2;
    }

    TrendChartDisplayHooks hooks;
    // Per trend channel: the range that turns a percentage back into a
    // value, and the file's units while a file is played back.
    TrendValues TrendFileMinimum{};
    TrendValues TrendFileMaximum{};
    NumberedArray<QString, TrendChannelCount> TrendFileUnits;
    // The stored levels (fixed point) of channels 1..6.
    NumberedArray<Fixed4, TrendChannelCount> MinimumLevel{};
    NumberedArray<Fixed4, TrendChannelCount> MaximumLevel{};

    // ---------------------------------------------------------------- controls
    QComboBox* TimeBase = nullptr;
    QScrollBar* PKNOB = nullptr;
    QLabel* Timebase_label = nullptr;
    QLabel* MinTime_Label = nullptr;
    QComboBox* YAXISRANGING = nullptr;
    QCheckBox* AutoScaleCheckBox = nullptr;
    QCheckBox* MaxScaleAdjust = nullptr;
    QCheckBox* MinScaleAdjust = nullptr;
    QCheckBox* RealVal = nullptr;
    QComboBox* GridSelect = nullptr;
    QComboBox* TimeSelect = nullptr;
    QLabel* CSRCLR = nullptr;
    QCheckBox* AMPM = nullptr;
    QCheckBox* Showlegend1 = nullptr;
    QPushButton* BitBtn1 = nullptr; // "Change signal colors"
    NumberedArray<QCheckBox*, TrendChannelCount> CB{};
    NumberedArray<QLineEdit*, TrendChannelCount> SIGUNIT{};
    NumberedArray<QLineEdit*, TrendChannelCount> MINL{};
    NumberedArray<QLineEdit*, TrendChannelCount> MAXL{};
    NumberedArray<QLabel*, TrendChannelCount> SIGCOLOR{};
    NumberedArray<QComboBox*, TrendChannelCount> W{};
    QPushButton* NormalModeOn1 = nullptr;
    QPushButton* CursorModeOn1 = nullptr;
    QPushButton* ScrollModeOn1 = nullptr;
    QPushButton* ZoomModeOn1 = nullptr;
    QPushButton* bibMeasMode = nullptr;
    QTabWidget* SignalPages = nullptr;
    QWidget* ctsMeasMode = nullptr;
    QToolButton* spbMeasMode_Curs1 = nullptr;
    QToolButton* spbMeasMode_Curs2 = nullptr;
    QLineEdit* edtMeasMode_Curs1 = nullptr;
    QLineEdit* edtMeasMode_Curs2 = nullptr;
    QLineEdit* edtMeasMode_TimePeriod = nullptr;
    QRadioButton* rbMeasMode_Mean = nullptr;
    QRadioButton* rbMeasMode_Min = nullptr;
    QRadioButton* rbMeasMode_Max = nullptr;
    QRadioButton* rbMeasMode_PeakToPeak = nullptr;
    QPushButton* bibMeasMode_Calc = nullptr;
    QPushButton* bibMeasMode_Cncl = nullptr;
    NumberedArray<QLabel*, TrendChannelCount> lblMeasMode_Sig{};
    NumberedArray<QLineEdit*, TrendChannelCount> edtMeasMode_Sig{};
    NumberedArray<QLabel*, TrendChannelCount> shpMeasMode_Sig{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSetupControls(QWidget* scaling);
    void buildModeButtons();
    void buildMeasurePage();
    void applySettings(const TrendDisplaySettings& s);
    int channelRow(int n) const;
    QString channelUnitForReadOut(int n) const;
    QString valueText(int n, double value) const;
    void measureCursorMoved();

    QWidget* m_window;
    StripChart* m_chart;
    const TrendChannelControls& m_channels;
    TrendYAxis m_yAxis;
    quint8 m_choChannelBase = PercentageSet;
    // Set while the settings are put into the controls: their handlers wait.
    bool m_blnLoading = false;
    // The unit text each edit last warned about.
    NumberedArray<QString, TrendChannelCount> m_unitWarned;

    // Measure mode.
    QString m_strMeasMode_Original_Hint;
    StripChart::Tool m_icmMeasMode_Original_ToolBarMode = StripChart::Tool::Plot;
    int m_intMeasMode_Original_CursorIndex = -1;
    int m_intMeasMode_CursorIndex1 = -1;
    int m_intMeasMode_CursorIndex2 = -1;
    int m_intMeasMode_Current = 1;
    double m_dblMeasMode_Time1 = 0;
    double m_dblMeasMode_Time2 = 0;
};
