#pragma once
// What a report prints, apart from how it is laid out: the title band (the
// "Information" box, the title, the date and time, the labelled fields and
// the optional comparison block), the column header repeated on every page,
// the lines of the table and the page footer. The parameter, monitor, trend
// and status reports each fill one of these; ReportDocument lays it out.
//
// Every plain text (title, information lines, field values, captions,
// footer) is printed literally, whatever characters it holds. Only the cells
// of the table lines are rich text: their builders escape the data they put
// in and add the few tags they mean (bold, underline, colour).

#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

struct TReportField {
    QString label; // "Series:"
    QString value;
};

// One caption of the header row; it may span several table columns.
struct TReportHeaderCell {
    QString caption; // "\n" or "\r" break it into lines
    int span = 1;
};

// A block of labelled fields printed across the page below the title band
// (a data sheet): its caption, then the fields two to a line.
struct TReportSection {
    QString caption; // empty: no caption line
    std::vector<TReportField> fields;
};

struct TReportLine {
    // One rich-text fragment per table column.
    std::vector<QString> cells;
    // A heading line: its first cell spans the whole row.
    bool heading = false;
};

struct TReportContent {
    QString title;
    // The lines of the "Information" box.
    QStringList information;
    // "[Date] [Time]" as printed.
    QString dateTime;
    // Caption above the fields ("Program (KX-ZEN60 Selected / Connected):").
    QString fieldsCaption;
    std::vector<TReportField> fields;
    // The comparison block, printed when compareCaption is not empty.
    QString compareCaption; // "Compare to:"
    std::vector<TReportField> compareFields;

    // The data-sheet blocks between the title band and the table.
    std::vector<TReportSection> sections;
    // When set, the table starts a page of its own under this caption and
    // the date and time.
    QString tableCaption;
    // A picture between the title band and the table (the trend report's
    // chart) under its caption, scaled down to the page's width when wider.
    // None when null.
    QString pictureCaption;
    QImage picture;

    // Relative widths of the table columns (any positive numbers).
    std::vector<double> columnWidths;
    std::vector<TReportHeaderCell> header;
    std::vector<TReportLine> lines;

    // The text beside the page number "n/N" at the foot of every page.
    QString footer;
    // Printed before the page number ("Page " gives "Page n/N").
    QString pageNumberPrefix;
};
