/*
 * Builds the meter-selection dialog. Five radio buttons sit in one exclusive group, each boxed
 * with a sample widget; the LED and chart boxes also carry colour and time-span lists. exec runs
 * FormShow, which clamps SetupMeter, remembers the meter's current MeterType in SetupMeterType,
 * and shows the stored indexes in the radios and lists. Clicking a sample, or choosing from a
 * list, checks the matching radio through eventFilter or the Change handlers. Accept reads the
 * checked radio back into SetupMeterType and writes the type and list indexes to that meter's
 * arrays; Cancel writes back the type FormShow remembered.
 */
#include "SetMoni.h"

#include "AngularGauge.h"
#include "LedBar.h"
#include "LinearGauge.h"
#include "Messages.h"
#include "MeterSettings.h"
#include "SevenSegment.h"
#include "SlidingScale.h"
#include "StripChart.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cmath>

TSetMoni* SetMoni = nullptr;

namespace {

// The common height of the angular, sliding-scale and chart samples, so the samples in a row line
// up.
constexpr int SampleHeight = 130;
// Sixty points spaced 1000 apart along X, so the chart's X range runs from 0 to 60000.
constexpr int ChartSamplePoints = 60;

// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression. Widgets made without a parent take the dialog as parent once their layout is
// installed on it.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TSetMoni::TSetMoni(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SetMoni"));
    setWindowTitle(QStringLiteral("Meter Selection"));
    setModal(true);

    L1S = named(new QRadioButton(QStringLiteral("Angular Gauge")), "L1S");
    LS1S = named(new QRadioButton(QStringLiteral("Sliding Scale")), "LS1S");
    DIG = named(new QRadioButton(QStringLiteral("LED Display")), "DIG");
    Trend = named(new QRadioButton(QStringLiteral("Trender")), "Trend");
    LN1S = named(new QRadioButton(QStringLiteral("Linear Gauge")), "LN1S");
    // The group keeps the five kinds mutually exclusive. Its parent is the dialog, which owns it.
    auto* kinds = new QButtonGroup(this);
    for (QRadioButton* radio : {L1S, LS1S, DIG, Trend, LN1S})
        kinds->addButton(radio);

    // The samples, each at a value that shows what the kind looks like.
    L1 = named(new AngularGauge, "L1");
    L1->SetRange(0, 100);
    L1->SetValue(62);
    L1->SetMaxNeedleValue(78);
    L1->setFixedSize(SampleHeight, SampleHeight);
    LS1 = named(new SlidingScale, "LS1");
    LS1->SetSpan(200);
    LS1->SetPosition(62);
    LS1->setFixedSize(70, SampleHeight);
    DIG1 = named(new SevenSegment, "DIG1");
    DIG1->SetDigitCount(5);
    DIG1->SetValue(62.5, 1);
    DIG1->setFixedHeight(48);
    DIG1B = named(new LedBar, "DIG1B");
    DIG1B->SetRange(0, 100);
    DIG1B->SetPosition(62.5);
    CHART01 = named(new StripChart, "CHART01");
    CHART01->SetYTitle(QString());
    CHART01->SetXTitle(QString());
    CHART01->SetYRange(0, 100);
    CHART01->SetYMajorTicks(2);
    CHART01->SetXMajorTicks(2);
    CHART01->SetXLabelFormat(QStringLiteral("mm:ss"));
    const double start = 0;
    // The range covers exactly the sixty sample points added below.
    CHART01->SetXRange(start, start + 1000.0 * ChartSamplePoints);
    for (int i = 0; i < ChartSamplePoints; ++i)
        CHART01->AddValue(0, start + 1000.0 * i, 50 + 30 * std::sin(i / 6.0));
    CHART01->setMinimumSize(240, SampleHeight);
    LN1 = named(new LinearGauge, "LN1");
    LN1->SetRange(0, 100);
    LN1->SetValue(62);
    LN1->SetSections({{80, Qt::green}, {90, Qt::yellow}, {100, Qt::red}});

