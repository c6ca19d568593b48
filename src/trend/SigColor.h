#pragma once
// TSigColor ("Signal Colors"): the six trend signal colours side by side.
// "Change" picks a signal's colour, which the chart takes and the settings
// keep at once; "&Accept" gives all six colours to the trend recorder's
// colour shapes; "&Cancel" closes (colours already changed stay).

#include "TrendDisplaySettings.h"
#include "WuvoUiHelper.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

struct TSigColorHooks {
    // The trend recorder's colour of signal n (1..6), read when shown.
    std::function<QColor(int n)> signalColor;
    // "Change" gave signal n a colour: the chart's two channels of n take it.
    std::function<void(int n, const QColor& color)> colorChanged;
    // "&Accept": the recorder's colour shapes take the six colours.
    std::function<void(const TrendChannelColors& colors)> accepted;
};

class TSigColor : public QDialog, public TAnswerableWindow<TSigColor> {
    Q_OBJECT
public:
    explicit TSigColor(QWidget* parent = nullptr);

    using TAnswerableWindow<TSigColor>::SetAnswerHook;
    // Prepares the window (FormShow), then shows it modally; with a test's
    // message hook but no answer hook it closes as by "&Cancel".
    int exec() override;

    void FormShow();
    // "Change" of signal n (1..6).
    void ChangeClick(int n);
    void OKBTNClick();

    TSigColorHooks hooks;

    NumberedArray<QLabel*, TrendChannelCount> SIGCOLOR{};
    NumberedArray<QPushButton*, TrendChannelCount> BitBtn{};
    QPushButton* OKBTN = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// The window created at start (the trend recorder makes its own when there
// is none).
extern TSigColor* SigColor;
