/*
 * Edits the project name, the user name and a free-text memo in one shared dialog, whose lines are
 * kept in ProjectInfo. A show that the program asks for runs FormShow, which marks the window
 * cancelled, copies the globals into the widgets through LoadProjectInformation, and shows Accept
 * and Cancel, or only Close when ProjectInfoViewOnly is set. Accept and Close both run OKBTNClick.
 * It warns about characters Windows-1252 cannot hold, writes the memo lines and both names back to
 * the globals, and clears ProjectInfoCancelled. Cancel, Esc and the title-bar close all reach
 * CANCELClick. The one instance lives in UserInformation, is created on demand and is forgotten by
 * its destructor.
 */
#include "UserInfo.h"

#include "Messages.h"
#include "TextEncoding.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTextCursor>
#include <QVBoxLayout>

quint8 ProjectInfoCancelled = 0;
quint8 ProjectInfoViewOnly = 0;
// Created on first use by UserInformationWindow and reset by the destructor, so that a deleted
// window is never handed out again.
TUserInformation* UserInformation = nullptr;

// The widgets are made without a parent. Adding them to the layouts installed on the dialog
// reparents them, so the dialog owns and deletes them.
TUserInformation::TUserInformation(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("UserInformation"));
    setWindowTitle(QStringLiteral("Project Information"));

    ProjectName = new QLineEdit;
    ProjectName->setObjectName(QStringLiteral("ProjectName"));
    username = new QLineEdit;
    username->setObjectName(QStringLiteral("username"));
    USERBLOCK = new QPlainTextEdit;
    USERBLOCK->setObjectName(QStringLiteral("USERBLOCK"));
    // Without wrapping, each line on screen is one "\n"-separated line, which is the unit
    // OKBTNClick stores per ProjectInfo entry.
    USERBLOCK->setLineWrapMode(QPlainTextEdit::NoWrap);
    F3OK = new QPushButton(QStringLiteral("&Accept"));
    F3OK->setObjectName(QStringLiteral("F3OK"));
    ESCCANCEL = new QPushButton(QStringLiteral("&Cancel"));
    ESCCANCEL->setObjectName(QStringLiteral("ESCCANCEL"));
    CloseB = new QPushButton(QStringLiteral("&Close"));
    CloseB->setObjectName(QStringLiteral("CloseB"));

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Project Name")), 0, 0);
    fields->addWidget(ProjectName, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("User Name")), 1, 0);
    fields->addWidget(username, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(F3OK);
    buttons->addWidget(ESCCANCEL);
    buttons->addWidget(CloseB);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(new QLabel(QStringLiteral("Information")));
    layout->addWidget(USERBLOCK, 1);
    layout->addLayout(buttons);
    resize(520, 420);

    connect(F3OK, &QPushButton::clicked, this, &TUserInformation::OKBTNClick);
    // Close shares Accept's handler, so leaving a view-only window also runs the character check,
    // stores the text and clears ProjectInfoCancelled.
    connect(CloseB, &QPushButton::clicked, this, &TUserInformation::OKBTNClick);
    connect(ESCCANCEL, &QPushButton::clicked, this, &TUserInformation::CANCELClick);
    // Runs after every edit or paste, so the memo never stays above ProjectInfoMemoLimit
    // characters.
    connect(USERBLOCK, &QPlainTextEdit::textChanged, this, &TUserInformation::limitMemo);
}

// Only the registered instance clears the global. Another instance's destruction leaves it alone.
TUserInformation::~TUserInformation() {
    if (UserInformation == this)
        UserInformation = nullptr;
}

QString TUserInformation::memoText() const {
    return USERBLOCK->toPlainText();
}

