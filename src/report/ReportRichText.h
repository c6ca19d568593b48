#pragma once
// The cells of a report's table are rich-text fragments (a few tags: bold,
// underline, colour, background). The writers of formats that are not drawn
// from the laid-out document (spreadsheet, RTF) take them apart into runs of
// text with one look each.

#include <QColor>
#include <QString>
#include <vector>

struct TReportTextRun {
    QString text; // "\n" between paragraphs and at line breaks
    bool bold = false;
    bool underline = false;
    QColor colour;     // invalid: the text's usual colour
    QColor background; // invalid: none
};

// The runs of a fragment, neighbours of the same look joined.
std::vector<TReportTextRun> ReportTextRuns(const QString& html);

// The fragment's text without its tags.
QString ReportPlainText(const QString& html);

// True when both runs look the same.
bool SameLook(const TReportTextRun& a, const TReportTextRun& b);
