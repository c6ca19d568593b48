/*
 * Builds the trend chart's controls around the window's StripChart: the "Chart" setup box, one
 * scaling row per channel, the tool-mode buttons and a "Measure Mode" tab beside the signal panel.
 * Each signal n is plotted into two chart channels, one per value set (actual values and
 * percentages). m_choChannelBase picks which set is shown, and the other set stays hidden.
 * applySettings, LoadSettings and CurrentSettings move the controls to and from
 * TrendDisplaySettings. m_blnLoading and the global FormSettingsLoaded keep handlers from
 * redrawing while settings are applied. The hooks report span, time-base and measure-mode changes
 * back to the window.
 */
#include "TrendChartDisplay.h"

#include "ColorChoice.h"
#include "DeviceState.h"
#include "Messages.h"
#include "RowChecks.h"
#include "SigColor.h"
#include "SignalScaling.h"
#include "SignalText.h"
#include "TextEncoding.h"
#include "TrendFileReader.h"
#include "TrendRun.h"
#include "TrendTimeBase.h"
#include "WuvoShared.h"
#include "WuvoUiHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

namespace {

// Tooltips that SetTool puts on the chart for each tool.
const QString PlotHint =
    QStringLiteral("Click here to activate cursor, right button to hide cursor");
const QString CursorHint = QStringLiteral("CURSOR MODE: Click right mouse button to hide cursor");
const QString ScrollHint = QStringLiteral("Hold left mouse button down to scroll");
const QString ZoomHint = QStringLiteral("Hold right mouse button down to draw zoom box");

// Qt time formats for the X axis; "ap" prints am/pm, the other shows the 24-hour clock.
const QString AmPmFormat = QStringLiteral("hh:mm:ss.zzz ap");
const QString DayFormat = QStringLiteral("hh:mm:ss.zzz");

// Grid items "Solid" .. "Dash Dot Dot", then "None".
const std::array<Qt::PenStyle, GridStyleCount> GridStyles = {
    Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};

// A fixed-size coloured label used as a clickable swatch. The caller installs this object's event
// filter so a press reaches eventFilter, since a QLabel has no click signal.
QLabel* NewShape(QWidget* parent, const QString& name, const QString& hint) {
    auto* shape = new QLabel(parent);
    shape->setObjectName(name);
    shape->setToolTip(hint);
    shape->setFixedSize(40, 16);
    shape->setCursor(Qt::PointingHandCursor);
    return shape;
}

// Levels are shown with two decimals in the locale's number format.
QString LevelText(Fixed4 value) {
    return FormatFixed4(0, 2, nfLocale, value);
}

} // namespace

// The controls struct must supply the window, the chart, the channel rows and a scaling widget
// that has a parent and a layout, because the build steps below dereference all of them.
TrendChartDisplay::TrendChartDisplay(const TrendChartDisplayControls& controls,
                                     TrendChartDisplayHooks displayHooks)
    : QObject(controls.window), hooks(std::move(displayHooks)), m_window(controls.window),
      m_chart(controls.chart), m_channels(*controls.channels) {
    setObjectName(QStringLiteral("TrendChartDisplay"));
    MaximumLevel.fill(1000000);
    buildSetupControls(controls.scaling);
    buildModeButtons();
    buildMeasurePage();
    StripChart* chart = m_chart;
    connect(chart, &StripChart::MousePressed, this,
            [this](Qt::MouseButton button) { OSC1MouseDown(button); });
    connect(chart, &StripChart::CursorChanged, this, [this](int) { OSC1CursorChange(); });
    for (int n = 1; n <= TrendChannelCount; ++n) {
        connect(m_channels.Signal[n], &QComboBox::currentIndexChanged, this,
                [this, n] { SignalChange(n); });
        // Run once per channel so each signal list is coloured before any selection change fires.
        SignalChange(n);
    }
    // The chart starts with the defaults until the settings are read.
    applySettings(TrendDisplaySettings{});
}

// ---------------------------------------------------------------- building

