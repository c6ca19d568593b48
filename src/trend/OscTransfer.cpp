/*
 * Builds the "Trend File" dialog with three buttons and turns the user's pick into a
 * TTrendFileChoice. ShowTrendFileChoice clears the stored choice and then runs the window modally.
 * Each choice button stores its value and closes the window with accept(). Cancel, or any other
 * way of closing, leaves tfcNone.
 */
#include "OscTransfer.h"

#include "Messages.h"

#include <QPushButton>
#include <QVBoxLayout>

TOscTransfer* OscTransfer = nullptr;

TOscTransfer::TOscTransfer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OscTransfer"));
    setWindowTitle(QStringLiteral("Trend File"));
    auto* layout = new QVBoxLayout(this);
    const auto button = [this, layout](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Not auto-default, so no button becomes the dialog's default just by taking focus, and
        // Enter presses none of them.
        b->setAutoDefault(false);
        b->setMinimumWidth(240);
        layout->addWidget(b);
        return b;
    };
    openTrend = button("openTrend", QStringLiteral("&Open Trend file from disk"));
    LastRecording = button("LastRecording", QStringLiteral("&Playback last recording"));
    TeThemeButton3 = button("TeThemeButton3", QStringLiteral("&Cancel"));
    connect(openTrend, &QPushButton::clicked, this, [this] { openTrendClick(); });
    connect(LastRecording, &QPushButton::clicked, this, [this] { LastRecordingClick(); });
    // Cancel stores nothing, so the tfcNone set at the start of ShowTrendFileChoice is what the
    // caller gets back.
    connect(TeThemeButton3, &QPushButton::clicked, this, [this] { reject(); });
}

int TOscTransfer::ShowTrendFileChoice() {
    // Reset on every showing, so a choice from an earlier showing never leaks into this one.
    m_choice = tfcNone;
    // The lambda is the fallback used when no answer hook is set. Yes routes to openTrendClick, No
    // to LastRecordingClick, and any other answer leaves tfcNone.
    ExecAnswerable(*this, answerHook(), [this] {
        const int answer =
            ShowMessage(TMsgDlgType::mtConfirmation, windowTitle(), mbYesNoCancel, windowTitle());
        if (answer == mrYes)
            openTrendClick();
        else if (answer == mrNo)
            LastRecordingClick();
    });
    return m_choice;
}

void TOscTransfer::openTrendClick() {
    // Stored before accept(), so the value is already set when the modal loop returns to
    // ShowTrendFileChoice.
    m_choice = tfcFromDisk;
    accept();
}

void TOscTransfer::LastRecordingClick() {
    m_choice = tfcLastRecording;
    accept();
}
