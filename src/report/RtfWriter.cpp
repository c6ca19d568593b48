/*
 * Builds an RTF document in two parts. Paragraph, Picture and TableRow append to m_Body as they
 * are called, and collect the colours they use in m_Colours. Document then writes the header: the
 * font table, the colour table, the page size and margins, and the optional footer. It puts the
 * body after that header, so the colour table holds every colour the body refers to. PageBreak
 * only sets a flag, which the next paragraph or table row consumes. SetLetterPage and
 * SetPageFooter just store values, which Document reads.
 */
#include "RtfWriter.h"

#include <QBuffer>
#include <algorithm>
#include <cmath>

namespace {

// RTF sizes are in half-points: 8 points gives 16, 14 points gives 28.
int halfPoints(double points) {
    return static_cast<int>(std::lround(points * 2));
}

QByteArray number(int value) {
    return QByteArray::number(value);
}

// Plain text in RTF: the three special characters escaped, line breaks and
// tabs as control words, everything beyond ASCII as a Unicode escape.
void appendText(QByteArray& out, const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u < 0x20) {
            // Other control characters have no place in a document.
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // \uN takes a signed 16-bit number; "?" is what a reader without
            // Unicode shows (\uc1: one character to skip).
            out += "\\u" + number(static_cast<qint16>(u)) + '?';
        }
    }
}

} // namespace

TRtfWriter::TRtfWriter(const QString& fontName, double points)
    : m_FontName(fontName), m_HalfPoints(halfPoints(points)) {}

void TRtfWriter::SetLetterPage(int marginTwips) {
    // Letter, 8.5 by 11 inches at 1440 twips per inch.
    m_PaperWidth = 12240;
    m_PaperHeight = 15840;
    m_Margin = marginTwips;
}

void TRtfWriter::SetPageFooter(const QString& text, const QString& pageNumberPrefix) {
    m_Footer = text;
    m_PageNumberPrefix = pageNumberPrefix;
    m_HasFooter = true;
}

int TRtfWriter::colourIndex(const QColor& colour) {
    // Index 0 of the table is the reader's automatic colour.
    const QRgb rgb = colour.rgb();
    // Colours are matched by rgb, alpha included, so a repeated colour reuses its entry. The
    // returned number is 1-based, e.g. the first colour added gets 1.
    for (std::size_t i = 0; i < m_Colours.size(); ++i)
        if (m_Colours[i].rgb() == rgb)
            return static_cast<int>(i) + 1;
    m_Colours.push_back(colour);
    return static_cast<int>(m_Colours.size());
}

void TRtfWriter::writeRuns(const std::vector<TReportTextRun>& runs) {
    for (const TReportTextRun& run : runs) {
        // Each run is its own group, so its bold or colour ends at the brace and does not carry
        // into the next run.
        m_Body += '{';
        QByteArray look;
        if (run.bold)
            look += "\\b";
        if (run.underline)
            look += "\\ul";
        if (run.colour.isValid())
            look += "\\cf" + number(colourIndex(run.colour));
        if (run.background.isValid())
            look += "\\chcbpat" + number(colourIndex(run.background));
        // The blank ends the last control word; after "{" it would be text.
        if (!look.isEmpty())
            m_Body += look + ' ';
        appendText(m_Body, run.text);
        m_Body += '}';
    }
}

void TRtfWriter::Paragraph(const std::vector<TReportTextRun>& runs, Qt::Alignment alignment,
                           double points, int spaceBeforeTwips) {
    // \plain resets character formatting; points of zero or less fall back to the writer's size.
    m_Body += "\\pard\\plain\\f0\\fs" + number(points > 0 ? halfPoints(points) : m_HalfPoints);
    if (alignment & Qt::AlignHCenter)
        m_Body += "\\qc";
    else if (alignment & Qt::AlignRight)
        m_Body += "\\qr";
    if (spaceBeforeTwips > 0)
        m_Body += "\\sb" + number(spaceBeforeTwips);
    // \pagebb starts this paragraph on a new page; the pending break is used once.
    if (m_PageBreakNext)
        m_Body += "\\pagebb";
    m_PageBreakNext = false;
    m_Body += ' ';
    writeRuns(runs);
    m_Body += "\\par\n";
}