void TrendChartDisplay::buildSetupControls(QWidget* scaling) {
    // The chart box goes into the scaling widget's parent page; the per-channel box goes into the
    // scaling widget itself.
    QWidget* setupPage = scaling->parentWidget();
    auto* box = new QGroupBox(QStringLiteral("Chart"), setupPage);
    box->setObjectName(QStringLiteral("ChartSetup"));
    auto* grid = new QGridLayout(box);
    TimeBase = new QComboBox(box);
    TimeBase->setObjectName(QStringLiteral("TimeBase"));
    TimeBase->addItems(TimeBaseItems());
    PKNOB = new QScrollBar(Qt::Horizontal, box);
    PKNOB->setObjectName(QStringLiteral("PKNOB"));
    PKNOB->setToolTip(QStringLiteral("Time Span"));
    // The span knob runs 1..100; TIMEBASEChange turns its value and the time-base item into days
    // with TimeBaseSpanDays.
    PKNOB->setRange(1, 100);
    PKNOB->setMinimumWidth(160);
    Timebase_label = new QLabel(box);
    Timebase_label->setObjectName(QStringLiteral("Timebase_label"));
    Timebase_label->setMinimumWidth(70);
    MinTime_Label = new QLabel(box);
    MinTime_Label->setObjectName(QStringLiteral("MinTime_Label"));
    YAXISRANGING = new QComboBox(box);
    YAXISRANGING->setObjectName(QStringLiteral("YAXISRANGING"));
    // Item 1 is the symmetric range that YAxisOptions reads as SymmetricPercent.
    YAXISRANGING->addItems({QStringLiteral("0 - 120%"), QStringLiteral("-120% to 120%")});
    const auto check = [box](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, box);
        c->setObjectName(QLatin1String(name));
        return c;
    };
    AutoScaleCheckBox = check("AutoScaleCheckBox", QStringLiteral("Automatic Scaling"));
    MaxScaleAdjust = check("MaxScaleAdjust", QStringLiteral("Maximum Adjust Enabled"));
    MinScaleAdjust = check("MinScaleAdjust", QStringLiteral("Minimum Adjust Enabled"));
    RealVal = check("RealVal", QStringLiteral("Display Actual Values on Y-Axis"));
    AMPM = check("AMPM", QStringLiteral("12 Hr am/pm X-axis"));
    Showlegend1 = check("Showlegend1", QStringLiteral("Show legend"));
    GridSelect = new QComboBox(box);
    GridSelect->setObjectName(QStringLiteral("GridSelect"));
    // The item order must match GridStyles: "None" at index 5 maps to Qt::NoPen.
    GridSelect->addItems({QStringLiteral("Solid"), QStringLiteral("Dash"), QStringLiteral("Dots"),
                          QStringLiteral("Dot Dash Dot"), QStringLiteral("Dash Dot Dot"),
                          QStringLiteral("None")});
    TimeSelect = new QComboBox(box);
    TimeSelect->setObjectName(QStringLiteral("TimeSelect"));
    // Item i selects channel i+1 as the cursor signal (see TimeSelectChange).
    for (int n = 1; n <= TrendChannelCount; ++n)
        TimeSelect->addItem(QString::number(n));
    CSRCLR = NewShape(box, QStringLiteral("CSRCLR"),
                      QStringLiteral("Click here to change cursor color"));
    SetShapeColor(CSRCLR, m_chart->CursorColor());
    CSRCLR->installEventFilter(this);
    BitBtn1 = new QPushButton(QStringLiteral("Change signal colors"), box);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto* span = new QHBoxLayout;
    span->addWidget(TimeBase);
    span->addWidget(PKNOB, 1);
    span->addWidget(Timebase_label);
    span->addWidget(new QLabel(QStringLiteral("min."), box));
    span->addWidget(MinTime_Label);
    grid->addWidget(new QLabel(QStringLiteral("Time base:"), box), 0, 0);
    grid->addLayout(span, 0, 1, 1, 2);
    // Two columns of choices keep the box narrow.
    grid->addWidget(new QLabel(QStringLiteral("Y axis:"), box), 1, 0);
    grid->addWidget(YAXISRANGING, 1, 1);
    grid->addWidget(RealVal, 1, 2);
    grid->addWidget(AutoScaleCheckBox, 2, 1);
    grid->addWidget(MaxScaleAdjust, 2, 2);
    grid->addWidget(MinScaleAdjust, 3, 2);
    grid->addWidget(new QLabel(QStringLiteral("Grid:"), box), 4, 0);
    grid->addWidget(GridSelect, 4, 1);
    grid->addWidget(AMPM, 4, 2);
    grid->addWidget(Showlegend1, 5, 2);
    auto* cursor = new QHBoxLayout;
    cursor->addWidget(TimeSelect);
    cursor->addWidget(CSRCLR);
    cursor->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Cursor signal:"), box), 5, 0);
    grid->addLayout(cursor, 5, 1);
    grid->addWidget(BitBtn1, 6, 1, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // At the end of the page's chart column, above its closing stretch.
    for (QBoxLayout* column : setupPage->findChildren<QBoxLayout*>())
        if (column->objectName() == QLatin1String("ChartColumn")) {
            // Inserted before the column's last item, its closing stretch; std::max keeps the
            // index at 0 for an empty layout.
            column->insertWidget(std::max(column->count() - 1, 0), box);
            break;
        }

    // Per channel: unit switch and unit, levels, colour and line width.
    auto* channelBox = new QGroupBox(QStringLiteral("Signals"), scaling);
    auto* rows = new QGridLayout(channelBox);
    rows->addWidget(new QLabel(QStringLiteral("Unit"), channelBox), 0, 1);
    rows->addWidget(new QLabel(QStringLiteral("Min. level"), channelBox), 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("Max. level"), channelBox), 0, 3);
    rows->addWidget(new QLabel(QStringLiteral("Color"), channelBox), 0, 4);
    rows->addWidget(new QLabel(QStringLiteral("Width"), channelBox), 0, 5);
    // Level edits accept digits, the minus sign and the program's decimal separator.
    const TCharSet levelKeys = MakeCharSet(QStringLiteral("0123456789-")) |
                               MakeCharSet(QString(ProgramNumberFormat().DecimalSeparator));
    for (int n = 1; n <= TrendChannelCount; ++n) {
        auto* cb = new QCheckBox(
            n == 1 ? QStringLiteral("Signal 1") : QStringLiteral("Signal %1:").arg(n), channelBox);
        cb->setObjectName(QStringLiteral("CB%1").arg(n));
        auto* unit = new QLineEdit(channelBox);
        unit->setObjectName(QStringLiteral("SIG%1UNIT").arg(n));
        unit->setMaximumWidth(72);
        auto* minl = new QLineEdit(channelBox);
        minl->setObjectName(QStringLiteral("MINL%1").arg(n));
        auto* maxl = new QLineEdit(channelBox);
        maxl->setObjectName(QStringLiteral("MAXL%1").arg(n));
        for (QLineEdit* e : {minl, maxl}) {
            e->setMaximumWidth(72);
            e->setAlignment(Qt::AlignRight);
            TKeyFilter::Install(e, levelKeys);
        }
        // Presses on this swatch reach SIGCOLORMouseDown through eventFilter.
        auto* shape = NewShape(channelBox, QStringLiteral("SIGCOLOR%1").arg(n),
                               QStringLiteral("Click here to change signal color"));
        shape->installEventFilter(this);
        auto* width = new QComboBox(channelBox);
        width->setObjectName(QStringLiteral("W%1").arg(n));
        width->setToolTip(QStringLiteral("Select signal width"));
        width->addItems({QStringLiteral("1X"), QStringLiteral("2X"), QStringLiteral("3X"),
                         QStringLiteral("4X")});
        rows->addWidget(cb, n, 0);
        rows->addWidget(unit, n, 1);
        rows->addWidget(minl, n, 2);
        rows->addWidget(maxl, n, 3);
        rows->addWidget(shape, n, 4);
        rows->addWidget(width, n, 5);
        CB[n] = cb;
        SIGUNIT[n] = unit;
        MINL[n] = minl;
        MAXL[n] = maxl;
        SIGCOLOR[n] = shape;
        W[n] = width;
        // editingFinished fires on Enter and when focus leaves, so each level is checked on both.
        connect(unit, &QLineEdit::editingFinished, this, [this, n] { SIGUNITExit(n); });
        connect(minl, &QLineEdit::editingFinished, this, [this, n] { MINLExit(n); });
        connect(maxl, &QLineEdit::editingFinished, this, [this, n] { MAXLExit(n); });
        // Width changes apply to both chart channels of the signal at once (WChange).
        connect(width, &QComboBox::currentIndexChanged, this, [this, n] { WChange(n); });
    }
    rows->setColumnStretch(6, 1);
    scaling->layout()->addWidget(channelBox);

    connect(TimeBase, &QComboBox::currentIndexChanged, this, [this] { TIMEBASEChange(); });
    // Both the time-base list and the span knob recompute the span through the same handler.
    connect(PKNOB, &QScrollBar::valueChanged, this, [this] { TIMEBASEChange(); });
    connect(YAXISRANGING, &QComboBox::currentIndexChanged, this, [this] { YAXISRANGINGChange(); });
    connect(AutoScaleCheckBox, &QCheckBox::clicked, this, [this] { AutoScaleCheckBoxClick(); });
    // All three scaling boxes share one handler, because YAxisOptions reads all three together.
    connect(MaxScaleAdjust, &QCheckBox::clicked, this, [this] { AutoScaleCheckBoxClick(); });
    connect(MinScaleAdjust, &QCheckBox::clicked, this, [this] { AutoScaleCheckBoxClick(); });
    connect(RealVal, &QCheckBox::clicked, this, [this] { REALVALClick(); });
    connect(GridSelect, &QComboBox::currentIndexChanged, this, [this] { GridSelectChange(); });
    connect(AMPM, &QCheckBox::clicked, this, [this] { AMPMClick(); });
    connect(Showlegend1, &QCheckBox::clicked, this, [this] { Showlegend1Click(); });
    connect(TimeSelect, &QComboBox::currentIndexChanged, this, [this] { TimeSelectChange(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { SetSignalColorsClick(); });
}

void TrendChartDisplay::buildModeButtons() {
    QWidget* page = m_chart->parentWidget();
    auto* row = new QHBoxLayout;
    const auto button = [page, row](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    NormalModeOn1 = button("NormalModeOn1", QStringLiteral("Normal"));
    CursorModeOn1 = button("CursorModeOn1", QStringLiteral("Cursor"));
    ScrollModeOn1 = button("ScrollModeOn1", QStringLiteral("Scroll"));
    ZoomModeOn1 = button("ZoomModeOn1", QStringLiteral("Zoom"));
    bibMeasMode = button("bibMeasMode", QStringLiteral("Measure"));
    row->addStretch(1);
    // The row goes under the page layout's first item, and only when that layout is a QVBoxLayout.
    if (auto* pageLayout = qobject_cast<QVBoxLayout*>(page->layout()))
        pageLayout->insertLayout(1, row);
    connect(NormalModeOn1, &QPushButton::clicked, this,
            [this] { SetTool(StripChart::Tool::Plot); });
    connect(CursorModeOn1, &QPushButton::clicked, this,
            [this] { SetTool(StripChart::Tool::Cursor); });
    connect(ScrollModeOn1, &QPushButton::clicked, this,
            [this] { SetTool(StripChart::Tool::Scroll); });
    connect(ZoomModeOn1, &QPushButton::clicked, this,
            [this] { SetTool(StripChart::Tool::ZoomBox); });
    connect(bibMeasMode, &QPushButton::clicked, this, [this] { bibMeasModeClick(); });
}

void TrendChartDisplay::buildMeasurePage() {
    QWidget* page = m_chart->parentWidget();
    auto* signalsBox = page->findChild<QWidget*>(QStringLiteral("SignalPanel"));
    SignalPages = new QTabWidget(page);
    SignalPages->setObjectName(QStringLiteral("SignalPages"));
    if (signalsBox && page->layout()) {
        // replaceWidget hands back the layout item that held the panel, and it is deleted here.
        // The panel then becomes tab 0.
        delete page->layout()->replaceWidget(signalsBox, SignalPages);
        SignalPages->addTab(signalsBox, QStringLiteral("Signals"));
        // The tab names the page.
        if (auto* box = qobject_cast<QGroupBox*>(signalsBox))
            box->setTitle(QString());
    }
    // Created without a parent; addTab reparents it to the tab widget.
    ctsMeasMode = new QWidget;
    ctsMeasMode->setObjectName(QStringLiteral("ctsMeasMode"));
    SignalPages->addTab(ctsMeasMode, QStringLiteral("Measure Mode"));
    auto* layout = new QHBoxLayout(ctsMeasMode);

    auto* cursors = new QGridLayout;
    spbMeasMode_Curs1 = new QToolButton(ctsMeasMode);
    spbMeasMode_Curs1->setObjectName(QStringLiteral("spbMeasMode_Curs1"));
    spbMeasMode_Curs1->setText(QStringLiteral("Cursor 1"));
    spbMeasMode_Curs2 = new QToolButton(ctsMeasMode);
    spbMeasMode_Curs2->setObjectName(QStringLiteral("spbMeasMode_Curs2"));
    spbMeasMode_Curs2->setText(QStringLiteral("Cursor 2"));
    // Checkable so the pressed button marks the cursor being placed; MeasCursorClick keeps exactly
    // one of the two checked.
    for (QToolButton* b : {spbMeasMode_Curs1, spbMeasMode_Curs2})
        b->setCheckable(true);
    const auto readOnly = [this](const char* name) {
        auto* e = new QLineEdit(ctsMeasMode);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        return e;
    };
    edtMeasMode_Curs1 = readOnly("edtMeasMode_Curs1");
    edtMeasMode_Curs2 = readOnly("edtMeasMode_Curs2");
    edtMeasMode_TimePeriod = readOnly("edtMeasMode_TimePeriod");
    cursors->addWidget(spbMeasMode_Curs1, 0, 0);
    cursors->addWidget(edtMeasMode_Curs1, 0, 1);
    cursors->addWidget(spbMeasMode_Curs2, 1, 0);
    cursors->addWidget(edtMeasMode_Curs2, 1, 1);
    cursors->addWidget(new QLabel(QStringLiteral("Measured Time Period:"), ctsMeasMode), 2, 0);
    cursors->addWidget(edtMeasMode_TimePeriod, 2, 1);
    layout->addLayout(cursors);

    auto* kinds = new QVBoxLayout;
    const auto radio = [this, kinds](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, ctsMeasMode);
        r->setObjectName(QLatin1String(name));
        kinds->addWidget(r);
        return r;
    };
    rbMeasMode_Mean = radio("rbMeasMode_Mean", QStringLiteral("Average Value (Mean)"));
    rbMeasMode_Min = radio("rbMeasMode_Min", QStringLiteral("Minimum (Smallest) Value"));
    rbMeasMode_Max = radio("rbMeasMode_Max", QStringLiteral("Maximum (Largest) Value"));
    rbMeasMode_PeakToPeak =
        radio("rbMeasMode_PeakToPeak", QStringLiteral("Peak to Peak Value (Range)"));
    rbMeasMode_Mean->setChecked(true);
    layout->addLayout(kinds);

    auto* results = new QGridLayout;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        auto* shape = new QLabel(ctsMeasMode);
        shape->setObjectName(QStringLiteral("shpMeasMode_Sig%1").arg(n));
        shape->setFixedSize(14, 14);
        auto* label = new QLabel(ctsMeasMode);
        label->setObjectName(QStringLiteral("lblMeasMode_Sig%1").arg(n));
        auto* edit = new QLineEdit(ctsMeasMode);
        edit->setObjectName(QStringLiteral("edtMeasMode_Sig%1").arg(n));
        edit->setReadOnly(true);
        // Results sit in three rows and two groups of three columns. For example, n=5 gives row 1
        // and columns 3 to 5.
        const int row = (n - 1) % 3;
        const int column = (n - 1) / 3 * 3;
        results->addWidget(shape, row, column);
        results->addWidget(label, row, column + 1);
        results->addWidget(edit, row, column + 2);
        shpMeasMode_Sig[n] = shape;
        lblMeasMode_Sig[n] = label;
        edtMeasMode_Sig[n] = edit;
    }
    layout->addLayout(results, 1);

    auto* buttons = new QVBoxLayout;
    bibMeasMode_Calc = new QPushButton(QStringLiteral("C&alculate"), ctsMeasMode);
    bibMeasMode_Calc->setObjectName(QStringLiteral("bibMeasMode_Calc"));
    bibMeasMode_Cncl = new QPushButton(QStringLiteral("Cancel"), ctsMeasMode);
    bibMeasMode_Cncl->setObjectName(QStringLiteral("bibMeasMode_Cncl"));
    buttons->addWidget(bibMeasMode_Calc);
    buttons->addWidget(bibMeasMode_Cncl);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The page is reached through "Measure" only.
    SignalPages->setTabEnabled(1, false);

    connect(spbMeasMode_Curs1, &QToolButton::clicked, this, [this] { MeasCursorClick(1); });
    connect(spbMeasMode_Curs2, &QToolButton::clicked, this, [this] { MeasCursorClick(2); });
    connect(bibMeasMode_Calc, &QPushButton::clicked, this, [this] { bibMeasMode_CalcClick(); });
    connect(bibMeasMode_Cncl, &QPushButton::clicked, this, [this] { bibMeasMode_CnclClick(); });
}

