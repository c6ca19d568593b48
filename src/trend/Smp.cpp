/*
 * Holds the custom sample rate in two globals that outlive the dialog, and builds the "Sample
 * Rate" dialog that edits it. ReadSamplerRate turns the typed text into a rate between 1 and
 * SamplerRateHighest. FormShow records the rate at show time. Leaving the edit, Enter or "&Accept"
 * writes the rate the edit holds into SamplerRate. "&Cancel", Escape and the close box restore the
 * show-time rate.
 */
#include "Smp.h"

#include "Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Globals, because each TSmp is created and freed per use while the rate must persist between
// uses.
quint16 SamplerRate = SamplerRateStart;
quint16 SamplerRateAtShow = SamplerRateStart;

namespace {

const QString NoteText =
    QStringLiteral("Example: Sample rate set to 4 means that 1 out of 4 samples is stored.");

} // namespace

quint16 ReadSamplerRate(const QString& text) {
    qsizetype i = 0;
    // Only a leading minus counts. For "1-2" the digit loop stops at the minus and the result is
    // 1.
    const bool negative = i < text.size() && text.at(i) == QLatin1Char('-');
    if (negative)
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
         ++i) {
        value = value * 10 + (text.at(i).unicode() - u'0');
        // For example, "10000" exceeds 9999 at its fifth digit and gives 9999 without reading
        // further.
        if (value > SamplerRateHighest)
            return SamplerRateHighest; // also ends the reading of a long number
    }
    // Checked before the sign, so "", "-" and "-0" all give 1, not 9999.
    if (value == 0)
        return 1;
    // A negative number such as "-5" reads 5 here and then gives 9999.
    if (negative)
        return SamplerRateHighest;
    return static_cast<quint16>(value);
}

TSmp::TSmp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Smp"));
    setWindowTitle(QStringLiteral("Sample Rate"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Sample Rate:"), this));
    SAMPLER = new QLineEdit(this);
    SAMPLER->setObjectName(QStringLiteral("SAMPLER"));
    SAMPLER->setToolTip(QStringLiteral("1 out of n Samples is stored"));
    // Four characters allow "9999" or a minus followed by three digits.
    SAMPLER->setMaxLength(4);
    SAMPLER->setMaximumWidth(80);
    SAMPLER->setText(QString::number(SamplerRateStart));
    row->addWidget(SAMPLER);
    row->addStretch(1);
    layout->addLayout(row);
    auto* note = new QLabel(NoteText, this);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CtrlOK = new QPushButton(QStringLiteral("&Accept"), this);
    CtrlOK->setObjectName(QStringLiteral("CtrlOK"));
    CANCEL = new QPushButton(QStringLiteral("&Cancel"), this);
    CANCEL->setObjectName(QStringLiteral("CANCEL"));
    // Enter belongs to the edit (it reads the rate), not to a default button.
    CtrlOK->setAutoDefault(false);
    CANCEL->setAutoDefault(false);
    buttons->addWidget(CtrlOK);
    buttons->addWidget(CANCEL);
    layout->addLayout(buttons);
    setMinimumWidth(300);

    // Only the minus sign and digits can be typed; where a minus lands is left to ReadSamplerRate.
    TKeyFilter::Install(SAMPLER, MakeCharSet(QStringLiteral("-0123456789")));
    // Enter and leaving the edit read the rate.
    connect(SAMPLER, &QLineEdit::editingFinished, this, &TSmp::SAMPLERExit);
    connect(CtrlOK, &QPushButton::clicked, this, &TSmp::BitBtn1Click);
    connect(CANCEL, &QPushButton::clicked, this, &TSmp::CANCELClick);
}

int TSmp::exec() {
    FormShow();
    // The fallback used when no answer hook is set: it shows the note as a message and then closes
    // as "&Cancel" does, so the rate goes back to its show-time value.
    return ExecAnswerable(*this, answerHook(), [&] {
        ShowMessage(TMsgDlgType::mtInformation, NoteText, mbOK, windowTitle());
        CANCELClick();
    });
}

void TSmp::FormShow() {
    // A rate of 0 is raised to 1 before it is snapshotted, so Cancel can never restore 0.
    if (SamplerRate == 0)
        SamplerRate = 1;
    // The snapshot that CANCELClick restores.
    SamplerRateAtShow = SamplerRate;
    SAMPLER->setText(QString::number(SamplerRate));
}

void TSmp::SAMPLERExit() {
    SamplerRate = ReadSamplerRate(SAMPLER->text());
    // Writes the normalised value back, so "-5" shows as 9999 and "abc" as 1.
    SAMPLER->setText(QString::number(SamplerRate));
}

void TSmp::BitBtn1Click() {
    // A rate typed without Enter counts as well.
    SAMPLERExit();
    accept();
}

void TSmp::CANCELClick() {
    // The 0 check guards a snapshot that was never set through FormShow.
    SamplerRate = SamplerRateAtShow == 0 ? 1 : SamplerRateAtShow;
    // The base-class reject is called by name, because the overridden reject() calls CANCELClick
    // and would loop.
    QDialog::reject();
}

void TSmp::reject() {
    // Escape and the close box are "&Cancel".
    CANCELClick();
}
