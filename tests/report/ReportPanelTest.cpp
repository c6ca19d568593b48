// The report panel: its pages and heights, the export buttons that can be
// used, the requests it passes on, and "Close".

#include "ReportPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// button() searches the current page only, so a name such as cxButton1 finds that page's own
// button.
struct Panel {
    Panel()
        : panel(QStringLiteral("Click Preview to review parameter print-out."),
                QStringLiteral("Select export format to export parameter overview.")) {
        panel.resize(700, 80);
    }
    QPushButton* button(const QString& name) {
        return panel.currentWidget()->findChild<QPushButton*>(name);
    }
    TReportPanel panel;
};

} // namespace

TEST(ReportPanel, PagesHaveTheirHeightsAndCloseHidesThePanel) {
    Panel p;
    // The panel stays hidden until ShowPage.
    EXPECT_FALSE(p.panel.isVisible());
    struct Case {
        TReportPanel::Page page;
        const char* name;
        int height;
    };
    // Each page sets the panel's height: 224 for E-Mail, 80 for Export and Overview.
    const Case cases[] = {{TReportPanel::MailPage, "E-Mail", 224},
                          {TReportPanel::ExportPage, "Export", 80},
                          {TReportPanel::OverviewPage, "Overview", 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.panel.ShowPage(c.page);
        EXPECT_TRUE(p.panel.isVisible());
        EXPECT_EQ(p.panel.currentWidget()->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(p.panel.height(), c.height);
        const QByteArray shots = qgetenv("ZOLAN_SCREENSHOTS");
        if (!shots.isEmpty())
            p.panel.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/panel-") +
                                QString::fromLatin1(c.name) + QStringLiteral(".png"));
        // Every page has its own Close button under the same object name.
        QPushButton* close = p.button(QStringLiteral("cxButton1"));
        ASSERT_TRUE(close);
        EXPECT_EQ(close->text(), QStringLiteral("Close"));
        close->click();
        EXPECT_FALSE(p.panel.isVisible());
    }
    // Turning pages by hand follows as well.
    p.panel.setCurrentIndex(TReportPanel::MailPage);
    EXPECT_EQ(p.panel.height(), 224);
    p.panel.setCurrentIndex(TReportPanel::OverviewPage);
    EXPECT_EQ(p.panel.height(), 80);
    EXPECT_EQ(p.panel.OverviewNote->text(),
              QStringLiteral("Click Preview to review parameter print-out."));
    EXPECT_EQ(p.panel.ExportNote->text(),
              QStringLiteral("Select export format to export parameter overview."));
}

TEST(ReportPanel, OnlyTheFormatsThatCanBeExportedAreOffered) {
    Panel p;
    QSignalSpy exports(&p.panel, &TReportPanel::exportRequested);
    p.panel.ShowPage(TReportPanel::ExportPage);
    // The order of the list is fixed, and the signals below are expected in that order.
    EXPECT_EQ(TReportPanel::ExportFormats(),
              (QStringList{"PDF", "XLS", "RTF", "HTM", "JPG", "GIF", "BMP", "TIFF"}));
    // At first every format this machine can write: here all eight.
    for (const QString& format : TReportPanel::ExportFormats()) {
        QPushButton* b = p.panel.ExportButton(format);
        ASSERT_TRUE(b) << format.toStdString();
        EXPECT_EQ(b->text(), format);
        EXPECT_TRUE(b->isEnabled()) << format.toStdString();
        b->click();
    }
    // Eight clicks emit eight signals, each carrying the format's name.
    ASSERT_EQ(exports.size(), 8);
    for (int i = 0; i < exports.size(); ++i)
        EXPECT_EQ(exports.at(i).at(0).toString(), TReportPanel::ExportFormats()[i]);

    // A window that offers fewer formats: the others cannot be clicked.
    p.panel.SetExportFormats({QStringLiteral("PDF"), QStringLiteral("HTM")});
    for (const QString& format : TReportPanel::ExportFormats())
        p.panel.ExportButton(format)->click();
    ASSERT_EQ(exports.size(), 10);
    EXPECT_EQ(exports.at(8).at(0).toString(), QStringLiteral("PDF"));
    EXPECT_EQ(exports.at(9).at(0).toString(), QStringLiteral("HTM"));
    EXPECT_FALSE(p.panel.ExportButton(QStringLiteral("GIF"))->isEnabled());
}

// Each button emits its own request once per click, and neither emits the other's.
TEST(ReportPanel, PreviewAndMailButtonsPassTheRequestOn) {
    Panel p;
    QSignalSpy previews(&p.panel, &TReportPanel::previewRequested);
    QSignalSpy mails(&p.panel, &TReportPanel::mailRequested);
    p.panel.ShowPage(TReportPanel::OverviewPage);
    p.panel.PreviewButton->click();
    p.panel.ShowPage(TReportPanel::MailPage);
    p.panel.MailButton->click();
    EXPECT_EQ(previews.size(), 1);
    EXPECT_EQ(mails.size(), 1);
}