// Presses on a swatch are consumed (true), so the label gets no press of its own. Every other
// event goes to the base class.
bool TrendChartDisplay::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == CSRCLR) {
            CSRCLRMouseDown();
            return true;
        }
        for (int n = 1; n <= TrendChannelCount; ++n)
            if (watched == SIGCOLOR[n]) {
                SIGCOLORMouseDown(n);
                return true;
            }
    }
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------- settings

void TrendChartDisplay::applySettings(const TrendDisplaySettings& s) {
    // Raised so TIMEBASEChange and YAXISRANGINGChange ignore the index signals set off below.
    // Checkbox handlers listen to clicked, which setChecked does not emit, so they stay quiet too.
    m_blnLoading = true;
    Showlegend1->setChecked(s.Legend);
    m_chart->SetLegendVisible(s.Legend);
    AMPM->setChecked(s.AmPm);
    m_chart->SetXLabelFormat(s.AmPm ? AmPmFormat : DayFormat);
    GridSelect->setCurrentIndex(s.Grid);
    // Called directly, because currentIndexChanged does not fire when the index is unchanged.
    GridSelectChange();
    for (int n = 1; n <= TrendChannelCount; ++n)
        SetSignalColor(n, s.Colors[n]);
    YAXISRANGING->setCurrentIndex(s.YScale);
    TimeBase->setCurrentIndex(s.TimeBase);
    PKNOB->setValue(s.TimeSpan);
    // Lowered only after both the time base and the span are set, so the span is computed once
    // from the pair.
    m_blnLoading = false;
    TIMEBASEChange();
    m_blnLoading = true;
    AutoScaleCheckBox->setChecked(s.AutoY);
    MaxScaleAdjust->setChecked(s.MaxY);
    MinScaleAdjust->setChecked(s.MinY);
    RealVal->setChecked(s.RealValues);
    m_chart->SetYTitle(TrendYAxis::Title(YAxisOptions()));
    // Set directly, without REALVALClick, so no visibility swap runs while loading.
    m_choChannelBase = s.RealValues ? ActualValueSet : PercentageSet;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        W[n]->setCurrentIndex(s.LineWidth[n]);
        // Called directly for the same reason as GridSelectChange: an unchanged index emits
        // nothing.
        WChange(n);
    }
    for (int n = 1; n <= TrendChannelCount; ++n) {
        MinimumLevel[n] = s.MinLevel[n];
        MaximumLevel[n] = s.MaxLevel[n];
        // setText does not emit editingFinished, so the levels are not checked again here.
        MINL[n]->setText(LevelText(s.MinLevel[n]));
        MAXL[n]->setText(LevelText(s.MaxLevel[n]));
        CB[n]->setChecked(s.UnitActive[n]);
        SIGUNIT[n]->setText(s.Unit[n]);
    }
    m_blnLoading = false;
}

