/*
 * Builds the non-modal progress dialog of a trend file's load. The Abort button, the close box and
 * Escape all end in CancelClick. CancelClick sets FileReadAborted and only hides the window, so
 * the same window serves the next load.
 */
#include "LoadTrendWindow.h"

#include "FileDrive.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TLoadTrendWindow* LoadTrendWindow = nullptr;

TLoadTrendWindow::TLoadTrendWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("LoadTrendWindow"));
    setWindowTitle(QStringLiteral("Trend Recorder"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    Message = new QLabel(QStringLiteral("Please wait loading Trend Recorder file..."), this);
    Message->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Message);
    LoadBar = new QProgressBar(this);
    LoadBar->setObjectName(QStringLiteral("LoadBar"));
    LoadBar->setRange(0, 100);
    LoadBar->setValue(0);
    layout->addWidget(LoadBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Cancel = new QPushButton(QStringLiteral("&Abort"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addWidget(Cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(Cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    setMinimumWidth(360);
}

void TLoadTrendWindow::FormShow() {
    // The bar is reset on every show, so a new load starts at 0 even after an aborted one stopped
    // midway.
    LoadBar->setValue(0);
    if (!isVisible())
        show();
    raise();
}

void TLoadTrendWindow::SetProgress(int percent) {
    // Out-of-range input is clamped: 130 shows 100 and -5 shows 0.
    LoadBar->setValue(std::clamp(percent, 0, 100));
}

void TLoadTrendWindow::CancelClick() {
    // The flag is set before hiding, so the reading sees the abort even though the window goes
    // away.
    FileReadAborted = true;
    hide();
}

// The close box and Escape abort as the button does.
void TLoadTrendWindow::reject() {
    CancelClick();
}
