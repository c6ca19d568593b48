/*
 * Builds the modal "Parameter Search" window and hands its answer back through globals.
 * SearchFound is set to 1 and SearchText to the box's text only on a search. It is reset to 0 when
 * the window is built, each time it is shown, and on every close. Callers get the single instance
 * from SearchIt(), show it, then read the globals. FreeSearchIt deletes that instance, and the
 * guarded pointer then reads null, so the next SearchIt call builds a new window.
 */
#include "SearchIt.h"

#include "DeviceState.h"
#include "ShellState.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

// Holds 0 or 1, written only by the search window.
quint8 SearchFound = 0;

namespace {

// A QPointer turns null when the window is destroyed, including by its parent. SearchIt then
// builds a new window instead of returning a dangling one.
QPointer<TSearchIt>& instance() {
    static QPointer<TSearchIt> window;
    return window;
}

} // namespace

TSearchIt::TSearchIt(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SearchIt"));
    setWindowTitle(QStringLiteral("Parameter Search"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* label = new QLabel(QStringLiteral("Search for:"), this);
    SearchBox = new QComboBox(this);
    SearchBox->setObjectName(QStringLiteral("SearchBox"));
    SearchBox->setEditable(true);
    // Searches typed by the user are not added to the list, so the items stay the fixed
    // suggestions.
    SearchBox->setInsertPolicy(QComboBox::NoInsert);
    // The text stays as typed: a case-blind completer would turn "trip" into
    // the suggestion "Trip" when the box loses focus.
    if (QCompleter* completer = SearchBox->completer())
        completer->setCaseSensitivity(Qt::CaseSensitive);
    SearchBox->setToolTip(QStringLiteral("Enter text then press enter or search button"));
    SearchBox->setMinimumWidth(260);
    label->setBuddy(SearchBox);

    SearchButton = new QPushButton(QStringLiteral("&Search"), this);
    SearchButton->setObjectName(QStringLiteral("SearchButton"));
    // Enter starts the search. Close is kept from becoming the default button when it has focus.
    SearchButton->setDefault(true);
    F3OK = new QPushButton(QStringLiteral("&Close"), this);
    F3OK->setObjectName(QStringLiteral("F3OK"));
    F3OK->setToolTip(QStringLiteral("Close window"));
    F3OK->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(SearchBox, 1);
    layout->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(SearchButton);
    buttons->addWidget(F3OK);
    layout->addLayout(buttons);

    // FormCreate: the suggestions, sorted as the box sorts its items (without
    // regard to case).
    SearchFound = 0;
    // A stable sort keeps suggestions that differ only in letter case in their original order.
    QStringList suggestions(SearchSuggestions.begin(), SearchSuggestions.end());
    std::stable_sort(
        suggestions.begin(), suggestions.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    SearchBox->addItems(suggestions);

    connect(SearchButton, &QPushButton::clicked, this, &TSearchIt::SearchButtonClick);
    connect(F3OK, &QPushButton::clicked, this, &TSearchIt::F3OKClick);
    connect(SearchBox->lineEdit(), &QLineEdit::returnPressed, this, &TSearchIt::SearchButtonClick);
    // The window's size is fixed at what the layout asks for, so it cannot be resized.
    setFixedSize(sizeHint());
}

void TSearchIt::showEvent(QShowEvent* event) {
    // Each showing starts without an answer and with the last search text selected, so typing
    // replaces it.
    SearchFound = 0;
    SearchBox->setCurrentText(SearchText);
    SearchBox->lineEdit()->selectAll();
    SearchBox->setFocus();
    QDialog::showEvent(event);
}

void TSearchIt::SearchButtonClick() {
    SearchFound = 1;
    SearchText = SearchBox->currentText();
    accept();
}

void TSearchIt::F3OKClick() {
    SearchFound = 0;
    // The base reject is called directly, because the overridden reject() calls this method and
    // would recurse.
    QDialog::reject();
}

void TSearchIt::reject() {
    // Esc and the close box: no search.
    F3OKClick();
}

TSearchIt* SearchIt(QWidget* parent) {
    QPointer<TSearchIt>& window = instance();
    // Only the first call's parent is used; later parent arguments are ignored while the window
    // exists.
    if (!window)
        window = new TSearchIt(parent);
    return window;
}

void FreeSearchIt() {
    // When no window exists, data() is null and the delete does nothing.
    delete instance().data();
}
