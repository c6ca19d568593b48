#pragma once
// The "Export / E-Mail" page that the live windows (monitor panel, trend
// recorder, status window) share: a box with one button per export format of
// the report module, a box that mails the report as a PDF, and the save
// dialog that names an export.

#include "ReportContent.h"
#include "ReportExport.h"

#include <QHash>
#include <QString>
#include <functional>

class QBoxLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

// The "Export" box: under prompt, one button per format in the panel's
// order, disabled ("Not available") where this machine cannot write it. Each
// button goes into buttons under its format and calls clicked with it;
// objectName names the button (the format itself when empty).
QGroupBox* NewReportExportBox(const QString& prompt, QWidget* parent,
                              QHash<QString, QPushButton*>& buttons,
                              const std::function<void(const QString& format)>& clicked,
                              const std::function<QString(const QString&)>& objectName = {});

// The "E-Mail" box: the note, a status label "MAILSTAT" and the button
// "CreateMail" ("Create &E-Mail").
struct TReportMailBox {
    QGroupBox* box = nullptr;
    QLabel* status = nullptr;
    QPushButton* createMail = nullptr;
};
TReportMailBox NewReportMailBox(const QString& note, QWidget* parent);
// The box added as the last of a page's column, its button calling
// createMail, and the column's stretch below it.
TReportMailBox AddReportMailBox(QBoxLayout* column, const QString& note,
                                const std::function<void()>& createMail);

// Asks where an export of the report kind goes ("KX-ZEN60 PROJECT " + kind
// proposed) through the program's file dialog. Gives the name with the
// format's extension, or empty when cancelled.
QString ChooseReportExportFile(const TReportFormatInfo& info, const QString& kind, QWidget* parent);

// One export button's click: the file chosen, then the report written in the
// format (the export error box on failure). False when nothing was written;
// written gets the file's name.
bool ExportReportAs(const QString& format, const QString& kind,
                    const std::function<TReportContent()>& content, QWidget* parent,
                    QString* written = nullptr);

// "Create &E-Mail": the button disabled and the status saying so while the
// report is mailed as a PDF. False when the PDF could not be written.
bool MailReportFromPage(const TReportMailBox& mail, const TReportContent& content,
                        const QString& kind);
