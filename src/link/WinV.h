#pragma once
// TWinV ("Scan Results"): what the automatic identification found, the
// series and the firmware version of the connected device. The
// identification fills its labels and shows it modally while the option
// "Show information dialog window after automatic KX-ZEN60 scan" (L12) is on;
// its "Hide Dialog" box turns that option off when the window is closed.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

class TWinV : public QDialog, public TAnswerableWindow<TWinV> {
    Q_OBJECT
public:
    explicit TWinV(QWidget* parent = nullptr);

    // Answers the window without showing it: the hook gets the filled window
    // and closes it (through CloseB, as the user does). Tests set it; an
    // empty hook restores the modal window.
    using TAnswerableWindow<TWinV>::SetAnswerHook;

    // Modal. Without an answer hook but with a message hook installed (the
    // tests' safety net) the results go through ShowMessage with the caption
    // "Scan Results" and the window is closed as by CloseB, so no test can
    // block on it.
    int exec() override;

    // Writes "L12" of PRG as the negation of "Hide Dialog", sets
    // OptionShowScanResults the same way, and closes.
    void CloseBClick();

    QLabel* DTLABEL = nullptr; // series
    QLabel* FVLABEL = nullptr; // firmware version
    QCheckBox* ShowDialog = nullptr;
    QPushButton* CloseB = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_picture = nullptr;
};

// The window once created (created at start, lives to the end).
extern TWinV* WinV;