    // The list index is what MeterLedColor stores and LedColorOf maps. The list holds four
    // entries, 0..3, so a stored 4 finds no entry in FormShow.
    COLORBOX = named(new QComboBox, "COLORBOX");
    COLORBOX->addItems({QStringLiteral("Lime"), QStringLiteral("Red"), QStringLiteral("Blue"),
                        QStringLiteral("Yellow")});
    // Five entries, 0..4; the index is what MeterChartColor stores and ChartColorOf maps.
    SIGCOLORBOX = named(new QComboBox, "SIGCOLORBOX");
    SIGCOLORBOX->addItems({QStringLiteral("Black"), QStringLiteral("Red"), QStringLiteral("Blue"),
                           QStringLiteral("Yellow"), QStringLiteral("Lime")});
    Sig1Color = named(new QLabel, "Sig1Color");
    // A thin strip that shows the chart colour. Auto-fill makes Qt paint its palette's Window
    // colour, which colourSwatch sets.
    Sig1Color->setFixedSize(40, 6);
    Sig1Color->setAutoFillBackground(true);
    TIMEBASE = named(new QComboBox, "TIMEBASE");
    // One entry per time span, so the list index equals the MeterTimeBase value.
    for (int i = 0; i < TimeSpanCount; ++i)
        TIMEBASE->addItem(TimeSpanText(i));
    // The lists react to the user's choice only, not to FormShow's.
    connect(COLORBOX, &QComboBox::activated, this, [this] { COLORBOXChange(); });
    connect(SIGCOLORBOX, &QComboBox::activated, this, [this] { SIGCOLORBOXChange(); });

    for (QWidget* sample : std::initializer_list<QWidget*>{L1, LS1, DIG1, DIG1B, CHART01, LN1}) {
        // Presses on a sample reach eventFilter, which checks that sample's kind.
        sample->installEventFilter(this);
        sample->setCursor(Qt::PointingHandCursor);
        sample->setToolTip(QStringLiteral("Click to select this meter"));
    }

    // One box per kind: its choice, its sample and its own settings.
    auto box = [](QRadioButton* radio, QLayout* content) {
        auto* group = new QGroupBox;
        auto* column = new QVBoxLayout(group);
        column->addWidget(radio);
        column->addLayout(content, 1);
        return group;
    };
    // Stretches above and below centre single samples vertically in their box.
    auto centred = [](std::initializer_list<QWidget*> widgets) {
        auto* column = new QVBoxLayout;
        column->addStretch();
        for (QWidget* w : widgets)
            column->addWidget(w, 0, Qt::AlignHCenter);
        column->addStretch();
        return column;
    };
    auto* grid = new QGridLayout;
    grid->addWidget(box(L1S, centred({L1})), 0, 0);
    grid->addWidget(box(LS1S, centred({LS1})), 0, 1);

    auto* led = new QVBoxLayout;
    led->addStretch();
    led->addWidget(DIG1);
    led->addWidget(DIG1B);
    auto* ledColour = new QHBoxLayout;
    ledColour->addWidget(new QLabel(QStringLiteral("LED Color:")));
    ledColour->addWidget(COLORBOX, 1);
    led->addLayout(ledColour);
    led->addStretch();
    grid->addWidget(box(DIG, led), 0, 2);

    auto* chart = new QVBoxLayout;
    chart->addWidget(CHART01, 1);
    auto* chartSettings = new QGridLayout;
    chartSettings->addWidget(new QLabel(QStringLiteral("Color:")), 0, 0);
    chartSettings->addWidget(SIGCOLORBOX, 0, 1);
    chartSettings->addWidget(Sig1Color, 0, 2, Qt::AlignVCenter);
    chartSettings->addWidget(new QLabel(QStringLiteral("Time Span:")), 1, 0);
    chartSettings->addWidget(TIMEBASE, 1, 1);
    chartSettings->setColumnStretch(1, 1);
    chart->addLayout(chartSettings);
    // The chart box spans the first two columns of the second row, beside the linear gauge.
    grid->addWidget(box(Trend, chart), 1, 0, 1, 2);
    grid->addWidget(box(LN1S, centred({LN1})), 1, 2);
    LN1->setMinimumWidth(220);

    auto* note = new QLabel(QStringLiteral("Note: All meters use automatic scaling during "
                                           "operation unless manual scaling is active."));
    note->setWordWrap(true);
    auto* select = new QLabel(QStringLiteral("Select meter then press accept."));
    QFont bold = select->font();
    bold.setBold(true);
    select->setFont(bold);

    SpeedButton1 = named(new QPushButton(QStringLiteral("&Accept")), "SpeedButton1");
    BitBtn1 = named(new QPushButton(QStringLiteral("&Cancel")), "BitBtn1");
    // The default button, so Enter anywhere in the dialog accepts.
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSetMoni::SpeedButton1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TSetMoni::BitBtn1Click);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(select);
    buttons->addStretch();
    buttons->addWidget(SpeedButton1);
    buttons->addWidget(BitBtn1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(note);
    layout->addLayout(buttons);
}

int TSetMoni::exec() {
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // Nothing to ask: without an answer the meter keeps its settings.
        BitBtn1Click();
    });
}

