/*
 * Builds the modal "Error Detected" window and turns its three buttons into the link's answer to
 * an error. AskErrorWindow clears both answer flags, puts the message into ErrMes2, enables or
 * disables Ignore, and then runs exec. Retry sets ErrorRetryChosen, Ignore sets ErrorIgnoreChosen
 * and Abort clears the retry flag, and those flags decide the action that is returned. When a hook
 * answers instead of the user, it also ends in a button click, so the same slots set the flags
 * whichever way the window is answered.
 */
#include "ErrForm.h"

#include "Messages.h"
#include "WuvoUiHelper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// AskErrorWindow clears both flags before each showing. Every button closes the window, so at most
// one flag is set per answer.
quint8 ErrorRetryChosen = 0;
quint8 ErrorIgnoreChosen = 0;
TErrForm* ErrForm = nullptr;

TErrForm::TErrForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ErrForm"));
    setWindowTitle(QStringLiteral("Error Detected"));
    setModal(true);
    // Only the buttons answer; the close box would be a fourth answer.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    Title = new QLabel(QStringLiteral("Communication Error"), this);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setAlignment(Qt::AlignCenter);
    Title->setAutoFillBackground(true);
    QPalette red = Title->palette();
    red.setColor(QPalette::Window, QColor(200, 30, 30));
    red.setColor(QPalette::WindowText, Qt::white);
    Title->setPalette(red);
    QFont big = Title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    Title->setFont(big);
    Title->setContentsMargins(12, 8, 12, 8);

    ErrMes2 = new QLabel(this);
    ErrMes2->setObjectName(QStringLiteral("ErrMes2"));
    ErrMes2->setAlignment(Qt::AlignCenter);
    ErrMes2->setWordWrap(true);
    ErrMes2->setMinimumWidth(320);

    // No button is auto-default, so none of them becomes the default button when it takes focus.
    auto button = [this](const char* name, const QString& text, const QString& hint) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    RetryB = button("RetryB", QStringLiteral("&Retry"), QStringLiteral("Send command again"));
    Ignore =
        button("Ignore", QStringLiteral("&Ignore"), QStringLiteral("Ignore error and continue"));
    AbortB = button("AbortB", QStringLiteral("&Abort"), QStringLiteral("Abort transmission"));
    connect(RetryB, &QPushButton::clicked, this, &TErrForm::RETRYBClick);
    connect(Ignore, &QPushButton::clicked, this, &TErrForm::IGNOREClick);
    connect(AbortB, &QPushButton::clicked, this, &TErrForm::ABORTBClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {RetryB, Ignore, AbortB})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Title);
    layout->addSpacing(6);
    layout->addWidget(ErrMes2);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

int TErrForm::exec() {
    // The lambda is the message-hook path. It offers Ignore only while the Ignore button is
    // enabled, and it maps the answer onto a click of the matching button so the slots set the
    // flags as they would for the user. Any other answer rejects with both flags still 0, and that
    // reads as Abort.
    return ExecAnswerable(*this, answerHook(), [&] {
        TMsgDlgButtons buttons = mbRetry | mbAbort;
        if (Ignore->isEnabled())
            buttons |= mbIgnore;
        switch (ShowMessage(TMsgDlgType::mtError, ErrMes2->text(), buttons, windowTitle())) {
        case mrRetry:
            RetryB->click();
            break;
        case mrIgnore:
            Ignore->click();
            break;
        case mrAbort:
            AbortB->click();
            break;
        default:
            reject();
            break;
        }
    });
}

void TErrForm::RETRYBClick() {
    ErrorRetryChosen = 1;
    accept();
}

void TErrForm::ABORTBClick() {
    // Only the retry flag is cleared here; the ignore flag is still 0 from AskErrorWindow, so the
    // result is meaAbort.
    ErrorRetryChosen = 0;
    reject();
}

void TErrForm::IGNOREClick() {
    ErrorIgnoreChosen = 1;
    accept();
}

void TErrForm::keyPressEvent(QKeyEvent* event) {
    // Escape is the Abort button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        AbortB->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

TWuvoModbus_ErrorEventAction AskErrorWindow(const QString& Message, bool AllowIgnore) {
    ErrorRetryChosen = 0;
    ErrorIgnoreChosen = 0;
    // The window is created once and reused for every later error, until FreeLinkWindows frees it.
    if (!ErrForm)
        ErrForm = new TErrForm; // the main block creates it first
    ErrForm->ErrMes2->setText(Message);
    ErrForm->Ignore->setEnabled(AllowIgnore);
    ErrForm->exec();
    // Ignore is checked first. For example, Ignore pressed gives ErrorIgnoreChosen 1 and
    // meaIgnore; Escape presses Abort, leaves both flags 0 and gives meaAbort.
    return ErrorIgnoreChosen ? meaIgnore : ErrorRetryChosen ? meaRetry : meaAbort;
}
