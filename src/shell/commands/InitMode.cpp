/*
 * Shows the factory-reset choice window and leaves the confirmed choice in the global ResetChoice.
 * exec resets the window through FormShow before every showing, so an earlier answer never carries
 * over. AcceptClick turns the checked radio button into a number only after its own Yes/No
 * question. AddAcceptCancelRow builds the shared Accept/Cancel row and hands the two new buttons
 * back through reference parameters.
 */
#include "InitMode.h"

#include "Messages.h"
#include "WuvoUiHelper.h"

#include <QBoxLayout>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Stays 0 unless a choice is confirmed; FormShow puts it back to 0 each time the window opens.
quint8 ResetChoice = 0;
TInitMode* InitMode = nullptr;

TInitMode::TInitMode(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InitMode"));
    setWindowTitle(QStringLiteral("System Clear / Factory Reset"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Reset Factory Default Settings:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    // A QButtonGroup is exclusive by default, so at most one of S0..S4 is checked and AcceptClick
    // asks at most one question.
    auto* group = new QButtonGroup(this);
    const auto radio = [&](QRadioButton*& button, const char* name, const char* caption) {
        button = new QRadioButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        group->addButton(button);
        layout->addWidget(button);
    };
    radio(S0, "S0", "No Reset");
    radio(S1, "S1", "Clear Highest Temperature");
    radio(S2, "S2", "Level 1 Password Categories");
    radio(S3, "S3", "Level 1 and 2 Password Categories");
    radio(S4, "S4", "All Password Categories");
    // Checking S0 here and again in FormShow makes "No Reset" the starting choice each time the
    // window opens.
    S0->setChecked(true);

    // Accept and ESCCANCEL are assigned inside this call, so the connects below must come after
    // it.
    AddAcceptCancelRow(*this, *layout, QStringLiteral("&Accept"), Accept, ESCCANCEL);

    connect(Accept, &QPushButton::clicked, this, &TInitMode::AcceptClick);
    connect(ESCCANCEL, &QPushButton::clicked, this, &TInitMode::CancelClick);
}

int TInitMode::exec() {
    FormShow();
    // The fallback lambda reports the label and closes through CancelClick, so ResetChoice keeps
    // the 0 that FormShow set.
    return ExecAnswerable(*this, answerHook(), [&] {
        ShowMessage(TMsgDlgType::mtInformation, Label1->text(), mbOK, windowTitle());
        CancelClick();
    });
}

void TInitMode::FormShow() {
    ResetChoice = 0;
    S0->setChecked(true);
}

void TInitMode::AcceptClick() {
    // The index in this array plus one is the reset number. For example, S3 at index 2 gives
    // ResetChoice 3. S0 has no entry, so it leaves 0.
    const QRadioButton* const choices[] = {S1, S2, S3, S4};
    for (int i = 0; i < 4; ++i) {
        if (!choices[i]->isChecked())
            continue;
        // Answering No leaves ResetChoice at 0, yet the window still closes as accepted below.
        if (ShowMessage(TMsgDlgType::mtConfirmation, choices[i]->text() + QLatin1Char('?'),
                        mbYesNo) == mrYes)
            ResetChoice = static_cast<quint8>(i + 1);
    }
    accept();
}

void TInitMode::CancelClick() {
    reject();
}

void AddAcceptCancelRow(QDialog& dialog, QBoxLayout& layout, const QString& acceptCaption,
                        QPushButton*& accept, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    // The stretch pushes both buttons to the right edge of the row.
    buttons->addStretch(1);
    accept = new QPushButton(acceptCaption, &dialog);
    accept->setObjectName(QStringLiteral("Accept"));
    accept->setToolTip(QStringLiteral("Accept selection"));
    accept->setDefault(true);
    cancel = new QPushButton(QStringLiteral("&Cancel"), &dialog);
    cancel->setObjectName(QStringLiteral("ESCCANCEL"));
    cancel->setToolTip(QStringLiteral("Cancel operation"));
    buttons->addWidget(accept);
    buttons->addWidget(cancel);
    layout.addLayout(buttons);
}
