/*
 * Builds a window's report under the wait cursor, then hands it to the preview or the printer over
 * that window.
 */
#include "WindowReport.h"

#include "ReportOutput.h"

#include <QApplication>

TReportContent TWindowReport::PrepareReport() const {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TReportContent content = m_build();
    QApplication::restoreOverrideCursor();
    return content;
}

void TWindowReport::PreviewClick() const {
    PreviewReport(PrepareReport(), m_window);
}

bool TWindowReport::PrintClick() const {
    return PrintReport(PrepareReport(), m_window);
}
