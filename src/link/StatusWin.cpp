#include "StatusWin.h"

#include "Fixed4.h"
#include "Messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

bool TransferAbort = false;
quint8 TransferWindowHidden = 0;
quint16 TransferStepCount = 0;
TStatusWin* StatusWin = nullptr;

TStatusWin::TStatusWin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("StatusWin"));
    setWindowTitle(QStringLiteral("Data Transfer"));
    setModal(false);
    // On top of the program, and no border icons: only Abort ends it.
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);

    Transfer_Label = new QLabel(this);
    Transfer_Label->setObjectName(QStringLiteral("Transfer_Label"));
    Transfer_Label->setMinimumWidth(320);

    ProgressBAR1 = new QProgressBar(this);
    ProgressBAR1->setObjectName(QStringLiteral("ProgressBAR1"));
    ProgressBAR1->setRange(0, 100);
    ProgressBAR1->setValue(0);
    ProgressBAR1->setTextVisible(false);

    Cancel = new QPushButton(QStringLiteral("&Abort"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setAutoDefault(false);
    connect(Cancel, &QPushButton::clicked, this, &TStatusWin::AbortClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Cancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Transfer_Label);
    layout->addWidget(ProgressBAR1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TStatusWin::SetStatusMinMax(quint16 Max1) {
    TransferStepCount = Max1;
}

void TStatusWin::SetBar(quint16 Bar1) {
    if (TransferStepCount == 0)
        return;
    // A progress bar paints the moment its value changes, which would add a
    // paint to every step of the transfer. The step is painted at the next
    // event pass instead, inside the transfer's next wait.
    ProgressBAR1->setUpdatesEnabled(false);
    ProgressBAR1->setValue(
        static_cast<int>(DivRoundHalfEven(qint64(Bar1) * 100, TransferStepCount)));
    ProgressBAR1->setUpdatesEnabled(true);
}

void TStatusWin::SetInfo(const QString& Inf) {
    Transfer_Label->setText(Inf);
}

void TStatusWin::AbortClick() {
    TransferAbort = true;
}

void TStatusWin::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
}

void TStatusWin::FormDeactivate() {
    if (TransferWindowHidden || m_Asking)
        return;
    // Only the user turning to another window of the program asks. The
    // transfer's own dialogs ("Error Detected", its messages) are modal and
    // take the focus too; asking then would stack a question on theirs.
    // Another program taking the focus is no turn to this one.
    QWidget* active = QApplication::activeWindow();
    if (!active || active == this || QApplication::activeModalWidget())
        return;
    m_Asking = true;
    // Back in front of the window the user turned to, without taking the
    // focus from it: the question box takes it.
    raise();
    const int answer =
        ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("Abort Data Transfer?"), mbYesNo);
    m_Asking = false;
    if (answer == mrYes) {
        TransferAbort = true;
        hide();
        TransferWindowHidden = 0;
    }
}

void TStatusWin::closeEvent(QCloseEvent* event) {
    TransferAbort = true;
    Beep();
    ShowMessage(TMsgDlgType::mtConfirmation, QStringLiteral("Data Transfer Aborted"), mbOK);
    QDialog::closeEvent(event);
}

void TStatusWin::keyPressEvent(QKeyEvent* event) {
    // Escape would hide a non-modal dialog behind the transfer's back.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void ShowStatusWindow() {
    TransferWindowHidden = 0;
    if (!StatusWin)
        return;
    StatusWin->show();
    StatusWin->raise();
    StatusWin->activateWindow();
}

void HideStatusWindow() {
    TransferWindowHidden = 1;
    if (StatusWin)
        StatusWin->hide();
}
