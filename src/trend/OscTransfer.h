#pragma once
// TOscTransfer ("Trend File"): the choice behind the recorder's "&Playback":
// a trend file from disk or the last recording.

#include "WuvoUiHelper.h"

#include <QDialog>

class QPushButton;

// What ShowTrendFileChoice gives.
enum TTrendFileChoice { tfcNone = 0, tfcLastRecording = 1, tfcFromDisk = 2 };

class TOscTransfer : public QDialog, public TAnswerableWindow<TOscTransfer> {
    Q_OBJECT
public:
    explicit TOscTransfer(QWidget* parent = nullptr);

    // Tests answer the window through this hook (it presses a button or
    // closes the window); without one but with a message hook installed the
    // choice goes through ShowMessage (Yes: from disk, No: the last
    // recording, Cancel: none), so no test blocks on it.
    using TAnswerableWindow<TOscTransfer>::SetAnswerHook;

    // Shows the window modally; 0 after Cancel or any other way of closing.
    int ShowTrendFileChoice();

    void openTrendClick();
    void LastRecordingClick();

    QPushButton* openTrend = nullptr;
    QPushButton* LastRecording = nullptr;
    QPushButton* TeThemeButton3 = nullptr;

private:
    int m_choice = tfcNone;
};

// The window once created (created at start, lives to the end).
extern TOscTransfer* OscTransfer;
