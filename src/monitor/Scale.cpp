/*
 * Edits the scale of one monitor channel. The constructor builds the widgets, puts the default
 * value in the edit and loads the stored scales. exec runs FormShow, which clamps ScaleChannel and
 * shows that channel's value and switch, before the window is answered. The event filter passes
 * only digits and the decimal separator; Enter reformats the number and leaving the edit applies
 * the limits. Accept writes the edit's value and the box into the channel's entries and stores
 * them; Cancel writes nothing.
 */
#include "Scale.h"

#include "MonitorScale.h"
#include "WuvoShared.h"
#include "WuvoUiHelper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TScale* Scale = nullptr;

namespace {

// Gives the text for a fixed-point value. The start value, FormShow, Enter and Exit all use it, so
// the edit always shows one format.
QString ShownValue(Fixed4 value) {
    return FormatFixed4(0, 2, nfLocale, value);
}

// The single parser for the edit's text, shared by Enter, Exit and Accept, so all three read the
// same number from the same text.
Fixed4 TypedValue(const QString& text) {
    return TextToFixed4(text, nfLocale, 0);
}

} // namespace

TScale::TScale(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Scale"));
    setWindowTitle(QStringLiteral("Signal Scaling"));
    setModal(true);

    auto* maxLabel = new QLabel(QStringLiteral("Maximum:"), this);
    MaxL = new QLineEdit(this);
    MaxL->setObjectName(QStringLiteral("MaxL"));
    MaxL->setToolTip(QStringLiteral("Enter maximum level"));
    MaxL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Sized from a sample number, so the widest value fits without scrolling.
    MaxL->setMinimumWidth(MaxL->fontMetrics().horizontalAdvance(QStringLiteral("0000,000.00")));
    MaxL->installEventFilter(this);
    maxLabel->setBuddy(MaxL);
    connect(MaxL, &QLineEdit::returnPressed, this, &TScale::MaxLEnter);
    connect(MaxL, &QLineEdit::editingFinished, this, [this] {
        // Enter also ends editing; only leaving the edit applies the limits.
        if (!MaxL->hasFocus())
            MaxLExit();
    });
    auto* hint = new QLabel(QStringLiteral("Enter maximum value to scale meter."), this);
    Comment = new QLabel(this);
    Comment->setObjectName(QStringLiteral("Comment"));
    CB1 = new QCheckBox(QStringLiteral("Activate scaling"), this);
    CB1->setObjectName(QStringLiteral("CB1"));
    CB1->setToolTip(QStringLiteral("Activate custom scaling"));

    OKBTN = new QPushButton(QStringLiteral("&Accept"), this);
    OKBTN->setObjectName(QStringLiteral("OKBTN"));
    // No button is auto-default, so Enter in the edit reaches MaxLEnter instead of pressing Accept
    // or Cancel.
    OKBTN->setAutoDefault(false);
    CANCEL = new QPushButton(QStringLiteral("&Cancel"), this);
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    CANCEL->setAutoDefault(false);
    connect(OKBTN, &QPushButton::clicked, this, &TScale::BitBtn1Click);
    connect(CANCEL, &QPushButton::clicked, this, &TScale::BitBtn2Click);

    auto* grid = new QGridLayout;
    grid->addWidget(maxLabel, 0, 0);
    grid->addWidget(MaxL, 0, 1);
    grid->addWidget(hint, 1, 0, 1, 2);
    grid->addWidget(Comment, 2, 0, 1, 2);
    grid->addWidget(CB1, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBTN);
    buttons->addWidget(CANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // FormCreate: the stored values, and 100.00 in the edit.
    MaxL->setText(ShownValue(DefaultMonitorScale));
    // Loads the stored scales once. FormShow later replaces the edit's text with the chosen
    // channel's value.
    LoadMonitorScales();
}

int TScale::exec() {
    // FormShow runs first, so both the hook and the user see the current channel.
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // Nothing to ask: without an answer the window keeps the values.
        CANCEL->click();
    });
}

void TScale::FormShow() {
    // Holds the channel to the table's range. For example, ScaleChannel 0 is shown and titled as
    // Monitor Signal 1.
    const int channel = std::clamp<int>(ScaleChannel, 1, MonitorScaleCount);
    setWindowTitle(QStringLiteral("Monitor Signal ") + QString::number(channel) +
                   QStringLiteral(" Scaling"));
    Comment->clear();
    MaxL->setText(ShownValue(MonitorScale[channel]));
    CB1->setChecked(MonitorScaleActive[channel] != 0);
}

bool TScale::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MaxL && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Editing, navigation and shortcuts carry no printable text.
        if (text.isEmpty() || text.at(0).isNull() || text.at(0).unicode() < 32 ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return false;
        const QChar decimal = ProgramNumberFormat().DecimalSeparator;
        for (const QChar c : text)
            if (!c.isDigit() && c != decimal)
                return true;
        // Typing stops at eight characters (a selection is replaced).
        if (MaxL->text().size() - MaxL->selectedText().size() + text.size() > MaxTextLength)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TScale::MaxLEnter() {
    // Only reformats the number; the limits are applied by MaxLExit when the edit loses focus.
    MaxL->setText(ShownValue(TypedValue(MaxL->text())));
}

void TScale::MaxLExit() {
    Fixed4 value = TypedValue(MaxL->text());
    // Example: 2500 becomes 2000.00, and zero or a negative value becomes 1.00.
    if (value > MaximumScale * Fixed4One)
        value = MaximumScale * Fixed4One;
    else if (value <= 0)
        value = Fixed4One;
    MaxL->setText(ShownValue(value));
}

void TScale::BitBtn1Click() {
    // Uses the same clamp as FormShow, so the channel that was shown is the one written.
    const int channel = std::clamp<int>(ScaleChannel, 1, MonitorScaleCount);
    // The edit is parsed again here, so the text present at Accept is what gets stored, even if it
    // was typed after the last Enter or Exit.
    MonitorScale[channel] = TypedValue(MaxL->text());
    MonitorScaleActive[channel] = CB1->isChecked() ? 1 : 0;
    StoreMonitorScale(channel);
    accept();
}

void TScale::BitBtn2Click() {
    // Nothing is written, so the channel keeps the values it had before the window opened.
    reject();
}
