/*
 * Builds the fixed-width "Configuration" window: three labels in a grid that callers fill, and two
 * buttons. exec sizes the height to the filled labels, then runs the window through
 * ExecAnswerable. Each button sets TerminalModifyRequested before closing, so that a return of
 * Accepted always comes with 1 and Rejected from "&Close" comes with 0.
 */
#include "Dlg1.h"

#include "Messages.h"
#include "WuvoUiHelper.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The destructor clears this pointer only when it points at the window being destroyed.
TDlg1* Dlg1 = nullptr;
// Holds 1 after "Modify Setting" and 0 otherwise.
quint8 TerminalModifyRequested = 0;

namespace {

constexpr int WindowWidth = 520;

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TDlg1::TDlg1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dlg1"));
    setWindowTitle(Dlg1Caption);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(10);
    // The pointer is created in the constructor and never replaced, so exec can read its text.
    TERMINALTEXT = NewValueLabel(this, QStringLiteral("TERMINALTEXT"));
    TERMINALDESCRIPTION = new QLabel(this);
    TERMINALDESCRIPTION->setObjectName(QStringLiteral("TERMINALDESCRIPTION"));
    TERMINALDESCRIPTION->setWordWrap(true);
    TERMINALDESCRIPTION->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TERMINALPROGRAMMEDFOR = NewValueLabel(this, QStringLiteral("TERMINALPROGRAMMEDFOR"));
    TERMINALPROGRAMMEDFOR->setWordWrap(true);
    grid->addWidget(caption(QStringLiteral("Terminal: "), this), 0, 0);
    grid->addWidget(TERMINALTEXT, 0, 1);
    grid->addWidget(caption(QStringLiteral("Description:"), this), 1, 0);
    grid->addWidget(TERMINALDESCRIPTION, 1, 1);
    grid->addWidget(caption(QStringLiteral("Programmed for: "), this), 2, 0);
    grid->addWidget(TERMINALPROGRAMMEDFOR, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    layout->addStretch(1);

    F3OK = new QPushButton(QStringLiteral("&Close"), this);
    F3OK->setObjectName(QStringLiteral("F3OK"));
    F3OK->setToolTip(QStringLiteral("Close Window"));
    F3OK->setIcon(QIcon(QStringLiteral(":/icons/exit.svg")));
    PRGBUTTON = new QPushButton(QStringLiteral("Modify Setting"), this);
    PRGBUTTON->setObjectName(QStringLiteral("PRGBUTTON"));
    PRGBUTTON->setToolTip(QStringLiteral("Edit configuration in parameter table"));
    PRGBUTTON->setIcon(QIcon(QStringLiteral(":/icons/parameters.svg")));
    for (QPushButton* b : {F3OK, PRGBUTTON}) {
        // Without auto-default, a focused button does not become the default one that Enter would
        // press.
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(PRGBUTTON);
    row->addWidget(F3OK);
    layout->addLayout(row);
    connect(F3OK, &QPushButton::clicked, this, &TDlg1::F3OKClick);
    connect(PRGBUTTON, &QPushButton::clicked, this, &TDlg1::PRGBUTTONClick);
    // Fixing the width lets exec compute the height for exactly WindowWidth.
    setFixedWidth(WindowWidth);
}

TDlg1::~TDlg1() {
    if (Dlg1 == this)
        Dlg1 = nullptr;
}

int TDlg1::exec() {
    // The flag is cleared first, so a request from an earlier showing cannot survive this one.
    TerminalModifyRequested = 0;
    // The height follows the description's lines.
    layout()->activate();
    // Word-wrapped labels give a height for the width. When heightForWidth returns 0 or less, the
    // size hint's height is used instead.
    setFixedHeight(heightForWidth(WindowWidth) > 0 ? heightForWidth(WindowWidth)
                                                   : sizeHint().height());
    // The lambda reports the title and the terminal text in one message, then closes as "&Close"
    // does, leaving TerminalModifyRequested at 0.
    return ExecAnswerable(*this, answerHook(), [this] {
        ShowMessage(TMsgDlgType::mtInformation,
                    windowTitle() + QLatin1Char('\r') + TERMINALTEXT->text(), mbOK, windowTitle());
        F3OKClick();
    });
}

void TDlg1::F3OKClick() {
    TerminalModifyRequested = 0;
    // reject makes exec return QDialog::Rejected.
    reject();
}

void TDlg1::PRGBUTTONClick() {
    TerminalModifyRequested = 1;
    // accept makes exec return QDialog::Accepted, which tells the caller to open the parameter
    // window.
    accept();
}