// Visibility is read from the set displayed before applySettings and written to the set displayed
// after it. The other set of each signal is hidden.
void TrendChartDisplay::LoadSettings() {
    const TrendDisplaySettings s = LoadTrendDisplaySettings();
    // The displayed set may change: each channel keeps its visibility.
    NumberedArray<bool, TrendChannelCount> shown{};
    for (int n = 1; n <= TrendChannelCount; ++n)
        shown[n] = m_chart->IsChannelVisible(DisplayedChannel(n));
    applySettings(s);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        m_chart->SetChannelVisible(DisplayedChannel(n), shown[n]);
        m_chart->SetChannelVisible(OtherChannel(n), false);
    }
}

TrendDisplaySettings TrendChartDisplay::CurrentSettings() const {
    TrendDisplaySettings s;
    s.Legend = Showlegend1->isChecked();
    s.AmPm = AMPM->isChecked();
    // An empty list gives index -1, which is stored as 0 or, for the time base, as the default.
    s.Grid = std::max(GridSelect->currentIndex(), 0);
    s.YScale = std::max(YAXISRANGING->currentIndex(), 0);
    s.TimeBase = TimeBase->currentIndex() < 0 ? DefaultTrendTimeBase : TimeBase->currentIndex();
    s.TimeSpan = PKNOB->value();
    s.AutoY = AutoScaleCheckBox->isChecked();
    s.MaxY = MaxScaleAdjust->isChecked();
    s.MinY = MinScaleAdjust->isChecked();
    s.RealValues = RealVal->isChecked();
    for (int n = 1; n <= TrendChannelCount; ++n) {
        s.Colors[n] = SignalColor(n);
        s.LineWidth[n] = std::max(W[n]->currentIndex(), 0);
        s.MinLevel[n] = MinimumLevel[n];
        s.MaxLevel[n] = MaximumLevel[n];
        s.UnitActive[n] = CB[n]->isChecked();
        s.Unit[n] = SIGUNIT[n]->text();
    }
    return s;
}

