#pragma once
// The report as a Rich Text Format document: the title band (title, date and
// time, the "Information" box beside the labelled fields), the data-sheet
// sections, then the table (on a new page under its caption when it has one)
// with its header row repeated on every page, even lines silver, the marks of
// the cells (bold, underline, colours) kept; the footer "n/N" and the footer
// text on every page. Letter paper, 10 mm margins, Arial 8 point.

#include "ReportContent.h"

#include <QByteArray>

QByteArray ReportRtf(const TReportContent& content);
