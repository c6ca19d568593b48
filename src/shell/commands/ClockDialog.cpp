/*
 * Implements the clock-setting dialog and the globals it leaves its answer in. FormShow runs
 * before the window is shown: it resets ClockYear to ClockSecond to 2000-01-01 00:00:00, fills the
 * editors from the computer's clock and marks the answer cancelled. AcceptClick is the only path
 * that copies the edited date and time into the globals and clears ClockCancelled. CancelClick and
 * the message fallback in exec both leave it set, so a caller checks ClockCancelled before reading
 * the values.
 */
#include "ClockDialog.h"

#include "InitMode.h"
#include "Messages.h"
#include "WuvoUiHelper.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// Starts true, so code that reads the answer before any dialog has run sees it as cancelled.
bool ClockCancelled = true;
quint16 ClockYear = ClockFirstYear;
quint16 ClockMonth = 1;
quint16 ClockDay = 1;
quint16 ClockHour = 0;
quint16 ClockMinute = 0;
quint16 ClockSecond = 0;
TInitMode2* InitMode2 = nullptr;

TInitMode2::TInitMode2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("InitMode2"));
    setWindowTitle(QStringLiteral("Set System Real Time Clock"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* fields = new QGridLayout;
    Label1 = new QLabel(QStringLiteral("Date:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("Time:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Date1 = new QDateEdit(this);
    Date1->setObjectName(QStringLiteral("Date1"));
    Date1->setCalendarPopup(true);
    Date1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    Time1 = new QTimeEdit(this);
    Time1->setObjectName(QStringLiteral("Time1"));
    Time1->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(Date1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Time1, 1, 1);
    layout->addLayout(fields);

    AddAcceptCancelRow(*this, *layout, QStringLiteral("&Set"), Accept, ESCCANCEL);

    connect(Accept, &QPushButton::clicked, this, &TInitMode2::AcceptClick);
    connect(ESCCANCEL, &QPushButton::clicked, this, &TInitMode2::CancelClick);
}

int TInitMode2::exec() {
    FormShow();
    return ExecAnswerable(*this, answerHook(), [&] {
        // The fallback only reports the prefilled date and time with their field labels, separated
        // by '\r', then closes cancelled, so no clock value is ever taken this way.
        ShowMessage(TMsgDlgType::mtInformation,
                    Label1->text() + QLatin1Char(' ') + Date1->text() + QLatin1Char('\r') +
                        Label2->text() + QLatin1Char(' ') + Time1->text(),
                    mbOK, windowTitle());
        CancelClick();
    });
}

void TInitMode2::FormShow() {
    ClockYear = ClockFirstYear;
    ClockMonth = 1;
    ClockDay = 1;
    ClockHour = 0;
    ClockMinute = 0;
    ClockSecond = 0;
    const QDateTime now = QDateTime::currentDateTime();
    Date1->setDate(now.date());
    Time1->setTime(now.time());
    // Set last; an Accept that fails the year check below leaves it true.
    ClockCancelled = true;
}

void TInitMode2::AcceptClick() {
    const QDate date = Date1->date();
    // Only the year needs a check: for example 2048 is refused, the window stays open, and the
    // globals still hold FormShow's defaults. The month, day and time from the editors always fit
    // a quint16.
    if (date.year() < ClockFirstYear || date.year() > ClockLastYear) {
        ShowMessage(TMsgDlgType::mtInformation,
                    QStringLiteral("The year selected falls outside the specified range (%1 - "
                                   "%2). Please select a different year.")
                        .arg(ClockFirstYear)
                        .arg(ClockLastYear),
                    mbOK);
        return;
    }
    const QTime time = Time1->time();
    ClockYear = static_cast<quint16>(date.year());
    ClockMonth = static_cast<quint16>(date.month());
    ClockDay = static_cast<quint16>(date.day());
    ClockHour = static_cast<quint16>(time.hour());
    ClockMinute = static_cast<quint16>(time.minute());
    ClockSecond = static_cast<quint16>(time.second());
    ClockCancelled = false;
    accept();
}

void TInitMode2::CancelClick() {
    ClockCancelled = true;
    reject();
}
