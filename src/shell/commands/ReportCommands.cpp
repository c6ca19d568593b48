/*
 * Wires the parameter-report actions and the Parameters page's report controls to handlers that
 * build a report and send it to preview, print, export or mail. Every handler goes through
 * PrepareReport, which reads the view mode and the grid's search text at the moment of the click,
 * so no report is kept between commands. The ribbon's Preview and Export first bring the parameter
 * screen forward. The export itself starts only when the report panel names a format.
 */
#include "ReportCommands.h"

#include "DeviceState.h"
#include "FileDialogs.h"
#include "MainForm.h"
#include "ParameterFilterProxy.h"
#include "ParameterGridModel.h"
#include "ParameterPage.h"
#include "ParameterReport.h"
#include "ReportOutput.h"
#include "ReportPanel.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TReportCommands::TReportCommands(TMainForm& form) : QObject(&form), m_Form(form) {
    connectCommands();
}

void TReportCommands::connectCommands() {
    // Looks up each window action by its object name, enables it and ties its trigger to the given
    // handler.
    const auto on = [this](const char* name, auto slot) {
        QAction* action = m_Form.Command(QString::fromLatin1(name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    on("btnPreview", [this] { btnPreviewClick(); });
    on("print_report", [this] { print_reportClick(); });
    on("btnExport", [this] { btnExportClick(); });
    on("btnEmail", [this] { btnEmailClick(); });

    TParameterPage* page = m_Form.cxTabSheet2;
    page->PreviewButton->setEnabled(true);
    connect(page->PreviewButton, &QPushButton::clicked, this,
            &TReportCommands::Preview_reportClick);
    TReportPanel* panel = page->ReportSelection;
    connect(panel, &TReportPanel::previewRequested, this, &TReportCommands::Preview_reportClick);
    connect(panel, &TReportPanel::mailRequested, this, &TReportCommands::CreateMailClick);
    // The panel passes the name of the pressed button. A name with no export format is ignored;
    // otherwise its format goes to ExportClick.
    connect(panel, &TReportPanel::exportRequested, this, [this](const QString& button) {
        if (const TReportFormatInfo* format = ReportFormatOfButton(button))
            ExportClick(format->format);
    });
}

int TReportCommands::ReportMode() const {
    // A visible device column means the device's values sit beside the program's. In program or
    // comparison view that yields prmComparison. Any other mode, or a hidden column, returns
    // MainViewMode unchanged.
    const bool deviceShown = !m_Form.cxTabSheet2->PRMGRID->isColumnHidden(pgcDriveSetting);
    if (deviceShown && (MainViewMode == mvmProgram || MainViewMode == mvmComparison))
        return prmComparison;
    return MainViewMode;
}

TReportContent TReportCommands::PrepareReport() const {
    return CurrentParameterReport(ReportMode(), m_Form.cxTabSheet2->SearchEdit->text());
}

void TReportCommands::Preview_reportClick() {
    PreviewReport(PrepareReport(), &m_Form);
}

void TReportCommands::btnPreviewClick() {
    m_Form.ShowParameterScreen();
    Preview_reportClick();
}

void TReportCommands::print_reportClick() {
    PrintReport(PrepareReport(), &m_Form);
}

void TReportCommands::btnExportClick() {
    m_Form.ShowParameterScreen();
    m_Form.cxTabSheet2->ReportSelection->ShowPage(TReportPanel::ExportPage);
}

void TReportCommands::ExportClick(TReportFormat format) {
    const TReportFormatInfo& info = ReportFormatInfo(format);
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = info.dialogTitle;
    request.filter = info.filter;
    request.fileName = ReportExportProposal(format, ParameterReportKind);
    const QString file = ChooseFileName(request, &m_Form);
    // An empty name means the dialog was cancelled, so no report is built.
    if (file.isEmpty())
        return;
    ExportReport(PrepareReport(), format, ReportExportFileName(format, file));
}

void TReportCommands::CreateMailClick() {
    MailReport(PrepareReport(), ParameterReportKind);
}
