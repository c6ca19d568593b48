/*
 * A stacked panel of three pages (overview, export, e-mail), each a note above a row of buttons.
 * The buttons are turned into the signals previewRequested, exportRequested with the format's
 * text, and mailRequested. A Close button on every page hides the panel. ReportSelectionChange
 * fixes the panel's height by the current page and runs on every page change. Export buttons are
 * named by their format, which is how ExportButton finds them and SetExportFormats enables them.
 * The panel starts hidden until ShowPage picks a page and shows it.
 */
#include "ReportPanel.h"

#include "ReportExport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Fixed panel heights in pixels: the e-mail page's, and the one used for the other two pages.
constexpr int MailPageHeight = 224;
constexpr int PageHeight = 80;

} // namespace

TReportPanel::TReportPanel(const QString& overviewNote, const QString& exportNote, QWidget* parent)
    : QStackedWidget(parent) {
    setObjectName(QStringLiteral("ReportSelection"));
    setFrameShape(QFrame::StyledPanel);

    // Pages are added in this order, so their stack indices are 0, 1 and 2; the Page values given
    // to setCurrentIndex and compared with currentIndex must match these.
    QWidget* overview = makePage(QStringLiteral("Overview"), OverviewNote, overviewNote);
    PreviewButton =
        addButton(overview, QStringLiteral("ReportPreview"), QStringLiteral("&Preview"));
    connect(PreviewButton, &QPushButton::clicked, this, &TReportPanel::previewRequested);

    QWidget* exportPage = makePage(QStringLiteral("Export"), ExportNote, exportNote);
    // The format text serves as both the button's object name and its label, and it is the text
    // exportRequested carries.
    for (const QString& format : ExportFormats()) {
        QPushButton* button = addButton(exportPage, format, format);
        button->setMinimumWidth(56);
        connect(button, &QPushButton::clicked, this,
                [this, format] { emit exportRequested(format); });
    }

    QWidget* mail =
        makePage(QStringLiteral("E-Mail"), MailNote,
                 QStringLiteral("Click E-mail to send the report as a PDF attachment."));
    MailButton = addButton(mail, QStringLiteral("ReportMail"), QStringLiteral("E-&mail"));
    connect(MailButton, &QPushButton::clicked, this, &TReportPanel::mailRequested);

    // Every page ends with "Close", which hides the panel.
    for (int i = 0; i < count(); ++i) {
        QPushButton* close =
            addButton(widget(i), QStringLiteral("cxButton1"), QStringLiteral("Close"));
        connect(close, &QPushButton::clicked, this, &QWidget::hide);
        widget(i)->findChild<QHBoxLayout*>()->addStretch(1);
    }

    connect(this, &QStackedWidget::currentChanged, this, [this] { ReportSelectionChange(); });
    // Formats this machine cannot write start disabled; the height is then set for page 0 before
    // the panel is hidden.
    SetExportFormats(AvailableReportFormats());
    ReportSelectionChange();
    hide();
}

const QStringList& TReportPanel::ExportFormats() {
    // These texts must equal the buttons in ReportFormats for ReportFormatOfButton to resolve what
    // exportRequested sends.
    static const QStringList formats = {QStringLiteral("PDF"), QStringLiteral("XLS"),
                                        QStringLiteral("RTF"), QStringLiteral("HTM"),
                                        QStringLiteral("JPG"), QStringLiteral("GIF"),
                                        QStringLiteral("BMP"), QStringLiteral("TIFF")};
    return formats;
}

// note is a reference, so the caller's member label is set here. The row is added before the
// stretch, so buttons sit right under the note.
QWidget* TReportPanel::makePage(const QString& name, QLabel*& note, const QString& text) {
    auto* page = new QWidget(this);
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(8, 6, 8, 6);
    note = new QLabel(text, page);
    note->setObjectName(name + QStringLiteral("Note"));
    note->setWordWrap(true);
    column->addWidget(note);
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    column->addLayout(row);
    column->addStretch(1);
    addWidget(page);
    return page;
}

QPushButton* TReportPanel::addButton(QWidget* page, const QString& name, const QString& text) {
    auto* button = new QPushButton(text, page);
    button->setObjectName(name);
    button->setAutoDefault(false);
    page->findChild<QHBoxLayout*>()->addWidget(button);
    return button;
}

// A panel format missing from formats is disabled with "Not available"; entries in formats that
// match no button are ignored.
void TReportPanel::SetExportFormats(const QStringList& formats) {
    for (const QString& format : ExportFormats())
        if (QPushButton* button = ExportButton(format)) {
            const bool available = formats.contains(format);
            button->setEnabled(available);
            button->setToolTip(available ? QStringLiteral("Export the report as ") + format
                                         : QStringLiteral("Not available"));
        }
}

QPushButton* TReportPanel::ExportButton(const QString& format) const {
    // Looks up the button by object name on the export page; an unknown format gives null.
    return widget(ExportPage)->findChild<QPushButton*>(format);
}

void TReportPanel::ShowPage(Page page) {
    setCurrentIndex(page);
    // Called explicitly, so the height is right even when the page index does not change and
    // currentChanged is not emitted.
    ReportSelectionChange();
    show();
}

void TReportPanel::ReportSelectionChange() {
    // Only the e-mail page gets the taller height; every other index gets PageHeight.
    setFixedHeight(currentIndex() == MailPage ? MailPageHeight : PageHeight);
}
