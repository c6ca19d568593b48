#pragma once
// TStatusWin ("Data Transfer"): the progress of a parameter transfer, shown
// without being modal and always on top, with the button that aborts it.
// The transfer passes TransferAbort as the cancel flag of its requests, so
// an abort ends the request under way at once (its command delay handles
// events, which is where the button's click arrives).

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The abort flag of the running transfer (the cancel flag of its requests).
extern bool TransferAbort;
// Set while the transfer has hidden the window at its end: then losing the
// focus asks nothing.
extern quint8 TransferWindowHidden;
// The steps of the running transfer.
extern quint16 TransferStepCount;

class TStatusWin : public QDialog {
    Q_OBJECT
public:
    explicit TStatusWin(QWidget* parent = nullptr);

    void SetStatusMinMax(quint16 Max1);
    // Bar1 of TransferStepCount steps as a percentage (halves to even);
    // nothing while the step count is 0.
    void SetBar(quint16 Bar1);
    void SetInfo(const QString& Inf);
    void AbortClick();

    QLabel* Transfer_Label = nullptr;
    QProgressBar* ProgressBAR1 = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Losing the focus to another window of the program.
    void FormDeactivate();
    bool m_Asking = false;
};

// The window once created (created at start, lives to the end).
extern TStatusWin* StatusWin;

// Clears TransferWindowHidden, shows the window and brings it to the front.
void ShowStatusWindow();
// Sets TransferWindowHidden and hides the window.
void HideStatusWindow();
