#pragma once
// TSmp ("Sample Rate"): the custom sample rate of the trend recorder, "1 out
// of n" recorded cycles. The window is created for each use, shown modally
// and freed by its caller; the rate it leaves is SamplerRate.

#include "WuvoUiHelper.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// The rate the dialog keeps (10 at start) and the rate it had when it was
// last shown (Cancel goes back to it).
extern quint16 SamplerRate;
extern quint16 SamplerRateAtShow;

inline constexpr quint16 SamplerRateStart = 10;
inline constexpr quint16 SamplerRateHighest = 9999;

// The rate typed: the whole number at the start of the text, up to the first
// character that does not belong to it (no number reads 0); 0 becomes 1, a
// negative number or one above 9999 becomes 9999.
quint16 ReadSamplerRate(const QString& text);

class TSmp : public QDialog, public TAnswerableWindow<TSmp> {
    Q_OBJECT
public:
    explicit TSmp(QWidget* parent = nullptr);

    // Tests press the window's buttons through this hook; an empty hook shows
    // the window modally.
    using TAnswerableWindow<TSmp>::SetAnswerHook;

    // FormShow, then the modal window. Without an answer hook but with a
    // message hook installed (the tests' safety net) the note goes through
    // ShowMessage and the window closes as by "&Cancel".
    int exec() override;

    void FormShow();
    // Reads the edit into SamplerRate and shows the result (Enter, leaving it).
    void SAMPLERExit();
    void BitBtn1Click();
    void CANCELClick();

    QLineEdit* SAMPLER = nullptr;
    QPushButton* CtrlOK = nullptr;
    QPushButton* CANCEL = nullptr;

protected:
    void reject() override;
};
