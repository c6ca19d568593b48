// What the trend chart's display gives to and takes from a trend file: the
// plot of a played-back record, the units a recording carries and the units
// and special scaling a loaded file brings.

#include "TrendChartDisplay.h"

#include "TrendFileReader.h"
#include "TrendRun.h"
#include "Trender.h"

#include <QCheckBox>
#include <QLineEdit>

void TrendChartDisplay::PlotValue(int n, Fixed4 v, Fixed4 max, Fixed4 min) {
    PlotOnSet(n, ActualValueSet, v);
    PlotOnSet(n, PercentageSet, TrendPercent(v, max, min));
}

void TrendChartDisplay::PlotFileValue(int n, Fixed4 v, Fixed4 max, Fixed4 min) {
    if (RealVal->isChecked() && !AutoScaleCheckBox->isChecked() &&
        static_cast<double>(Fixed4ToExtended(v)) > m_form.OSC1->YMaximum()) {
        AutoScaleCheckBox->setChecked(true);
        MaxScaleAdjust->setChecked(true);
        MinScaleAdjust->setChecked(true);
    }
    PlotValue(n, v, max, min);
}

std::array<QString, TrendChannelCount> TrendChartDisplay::UnitTexts() const {
    std::array<QString, TrendChannelCount> units;
    for (int n = 1; n <= TrendChannelCount; ++n)
        units[n - 1] = SIGUNIT[n]->text();
    return units;
}

void TrendChartDisplay::TakeFileUnits(const TrendFileReader& reader) {
    if (reader.UnitsRead)
        for (int n = 1; n <= TrendChannelCount; ++n)
            SIGUNIT[n]->setText(reader.TrendFileUnits[n - 1]);
    if (reader.ScaleActiveRead)
        for (int n = 1; n <= TrendChannelCount; ++n)
            CB[n]->setChecked(reader.SpecialScaling[n - 1]);
}
