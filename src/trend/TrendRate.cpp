/*
 * Builds the "Recording" group with its rate list and custom-rate button, and carries the result
 * of the sample-rate dialog into the global sample divisors once the dialog closes.
 */
#include "TrendRate.h"

#include "DeviceState.h"
#include "Smp.h"
#include "TrendState.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <memory>

void ApplyCustomRate(bool customShown) {
    // Copied on each call, whatever the list shows; only SampleDivisor, which paces the recording,
    // waits for "Custom".
    TrendSampleDivisor = static_cast<qint16>(SamplerRate);
    if (customShown)
        SampleDivisor = static_cast<quint16>(TrendSampleDivisor);
}

TrendRatePanel::TrendRatePanel(QWidget* parent) : QGroupBox(QStringLiteral("Recording"), parent) {
    setObjectName(QStringLiteral("Panel6"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Rate:"), this));
    SampleBox = new QComboBox(this);
    SampleBox->setObjectName(QStringLiteral("SampleBox"));
    SampleBox->setToolTip(QStringLiteral("Sample rate"));
    SampleBox->addItems({QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("10"),
                         QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("Custom")});
    // Starts at "1"; only the button is connected, so choosing an item triggers nothing here.
    SampleBox->setCurrentIndex(0);
    layout->addWidget(SampleBox);
    CustRate = new QPushButton(QStringLiteral("Set Custom Rate"), this);
    CustRate->setObjectName(QStringLiteral("CustRate"));
    CustRate->setToolTip(QStringLiteral("Custom sample rate"));
    layout->addWidget(CustRate);
    layout->addStretch(1);
    connect(CustRate, &QPushButton::clicked, this, &TrendRatePanel::CustRateClick);
}

void TrendRatePanel::CustRateClick() {
    {
        const auto dialog = std::make_unique<TSmp>(window());
        dialog->exec();
    }
    ApplyCustomRate(SampleBox->currentIndex() == SampleBoxCustomIndex);
}
