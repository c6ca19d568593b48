#pragma once
// The report of a live window (monitor panel, trend recorder, status
// window): built from what the window shows now under the wait cursor, then
// previewed or printed over the window. A window derives from it, gives the
// routine that builds its report, and has its Preview and Print commands call
// PreviewClick and PrintClick.

#include "ReportContent.h"

#include <functional>

class QWidget;

class TWindowReport {
public:
    // The report of what the window shows now.
    TReportContent PrepareReport() const;
    void PreviewClick() const;
    // True when the report was printed.
    bool PrintClick() const;

protected:
    TWindowReport(QWidget* window, std::function<TReportContent()> build)
        : m_window(window), m_build(std::move(build)) {}
    ~TWindowReport() = default;
    TWindowReport(const TWindowReport&) = delete;
    TWindowReport& operator=(const TWindowReport&) = delete;

private:
    QWidget* m_window;
    std::function<TReportContent()> m_build;
};
