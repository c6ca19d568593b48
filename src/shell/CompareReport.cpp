/*
 * Collects the grid's visible rows as comparison lines and shows them in a read-only dialog under
 * a summary count. CompareReportLines reads the filter proxy in its current order and maps each
 * row back to the grid model, so rows the filter hides never reach the report. The dialog puts
 * each line in one table row and highlights the device cell of every line whose two settings
 * differ. exec lets an installed answer hook stand in for the modal run.
 */
#include "CompareReport.h"

#include "Messages.h"
#include "ParameterFilterProxy.h"
#include "ParameterGridModel.h"
#include "WuvoUiHelper.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

std::vector<TCompareReportLine> CompareReportLines(const ParameterFilterProxy& grid) {
    std::vector<TCompareReportLine> lines;
    const ParameterGridModel* model = grid.gridModel();
    // Without a model there is nothing to read, so the report is empty.
    if (!model)
        return lines;
    for (int i = 0; i < grid.rowCount(); ++i) {
        const int source = grid.mapToSource(grid.index(i, 0)).row();
        // A proxy row that maps to no source row is skipped rather than looked up at -1.
        if (source < 0)
            continue;
        const ParameterGridRow& row = model->Row(source);
        TCompareReportLine line;
        line.tableRow = row.tableRow;
        line.number = row[pgcParameterNumber];
        line.title = row[pgcTitle];
        line.program = row[pgcWORKVALUE];
        line.device = row[pgcDriveSetting];
        line.programInfo = row[pgcDescription];
        line.deviceInfo = row[pgcDescription2];
        // The displayed texts are compared, not the values, so two settings written differently
        // count as differing.
        line.differs = line.program != line.device;
        lines.push_back(line);
    }
    return lines;
}

TCompareReport::TCompareReport(const std::vector<TCompareReportLine>& lines, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CompareReport"));
    setWindowTitle(QStringLiteral("Parameters Comparison"));
    auto* layout = new QVBoxLayout(this);

    // The summary counts every line handed in, plus those marked as differing.
    int differing = 0;
    for (const TCompareReportLine& line : lines)
        differing += line.differs ? 1 : 0;
    Summary = new QLabel(
        QStringLiteral("%1 parameters compared, %2 differ.").arg(lines.size()).arg(differing),
        this);
    Summary->setObjectName(QStringLiteral("Summary"));
    layout->addWidget(Summary);

    const QStringList captions = {QStringLiteral("No."),
                                  QStringLiteral("Parameter"),
                                  QStringLiteral("Program Setting"),
                                  QStringLiteral("KX-ZEN60 Setting"),
                                  QStringLiteral("Info (Program)"),
                                  QStringLiteral("Info (KX-ZEN60)")};
    // One table row for each line, with one column for each caption.
    ReportTable = new QTableWidget(static_cast<int>(lines.size()), captions.size(), this);
    ReportTable->setObjectName(QStringLiteral("ReportTable"));
    ReportTable->setHorizontalHeaderLabels(captions);
    ReportTable->verticalHeader()->hide();
    ReportTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ReportTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
        const TCompareReportLine& line = lines[static_cast<std::size_t>(r)];
        // The cell order must match the captions, because the column index picks both the header
        // and the highlighted cell.
        const QString cells[] = {line.number, line.title,       line.program,
                                 line.device, line.programInfo, line.deviceInfo};
        for (int c = 0; c < captions.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 3 holds the device's setting, and it is the only cell marked on a differing
            // line.
            if (line.differs && c == 3) {
                item->setBackground(DeviceDifferenceBackground);
                item->setForeground(DeviceDifferenceText);
            }
            ReportTable->setItem(r, c, item);
        }
    }
    // Columns are sized after filling so the widths fit the texts just set.
    ReportTable->resizeColumnsToContents();
    layout->addWidget(ReportTable, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CloseButton = new QPushButton(QStringLiteral("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 600);
}

int TCompareReport::exec() {
    // When a hook answers, the summary goes to ShowMessage and the dialog accepts instead of
    // running modally.
    return ExecAnswerable(*this, answerHook(), [&] {
        ShowMessage(TMsgDlgType::mtInformation, Summary->text(), mbOK, windowTitle());
        accept();
    });
}
