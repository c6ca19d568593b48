/*
 * Builds the "Export" and "E-Mail" group boxes that report pages share, and the actions behind
 * their buttons. The export buttons follow ReportFormats in order, each enabled as
 * AvailableReportFormats allows, and a click passes the button's format text to the caller.
 * ExportReportAs turns that text back into a format, asks for a file name and writes the report.
 * AddReportMailBox wires the mail button to a callback. MailReportFromPage runs MailReport while
 * the button is disabled and the status label shows progress.
 */
#include "ReportExportPage.h"

#include "FileDialogs.h"
#include "ReportOutput.h"
#include "WuvoUiHelper.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* newButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // With autoDefault off, a focused button never becomes the dialog's default, so Return does
    // not press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// buttons is keyed by the button text; an entry already under that key is replaced. An empty
// clicked leaves the buttons doing nothing, and an empty objectName names each button after its
// format.
QGroupBox* NewReportExportBox(const QString& prompt, QWidget* parent,
                              QHash<QString, QPushButton*>& buttons,
                              const std::function<void(const QString& format)>& clicked,
                              const std::function<QString(const QString&)>& objectName) {
    auto* box = new QGroupBox(QStringLiteral("Export"), parent);
    auto* column = new QVBoxLayout(box);
    column->addWidget(new QLabel(prompt, box));
    auto* row = new QHBoxLayout;
    const QStringList available = AvailableReportFormats();
    for (const TReportFormatInfo& info : ReportFormats()) {
        const QString format = info.button;
        QPushButton* button = newButton(objectName ? objectName(format) : format, format, box);
        button->setMinimumWidth(56);
        const bool on = available.contains(format);
        button->setEnabled(on);
        button->setToolTip(on ? QStringLiteral("Export the report as ") + format
                              : QStringLiteral("Not available"));
        // clicked and format are captured by copy, so a click still works after the caller's
        // function object is gone.
        QObject::connect(button, &QPushButton::clicked, box, [clicked, format] {
            if (clicked)
                clicked(format);
        });
        buttons.insert(format, button);
        row->addWidget(button);
    }
    row->addStretch(1);
    column->addLayout(row);
    return box;
}

// The note spans all three columns. Column 1 takes the spare width, which keeps the button against
// the right edge. The status starts as "-", the same text MailReportFromPage puts back.
TReportMailBox NewReportMailBox(const QString& note, QWidget* parent) {
    TReportMailBox mail;
    mail.box = new QGroupBox(QStringLiteral("E-Mail"), parent);
    auto* grid = new QGridLayout(mail.box);
    auto* text = new QLabel(note, mail.box);
    text->setWordWrap(true);
    grid->addWidget(text, 0, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Status:"), mail.box), 1, 0);
    mail.status = new QLabel(QStringLiteral("-"), mail.box);
    mail.status->setObjectName(QStringLiteral("MAILSTAT"));
    grid->addWidget(mail.status, 1, 1);
    mail.createMail =
        newButton(QStringLiteral("CreateMail"), QStringLiteral("Create &E-Mail"), mail.box);
    grid->addWidget(mail.createMail, 1, 2, Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    return mail;
}

TReportMailBox AddReportMailBox(QBoxLayout* column, const QString& note,
                                const std::function<void()>& createMail) {
    // The box is parented to the widget that holds column. The stretch after it takes the spare
    // height, so the box keeps its natural size at the top of whatever is left.
    TReportMailBox mail = NewReportMailBox(note, column->parentWidget());
    QObject::connect(mail.createMail, &QPushButton::clicked, mail.createMail,
                     [createMail] { createMail(); });
    column->addWidget(mail.box);
    column->addStretch(1);
    return mail;
}

QString ChooseReportExportFile(const TReportFormatInfo& info, const QString& kind,
                               QWidget* parent) {
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = info.dialogTitle;
    request.filter = info.filter;
    request.fileName = ReportExportProposal(info.format, kind);
    const QString file = ChooseFileName(request, parent);
    // A cancelled dialog gives an empty name, which is passed on without an extension.
    return file.isEmpty() ? QString() : ReportExportFileName(info.format, file);
}

bool ExportReportAs(const QString& format, const QString& kind,
                    const std::function<TReportContent()>& content, QWidget* parent,
                    QString* written) {
    // An unknown or unavailable button text returns false before any dialog opens.
    const TReportFormatInfo* info = ReportFormatOfButton(format);
    if (!info || !AvailableReportFormats().contains(format))
        return false;
    const QString file = ChooseReportExportFile(*info, kind, parent);
    // content() is called only after a file was chosen, so cancelling never builds the report. On
    // a write failure, ExportReport has already shown the error box.
    if (file.isEmpty() || !ExportReport(content(), info->format, file))
        return false;
    if (written)
        *written = file;
    return true;
}

bool MailReportFromPage(const TReportMailBox& mail, const TReportContent& content,
                        const QString& kind) {
    mail.createMail->setEnabled(false);
    SetControlText(mail.status, QStringLiteral("Opening e-mail client..."));
    // Lets the disabled button and the new status text repaint before MailReport blocks while it
    // writes the PDF and calls the mail program.
    QCoreApplication::processEvents();
    const bool written = !MailReport(content, kind).isEmpty();
    // The status and the button are restored whether or not the PDF was written.
    SetControlText(mail.status, QStringLiteral("-"));
    mail.createMail->setEnabled(true);
    return written;
}