void TrendChartDisplay::SaveSettings() const {
    SaveTrendDisplaySettings(CurrentSettings());
}

// Measure mode is left first so the chart gets back its tool, hint and cursor. Then the plot tool
// is set (a running demo skips this), and last the settings are saved.
void TrendChartDisplay::FormClose() {
    if (MeasureModeShown())
        bibMeasMode_CnclClick();
    SetTool(StripChart::Tool::Plot);
    SaveSettings();
}

// ---------------------------------------------------------------- y axis and plotting

TrendYAxisOptions TrendChartDisplay::YAxisOptions() const {
    TrendYAxisOptions o;
    o.AutoScale = AutoScaleCheckBox->isChecked();
    o.MaxAdjust = MaxScaleAdjust->isChecked();
    o.MinAdjust = MinScaleAdjust->isChecked();
    o.RealValues = RealVal->isChecked();
    o.SymmetricPercent = YAXISRANGING->currentIndex() == 1;
    o.MajorTicks = m_chart->YMajorTicks();
    o.MinorTicks = StripChart::MinorYTicks;
    return o;
}

void TrendChartDisplay::ApplyYAxisRange(bool reset) {
    const TrendYAxisOptions options = YAxisOptions();
    // m_yAxis works out the range from the options, and reset is handed on to it; the chart only
    // takes the result.
    const TrendYRange range = m_yAxis.ApplyYAxisRange(reset, options);
    m_chart->SetYRange(range.Minimum, range.Maximum);
    m_chart->SetYTitle(TrendYAxis::Title(options));
}

// Writes sample x of signal n into chart channel set+n-1 at the newest point, so the caller must
// have added that point first.
void TrendChartDisplay::PlotOnSet(int n, int set, Fixed4 x) {
    if (n < 1 || n > TrendChannelCount)
        return;
    StripChart* chart = m_chart;
    const double value = static_cast<double>(Fixed4ToExtended(x));
    TrendYRange axis{chart->YMinimum(), chart->YMaximum()};
    const TrendYAxisOptions options = YAxisOptions();
    const bool moved = m_yAxis.PlotOnSet(set, value, options, axis);
    chart->SetValue(set + n - 1, chart->PointCount() - 1, value);
    // The Y range and title are only updated when m_yAxis reports that the axis moved.
    if (moved) {
        chart->SetYRange(axis.Minimum, axis.Maximum);
        chart->SetYTitle(TrendYAxis::Title(options));
    }
}

QString TrendChartDisplay::ChannelUnit(int n, const QString& signalUnit) {
    if (n < 1 || n > TrendChannelCount)
        return signalUnit;
    // With the unit switch on, the user's unit wins. Otherwise the edit is overwritten with the
    // signal's unit.
    if (CB[n]->isChecked())
        return SIGUNIT[n]->text();
    SetEditText(SIGUNIT[n], signalUnit);
    return signalUnit;
}

void TrendChartDisplay::SetupChannelRange(int n, bool visible,
                                          std::optional<std::pair<Fixed4, Fixed4>> range) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // No range gives 0 and 0.
    TrendFileMinimum[n] = range ? range->first : 0;
    TrendFileMaximum[n] = range ? range->second : 0;
    m_chart->SetChannelVisible(DisplayedChannel(n), visible);
    m_chart->SetChannelVisible(OtherChannel(n), false);
}

// ---------------------------------------------------------------- trend files

void TrendChartDisplay::PlotValue(int n, Fixed4 v, Fixed4 max, Fixed4 min) {
    // Both sets get every sample, so switching between actual values and percentages only swaps
    // which channels are visible, with no replot.
    PlotOnSet(n, ActualValueSet, v);
    PlotOnSet(n, PercentageSet, TrendPercent(v, max, min));
}

void TrendChartDisplay::PlotFileValue(int n, Fixed4 v, Fixed4 max, Fixed4 min) {
    // Showing actual values on a fixed axis, a value above the top (for example 150 with a top of
    // 100) turns on automatic scaling with both adjusts. setChecked emits no clicked, so the new
    // options take effect on the next plot.
    if (RealVal->isChecked() && !AutoScaleCheckBox->isChecked() &&
        static_cast<double>(Fixed4ToExtended(v)) > m_chart->YMaximum()) {
        AutoScaleCheckBox->setChecked(true);
        MaxScaleAdjust->setChecked(true);
        MinScaleAdjust->setChecked(true);
    }
    PlotValue(n, v, max, min);
}

NumberedArray<QString, TrendChannelCount> TrendChartDisplay::UnitTexts() const {
    NumberedArray<QString, TrendChannelCount> units;
    for (int n = 1; n <= TrendChannelCount; ++n)
        units[n] = SIGUNIT[n]->text();
    return units;
}

void TrendChartDisplay::TakeFileUnits(const TrendFileReader& reader) {
    // Only what the file actually held replaces the units and unit switches.
    if (reader.UnitsRead)
        for (int n = 1; n <= TrendChannelCount; ++n)
            SIGUNIT[n]->setText(reader.TrendFileUnits[n]);
    if (reader.ScaleActiveRead)
        for (int n = 1; n <= TrendChannelCount; ++n)
            CB[n]->setChecked(reader.SpecialScaling[n]);
}

void TrendChartDisplay::TakeFileRanges(const TrendFileReader& reader) {
    TrendFileMinimum = reader.TrendFileMinimum;
    TrendFileMaximum = reader.TrendFileMaximum;
    // Kept for playback read-out: CursorValue converts percentages with these ranges, and
    // channelUnitForReadOut uses these units.
    TrendFileUnits = reader.TrendFileUnits;
}

// ---------------------------------------------------------------- display handlers

void TrendChartDisplay::TIMEBASEChange() {
    // applySettings calls this once itself after lowering the flag.
    if (m_blnLoading)
        return;
    const int item = TimeBase->currentIndex();
    const double span = TimeBaseSpanDays(item, PKNOB->value());
    if (item >= 0) {
        SetControlText(Timebase_label, TimeBaseLabel(item, PKNOB->value()));
        SetControlText(MinTime_Label, MinimumTimeLabel(item));
    }
    if (hooks.chartSpanChanged)
        hooks.chartSpanChanged(span);
    // Before the settings are loaded only the labels and the span hook are updated; the chart's X
    // range is left alone.
    if (!FormSettingsLoaded)
        return;
    StripChart* chart = m_chart;
    double minimum = chart->XMinimum();
    // In playback, the home start from the hook replaces the chart's current left edge.
    if (PlaybackLoaded && hooks.playbackHomeStart)
        if (const std::optional<double> home = hooks.playbackHomeStart())
            minimum = *home;
    // X values are milliseconds, so the span in days is multiplied by 86,400,000. For example, 0.5
    // days gives 43,200,000 ms.
    chart->SetXRange(minimum, minimum + span * 86400000.0);
    if (hooks.timeBaseApplied)
        hooks.timeBaseApplied(chart->XMinimum(), chart->XMaximum());
}

