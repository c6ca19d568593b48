// The monitor panel's report: preview, print, the "Export / E-Mail" page
// with its eight formats, and the e-mail with the report as a PDF.

#include "Moni.h"

#include "DesktopOpen.h"
#include "DeviceState.h"
#include "Logging.h"
#include "Messages.h"
#include "MonitorReport.h"
#include "ParameterReport.h"
#include "ReportExport.h"
#include "ReportOutput.h"
#include "SerialSetup.h"
#include "StatusReport.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The object name of an export button: the format's own name where its
// button text is short for it.
QString ExportButtonName(const QString& format) {
    // The "HTM" button gets the object name "HTML"; every other format keeps its button text as
    // its name, so "PDF" stays "PDF".
    return format == QLatin1String("HTM") ? QStringLiteral("HTML") : format;
}

} // namespace

void TMoni::buildExportPage() {
    auto* column = new QVBoxLayout(ExportPage);

    auto* exportBox = new QGroupBox(QStringLiteral("Export"), ExportPage);
    auto* exportColumn = new QVBoxLayout(exportBox);
    exportColumn->addWidget(
        new QLabel(QStringLiteral("Select format to export monitor status."), exportBox));
    auto* exportRow = new QHBoxLayout;
    // The available formats are read once. Every format in ReportFormats() still gets a button,
    // but one that is not available is disabled and says so in its tooltip.
    const QStringList available = AvailableReportFormats();
    for (const TReportFormatInfo& info : ReportFormats()) {
        const QString format = info.button;
        auto* button = new QPushButton(format, exportBox);
        button->setObjectName(ExportButtonName(format));
        button->setAutoDefault(false);
        button->setMinimumWidth(56);
        const bool on = available.contains(format);
        button->setEnabled(on);
        button->setToolTip(on ? QStringLiteral("Export the report as ") + format
                              : QStringLiteral("Not available"));
        // The format is captured by value, so each button passes its own text to ExportClick.
        connect(button, &QPushButton::clicked, this, [this, format] { ExportClick(format); });
        ExportButtons.insert(format, button);
        exportRow->addWidget(button);
    }
    exportRow->addStretch(1);
    exportColumn->addLayout(exportRow);
    column->addWidget(exportBox);

    auto* mailBox = new QGroupBox(QStringLiteral("E-Mail"), ExportPage);
    auto* mailGrid = new QGridLayout(mailBox);
    auto* note = new QLabel(QStringLiteral("Click on create e-mail to send the report as a PDF "
                                           "attachment to recipient."),
                            mailBox);
    note->setWordWrap(true);
    mailGrid->addWidget(note, 0, 0, 1, 3);
    mailGrid->addWidget(new QLabel(QStringLiteral("Status:"), mailBox), 1, 0);
    // MAILSTAT shows "-" while idle, and CreateMailClick changes it only while the mail client
    // opens.
    MAILSTAT = new QLabel(QStringLiteral("-"), mailBox);
    MAILSTAT->setObjectName(QStringLiteral("MAILSTAT"));
    mailGrid->addWidget(MAILSTAT, 1, 1);
    CreateMail = new QPushButton(QStringLiteral("Create &E-Mail"), mailBox);
    CreateMail->setObjectName(QStringLiteral("CreateMail"));
    CreateMail->setAutoDefault(false);
    mailGrid->addWidget(CreateMail, 1, 2, Qt::AlignRight);
    mailGrid->setColumnStretch(1, 1);
    connect(CreateMail, &QPushButton::clicked, this, &TMoni::CreateMailClick);
    column->addWidget(mailBox);
    column->addStretch(1);
}

TMonitorReportData TMoni::MonitorReportData() const {
    TMonitorReportData data;
    // Node combos are read only on a multi-drop link with a SerialSetup present. Otherwise each
    // node entry is an empty string.
    data.network = SerialSetup && SerialSetup->IsMultiDrop();
    // The widget arrays are numbered from 1 and the report arrays from 0, so meter 1 fills index
    // 0.
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        const auto i = static_cast<std::size_t>(n);
        data.signal[i - 1] = MonSig[i]->currentText();
        data.value[i - 1] = V[i]->text();
        data.node[i - 1] = data.network ? Node[i]->currentText() : QString();
    }
    data.onlineLabel = StatusOnlineLabel(OnlineFlag != 0, DemoTimer.isActive());
    data.information = ProjectInformationLines();
    data.printed = QDateTime::currentDateTime();
    return data;
}

TReportContent TMoni::PrepareReport() const {
    // The wait cursor covers only the building of the content and is restored before a preview,
    // print or export dialog takes over.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TReportContent content = MonitorReportContent(MonitorReportData());
    QApplication::restoreOverrideCursor();
    return content;
}

void TMoni::PreviewClick() {
    PreviewReport(PrepareReport(), this);
}

void TMoni::print1Click() {
    PrintReport(PrepareReport(), this);
}

void TMoni::ExportClick(const QString& format) {
    const TReportFormatInfo* info = ReportFormatOfButton(format);
    // Availability is checked again here, so an unknown or unavailable format does nothing even if
    // its button was pressed.
    if (!info || !AvailableReportFormats().contains(format))
        return;
    const QString proposed = ReportExportProposal(info->format, MonitorReportKind);
    QString file;
    // A test hook picks the file first. The save dialog opens only when no message hook is
    // installed; with a message hook and no export hook, the name stays empty and the export
    // stops. The dialog gets the part of the filter before the first '|'.
    if (hooks.chooseExportFile)
        file = hooks.chooseExportFile(format, proposed);
    else if (!HasMessageHook())
        file = QFileDialog::getSaveFileName(this, info->dialogTitle, proposed,
                                            QString(info->filter).section(QLatin1Char('|'), 0, 0));
    if (file.isEmpty())
        return;
    file = ReportExportFileName(info->format, file);
    // When the export fails, the PDF is not opened.
    if (!ExportReport(PrepareReport(), info->format, file))
        return;
    // Once an e-mail was made, a PDF is shown as soon as it is written.
    if (info->format == TReportFormat::Pdf && m_openPdfAfterExport &&
        !OpenWithDesktop(QUrl::fromLocalFile(file)))
        qCWarning(lcMonitoring) << "the exported PDF could not be opened:" << file;
}

void TMoni::CreateMailClick() {
    // The button is disabled and the status shown before MailReport runs. processEvents lets the
    // label repaint before that call holds up the event loop.
    CreateMail->setEnabled(false);
    SetControlText(MAILSTAT, QStringLiteral("Opening e-mail client..."));
    QCoreApplication::processEvents();
    MailReport(PrepareReport(), MonitorReportKind);
    SetControlText(MAILSTAT, QStringLiteral("-"));
    CreateMail->setEnabled(true);
    // Nothing in this file clears the flag again, so after the first e-mail every PDF export is
    // opened.
    m_openPdfAfterExport = true;
}
