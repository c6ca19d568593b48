#pragma once
// TLoadTrendWindow ("Trend Recorder"): the progress of a trend file's load.
// It is shown without being modal, so the recorder window's reading passes
// keep handling messages and its Abort button stays alive: Abort sets the
// file-reading abort flag, which ends the reading at the next line, and
// closes the window.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class TLoadTrendWindow : public QDialog {
    Q_OBJECT
public:
    explicit TLoadTrendWindow(QWidget* parent = nullptr);

    // Shows the window (not modal) with its bar at 0.
    void FormShow();
    void CancelClick();
    // The bar, 0..100.
    void SetProgress(int percent);

    QLabel* Message = nullptr;
    QProgressBar* LoadBar = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void reject() override;
};

// The window once created (created at start, lives to the end).
extern TLoadTrendWindow* LoadTrendWindow;