QRadioButton* TSetMoni::TypeButton(int type) const {
    switch (type) {
    case mtAngularGauge:
        return L1S;
    case mtSlidingScale:
        return LS1S;
    case mtLedDisplay:
        return DIG;
    case mtStripChart:
        return Trend;
    case mtLinearGauge:
        return LN1S;
    default:
        return nullptr;
    }
}

void TSetMoni::FormShow() {
    // The clamp is written back, so Accept and Cancel later address the same meter. For example,
    // SetupMeter 0 becomes 1.
    SetupMeter = std::clamp(SetupMeter, 1, MonitorMeterCount);
    const int n = SetupMeter;
    // Remembered here so Cancel can write the type back unchanged.
    SetupMeterType = MeterType[n];
    // No kind is checked for a type outside the five.
    for (QRadioButton* radio : {L1S, LS1S, DIG, Trend, LN1S}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
    }
    if (QRadioButton* radio = TypeButton(SetupMeterType))
        radio->setChecked(true);
    // An index the list lacks (LED colour 4) shows no selection.
    auto select = [](QComboBox* box, int index) {
        box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
    };
    // Example: a stored LED colour 9 becomes min(9, 4) = 4, which is not below the count of 4, so
    // the list shows no selection.
    select(COLORBOX, std::min(MeterLedColor[n], 4));
    // Unlike the colour lists, a time span beyond the list is held to the last entry. Only a
    // negative value shows no selection.
    select(TIMEBASE, std::min(MeterTimeBase[n], TimeSpanCount - 1));
    // The chart list holds indexes 0..4, so any larger stored colour is shown as index 4, Lime.
    // For example, 7 becomes 4.
    select(SIGCOLORBOX, std::min(MeterChartColor[n], 4));
    // The samples take the colours now shown, so they match the lists from the start.
    DIG1->SetSegmentColor(LedColorOf(COLORBOX->currentIndex()));
    colourSwatch(SIGCOLORBOX->currentIndex());
}

void TSetMoni::colourSwatch(int index) {
    QPalette palette = Sig1Color->palette();
    // Paints the strip's background and gives the same colour to channel 0 of the chart sample.
    palette.setColor(QPalette::Window, ChartColorOf(index));
    Sig1Color->setPalette(palette);
    CHART01->SetChannelColor(0, ChartColorOf(index));
}

void TSetMoni::COLORBOXChange() {
    // The LED colour only matters for the LED kind, so choosing one also chooses that kind.
    DIG->setChecked(true);
    DIG1->SetSegmentColor(LedColorOf(COLORBOX->currentIndex()));
}

void TSetMoni::SIGCOLORBOXChange() {
    // The chart colour only matters for the trender, so choosing one also chooses that kind.
    Trend->setChecked(true);
    colourSwatch(SIGCOLORBOX->currentIndex());
}

void TSetMoni::SpeedButton1Click() {
    // If no radio is checked, SetupMeterType keeps the type FormShow read, so MeterType is
    // rewritten with its old value.
    for (int type = 0; type < MeterTypeCount; ++type)
        if (TypeButton(type)->isChecked()) {
            SetupMeterType = type;
            break;
        }
    const int n = std::clamp(SetupMeter, 1, MonitorMeterCount);
    MeterType[n] = SetupMeterType;
    // A list without a selection (a stored index it does not hold) keeps
    // the meter's value rather than storing "none".
    if (COLORBOX->currentIndex() >= 0)
        MeterLedColor[n] = COLORBOX->currentIndex();
    if (TIMEBASE->currentIndex() >= 0)
        MeterTimeBase[n] = TIMEBASE->currentIndex();
    if (SIGCOLORBOX->currentIndex() >= 0)
        MeterChartColor[n] = SIGCOLORBOX->currentIndex();
    accept();
}

void TSetMoni::BitBtn1Click() {
    // Writes back the value FormShow read for this meter, so its type is the one it had when the
    // window opened.
    MeterType[std::clamp(SetupMeter, 1, MonitorMeterCount)] = SetupMeterType;
    reject();
}

bool TSetMoni::eventFilter(QObject* watched, QEvent* event) {
    // The press is not consumed: the base filter's answer is returned, so the sample still
    // receives it.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == L1)
            L1S->setChecked(true);
        else if (watched == LS1)
            LS1S->setChecked(true);
        else if (watched == DIG1 || watched == DIG1B)
            DIG->setChecked(true);
        else if (watched == CHART01)
            Trend->setChecked(true);
        else if (watched == LN1)
            LN1S->setChecked(true);
    }
    return QDialog::eventFilter(watched, event);
}
