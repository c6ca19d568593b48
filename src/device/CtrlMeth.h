#pragma once
// The "Selection" window: the device model and firmware chosen by hand or
// found by identifying the connected device. It shows the selection logic of
// SelectionController() (CtrlSel.h) and keeps no state of its own.

#include "CtrlSel.h"
#include "DeviceState.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

class TCtrlMeth : public QDialog {
    Q_OBJECT
public:
    explicit TCtrlMeth(QWidget* parent = nullptr);
    ~TCtrlMeth() override;

    QComboBox* DriveType = nullptr;
    QComboBox* FLASHNO = nullptr;
    QPushButton* ScanDrive = nullptr;
    QPushButton* CtrlOK = nullptr;
    QPushButton* Cancel = nullptr;
    QPushButton* Help = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* SoftwareLabel = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label49 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;

public slots:
    void SCANDRIVEClick();
    void CTRLOKClick();
    void CANCELClick();
    void HELPClick();
    void reject() override; // Esc and the window's close button: Cancel

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();
    void refresh();

    // Holds one count of BusyCounter while the window is shown.
    std::unique_ptr<TBusyHold> m_busy;
    bool m_refreshing = false;
};
