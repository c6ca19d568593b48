/*
 * Builds the RTF report through a TRtfWriter, in the order the writer emits it. Page setup and the
 * footer come first, then the title paragraphs, one two-cell band row, the data-sheet rows, an
 * optional picture, and finally the table. Every width is in twips and derived from the writer's
 * text width; columnTwips shares that width among the report's relative column widths. The band
 * uses plain runs built by run(), while table cells keep their marks through ReportTextRuns. A
 * PageBreak before the table caption moves that caption paragraph to a new page.
 */
#include "ReportRtf.h"

#include "ReportDocument.h"
#include "RtfWriter.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr int MarginTwips = 567; // 10 mm
constexpr double BodyPoints = 8;
constexpr double TitlePoints = 14;
const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor HeaderGrey(0xE4, 0xE4, 0xE4);

// Turns CRLF and lone CR into "\n", which the writer emits as \line; a bare "\r" is a control
// character and would be dropped.
QString oneLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A band run with normalised line breaks, no underline and default colours.
TReportTextRun run(const QString& text, bool bold = false) {
    return {oneLineBreaks(text), bold, false, {}, {}};
}

// The widths of the table's columns, in twips, summing to the text width.
std::vector<int> columnTwips(const std::vector<double>& widths, int total) {
    // Every column but the last gets its truncated share, and the last gets the remainder, so the
    // widths add up to total. Example: widths {1,1,1} with total 10000 give 3333, 3333, 3334. When
    // the widths sum to zero, the columns share equally.
    const double sum = std::accumulate(widths.begin(), widths.end(), 0.0);
    std::vector<int> twips;
    int used = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const int w = c + 1 == widths.size()
                          ? total - used
                          : static_cast<int>(sum > 0 ? total * widths[c] / sum
                                                     : double(total) / double(widths.size()));
        twips.push_back(std::max(w, 1));
        used += w;
    }
    return twips;
}

} // namespace

