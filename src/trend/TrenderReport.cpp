// The trend recorder's report commands: preview, print, the exports of the
// "Export / E-Mail" page, the e-mail with the report as PDF, and the sample
// buffer saved as CSV.

#include "DeviceState.h"
#include "FileDialogs.h"
#include "Logging.h"
#include "Messages.h"
#include "RegisterLink.h"
#include "ReportExport.h"
#include "ReportExportPage.h"
#include "ReportOutput.h"
#include "StatusReport.h"
#include "StripChart.h"
#include "TrendBuffer.h"
#include "TrendCsv.h"
#include "TrendCsvTarget.h"
#include "TrendReport.h"
#include "Trender.h"
#include "UserInformation2.h"
#include "WuvoUiHelper.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Every button made here gets an object name and has auto-default turned off, so pressing Enter in
// the dialog does not click it.
QPushButton* makeButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The tab index of the export page in MainPageControl; Export1Click jumps to it, so it has to
// match the position at which buildExportPage's page is added.
constexpr int ExportPageIndex = 2;

} // namespace

// ---------------------------------------------------------------- window

QWidget* TTrender::buildExportPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("cxTabSheet6"));
    auto* column = new QVBoxLayout(page);

    // Each format button of the export box is kept in ExportButtons, and a click hands its format
    // string to ExportClick.
    column->addWidget(NewReportExportBox(QStringLiteral("Export the trend report to a file:"), page,
                                         ExportButtons,
                                         [this](const QString& format) { ExportClick(format); }));

    auto* dataBox = new QGroupBox(QStringLiteral("Trend Data"), page);
    auto* dataRow = new QHBoxLayout(dataBox);
    dataRow->addWidget(new QLabel(
        QStringLiteral("Save the recorded samples as a CSV file for a spreadsheet:"), dataBox));
    CSV = makeButton(QStringLiteral("CSV"), QStringLiteral("CSV"), dataBox);
    CSV->setMinimumWidth(56);
    CSV->setToolTip(QStringLiteral("Save the trend data as CSV"));
    dataRow->addWidget(CSV);
    dataRow->addStretch(1);
    connect(CSV, &QPushButton::clicked, this, [this] { CSVClick(); });
    column->addWidget(dataBox);

    // The mail box's status label and button are kept in MAILSTAT and CreateMail because
    // CreateMailClick passes both to the page's Mail call.
    const TReportMailBox mail = AddReportMailBox(
        column,
        QStringLiteral("The trend report is attached to a new message as a PDF; your e-mail "
                       "program asks for the recipient, the subject and the message."),
        [this] { CreateMailClick(); });
    MAILSTAT = mail.status;
    CreateMail = mail.createMail;
    return page;
}

// Preview and Print1 must already exist when this runs, since their clicks are wired here to the
// same handlers as the menu's Print preview and Print... actions.
void TTrender::buildReportCommands(QMenuBar* menu) {
    QMenu* report = menu->addMenu(QStringLiteral("&Report"));
    PrintPreview1 = report->addAction(QStringLiteral("Print preview"));
    PrintReport1 = report->addAction(QStringLiteral("Print..."));
    report->addSeparator();
    Export1 = report->addAction(QStringLiteral("Export"));
    PrintPreview1->setObjectName(QStringLiteral("PrintPreview1"));
    PrintReport1->setObjectName(QStringLiteral("PrintReport1"));
    Export1->setObjectName(QStringLiteral("Export1"));
    connect(PrintPreview1, &QAction::triggered, this, [this] { PreviewClick(); });
    connect(PrintReport1, &QAction::triggered, this, [this] { Print1Click(); });
    connect(Export1, &QAction::triggered, this, [this] { Export1Click(); });
    connect(Preview, &QPushButton::clicked, this, [this] { PreviewClick(); });
    connect(Print1, &QPushButton::clicked, this, [this] { Print1Click(); });
}

// ---------------------------------------------------------------- report