void TRtfWriter::Paragraph(const QString& text, bool bold, Qt::Alignment alignment, double points,
                           int spaceBeforeTwips) {
    Paragraph({{text, bold, false, {}, {}}}, alignment, points, spaceBeforeTwips);
}

void TRtfWriter::PageBreak() {
    m_PageBreakNext = true;
}

bool TRtfWriter::Picture(const QImage& picture, int widthTwips, int heightTwips) {
    QByteArray png;
    QBuffer buffer(&png);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
        return false;
    // \picw and \pich give the PNG's pixel size, while \picwgoal and \pichgoal set the size on the
    // page in twips.
    m_Body += "\\pard\\plain\\f0\\fs" + number(m_HalfPoints) + " {\\pict\\pngblip\\picw" +
              number(picture.width()) + "\\pich" + number(picture.height()) + "\\picwgoal" +
              number(widthTwips) + "\\pichgoal" + number(heightTwips) + '\n';
    // Hexadecimal in lines of 128 digits.
    const QByteArray hex = png.toHex();
    for (qsizetype at = 0; at < hex.size(); at += 128)
        m_Body += hex.mid(at, 128) + '\n';
    m_Body += "}\\par\n";
    return true;
}

void TRtfWriter::TableRow(const std::vector<TRtfCell>& cells, bool header) {
    // A table row cannot carry \pagebb, so a pending break becomes an explicit \page paragraph
    // before it.
    if (m_PageBreakNext) {
        m_Body += "\\pard\\plain\\page\n";
        m_PageBreakNext = false;
    }
    // Each cell gets a 57-twip gap on each side of its text, and the row starts at the left
    // margin.
    m_Body += "\\trowd\\trgaph57\\trleft0";
    if (header)
        m_Body += "\\trhdr";
    int right = 0;
    for (const TRtfCell& cell : cells) {
        if (cell.border)
            m_Body += "\\clbrdrt\\brdrs\\brdrw5\\clbrdrl\\brdrs\\brdrw5"
                      "\\clbrdrb\\brdrs\\brdrw5\\clbrdrr\\brdrs\\brdrw5";
        if (cell.shading.isValid())
            m_Body += "\\clcbpat" + number(colourIndex(cell.shading));
        // \cellx gives each cell's right edge, so the edges are running totals. Example: 4800 and
        // 5200 give 4800 and 10000. The minimum of 1 keeps the edges rising.
        right += std::max(cell.widthTwips, 1);
        m_Body += "\\cellx" + number(right);
    }
    m_Body += '\n';
    for (const TRtfCell& cell : cells) {
        // Each cell paragraph is marked \intbl and reset to font 0 at the writer's size.
        m_Body += "\\pard\\plain\\intbl\\f0\\fs" + number(m_HalfPoints) + ' ';
        writeRuns(cell.runs);
        m_Body += "\\cell\n";
    }
    m_Body += "\\row\n";
}

QByteArray TRtfWriter::Document() const {
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss ";
    appendText(out, m_FontName);
    out += ";}}\n";
    // The leading ";" is entry 0, the automatic colour, which keeps colourIndex's 1-based numbers
    // aligned.
    out += "{\\colortbl;";
    for (const QColor& c : m_Colours)
        out += "\\red" + number(c.red()) + "\\green" + number(c.green()) + "\\blue" +
               number(c.blue()) + ';';
    out += "}\n";
    out += "\\paperw" + number(m_PaperWidth) + "\\paperh" + number(m_PaperHeight) + "\\margl" +
           number(m_Margin) + "\\margr" + number(m_Margin) + "\\margt" + number(m_Margin) +
           "\\margb" + number(m_Margin) + "\\sectd\n";
    if (m_HasFooter) {
        // A right tab stop at the text width puts the footer text at the right, after the "prefix
        // n/N" page number. The fields' "1" results are what a reader shows before updating them.
        out += "{\\footer\\pard\\plain\\f0\\fs" + number(m_HalfPoints) + "\\tqr\\tx" +
               number(TextWidthTwips()) + ' ';
        appendText(out, m_PageNumberPrefix);
        out += "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}/{\\field{\\*\\fldinst NUMPAGES}"
               "{\\fldrslt 1}}\\tab ";
        appendText(out, m_Footer);
        out += "\\par}\n";
    }
    out += m_Body;
    out += "}\n";
    return out;
}