void TrendChartDisplay::SignalChange(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // A list with a signal stands out in yellow; one without is pale blue.
    QComboBox* list = m_channels.Signal[n];
    const QColor color = m_channels.ChannelSelected(n) ? QColor(Qt::yellow) : QColor(217, 233, 251);
    QPalette palette = list->palette();
    // Base and Button are coloured in every colour group, so the colour shows whatever the style
    // paints and when the list is disabled.
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button})
            palette.setColor(group, role, color);
    list->setPalette(palette);
}

void TrendChartDisplay::ChannelOnOffClick(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // Only the displayed set's channel follows the box. The cursor read-out is refreshed when the
    // cursor is showing.
    m_chart->SetChannelVisible(DisplayedChannel(n), m_channels.SCC[n]->isChecked());
    if (m_chart->CurrentTool() == StripChart::Tool::Cursor)
        OSC1CursorChange();
}

void TrendChartDisplay::AutoScaleCheckBoxClick() {
    if (!FormSettingsLoaded)
        return;
    ApplyYAxisRange(false);
}

void TrendChartDisplay::YAXISRANGINGChange() {
    if (m_blnLoading || !FormSettingsLoaded)
        return;
    ApplyYAxisRange(false);
}

void TrendChartDisplay::REALVALClick() {
    if (!FormSettingsLoaded)
        return;
    // The Y range is applied for the new option even when the shown set stays the same.
    AutoScaleCheckBoxClick();
    const quint8 base = RealVal->isChecked() ? ActualValueSet : PercentageSet;
    if (base == m_choChannelBase)
        return;
    // Visibility is read from the old set before m_choChannelBase changes, then applied to the new
    // set while the old one is hidden.
    NumberedArray<bool, TrendChannelCount> shown{};
    for (int n = 1; n <= TrendChannelCount; ++n)
        shown[n] = m_chart->IsChannelVisible(DisplayedChannel(n));
    m_choChannelBase = base;
    ApplyYAxisRange(false);
    for (int n = 1; n <= TrendChannelCount; ++n) {
        m_chart->SetChannelVisible(DisplayedChannel(n), shown[n]);
        m_chart->SetChannelVisible(OtherChannel(n), false);
    }
    if (m_chart->CurrentTool() == StripChart::Tool::Cursor)
        OSC1CursorChange();
}

void TrendChartDisplay::GridSelectChange() {
    const int item = GridSelect->currentIndex();
    // Any index outside the table, including -1, falls back to a solid grid.
    m_chart->SetGridStyle(GridStyles[item >= 0 && item < GridStyleCount ? item : 0]);
}

void TrendChartDisplay::AMPMClick() {
    if (!FormSettingsLoaded)
        return;
    m_chart->SetXLabelFormat(AMPM->isChecked() ? AmPmFormat : DayFormat);
}

void TrendChartDisplay::Showlegend1Click() {
    if (!FormSettingsLoaded)
        return;
    m_chart->SetLegendVisible(Showlegend1->isChecked());
}

void TrendChartDisplay::WChange(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    const int width = LineWidthOfItem(std::max(W[n]->currentIndex(), 0));
    // The same width goes to both chart channels of signal n (n-1 and n+5), so it holds in either
    // value set.
    m_chart->SetChannelWidth(n - 1, width);
    m_chart->SetChannelWidth(n + 5, width);
}

void TrendChartDisplay::SIGUNITExit(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    const QString text = SIGUNIT[n]->text();
    const QString lost = CharactersOutsideWindows1252(text);
    // Leaving the edit again without a change asks nothing more.
    if (lost.isEmpty() || text == m_unitWarned[n])
        return;
    m_unitWarned[n] = text;
    ShowMessage(TMsgDlgType::mtWarning, TrendUnitLossText.arg(lost), mbOK);
}

void TrendChartDisplay::MINLExit(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // Text that does not read as a number becomes 0. CheckedLevel is told this is the minimum
    // (true) and checks it against the current pair.
    const Fixed4 typed = TextToFixed4(MINL[n]->text(), nfLocale, 0);
    const std::optional<Fixed4> level = CheckedLevel(typed, true, MinimumLevel[n], MaximumLevel[n]);
    // A rejected level leaves MinimumLevel unchanged, while the edit keeps what was typed.
    if (!level) {
        ShowMessage(TMsgDlgType::mtWarning, LevelOrderMessage, mbOK);
        return;
    }
    MinimumLevel[n] = *level;
    SetEditText(MINL[n], LevelText(*level));
}

void TrendChartDisplay::MAXLExit(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    const Fixed4 typed = TextToFixed4(MAXL[n]->text(), nfLocale, 0);
    // The same check as MINLExit, with false marking the maximum.
    const std::optional<Fixed4> level =
        CheckedLevel(typed, false, MinimumLevel[n], MaximumLevel[n]);
    if (!level) {
        ShowMessage(TMsgDlgType::mtWarning, LevelOrderMessage, mbOK);
        return;
    }
    MaximumLevel[n] = *level;
    SetEditText(MAXL[n], LevelText(*level));
}

// ---------------------------------------------------------------- colours

void TrendChartDisplay::SetSignalColor(int n, const QColor& color) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // Both chart channels of the signal, the setup swatch and the channel-row swatch all take the
    // same colour.
    m_chart->SetChannelColor(n - 1, color);
    m_chart->SetChannelColor(n + 5, color);
    SetShapeColor(SIGCOLOR[n], color);
    // The swatch beside the channel's on/off box on the "Signals" page.
    SetShapeColor(m_channels.SWATCH[n], color);
}

QColor TrendChartDisplay::SignalColor(int n) const {
    return n >= 1 && n <= TrendChannelCount ? ShapeColor(SIGCOLOR[n]) : QColor();
}

void TrendChartDisplay::SIGCOLORMouseDown(int n) {
    // The colour dialog starts from the colour of the channel in the shown set, and the pick is
    // stored in the settings at once.
    const std::optional<QColor> chosen =
        ChooseColor(m_chart->ChannelColor(DisplayedChannel(n)), m_window);
    if (!chosen)
        return;
    SetSignalColor(n, *chosen);
    StoreTrendSignalColor(n, *chosen);
}

