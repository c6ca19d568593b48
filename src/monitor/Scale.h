#pragma once
// TScale ("Signal Scaling"): the 100 % value of one monitor meter
// (ScaleChannel) and the switch that puts it in use (MonitorScale.h). The
// edit takes digits and the decimal separator; Enter reformats the number,
// leaving the edit holds it to 1..2000; Accept takes the value and the
// switch and stores the value.

#include "WuvoUiHelper.h"
#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TScale : public QDialog, public TAnswerableWindow<TScale> {
    Q_OBJECT
public:
    static constexpr int MaxTextLength = 8;
    static constexpr qint64 MaximumScale = 2000; // whole units

    explicit TScale(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the shown window
    // and works it as a user would. Tests set it; an empty hook restores the
    // modal window.
    using TAnswerableWindow<TScale>::SetAnswerHook;
    int exec() override;

    void FormShow();
    // Enter in the edit: the number written again with two decimals.
    void MaxLEnter();
    // The edit left: the number held to 1..2000, with two decimals.
    void MaxLExit();
    void BitBtn1Click(); // Accept
    void BitBtn2Click(); // Cancel

    QLineEdit* MaxL = nullptr;
    QLabel* Comment = nullptr;
    QCheckBox* CB1 = nullptr;
    QPushButton* OKBTN = nullptr;
    QPushButton* CANCEL = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The window once created (created at start, lives to the end).
extern TScale* Scale;