void TUserInformation::limitMemo() {
    // A plain text edit has no length limit of its own: cut what a paste or
    // typing put beyond it, keeping the caret where it can stay.
    const QString text = USERBLOCK->toPlainText();
    if (text.size() <= ProjectInfoMemoLimit)
        return;
    QTextCursor cursor = USERBLOCK->textCursor();
    // The caret cannot lie past the cut text. With the limit 1600 and a paste that ends at 1700,
    // the caret goes to 1600.
    const int position = qMin(cursor.position(), ProjectInfoMemoLimit);
    // Without the blocker, setPlainText would emit textChanged and re-enter limitMemo. The blocker
    // lifts when it leaves scope.
    const QSignalBlocker block(USERBLOCK);
    USERBLOCK->setPlainText(text.left(ProjectInfoMemoLimit));
    // setPlainText resets the cursor, so a fresh cursor is taken before the position is restored.
    cursor = USERBLOCK->textCursor();
    cursor.setPosition(position);
    USERBLOCK->setTextCursor(cursor);
}

// Spontaneous shows come from the window system, such as restoring a minimized window. Skipping
// them keeps FormShow from reloading the globals over unsaved edits.
void TUserInformation::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TUserInformation::FormShow() {
    // Stays 1 unless OKBTNClick clears it, so every other way out of the window reads as
    // cancelled.
    ProjectInfoCancelled = 1;
    LoadProjectInformation();
    const bool viewOnly = ProjectInfoViewOnly != 0;
    F3OK->setVisible(!viewOnly);
    ESCCANCEL->setVisible(!viewOnly);
    CloseB->setVisible(viewOnly);
    (viewOnly ? CloseB : F3OK)->setDefault(true);
    setWindowTitle(QStringLiteral("Project Information"));
    USERBLOCK->setReadOnly(false);
}

void TUserInformation::OKBTNClick() {
    // The files that carry the information are exchanged with other
    // installations in Windows-1252: say what they would lose before it is.
    const QString lost =
        CharactersOutsideWindows1252(ProjectName->text() + username->text() + memoText());
    // The question defaults to No. Any answer but Yes returns with the window still open and
    // ProjectInfoCancelled still 1.
    if (!lost.isEmpty() && ShowMessage(TMsgDlgType::mtWarning, ProjectInfoLossText.arg(lost),
                                       mbYesNo, QString(), mbNo) != mrYes)
        return;
    ProjectInfoCancelled = 0;
    // Line i fills entry i. With "a\nb", entries 0 and 1 get "a" and "b" and all later entries
    // become empty. Lines beyond ProjectInfoLines are dropped.
    const QStringList lines = memoText().split(QLatin1Char('\n'));
    for (int i = 0; i < ProjectInfoLines; ++i)
        ProjectInfo[static_cast<std::size_t>(i)].LINE = i < lines.size() ? lines.at(i) : QString();
    ::ProjectName = ProjectName->text();
    UserName = username->text();
    QDialog::accept();
}

void TUserInformation::CANCELClick() {
    ProjectInfoCancelled = 1;
    QDialog::reject();
}

// Esc and the close button would otherwise skip setting the flag. CANCELClick calls
// QDialog::reject directly, so this does not recurse.
void TUserInformation::reject() {
    CANCELClick();
}

// The window is created without a parent and lives until something deletes it.
TUserInformation& UserInformationWindow() {
    if (!UserInformation)
        UserInformation = new TUserInformation;
    return *UserInformation;
}

// Works through UserInformationWindow, so calling it creates the window if none exists yet.
void LoadProjectInformation() {
    TUserInformation& window = UserInformationWindow();
    QStringList lines;
    // Every entry is joined, empty ones included, so blank lines in the middle or at the end keep
    // their places when saved again.
    for (const INFO_REC& info : ProjectInfo)
        lines << info.LINE;
    window.USERBLOCK->setPlainText(lines.join(QLatin1Char('\n')));
    window.USERBLOCK->moveCursor(QTextCursor::Start);
    // Outside the class, ProjectName and UserName here are the globals.
    window.ProjectName->setText(ProjectName);
    window.username->setText(UserName);
}
