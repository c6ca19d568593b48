#pragma once
// The parameter report: the overview lines of the parameter list
// (Initialize_Print_Overview) for each view mode of the main window, and the
// report content they make with the title band of that mode. The lines are
// as many as the list needs (group headings included); nothing is cut off.

#include "ReportContent.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The view modes a parameter report is made for (MainViewMode).
enum TParameterReportMode : int {
    prmProgram = 0,
    prmComparison = 2,
    prmModified = 5,
    prmSearch = 9,
};

// One overview line: a group heading or a parameter. Every text is a
// rich-text fragment: the data escaped, the marks added as tags.
struct TOverviewLine {
    QString prm; // the modified mark, or the group heading
    QString title;
    QString value;  // the program's value and unit
    QString value2; // the default and unit
    QString info;   // the program value's item text
    QString info2;  // comparison: the device's value, unit and item text
    bool heading = false;
};

// The marks of a modified parameter.
inline const QString ModifiedMark = QStringLiteral("<font color=\"#FF0000\"><b>*</b></font>");
inline const QString ModifiedTitleMark =
    QStringLiteral("<font color=\"#FF0000\"><b> [M]</b></font>");
// A device value that differs from the program's is printed on yellow.
inline const QString DeviceDifferenceStart =
    QStringLiteral("<span style=\"background-color:#FFFF00\">");
inline const QString DeviceDifferenceEnd = QStringLiteral("</span>");

// The lines of the parameter list for a mode: the rows of application 1 that
// are active in the control mode (firmware, factory mode, control-mode
// visibility), not continuation rows and not read-only; mode 5 only the
// modified ones, mode 9 those whose program or default search text holds the
// search text (case ignored; every row for an empty one). A heading line
// before the first row of each group.
std::vector<TOverviewLine> Initialize_Print_Overview(int mode, const QString& searchText);

// "Parameter Settings Report (Program)", "Parameters Comparison", "Modified
// Parameters" or "Parameter Settings - Search (Program)"; other modes print
// as the program overview.
QString ParameterReportTitle(int mode);

// The lines of the project information: the window's memo when it exists,
// else the lines held; blank lines at the end left out.
QStringList ProjectInformationLines();

// The text of the page footer, printed beside "n/N".
QString ReportFooterText();

// The report of the lines for a mode: title band, header (no default column
// in mode 9, the device column only in mode 2) and table.
TReportContent ParameterReportContent(int mode, const std::vector<TOverviewLine>& lines,
                                      const QStringList& information, const QDateTime& printed);

// The overview of the current tables and project, printed now.
TReportContent CurrentParameterReport(int mode, const QString& searchText);
