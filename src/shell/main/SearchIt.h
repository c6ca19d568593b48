#pragma once
// TSearchIt ("Parameter Search"): asks for the text to search the parameter
// list for. It offers the fixed search suggestions and starts with the last
// search text. Its answer stays in SearchFound and SearchText (ShellState.h)
// for the main window to read after the window closes.

#include <QDialog>

class QComboBox;
class QPushButton;

// True when the search window was left with a search.
extern quint8 SearchFound;

class TSearchIt : public QDialog {
    Q_OBJECT
public:
    explicit TSearchIt(QWidget* parent = nullptr);

    QComboBox* SearchBox = nullptr;
    QPushButton* SearchButton = nullptr;
    QPushButton* F3OK = nullptr;

    void SearchButtonClick();
    void F3OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
};

// The one search window, created on first use (over parent, which owns it)
// and kept.
TSearchIt* SearchIt(QWidget* parent = nullptr);
// Frees it (at the end of the program or of a test).
void FreeSearchIt();