TTrendReportData TTrender::TrendReportData() const {
    TTrendReportData data;
    data.projectName = ProjectName;
    data.userName = UserName;
    if (UserInformation2)
        data.information = UserInformation2->Lines();
    // The online text depends on two things: whether the link flag is set and whether the demo
    // timer is running.
    data.onlineLabel = StatusOnlineLabel(OnlineFlag != 0, DemoTimer.isActive());
    data.network = ProgramLinkIsMultiDrop();
    data.cursorMode = OSC1->CurrentTool() == StripChart::Tool::Cursor;
    // Channels are numbered from 1 to TrendChannelCount, and the report's channel array is indexed
    // the same way.
    for (int n = 1; n <= TrendChannelCount; ++n) {
        TTrendReportChannel& channel = data.channels[n];
        channel.signal = Signal[n]->currentText();
        // A node is filled in only on a multi-drop link; otherwise it is left empty.
        if (data.network)
            channel.node = Node[n]->currentText();
        // The cursor value is taken from the text that SC[n] shows at this moment.
        channel.cursorValue = TrendCursorValueText(SC[n]->text());
        // The percentage set is the one shown.
        channel.colour = OSC1->ChannelColor(n + 5);
    }
    // The chart picture goes through a file of a folder of its own, gone
    // once the picture is loaded.
    if (const auto folder = NewTrendChartFolder())
        data.chart = TrendChartPicture(*OSC1, folder->path());
    // The printed time is the moment the data is gathered, not the moment the report is actually
    // output.
    data.printed = QDateTime::currentDateTime();
    return data;
}

void TTrender::Print1Click() {
    PrintClick();
}

void TTrender::Comments1Click() {
    // What is typed stays in the window for the whole run, whichever button
    // closes it; the report reads it from there.
    UserInformation2Window().exec();
}

void TTrender::Export1Click() {
    // The Export menu command does not export anything; it only switches to the page that holds
    // the format buttons.
    MainPageControl->setCurrentIndex(ExportPageIndex);
}

void TTrender::ExportClick(const QString& format) {
    // PrepareReport is handed over as a callable instead of a finished report, which leaves it to
    // Export to build the report when it needs one.
    m_reportPage.Export(
        format, TrendReportKind, [this] { return PrepareReport(); }, this);
}

void TTrender::CreateMailClick() {
    // Here the report is built before Mail is called, and a failure is only logged, with no
    // message shown in this method.
    if (!m_reportPage.Mail({nullptr, MAILSTAT, CreateMail}, PrepareReport(), TrendReportKind))
        qCWarning(lcMonitoring) << "trend report e-mail: the PDF could not be written";
}

// ---------------------------------------------------------------- CSV

void TTrender::CSVClick() {
    // Saving is refused while the recorder is running.
    if (TrendActive) {
        ShowMessage(TMsgDlgType::mtWarning,
                    QStringLiteral("Stop Trend Recorder first to save data."), mbOK);
        return;
    }
    const TrendSampleBuffer& buffer = TrendBuffer();
    // An empty sample buffer stops the save before any file dialog is opened.
    if (buffer.isEmpty()) {
        ShowMessage(TMsgDlgType::mtWarning, QStringLiteral("No data available."), mbOK);
        return;
    }
    TFileDialogRequest request;
    request.kind = TFileDialogRequest::Kind::Save;
    request.title = TrendCsvDialogTitle;
    request.filter = TrendCsvFilter;
    request.fileName = TrendCsvProposal(ProjectFileName, ProjectName);
    // The save asks its own "already exists!" question below.
    request.callerAsksToReplace = true;
    // An empty file name means the dialog was cancelled, so nothing is written.
    const TTrendCsvTarget target = TrendCsvTarget(ChooseFileName(request, this));
    if (target.fileName.isEmpty())
        return;
    // A changed extension only raises a warning, and the save then goes on under the corrected
    // name.
    if (target.extensionChanged)
        ShowMessage(TMsgDlgType::mtWarning, TrendExtensionWarning, mbOK);
    // No is the default button, so any answer other than Yes, including closing the box, leaves
    // the existing file untouched.
    if (QFile::exists(target.fileName) &&
        ShowMessage(TMsgDlgType::mtWarning,
                    target.fileName + QStringLiteral(" already exists!") + QLatin1Char('\r') +
                        QStringLiteral("Do you want to replace it?"),
                    mbYesNo, QString(), mbNo) != mrYes)
        return;
    // The column names are the signal texts currently selected in the combo boxes, indexed from 1
    // like the channels.
    NumberedArray<QString, TrendChannelCount> signalTexts;
    for (int n = 1; n <= TrendChannelCount; ++n)
        signalTexts[n] = Signal[n]->currentText();
    // The result of the export is not checked here.
    ExportTrendCsv(target.fileName, buffer, signalTexts);
}