QByteArray ReportRtf(const TReportContent& content) {
    TRtfWriter rtf(QStringLiteral("Arial"), BodyPoints);
    rtf.SetLetterPage(MarginTwips);
    rtf.SetPageFooter(oneLineBreaks(content.footer), content.pageNumberPrefix);
    // Every width below is a fraction of this text width.
    const int width = rtf.TextWidthTwips();

    rtf.Paragraph(oneLineBreaks(content.title), true, Qt::AlignHCenter, TitlePoints);
    if (!content.dateTime.isEmpty())
        rtf.Paragraph(content.dateTime, false, Qt::AlignHCenter);

    // The title band: the "Information" box beside the labelled fields.
    TRtfCell information;
    // The box takes 48% of the width, and the fields cell takes the rest, so the row fills the
    // width exactly. Example: 10000 gives 4800 and 5200.
    information.widthTwips = width * 48 / 100;
    information.runs.push_back(run(QStringLiteral("Information"), true));
    for (const QString& line : content.information)
        information.runs.push_back(run(QLatin1Char('\n') + line));
    TRtfCell fields;
    fields.widthTwips = width - information.widthTwips;
    fields.border = false;
    const auto addFields = [&fields](const QString& caption,
                                     const std::vector<TReportField>& list) {
        // A break is added only after existing text, so the cell never starts with an empty line.
        const auto newLine = [&fields] {
            if (!fields.runs.empty())
                fields.runs.push_back(run(QStringLiteral("\n")));
        };
        if (!caption.isEmpty()) {
            newLine();
            fields.runs.push_back(run(caption, true));
        }
        for (const TReportField& field : list) {
            newLine();
            fields.runs.push_back(run(field.label, true));
            fields.runs.push_back(run(QLatin1Char(' ') + field.value));
        }
    };
    addFields(content.fieldsCaption, content.fields);
    if (!content.compareCaption.isEmpty()) {
        // This "\n" plus the one newLine adds before the compare caption leaves an empty line
        // between the two blocks.
        if (!fields.runs.empty())
            fields.runs.push_back(run(QStringLiteral("\n")));
        addFields(content.compareCaption, content.compareFields);
    }
    rtf.TableRow({information, fields});
    // An empty paragraph as spacing after the band.
    rtf.Paragraph(QString());

    // The data-sheet sections: label, value, label, value.
    if (!content.sections.empty()) {
        // Four cells per row: label 21%, value 29%, label, then value taking the remainder.
        // Example: 10000 gives 2100, 2900, 2100 and 10000-4200-2900 = 2900.
        const int label = width * 21 / 100;
        const int value = width / 2 - label;
        for (const TReportSection& section : content.sections) {
            if (!section.caption.isEmpty())
                rtf.TableRow({{{run(section.caption, true)}, width, HeaderGrey}});
            for (std::size_t i = 0; i < section.fields.size(); i += 2) {
                std::vector<TRtfCell> cells;
                for (std::size_t f = i; f < i + 2; ++f) {
                    // With an odd number of fields, the last row is padded with an empty label and
                    // value, so each row has four cells.
                    const bool present = f < section.fields.size();
                    cells.push_back(
                        {{run(present ? section.fields[f].label : QString(), true)}, label, {}});
                    cells.push_back({{run(present ? section.fields[f].value : QString())},
                                     f + 1 == i + 2 ? width - 2 * label - value : value,
                                     {}});
                }
                rtf.TableRow(cells);
            }
        }
        rtf.Paragraph(QString());
    }

    if (!content.picture.isNull()) {
        rtf.Paragraph(oneLineBreaks(content.pictureCaption), true);
        // Laid out as on the printed page: 96 pixels to the inch, at most
        // the text's width.
        const QSizeF size = ReportPictureSize(
            content.picture, width * TReportPageGeometry::LayoutDpi / TRtfWriter::TwipsPerInch);
        const double twipsPerUnit = TRtfWriter::TwipsPerInch / TReportPageGeometry::LayoutDpi;
        rtf.Picture(content.picture, static_cast<int>(size.width() * twipsPerUnit),
                    static_cast<int>(size.height() * twipsPerUnit));
        rtf.Paragraph(QString());
    }

    const int columns = static_cast<int>(content.columnWidths.size());
    // Without columns there is no table: no caption, no header, no page break.
    if (columns == 0)
        return rtf.Document();
    if (!content.tableCaption.isEmpty()) {
        // This only requests the break; the caption paragraph that follows carries it.
        rtf.PageBreak();
        rtf.Paragraph(oneLineBreaks(content.tableCaption), true, Qt::AlignHCenter, TitlePoints);
        if (!content.dateTime.isEmpty())
            rtf.Paragraph(content.dateTime, false, Qt::AlignHCenter);
        rtf.Paragraph(QString());
    }
    const std::vector<int> twips = columnTwips(content.columnWidths, width);
    // The total width of span consecutive columns starting at first, used for header cells that
    // span columns.
    const auto spanWidth = [&twips](int first, int span) {
        return std::accumulate(twips.begin() + first, twips.begin() + first + span, 0);
    };

    std::vector<TRtfCell> header;
    int column = 0;
    for (const TReportHeaderCell& cell : content.header) {
        if (column >= columns)
            break;
        // Each span is kept between 1 and the columns left. Example: 5 columns at column 3 with
        // span 4 gives 2. Header cells beyond the last column are dropped.
        const int span = std::clamp(cell.span, 1, columns - column);
        header.push_back({{run(cell.caption, true)}, spanWidth(column, span), HeaderGrey});
        column += span;
    }
    // A grey filler covers any columns the header cells did not reach, so the header is as wide as
    // the table.
    if (column < columns)
        header.push_back({{}, spanWidth(column, columns - column), HeaderGrey});
    // The header flag makes this row repeat at the top of each page.
    rtf.TableRow(header, true);

    for (std::size_t i = 0; i < content.lines.size(); ++i) {
        const TReportLine& line = content.lines[i];
        // Lines counted from 1: every even one on silver.
        const QColor shading = (i + 1) % 2 == 0 ? Silver : QColor();
        std::vector<TRtfCell> cells;
        // A heading line shows only its first cell, spanning the full width.
        if (line.heading) {
            cells.push_back({ReportTextRuns(line.cells.empty() ? QString() : line.cells.front()),
                             width, shading});
        } else {
            for (int c = 0; c < columns; ++c) {
                // Missing cells become empty cells, and cells beyond the column count are ignored.
                const QString html = c < static_cast<int>(line.cells.size())
                                         ? line.cells[static_cast<std::size_t>(c)]
                                         : QString();
                cells.push_back(
                    {ReportTextRuns(html), twips[static_cast<std::size_t>(c)], shading});
            }
        }
        rtf.TableRow(cells);
    }
    return rtf.Document();
}
