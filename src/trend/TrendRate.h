#pragma once
// The recording rate of the trend recorder's "Setup" page ("Panel6",
// "Recording"): the list SampleBox and "Set Custom Rate", which runs the
// sample-rate dialog. One record is appended to the recording file every
// SampleDivisor complete cycles.
//
// Choosing an item of the list changes nothing by itself: only a custom rate
// set while the list shows "Custom" changes SampleDivisor.

#include <QGroupBox>

class QComboBox;
class QPushButton;

// The list item that lets the custom rate take effect.
inline constexpr int SampleBoxCustomIndex = 5;

// After the sample-rate dialog: TrendSampleDivisor takes SamplerRate, and
// SampleDivisor takes it too when the list shows "Custom".
void ApplyCustomRate(bool customShown);

class TrendRatePanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TrendRatePanel(QWidget* parent = nullptr);

    // Creates the sample-rate dialog, shows it modally, frees it and applies
    // the rate it leaves.
    void CustRateClick();

    QComboBox* SampleBox = nullptr;
    QPushButton* CustRate = nullptr;
};
