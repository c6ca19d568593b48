#pragma once
// TNetwScan ("Scan Network..."): shows the network scan (NetworkScan.h) of
// the addresses 1..MaxScanNodes of a multi-drop link as it runs. The scan
// starts Timer1's interval after the window is shown, runs inside the timer's
// single event and closes the window when the last address was polled.
// "Cancel" (or Escape) ends it after the probe under way.
//
// The window is only ever freed after its modal loop has returned, and that
// loop cannot return while the scan runs: Cancel only hides it, and the scan
// checks the cancel flag before it goes on, so nothing is freed under the
// running scan. The busy count it holds (which keeps the main window's
// heartbeat away) is likewise given back only once the scan has stopped.

#include "LinkState.h"

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLCDNumber;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

// The scan's wait before it starts; tests shorten it.
struct TNetwScanTiming {
    int StartDelay = 1000; // ms from showing the window to the first probe
};

class TNetwScan : public QDialog, public TAnswerableWindow<TNetwScan> {
    Q_OBJECT
public:
    explicit TNetwScan(QWidget* parent = nullptr);
    ~TNetwScan() override;

    static TNetwScanTiming Timing;

    // Shows the window instead of exec(): the hook gets the window and runs
    // it (for example through QDialog::exec with a safety close). Tests set
    // it; an empty hook restores the plain modal window.
    using TAnswerableWindow<TNetwScan>::SetAnswerHook;

    // Modal; the scan runs inside. Without an answer hook but with a message
    // hook installed (the tests' safety net) the window is shown modeless and
    // the scan runs at once, so no test can block on it.
    int exec() override;

    // The scan (Timer1's event; it runs once).
    void Timer1Timer();
    // Sets the cancel flag and closes the window.
    void ESCCANCELClick();
    // The scan is running (inside Timer1Timer).
    bool IsScanning() const { return m_blnScanning; }

    QLCDNumber* NodeAddressDisplay = nullptr;
    QLabel* LabelMaxNode = nullptr;
    QLabel* lblFond_Valu = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QListWidget* lstNode = nullptr;
    QPushButton* ESCCANCEL = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing by any means (Escape, the window frame) cancels like the button.
    void reject() override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    bool cancelled() const;
    void releaseBusy();

    // The probe's cancel flag, kept in step with NetworkScanCancel.
    volatile bool m_blnCancel = false;
    bool m_blnScanning = false;
    std::optional<TBusyHold> m_busy; // holds BusyCounter
    bool m_blnClosed = false;
};

// Creates the scan window, shows it modally (the scan runs inside) and frees
// it. The window is centred on the parent, else on the active window.
void ScanNetwork(QWidget* parent = nullptr);
