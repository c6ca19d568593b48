/*
 * Builds the modal report-information dialog as one global instance, created on first request,
 * whose text edit holds at most MaxTextLength characters for the report. Each exec first resets
 * buttons and edit through FormShow, then runs through ExecAnswerable, so a set answer hook can
 * press the buttons in place of a user. Accept and Close both accept and Cancel rejects, and in
 * each case the text stays in the edit for Text and Lines to read.
 */
#include "UserInformation2.h"

#include "WuvoUiHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Null until UserInformation2Window creates the window; the destructor sets it back to null, so
// the next call after a deletion creates a new one.
TUserInformation2* UserInformation2 = nullptr;

TUserInformation2& UserInformation2Window() {
    if (!UserInformation2)
        UserInformation2 = new TUserInformation2;
    return *UserInformation2;
}

TUserInformation2::TUserInformation2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UserInformation2"));
    setWindowTitle(QStringLiteral("Report Information"));
    setModal(true);

    auto* label = new QLabel(QStringLiteral("Information"), this);
    USERBLOCK = new QPlainTextEdit(this);
    USERBLOCK->setObjectName(QStringLiteral("USERBLOCK"));
    // The edit gets white base and black text in its own palette, whatever the dialog's colours
    // are.
    QPalette white = USERBLOCK->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    USERBLOCK->setPalette(white);
    USERBLOCK->setMinimumSize(420, 220);
    label->setBuddy(USERBLOCK);
    // Every change, typed or pasted, goes through LimitLength, which cuts the text back to
    // MaxTextLength.
    connect(USERBLOCK, &QPlainTextEdit::textChanged, this, &TUserInformation2::LimitLength);

    F3OK = new QPushButton(QStringLiteral("&Accept"), this);
    F3OK->setObjectName(QStringLiteral("F3OK"));
    F3OK->setToolTip(QStringLiteral("Accept user information"));
    ESCCANCEL = new QPushButton(QStringLiteral("&Cancel"), this);
    ESCCANCEL->setObjectName(QStringLiteral("ESCCANCEL"));
    CloseB = new QPushButton(QStringLiteral("&Close"), this);
    CloseB->setObjectName(QStringLiteral("CloseB"));
    connect(F3OK, &QPushButton::clicked, this, &TUserInformation2::OKBTNClick);
    // Close goes to the same slot as Accept, so both end the dialog with accept(); FormShow keeps
    // Close hidden.
    connect(CloseB, &QPushButton::clicked, this, &TUserInformation2::OKBTNClick);
    connect(ESCCANCEL, &QPushButton::clicked, this, &TUserInformation2::CANCELClick);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(F3OK);
    buttons->addWidget(ESCCANCEL);
    buttons->addWidget(CloseB);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(USERBLOCK, 1);
    layout->addLayout(buttons);
}

TUserInformation2::~TUserInformation2() {
    // Only a window that the global points at clears it, so deleting any other instance leaves the
    // global as it is.
    if (UserInformation2 == this)
        UserInformation2 = nullptr;
}

int TUserInformation2::exec() {
    // FormShow runs first, so the hook or the user always gets the editable layout with Accept and
    // Cancel.
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // Nothing to ask: the window only collects text, which stays as it is.
        F3OK->click();
    });
}

void TUserInformation2::FormShow() {
    // Sets title, buttons and edit back to the input state each time, whatever was changed before.
    setWindowTitle(QStringLiteral("Report Information"));
    F3OK->setVisible(true);
    ESCCANCEL->setVisible(true);
    CloseB->setVisible(false);
    USERBLOCK->setReadOnly(false);
}

void TUserInformation2::OKBTNClick() {
    accept();
}

void TUserInformation2::CANCELClick() {
    // The text typed stays: the window keeps it for the report either way.
    reject();
}

QString TUserInformation2::Text() const {
    return USERBLOCK->toPlainText();
}

void TUserInformation2::SetText(const QString& text) {
    USERBLOCK->setPlainText(text);
}

QStringList TUserInformation2::Lines() const {
    // One trailing empty piece is dropped: "a\nb\n" gives ["a","b"], and an empty text, which
    // splits into one empty string, gives no lines.
    QStringList lines = Text().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void TUserInformation2::LimitLength() {
    const QString text = USERBLOCK->toPlainText();
    // Example: 1601 characters become the first 1600; 1600 or fewer return at once.
    if (text.size() <= MaxTextLength)
        return;
    // Typing or pasting past the limit keeps the first characters, as a
    // length-limited edit does; the cursor stays at the end.
    const QSignalBlocker block(USERBLOCK);
    USERBLOCK->setPlainText(text.left(MaxTextLength));
    USERBLOCK->moveCursor(QTextCursor::End);
}