void TrendChartDisplay::SetSignalColorsClick() {
    std::unique_ptr<TSigColor> own;
    // Uses the shared dialog when it exists; otherwise a temporary one owned by own is freed on
    // return.
    TSigColor* dialog = SigColor;
    if (!dialog) {
        own = std::make_unique<TSigColor>(m_window);
        dialog = own.get();
    }
    dialog->hooks.signalColor = [this](int n) { return SignalColor(n); };
    dialog->hooks.colorChanged = [this](int n, const QColor& color) {
        // During the dialog only the chart changes. The setup swatches follow only on "&Accept",
        // and SetShapeColor alone does not reach the channel-row swatches.
        m_chart->SetChannelColor(n - 1, color);
        m_chart->SetChannelColor(n + 5, color);
    };
    dialog->hooks.accepted = [this](const TrendChannelColors& colors) {
        for (int n = 1; n <= TrendChannelCount; ++n)
            SetShapeColor(SIGCOLOR[n], colors[n]);
    };
    dialog->exec();
    // The hooks capture this, so they are cleared so the shared dialog holds nothing of this
    // object after the call.
    dialog->hooks = TSigColorHooks{};
}

void TrendChartDisplay::CSRCLRMouseDown() {
    const std::optional<QColor> chosen = ChooseColor(m_chart->CursorColor(), m_window);
    if (!chosen)
        return;
    // The cursor colour goes to the chart and its swatch only; CurrentSettings does not store it.
    m_chart->SetCursorColor(*chosen);
    SetShapeColor(CSRCLR, *chosen);
}

// ---------------------------------------------------------------- tool modes and cursor

void TrendChartDisplay::SetTool(StripChart::Tool tool) {
    // A running demo keeps the chart as it is.
    if ((TrendDemoMode && TrendActive) || (hooks.demoRunning && hooks.demoRunning()))
        return;
    StripChart* chart = m_chart;
    // The tooltip changes with the tool only when the chart actually takes it.
    chart->SetTool(tool);
    switch (tool) {
    case StripChart::Tool::Plot:
        chart->setToolTip(PlotHint);
        break;
    case StripChart::Tool::Cursor:
        chart->setToolTip(CursorHint);
        break;
    case StripChart::Tool::Scroll:
        chart->setToolTip(ScrollHint);
        break;
    case StripChart::Tool::ZoomBox:
        chart->setToolTip(ZoomHint);
        break;
    }
}

void TrendChartDisplay::OSC1MouseDown(Qt::MouseButton button) {
    const StripChart::Tool tool = m_chart->CurrentTool();
    // Clicks switch tools only in plot or cursor mode, outside measure mode and while no trend is
    // running.
    if (MeasureModeShown() || tool == StripChart::Tool::Scroll ||
        tool == StripChart::Tool::ZoomBox || TrendActive)
        return;
    if (button == Qt::LeftButton)
        SetTool(StripChart::Tool::Cursor);
    else if (button == Qt::RightButton)
        SetTool(StripChart::Tool::Plot);
}

void TrendChartDisplay::TimeSelectChange() {
    // Item 0 selects channel 1; an empty list (-1) also falls back to channel 1.
    m_chart->SetCursorChannel(DisplayedChannel(std::max(TimeSelect->currentIndex(), 0) + 1));
}

std::optional<double> TrendChartDisplay::CursorValue(int n, int index) const {
    if (n < 1 || n > TrendChannelCount)
        return std::nullopt;
    const double shown = m_chart->Value(DisplayedChannel(n), index);
    // A point with no finite value reads as no value, which shows "-" in the read-out.
    if (!std::isfinite(shown))
        return std::nullopt;
    if (m_choChannelBase == ActualValueSet)
        return shown;
    // From the percentage set, the value is converted back with the channel's file range.
    return PercentToValue(shown, TrendFileMaximum[n], TrendFileMinimum[n]);
}

int TrendChartDisplay::channelRow(int n) const {
    // The signal the channel was drawn with; else the one its list shows.
    const int row = TrendChannels[n].Signal;
    return ValidSignalIndex(TRowTable(SignalTable), row) ? row : m_channels.ChannelSignal(n);
}

QString TrendChartDisplay::channelUnitForReadOut(int n) const {
    // In playback the units come from the file, not from the signal table.
    if (PlaybackLoaded)
        return TrendFileUnits[n];
    const TRowTable table(SignalTable);
    const int row = channelRow(n);
    return ValidSignalIndex(table, row) ? SignalUnitText(table, row, false) : QString();
}

QString TrendChartDisplay::valueText(int n, double value) const {
    const TRowTable table(SignalTable);
    const int row = channelRow(n);
    if (!ValidSignalIndex(table, row))
        return FormatFloatText(0, 2, nfLocale, value);
    const Fixed4 fixed = ExtendedToFixed4(value);
    // Signals with a value list show the list's text; the rest use the signal's own decimal count.
    if (HasSignalValueList(table, row))
        return SignalListText(table, row, QString(), fixed);
    return FormatFixed4(0, SignalDecimals(table, row), nfLocale, fixed);
}

void TrendChartDisplay::OSC1CursorChange() {
    if (MeasureModeShown()) {
        measureCursorMoved();
        return;
    }
    const int index = m_chart->CursorIndex();
    // No cursor point leaves the read-out as it was.
    if (index < 0)
        return;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        // A channel that is switched off, or has no value at this point, shows "n: -".
        QString text = QStringLiteral("%1: -").arg(n);
        if (m_channels.SCC[n]->isChecked())
            if (const std::optional<double> value = CursorValue(n, index))
                text = QStringLiteral("%1: ").arg(n) + valueText(n, *value) + QLatin1Char(' ') +
                       channelUnitForReadOut(n);
        SetControlText(m_channels.SC[n], text);
    }
}

// ---------------------------------------------------------------- measure mode

bool TrendChartDisplay::MeasureModeShown() const {
    // Measure mode is simply whether the measure tab is current.
    return SignalPages->currentWidget() == ctsMeasMode;
}

