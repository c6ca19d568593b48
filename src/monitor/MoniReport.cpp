// The monitor panel's report: preview, print, the "Export / E-Mail" page
// with its eight formats, and the e-mail with the report as a PDF.

#include "Moni.h"
#include "ValueReadout.h"

#include "DeviceState.h"
#include "Messages.h"
#include "MonitorReport.h"
#include "ParameterReport.h"
#include "RegisterLink.h"
#include "ReportExport.h"
#include "ReportExportPage.h"
#include "ReportOutput.h"
#include "StatusReport.h"
#include "WuvoUiHelper.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The object name of an export button: the format's own name where its
// button text is short for it.
QString ExportButtonName(const QString& format) {
    return format == QLatin1String("HTM") ? QStringLiteral("HTML") : format;
}

} // namespace

void TMoni::buildExportPage() {
    auto* column = new QVBoxLayout(ExportPage);

    column->addWidget(NewReportExportBox(
        QStringLiteral("Select format to export monitor status."), ExportPage, ExportButtons,
        [this](const QString& format) { ExportClick(format); }, ExportButtonName));

    const TReportMailBox mail = AddReportMailBox(
        column,
        QStringLiteral("Click on create e-mail to send the report as a PDF attachment to "
                       "recipient."),
        [this] { CreateMailClick(); });
    MAILSTAT = mail.status;
    CreateMail = mail.createMail;
}

TMonitorReportData TMoni::MonitorReportData() const {
    TMonitorReportData data;
    data.network = ProgramLinkIsMultiDrop();
    for (int n = 1; n <= MonitorMeterCount; ++n) {
        data.signal[n] = MonSig[n]->currentText();
        data.value[n] = V[n]->text();
        data.node[n] = data.network ? Node[n]->currentText() : QString();
    }
    data.onlineLabel = StatusOnlineLabel(OnlineFlag != 0, DemoTimer.isActive());
    data.information = ProjectInformationLines();
    data.printed = QDateTime::currentDateTime();
    return data;
}

void TMoni::print1Click() {
    PrintClick();
}

void TMoni::ExportClick(const QString& format) {
    m_reportPage.Export(
        format, MonitorReportKind, [this] { return PrepareReport(); }, this);
}

void TMoni::CreateMailClick() {
    m_reportPage.Mail({nullptr, MAILSTAT, CreateMail}, PrepareReport(), MonitorReportKind);
}
