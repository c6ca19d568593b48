#pragma once
// TReportPanel (ReportSelection): the report's panel below a window's list,
// with the pages "Overview", "Export" (one button per format and "Close")
// and "E-Mail". It is 224 pixels high on the "E-Mail" page and 80 on the
// others. The panel only asks: the window that owns it makes the report and
// carries the request out.

#include <QStackedWidget>
#include <QStringList>

class QLabel;
class QPushButton;

class TReportPanel : public QStackedWidget {
    Q_OBJECT
public:
    enum Page : int { OverviewPage = 0, ExportPage = 1, MailPage = 2 };

    // The notes of the "Overview" and "Export" pages.
    TReportPanel(const QString& overviewNote, const QString& exportNote, QWidget* parent = nullptr);

    // The formats of the "Export" page, in their order.
    static const QStringList& ExportFormats();
    // Which formats can be exported now; the others' buttons are disabled.
    // At first: every format this machine can write (AvailableReportFormats).
    void SetExportFormats(const QStringList& formats);
    QPushButton* ExportButton(const QString& format) const;

    // Shows the panel on that page.
    void ShowPage(Page page);
    // The height of the page shown.
    void ReportSelectionChange();

    QLabel* OverviewNote = nullptr;
    QLabel* ExportNote = nullptr;
    QLabel* MailNote = nullptr;
    QPushButton* PreviewButton = nullptr;
    QPushButton* MailButton = nullptr;

signals:
    void previewRequested();
    void exportRequested(const QString& format);
    void mailRequested();

private:
    QWidget* makePage(const QString& name, QLabel*& note, const QString& text);
    QPushButton* addButton(QWidget* page, const QString& name, const QString& text);
};
