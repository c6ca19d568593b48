/*
 * Runs the modal question asked before the program talks to the device. FormShow copies
 * ConnectedQuestion and ConnectedNote into the two labels and clears ConnectedAnswer. The Yes and
 * No handlers then store 2 or 1 and close the window. Closing it any other way keeps the 0 from
 * FormShow, so the caller can tell an unanswered window from a No.
 */
#include "ConnectedWindow.h"

#include "Messages.h"
#include "ShellState.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

QString ConnectedQuestion;
QString ConnectedNote;
int ConnectedAnswer = 0;
TConnectedWindow* ConnectedWindow = nullptr;

namespace {

const QString Caption = QStringLiteral("KX-ZEN60 Connected?");

} // namespace

TConnectedWindow::TConnectedWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConnectedWindow"));
    setWindowTitle(Caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    InstallExceptionHandler(ClosingTextAborted);

    Comment = new QLabel(this);
    Comment->setObjectName(QStringLiteral("Comment"));
    Comment->setWordWrap(true);
    auto* noteHeading = new QLabel(QStringLiteral("Note:"), this);
    QFont bold = noteHeading->font();
    bold.setBold(true);
    noteHeading->setFont(bold);
    Comment2 = new QLabel(this);
    Comment2->setObjectName(QStringLiteral("Comment2"));
    Comment2->setWordWrap(true);

    YesBtn = new QPushButton(QStringLiteral("&Yes"), this);
    YesBtn->setObjectName(QStringLiteral("YesBtn"));
    YesBtn->setToolTip(QStringLiteral("Continue and start scanning..."));
    YesBtn->setDefault(true);
    connect(YesBtn, &QPushButton::clicked, this, &TConnectedWindow::YesBtnClick);
    CancelBtn = new QPushButton(QStringLiteral("&No"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setToolTip(QStringLiteral("No, continue to selection window"));
    connect(CancelBtn, &QPushButton::clicked, this, &TConnectedWindow::CancelBtnClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(YesBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Comment);
    layout->addSpacing(8);
    layout->addWidget(noteHeading);
    layout->addWidget(Comment2);
    layout->addLayout(buttons);
    setMinimumWidth(420);
}

void TConnectedWindow::FormShow() {
    // The texts use "\r" for a line break, as every message of the program.
    Comment->setText(QString(ConnectedQuestion).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    Comment2->setText(QString(ConnectedNote).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    // Cleared on each show, so the answer from an earlier use of the same long-lived window never
    // carries over.
    ConnectedAnswer = 0;
}

int TConnectedWindow::exec() {
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // The fallback asks with the raw ConnectedQuestion, without the '\r' conversion, and
        // leaves out the note.
        const int answer =
            ShowMessage(TMsgDlgType::mtConfirmation, ConnectedQuestion, mbYesNoCancel, Caption);
        // A Cancel answer matches neither branch, so neither handler runs and ConnectedAnswer
        // stays 0, the same result as the close box.
        if (answer == mrYes)
            YesBtnClick();
        else if (answer == mrNo)
            CancelBtnClick();
    });
}

void TConnectedWindow::YesBtnClick() {
    ConnectedAnswer = 2;
    done(QDialog::Accepted);
}

void TConnectedWindow::CancelBtnClick() {
    // No still rejects the dialog but records the answer 1, distinct from the 0 of a window closed
    // without an answer.
    ConnectedAnswer = 1;
    done(QDialog::Rejected);
}
