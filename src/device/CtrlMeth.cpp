/*
 * Builds the widgets and layout of the Selection dialog and mirrors the shared
 * TSelectionController in them. A pick in either drop-down list is forwarded to the controller as
 * a position. The controller's changed callback calls refresh, which writes the positions and
 * enable flags back into the widgets, while m_refreshing blocks the echo from returning to the
 * controller. While the dialog is shown it holds a TBusyHold. Every button delegates to the
 * controller, and the dialog closes on Accept only when the controller agrees.
 */
#include "CtrlMeth.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// Returns the same pointer, so a widget can be created and named in one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* wrappedLabel(const char* name, const QString& text) {
    QLabel* label = named(new QLabel(text), name);
    label->setWordWrap(true);
    return label;
}

} // namespace

TCtrlMeth::TCtrlMeth(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CtrlMeth"));
    setWindowTitle(QStringLiteral("Selection"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

    Label1 = named(new QLabel, "Label1");
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    // The title is drawn 1.3 times the default point size, bold.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    Label1->setFont(titleFont);
    Label3 = named(new QLabel(QStringLiteral("Series")), "Label3");
    SoftwareLabel = named(new QLabel, "SoftwareLabel");
    Label5 = named(new QLabel(QStringLiteral("Manual Selection (Online or Offline)")), "Label5");
    Label49 = wrappedLabel(
        "Label49",
        QStringLiteral(
            "Select product series and firmware version then press Accept to confirm selection."));
    Label8 = named(new QLabel(QStringLiteral("Automatic Selection (Online only)")), "Label8");
    Label9 = wrappedLabel("Label9",
                          QStringLiteral("Click on the Scan button and the software will determine "
                                         "the product currently connected to this computer. Press "
                                         "Accept to confirm."));
    QFont groupFont = Label5->font();
    groupFont.setBold(true);
    Label5->setFont(groupFont);
    Label8->setFont(groupFont);

    DriveType = named(new QComboBox, "DriveType");
    FLASHNO = named(new QComboBox, "FLASHNO");
    ScanDrive = named(new QPushButton(QStringLiteral("&Scan")), "ScanDrive");
    CtrlOK = named(new QPushButton(QStringLiteral("&Accept")), "CtrlOK");
    Cancel = named(new QPushButton(QStringLiteral("&Cancel")), "Cancel");
    Help = named(new QPushButton(QStringLiteral("&help")), "Help");
    CtrlOK->setDefault(true);

    auto* choice = new QGridLayout;
    choice->addWidget(Label3, 0, 0);
    choice->addWidget(DriveType, 0, 1);
    choice->addWidget(SoftwareLabel, 1, 0);
    choice->addWidget(FLASHNO, 1, 1);
    choice->setColumnStretch(1, 1);

    auto* scanRow = new QHBoxLayout;
    scanRow->addWidget(Label9, 1);
    scanRow->addWidget(ScanDrive, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Help);
    buttons->addStretch(1);
    buttons->addWidget(CtrlOK);
    buttons->addWidget(Cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addSpacing(6);
    layout->addWidget(Label5);
    layout->addWidget(Label49);
    layout->addLayout(choice);
    layout->addSpacing(10);
    layout->addWidget(Label8);
    layout->addLayout(scanRow);
    layout->addSpacing(10);
    layout->addLayout(buttons);
    setMinimumWidth(440);

    connect(ScanDrive, &QPushButton::clicked, this, &TCtrlMeth::SCANDRIVEClick);
    connect(CtrlOK, &QPushButton::clicked, this, &TCtrlMeth::CTRLOKClick);
    connect(Cancel, &QPushButton::clicked, this, &TCtrlMeth::CANCELClick);
    connect(Help, &QPushButton::clicked, this, &TCtrlMeth::HELPClick);
    // Without the m_refreshing check, each setCurrentIndex inside refresh would call back into the
    // controller, which notifies and calls refresh again.
    connect(DriveType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing)
            SelectionController().setModelPosition(index);
    });
    connect(FLASHNO, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_refreshing)
            SelectionController().setFlashPosition(index);
    });

    // Runs last, because refresh touches every widget created above.
    FormCreate();
}

