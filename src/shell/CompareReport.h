#pragma once
// TCompareReport ("Parameters Comparison"): the parameters the grid lists in
// a comparison, the program's value beside the device's, each row that
// differs marked. The lines come from the grid's rows, so the report and the
// grid always agree.

#include "WuvoUiHelper.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

class ParameterFilterProxy;
class QLabel;
class QPushButton;
class QTableWidget;

struct TCompareReportLine {
    int tableRow = 0;
    QString number;
    QString title;
    QString program;      // "Program Setting"
    QString device;       // "KX-ZEN60 Setting"
    QString programInfo;  // "Info (Program)"
    QString deviceInfo;   // "Info (KX-ZEN60)"
    bool differs = false; // the two settings differ
};

// The rows the grid shows now (its filter and order), as report lines.
std::vector<TCompareReportLine> CompareReportLines(const ParameterFilterProxy& grid);

class TCompareReport : public QDialog, public TAnswerableWindow<TCompareReport> {
    Q_OBJECT
public:
    explicit TCompareReport(const std::vector<TCompareReportLine>& lines,
                            QWidget* parent = nullptr);

    // Answers the window without showing it (tests); an empty hook restores
    // the modal window. With only a message hook installed the summary goes
    // through ShowMessage and the window closes.
    using TAnswerableWindow<TCompareReport>::SetAnswerHook;
    int exec() override;

    QLabel* Summary = nullptr;
    QTableWidget* ReportTable = nullptr;
    QPushButton* CloseButton = nullptr;
};
