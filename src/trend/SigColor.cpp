/*
 * Builds the "Signal Colors" dialog: one row per trend channel (1..TrendChannelCount), each with a
 * label, a clickable colour shape and a "Change" button. exec() refreshes the shapes from
 * hooks.signalColor and then shows the window modally. "Change" updates one shape, tells
 * hooks.colorChanged and stores the colour in the settings at once. "&Accept" reads every shape
 * and hands the colours to hooks.accepted. A hook left empty is skipped.
 */
#include "SigColor.h"

#include "ColorChoice.h"
#include "TrendDisplaySettings.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSigColor* SigColor = nullptr;

TSigColor::TSigColor(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SigColor"));
    setWindowTitle(QStringLiteral("Signal Colors"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // Channels are numbered from 1 to match NumberedArray, so grid row n-1 holds channel n.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        grid->addWidget(new QLabel(QStringLiteral("Signal %1:").arg(n), this), n - 1, 0);
        auto* shape = new QLabel(this);
        shape->setObjectName(QStringLiteral("SIGCOLOR%1").arg(n));
        shape->setToolTip(QStringLiteral("Click here to change trace color"));
        shape->setFixedSize(60, 18);
        // The shapes start with the defaults; FormShow replaces them with the recorder's colours
        // when a hook is set.
        SetShapeColor(shape, TrendDisplaySettings::DefaultColors()[n]);
        grid->addWidget(shape, n - 1, 1);
        auto* change = new QPushButton(QStringLiteral("Change"), this);
        change->setObjectName(QStringLiteral("BitBtn%1").arg(n));
        grid->addWidget(change, n - 1, 2);
        // n is captured by value, so each button reports its own channel to ChangeClick.
        connect(change, &QPushButton::clicked, this, [this, n] { ChangeClick(n); });
        SIGCOLOR[n] = shape;
        BitBtn[n] = change;
    }
    layout->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    OKBTN = new QPushButton(QStringLiteral("&Accept"), this);
    OKBTN->setObjectName(QStringLiteral("OKBTN"));
    OKBTN->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("&Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    row->addWidget(OKBTN);
    row->addWidget(CancelBtn);
    layout->addLayout(row);
    connect(OKBTN, &QPushButton::clicked, this, [this] { OKBTNClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

int TSigColor::exec() {
    FormShow();
    // Without an answer hook, the fallback presses "&Cancel" so the dialog never waits for a user.
    return ExecAnswerable(*this, answerHook(), [this] { CancelBtn->click(); });
}

void TSigColor::FormShow() {
    // With no signalColor hook, the shapes keep the colours they showed last time.
    if (!hooks.signalColor)
        return;
    for (int n = 1; n <= TrendChannelCount; ++n)
        SetShapeColor(SIGCOLOR[n], hooks.signalColor(n));
}

void TSigColor::ChangeClick(int n) {
    if (n < 1 || n > TrendChannelCount)
        return;
    // ChooseColor gives no value when the colour dialog is cancelled, and then nothing changes.
    const std::optional<QColor> chosen = ChooseColor(ShapeColor(SIGCOLOR[n]), this);
    if (!chosen)
        return;
    if (hooks.colorChanged)
        hooks.colorChanged(n, *chosen);
    SetShapeColor(SIGCOLOR[n], *chosen);
    // Stored immediately: a later "&Cancel" only closes the window and does not undo this colour.
    StoreTrendSignalColor(n, *chosen);
}

void TSigColor::OKBTNClick() {
    TrendChannelColors colors;
    // The shapes hold the current colours, so any colour picked with "Change" during this showing
    // is included.
    for (int n = 1; n <= TrendChannelCount; ++n)
        colors[n] = ShapeColor(SIGCOLOR[n]);
    if (hooks.accepted)
        hooks.accepted(colors);
    done(QDialog::Accepted);
}
