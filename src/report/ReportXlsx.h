#pragma once
// The report as an Excel workbook (.xlsx): one sheet with the title band
// above the table, then the header row (frozen, and repeated on printed
// pages) and one row per report line in the report's columns. A cell whose
// text is a number is stored as a number; bold, underline and colours of the
// report are kept, and even lines are silver as on the pages.

#include "ReportContent.h"

class QIODevice;

// True when the whole text is a decimal number (a point or the program's
// decimal separator, no thousands separators; "007" stays a text).
bool ReportCellNumber(const QString& text, double* value);

// Writes the workbook to the device; false when it could not be made.
bool WriteReportXlsx(const TReportContent& content, QIODevice& device);
