#pragma once
// TRtfWriter: a small writer of Rich Text Format documents, enough for the
// reports and the warranty form: Letter pages with margins, a footer with the
// page number, paragraphs of runs (bold, underline, colour, background) and
// table rows with cell widths, borders, shading and a header row repeated on
// every page. Text is written as plain ASCII; other characters as RTF's
// Unicode escapes, so every reader gets them whatever its code page.

#include "ReportRichText.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <vector>

struct TRtfCell {
    std::vector<TReportTextRun> runs;
    int widthTwips = 1440;
    QColor shading; // invalid: none
    bool border = true;
};

class TRtfWriter {
public:
    static constexpr int TwipsPerInch = 1440;

    explicit TRtfWriter(const QString& fontName = QStringLiteral("Arial"), double points = 10);

    // Letter paper with the same margin on every side.
    void SetLetterPage(int marginTwips);
    // The page footer: "n/N" after the prefix on the left, the text on the
    // right.
    void SetPageFooter(const QString& text, const QString& pageNumberPrefix = QString());

    // One paragraph. points 0: the document's size.
    void Paragraph(const std::vector<TReportTextRun>& runs, Qt::Alignment alignment = Qt::AlignLeft,
                   double points = 0, int spaceBeforeTwips = 0);
    void Paragraph(const QString& text, bool bold = false, Qt::Alignment alignment = Qt::AlignLeft,
                   double points = 0, int spaceBeforeTwips = 0);

    // The next paragraph or table row starts a new page.
    void PageBreak();

    // A paragraph holding a picture (PNG inside the document), shown at the
    // given size. False when the picture could not be encoded.
    bool Picture(const QImage& picture, int widthTwips, int heightTwips);

    // One table row, cells from the left margin. A header row is repeated at
    // the top of every page the table runs onto.
    void TableRow(const std::vector<TRtfCell>& cells, bool header = false);

    // The whole document.
    QByteArray Document() const;

    // The width the text may take on the page.
    int TextWidthTwips() const { return m_PaperWidth - 2 * m_Margin; }

private:
    int colourIndex(const QColor& colour);
    void writeRuns(const std::vector<TReportTextRun>& runs);

    QString m_FontName;
    int m_HalfPoints;
    int m_PaperWidth = 12240; // Letter, 8.5 in
    int m_PaperHeight = 15840;
    int m_Margin = 1440;
    QString m_Footer;
    QString m_PageNumberPrefix;
    bool m_HasFooter = false;
    bool m_PageBreakNext = false;
    std::vector<QColor> m_Colours;
    QByteArray m_Body;
};
