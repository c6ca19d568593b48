#pragma once
// TSetMoni ("Meter Selection"): the kind of one monitor meter (SetupMeter),
// the segment colour of its LED display, and the line colour and time span
// of its strip chart. A sample of each kind stands beside its choice;
// clicking a sample chooses it. Accept stores the choices in the meter's
// settings (MeterSettings.h); Cancel leaves them as they were.

#include "WuvoUiHelper.h"

#include <QDialog>

class AngularGauge;
class LedBar;
class LinearGauge;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SevenSegment;
class SlidingScale;
class StripChart;

class TSetMoni : public QDialog, public TAnswerableWindow<TSetMoni> {
    Q_OBJECT
public:
    explicit TSetMoni(QWidget* parent = nullptr);

    int exec() override;

    void FormShow();
    void SpeedButton1Click(); // Accept
    void BitBtn1Click();      // Cancel
    void COLORBOXChange();
    void SIGCOLORBOXChange();
    // The radio button of a kind (0..4), or nullptr.
    QRadioButton* TypeButton(int type) const;

    QRadioButton* L1S = nullptr;
    QRadioButton* LS1S = nullptr;
    QRadioButton* DIG = nullptr;
    QRadioButton* Trend = nullptr;
    QRadioButton* LN1S = nullptr;
    AngularGauge* L1 = nullptr;
    SlidingScale* LS1 = nullptr;
    SevenSegment* DIG1 = nullptr;
    LedBar* DIG1B = nullptr;
    StripChart* CHART01 = nullptr;
    LinearGauge* LN1 = nullptr;
    QComboBox* COLORBOX = nullptr;
    QComboBox* SIGCOLORBOX = nullptr;
    QLabel* Sig1Color = nullptr;
    QComboBox* TIMEBASE = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QPushButton* BitBtn1 = nullptr;

protected:
    // A click on a sample chooses its kind.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colourSwatch(int index);
};

// The window once created (created at start, lives to the end).
extern TSetMoni* SetMoni;