TCtrlMeth::~TCtrlMeth() {
    // The controller is a static that outlives this window. Clearing its callback keeps it from
    // calling refresh on a deleted dialog.
    SelectionController().changed = nullptr;
    if (CtrlMeth == this)
        CtrlMeth = nullptr;
}

void TCtrlMeth::FormCreate() {
    TSelectionController& controller = SelectionController();
    DriveType->clear();
    FLASHNO->clear();
    // Ends the program when a list is empty; the window follows the
    // controller only once it is complete.
    controller.Create();
    controller.changed = [this] { refresh(); };
    // Firmware entries are listed from index 0 and models from ModelList index 1. Combo position p
    // therefore stands for model entry p+1, both capped at the list maximums.
    for (int i = 0; i < FlashCount && i < MaxFlashVersions; ++i)
        FLASHNO->addItem(FlashList[static_cast<std::size_t>(i)]->FlashStr);
    for (int i = 1; i <= ModelCount && i <= MaxModels; ++i)
        DriveType->addItem(ModelList[static_cast<std::size_t>(i)]->InvStrDisp);
    Label1->setText(QStringLiteral("KX-ZEN60 Selection"));
    SoftwareLabel->setText(QStringLiteral("Firmware Version"));
    // The callback is set only after Create's own notify has run, so this first refresh is what
    // fills the widgets from the choice.
    refresh();
}

void TCtrlMeth::refresh() {
    const TSelectionChoice& c = SelectionController().choice();
    m_refreshing = true;
    // A position at or past the item count clears the list. For example, position 3 with two items
    // shows no selection.
    DriveType->setCurrentIndex(c.modelPosition < DriveType->count() ? c.modelPosition : -1);
    FLASHNO->setCurrentIndex(c.flashPosition < FLASHNO->count() ? c.flashPosition : -1);
    m_refreshing = false;
    FLASHNO->setEnabled(c.flashEnabled);
    DriveType->setEnabled(c.modelEnabled);
    CtrlOK->setEnabled(c.buttonsEnabled);
    Cancel->setEnabled(c.buttonsEnabled);
    ScanDrive->setEnabled(c.buttonsEnabled);
    Help->setEnabled(c.helpEnabled);
}

void TCtrlMeth::showEvent(QShowEvent* event) {
    // Spontaneous show events, such as a restore by the window system, are skipped. Only a
    // programmatic show with no hold active takes the hold and lets the controller prepare. The
    // drop-down heights are bounded: 20 firmware entries show 8 rows, and an empty list shows 1.
    if (!event->spontaneous() && !m_busy) {
        m_busy = std::make_unique<TBusyHold>();
        SelectionController().Show();
        FLASHNO->setMaxVisibleItems(qMin(8, qMax(1, FLASHNO->count())));
        DriveType->setMaxVisibleItems(qMin(12, qMax(1, DriveType->count())));
    }
    QDialog::showEvent(event);
}

void TCtrlMeth::hideEvent(QHideEvent* event) {
    // Resetting an empty pointer does nothing, so a hide without a matching show is harmless.
    if (!event->spontaneous())
        m_busy.reset();
    QDialog::hideEvent(event);
}

void TCtrlMeth::SCANDRIVEClick() {
    SelectionController().Scan();
}

void TCtrlMeth::CTRLOKClick() {
    // When the controller refuses, for example when the change question is answered No, the dialog
    // stays open.
    if (SelectionController().Accept())
        QDialog::accept();
}

void TCtrlMeth::CANCELClick() {
    // The controller restores the accepted positions before the dialog is rejected.
    SelectionController().CancelSelection();
    QDialog::reject();
}

void TCtrlMeth::HELPClick() {
    SelectionController().Help();
}

// When Cancel is disabled the request is dropped and the dialog stays open, since QDialog::reject
// is never reached.
void TCtrlMeth::reject() {
    // Esc means Cancel, but not while an identification holds the buttons.
    if (Cancel->isEnabled())
        CANCELClick();
}
