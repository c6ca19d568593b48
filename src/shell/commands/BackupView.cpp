/*
 * Builds and runs the modal backup offer. The constructor lays out a bold question, an explanation
 * and Yes/No buttons. FormShow resets BackupAccepted and picks the question from
 * BackupQuestionKind, and the two button handlers close the window. Only the Yes path sets
 * BackupAccepted to 1, so a caller reading it after exec sees 0 for No, the close box or a
 * fallback answer other than Yes.
 */
#include "BackupView.h"

#include "Messages.h"
#include "ShellState.h"
#include "WuvoUiHelper.h"
#include "ZolanApplication.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

quint8 BackupAccepted = 0;
int BackupQuestionKind = 0;

namespace {

const QString Caption = QStringLiteral("Backup Parameters");
const QString GeneralQuestion =
    QStringLiteral("Would you like to make a backup copy of the Parameters before continuing?");

} // namespace

TBackupView::TBackupView(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BackupView"));
    setWindowTitle(Caption);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    InstallExceptionHandler(ClosingTextAborted);

    Question = new QLabel(GeneralQuestion, this);
    Question->setObjectName(QStringLiteral("Question"));
    Question->setWordWrap(true);
    QFont bold = Question->font();
    bold.setBold(true);
    Question->setFont(bold);
    Explanation = new QLabel(
        QStringLiteral("A backup can help you recover your setup in case of system failure."),
        this);
    Explanation->setWordWrap(true);

    CloseB = new QPushButton(QStringLiteral("&Yes"), this);
    CloseB->setObjectName(QStringLiteral("CloseB"));
    CloseB->setDefault(true);
    connect(CloseB, &QPushButton::clicked, this, &TBackupView::OKBTNClick);
    ESCCANCEL = new QPushButton(QStringLiteral("&No"), this);
    ESCCANCEL->setObjectName(QStringLiteral("ESCCANCEL"));
    connect(ESCCANCEL, &QPushButton::clicked, this, &TBackupView::CANCELClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseB);
    buttons->addWidget(ESCCANCEL);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Question);
    layout->addWidget(Explanation);
    layout->addLayout(buttons);
    setMinimumWidth(400);
}

void TBackupView::FormShow() {
    // Reset on every show, so a window closed with No or the close box reports no backup, even
    // after an earlier Yes.
    BackupAccepted = 0;
    // Kinds other than 0 and 1 leave the label as it is, which for a freshly built window is
    // GeneralQuestion.
    if (BackupQuestionKind == 0)
        Question->setText(QStringLiteral(
            "Would you like to make a backup copy of the KX-ZEN60 parameters before continuing?"));
    else if (BackupQuestionKind == 1)
        Question->setText(
            QStringLiteral("Would you like to make a backup copy of the active PLC Logic first?"));
}

int TBackupView::exec() {
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // The fallback reuses the label's current text, so it asks the question FormShow chose;
        // any answer other than Yes goes through CANCELClick and BackupAccepted stays 0.
        if (ShowMessage(TMsgDlgType::mtConfirmation, Question->text(), mbYesNo, Caption) == mrYes)
            OKBTNClick();
        else
            CANCELClick();
    });
}

void TBackupView::OKBTNClick() {
    BackupAccepted = 1;
    done(QDialog::Accepted);
}

void TBackupView::CANCELClick() {
    done(QDialog::Rejected);
}
