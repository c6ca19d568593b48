#pragma once
// TInitMode2 ("Set System Real Time Clock"): the date and time to set the
// device's clock to, taken from the computer's clock when shown. The answer
// is left in ClockYear .. ClockSecond unless ClockCancelled.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <functional>

class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

extern bool ClockCancelled;
extern quint16 ClockYear;
extern quint16 ClockMonth;
extern quint16 ClockDay;
extern quint16 ClockHour;
extern quint16 ClockMinute;
extern quint16 ClockSecond;

// The years the device's clock can hold.
inline constexpr int ClockFirstYear = 2000;
inline constexpr int ClockLastYear = 2047;

class TInitMode2 : public QDialog, public TAnswerableWindow<TInitMode2> {
    Q_OBJECT
public:
    explicit TInitMode2(QWidget* parent = nullptr);

    // Answers the window without showing it (see TInitMode::SetAnswerHook).
    using TAnswerableWindow<TInitMode2>::SetAnswerHook;

    // Prepares the window (FormShow), then shows it modally; with only a
    // message hook installed it reports its caption and closes cancelled.
    int exec() override;

    void FormShow();
    // Takes the date and time unless the year lies outside the clock's
    // range, which is reported while the window stays open.
    void AcceptClick();
    void CancelClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QDateEdit* Date1 = nullptr;
    QTimeEdit* Time1 = nullptr;
    QPushButton* Accept = nullptr;
    QPushButton* ESCCANCEL = nullptr;
};

// The window created at start (the command makes its own when there is none).
extern TInitMode2* InitMode2;