void TrendChartDisplay::bibMeasModeClick() {
    if (MeasureModeShown())
        return;
    StripChart* chart = m_chart;
    // Calculate stays disabled until measureCursorMoved sees two different points.
    bibMeasMode_Calc->setEnabled(false);
    edtMeasMode_Curs1->clear();
    edtMeasMode_Curs2->clear();
    edtMeasMode_TimePeriod->clear();
    for (int n = 1; n <= TrendChannelCount; ++n) {
        edtMeasMode_Sig[n]->clear();
        SetShapeColor(shpMeasMode_Sig[n], SignalColor(n));
        const bool on = m_channels.SCC[n]->isChecked();
        lblMeasMode_Sig[n]->setVisible(on);
        edtMeasMode_Sig[n]->setVisible(on);
        shpMeasMode_Sig[n]->setVisible(on);
        lblMeasMode_Sig[n]->setText(m_channels.Signal[n]->currentText() + QLatin1Char(':'));
    }
    // Hint, tool and cursor index are kept so that bibMeasMode_CnclClick can put them back.
    m_strMeasMode_Original_Hint = chart->toolTip();
    m_icmMeasMode_Original_ToolBarMode = chart->CurrentTool();
    m_intMeasMode_Original_CursorIndex = chart->CursorIndex();
    m_intMeasMode_CursorIndex1 = -1;
    m_intMeasMode_CursorIndex2 = -1;
    chart->setToolTip(QString());
    chart->SetTool(StripChart::Tool::Cursor);
    SignalPages->setTabEnabled(1, true);
    SignalPages->setCurrentWidget(ctsMeasMode);
    // Tab 1 is enabled before it becomes current, and only then is tab 0 disabled, so the current
    // tab is never a disabled one.
    SignalPages->setTabEnabled(0, false);
    // The chart modes, the playback and its moves wait for the measurement.
    if (hooks.measureModeSwitched)
        hooks.measureModeSwitched();
    MeasCursorClick(1);
}

void TrendChartDisplay::MeasCursorClick(int k) {
    // Any value other than 2 selects cursor 1.
    m_intMeasMode_Current = k == 2 ? 2 : 1;
    const bool first = m_intMeasMode_Current == 1;
    spbMeasMode_Curs1->setChecked(first);
    spbMeasMode_Curs2->setChecked(!first);
    const QString current = QStringLiteral("QLineEdit{background:yellow;}");
    edtMeasMode_Curs1->setStyleSheet(first ? current : QString());
    edtMeasMode_Curs2->setStyleSheet(first ? QString() : current);
    StripChart* chart = m_chart;
    const int index = MeasureCursorIndex(m_intMeasMode_Current);
    const int other = MeasureCursorIndex(first ? 2 : 1);
    // A cursor not yet placed (-1) leaves the chart's cursor where it is.
    if (index != -1)
        chart->SetCursorIndex(index);
    // The cursor line marks the current cursor; the other one keeps a
    // marker line so both ends of the period stay visible.
    chart->ClearMarkerLines();
    if (other != -1)
        chart->AddMarkerLine(chart->PointTime(other));
}

void TrendChartDisplay::measureCursorMoved() {
    StripChart* chart = m_chart;
    const int index = chart->CursorIndex();
    // Without a cursor point the time is NaN, which clears this cursor below.
    const double time = index >= 0 ? chart->PointTime(index) : std::nan("");
    const bool first = m_intMeasMode_Current == 1;
    QLineEdit* edit = first ? edtMeasMode_Curs1 : edtMeasMode_Curs2;
    // A reference to the slot of the cursor being placed, so one branch sets either cursor.
    int& stored = first ? m_intMeasMode_CursorIndex1 : m_intMeasMode_CursorIndex2;
    if (!std::isfinite(time)) {
        stored = -1;
        edit->clear();
    } else {
        stored = index;
        edit->setText(
            QDateTime::fromMSecsSinceEpoch(std::llround(time)).toString(chart->XLabelFormat()));
        (first ? m_dblMeasMode_Time1 : m_dblMeasMode_Time2) = time;
        if (!first)
            edtMeasMode_TimePeriod->setText(
                MeasuredPeriodText(m_dblMeasMode_Time1, m_dblMeasMode_Time2));
    }
    const int i1 = m_intMeasMode_CursorIndex1;
    const int i2 = m_intMeasMode_CursorIndex2;
    const bool bothSet = i1 != -1 && i2 != -1;
    // Red marks both cursors on the same point, which is also when Calculate stays disabled.
    const QString color = bothSet && i1 == i2 ? QStringLiteral("red") : QStringLiteral("black");
    for (QLineEdit* e : {edtMeasMode_Curs1, edtMeasMode_Curs2}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(color));
        e->setPalette(p);
    }
    bibMeasMode_Calc->setEnabled(bothSet && i1 != i2);
}

void TrendChartDisplay::bibMeasMode_CalcClick() {
    // Order-independent: the lower index starts the range. A -1 here means one cursor is unset.
    const int i1 = std::min(m_intMeasMode_CursorIndex1, m_intMeasMode_CursorIndex2);
    const int i2 = std::max(m_intMeasMode_CursorIndex1, m_intMeasMode_CursorIndex2);
    if (i1 == -1 || i1 == i2)
        return;
    TrendMeasureKind kind = TrendMeasureKind::None;
    if (rbMeasMode_Mean->isChecked())
        kind = TrendMeasureKind::Mean;
    else if (rbMeasMode_Min->isChecked())
        kind = TrendMeasureKind::Minimum;
    else if (rbMeasMode_Max->isChecked())
        kind = TrendMeasureKind::Maximum;
    else if (rbMeasMode_PeakToPeak->isChecked())
        kind = TrendMeasureKind::PeakToPeak;
    for (int n = 1; n <= TrendChannelCount; ++n) {
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(i2 - i1 + 1));
        for (int i = i1; i <= i2; ++i)
            values.push_back(CursorValue(n, i).value_or(std::nan("")));
        const double result = MeasureValues(values, kind);
        // The result has three decimals and the read-out unit of the channel.
        edtMeasMode_Sig[n]->setText(FormatFloatText(0, 3, nfLocale, result) + QLatin1Char(' ') +
                                    channelUnitForReadOut(n));
    }
}

void TrendChartDisplay::bibMeasMode_CnclClick() {
    StripChart* chart = m_chart;
    chart->ClearMarkerLines();
    SignalPages->setTabEnabled(0, true);
    SignalPages->setCurrentIndex(0);
    SignalPages->setTabEnabled(1, false);
    // Restores what bibMeasModeClick saved, after tab 0 is enabled again and made current.
    chart->SetCursorIndex(m_intMeasMode_Original_CursorIndex);
    chart->setToolTip(m_strMeasMode_Original_Hint);
    chart->SetTool(m_icmMeasMode_Original_ToolBarMode);
    if (hooks.measureModeSwitched)
        hooks.measureModeSwitched();
}
