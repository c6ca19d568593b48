/*
 * Writes the report as a one-sheet workbook with libxlsxwriter. WriteReportXlsx creates the
 * workbook inside a temporary folder, and writeSheet fills it from top to bottom. It writes
 * through a SheetWriter, which notes whether any call failed and takes each cell look from a
 * Formats cache. After workbook_close, the file's bytes are copied to the caller's device. The
 * title band, the fields and the picture go down column 0. Then come the column widths, the header
 * row and one row per report line. ReportCellNumber decides which cell texts are stored as
 * numbers.
 */
#include "ReportXlsx.h"

#include "DeviceState.h"
#include "ReportRichText.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>
#include <xlsxwriter.h>

namespace {

constexpr double TableCharacters = 110; // width of the table, in characters
constexpr double TitlePoints = 14;
constexpr double BodyPoints = 8;
constexpr double LineHeightPoints = 11; // one line of 8-point text
constexpr double DefaultRowPixels = 20; // a row of the sheet's default height
constexpr lxw_color_t Silver = 0xC0C0C0;
constexpr lxw_color_t HeaderGrey = 0xE4E4E4;

// QColor::rgb carries alpha in its top byte; the mask keeps the 0xRRGGBB value that libxlsxwriter
// colours use.
lxw_color_t rgbOf(const QColor& colour) {
    return static_cast<lxw_color_t>(colour.rgb() & 0xFFFFFF);
}

// The looks of the cells, each made once per workbook.
class Formats {
public:
    // Formats are keyed by every setting that changes them, so repeated looks share one workbook
    // format instead of adding one per cell; the workbook pointer is only used, never freed here.
    explicit Formats(lxw_workbook* book) : m_book(book) {}

    lxw_format* get(bool bold, bool underline, QColor colour, QColor background, bool wrap = false,
                    double points = BodyPoints) {
        // Each colour's validity is a separate key element, so an invalid colour (stored as 0)
        // stays apart from any valid one.
        const auto key = std::make_tuple(
            bold, underline, colour.isValid() ? colour.rgb() : 0u, colour.isValid(),
            background.isValid() ? background.rgb() : 0u, background.isValid(), wrap, points);
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return it->second;
        lxw_format* format = workbook_add_format(m_book);
        format_set_font_name(format, "Arial");
        format_set_font_size(format, points);
        // Every cell is top-aligned, so a cell of several lines reads from the same top as its
        // single-line neighbours.
        format_set_align(format, LXW_ALIGN_VERTICAL_TOP);
        if (bold)
            format_set_bold(format);
        if (underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (colour.isValid())
            format_set_font_color(format, rgbOf(colour));
        if (background.isValid()) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, rgbOf(background));
        }
        if (wrap)
            format_set_text_wrap(format);
        m_formats.emplace(key, format);
        return format;
    }
    // A run's own background wins over the line's shading; example: a highlighted cell on a silver
    // line keeps its highlight.
    lxw_format* of(const TReportTextRun& run, QColor background) {
        return get(run.bold, run.underline, run.colour,
                   run.background.isValid() ? run.background : background);
    }

private:
    lxw_workbook* m_book;
    std::map<std::tuple<bool, bool, QRgb, bool, QRgb, bool, bool, double>, lxw_format*> m_formats;
};

// A cell holds at most 32,767 characters; a longer text is cut rather than
// the whole export failing.
constexpr qsizetype MaxCellCharacters = 32767;

// Cut to 32767 UTF-16 units before encoding to UTF-8.
QByteArray cellText(const QString& text) {
    return text.left(MaxCellCharacters).toUtf8();
}

QString oneLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The runs of a cell with the blanks at its ends taken off (a heading's
// leading blank only indents it on the page).
std::vector<TReportTextRun> trimmedRuns(const QString& html) {
    // Runs that are entirely blank are dropped from both ends first, then the remaining end runs
    // lose their outer whitespace. Example: runs " ", "  Total ", "\n" become the single run
    // "Total".
    std::vector<TReportTextRun> runs = ReportTextRuns(html);
    while (!runs.empty() && runs.front().text.trimmed().isEmpty())
        runs.erase(runs.begin());
    while (!runs.empty() && runs.back().text.trimmed().isEmpty())
        runs.pop_back();
    if (!runs.empty()) {
        QString& first = runs.front().text;
        qsizetype lead = 0;
        while (lead < first.size() && first[lead].isSpace())
            ++lead;
        first.remove(0, lead);
        QString& last = runs.back().text;
        qsizetype end = last.size();
        while (end > 0 && last[end - 1].isSpace())
            --end;
        last.truncate(end);
    }
    return runs;
}

class SheetWriter {
public:
    // Each write's error code goes through check, so writing carries on after a failure and the
    // caller reads ok() once at the end.
    SheetWriter(lxw_workbook* book, lxw_worksheet* sheet) : m_formats(book), m_sheet(sheet) {}

    bool ok() const { return m_ok; }

    void text(lxw_row_t row, lxw_col_t col, const QString& value, lxw_format* format) {
        check(worksheet_write_string(m_sheet, row, col, cellText(value).constData(), format));
    }

    // A cell of the table: a number, one look, or runs of several looks.
    void cell(lxw_row_t row, lxw_col_t col, const QString& html, QColor background) {
        const std::vector<TReportTextRun> runs = trimmedRuns(html);
        // The blank format carries the line's shading; an empty cell is written only when shaded,
        // so unshaded empty cells stay absent from the sheet.
        lxw_format* blank = m_formats.get(false, false, {}, background);
        if (runs.empty()) {
            if (background.isValid())
                check(worksheet_write_blank(m_sheet, row, col, blank));
            return;
        }
        QString plain;
        for (const TReportTextRun& run : runs)
            plain += run.text;
        double number = 0;
        // The number test runs on the joined text, and only the first run's look is applied.
        // Example: "<b>12</b>" becomes the bold number 12.
        if (ReportCellNumber(plain, &number)) {
            check(worksheet_write_number(m_sheet, row, col, number,
                                         m_formats.of(runs.front(), background)));
            return;
        }
        if (runs.size() == 1) {
            text(row, col, plain, m_formats.of(runs.front(), background));
            return;
        }
        // Both vectors are reserved up front, so they do not reallocate while the tuples point
        // into texts.
        std::vector<QByteArray> texts;
        std::vector<lxw_rich_string_tuple> tuples;
        texts.reserve(runs.size());
        tuples.reserve(runs.size());
        for (const TReportTextRun& run : runs) {
            texts.push_back(run.text.toUtf8());
            // Runs get no row shading here, because the cell's background comes from blank, the
            // format passed for the whole cell.
            tuples.push_back({m_formats.of(run, {}), texts.back().data()});
        }
        std::vector<lxw_rich_string_tuple*> list;
        for (lxw_rich_string_tuple& t : tuples)
            list.push_back(&t);
        // The list must end with a null pointer.
        list.push_back(nullptr);
        check(worksheet_write_rich_string(m_sheet, row, col, list.data(), blank));
    }

    void merged(lxw_row_t row, lxw_col_t first, lxw_col_t last, const QString& value,
                lxw_format* format) {
        // A range of one column cannot be merged, so it is written as a plain cell.
        if (last > first)
            check(worksheet_merge_range(m_sheet, row, first, row, last, cellText(value).constData(),
                                        format));
        else
            text(row, first, value, format);
    }

    // The picture at its own size with its top left corner in the cell.
    bool picture(lxw_row_t row, const QImage& image) {
        QBuffer buffer(&m_picture);
        // A failure to encode the PNG marks the whole writer as failed.
        if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
            m_ok = false;
            return false;
        }
        lxw_image_options options{};
        // Scaling by 1/devicePixelRatio shows the picture at its device-independent size; a ratio
        // of 2 halves its pixel size, which matches the row count writeSheet skips.
        options.x_scale = 1.0 / image.devicePixelRatio();
        options.y_scale = options.x_scale;
        check(worksheet_insert_image_buffer_opt(
            m_sheet, row, 0, reinterpret_cast<const unsigned char*>(m_picture.constData()),
            static_cast<size_t>(m_picture.size()), &options));
        return m_ok;
    }

    Formats& formats() { return m_formats; }
    lxw_worksheet* sheet() const { return m_sheet; }
    void check(lxw_error error) {
        if (error != LXW_NO_ERROR)
            m_ok = false;
    }

private:
    Formats m_formats;
    lxw_worksheet* m_sheet;
    // Kept until the workbook is written.
    QByteArray m_picture;
    bool m_ok = true;
};

// row moves down as each line is written, so the table starts below whatever the band used.
void writeSheet(const TReportContent& content, SheetWriter& w) {
    Formats& f = w.formats();
    lxw_worksheet* sheet = w.sheet();
    lxw_format* plain = f.get(false, false, {}, {});
    lxw_format* bold = f.get(true, false, {}, {});
    lxw_row_t row = 0;

    // The title band: each line one cell of the first column, its text
    // running on over the empty cells beside it.
    w.text(row++, 0, content.title, f.get(true, false, {}, {}, false, TitlePoints));
    if (!content.dateTime.isEmpty())
        w.text(row++, 0, content.dateTime, plain);
    // An empty row after the title and date.
    ++row;
    w.text(row++, 0, QStringLiteral("Information"), bold);
    for (const QString& line : content.information)
        for (const QString& part : oneLineBreaks(line).split(QLatin1Char('\n')))
            w.text(row++, 0, part, plain);
    const auto fields = [&](const QString& caption, const std::vector<TReportField>& list) {
        ++row;
        if (!caption.isEmpty())
            w.text(row++, 0, caption, bold);
        for (const TReportField& field : list)
            w.text(row++, 0, field.label + QLatin1Char(' ') + field.value, plain);
    };
    fields(content.fieldsCaption, content.fields);
    if (!content.compareCaption.isEmpty())
        fields(content.compareCaption, content.compareFields);
    ++row;

    // The picture under its caption, over as many rows as it covers.
    if (!content.picture.isNull()) {
        w.text(row++, 0, content.pictureCaption, bold);
        // The rows the picture covers are skipped, assuming rows of the default height. Example:
        // 130 pixels gives ceil(6.5) = 7 rows. No rows are skipped when insertion failed.
        if (w.picture(row, content.picture))
            row += static_cast<lxw_row_t>(
                std::ceil(content.picture.deviceIndependentSize().height() / DefaultRowPixels));
        ++row;
    }

    const int columns = static_cast<int>(content.columnWidths.size());
    if (columns == 0)
        return;
    const double total =
        std::accumulate(content.columnWidths.begin(), content.columnWidths.end(), 0.0);
    for (int c = 0; c < columns; ++c) {
        // Width in characters is the column's share of 110, at least 3. Example: widths {1,3} give
        // 27.5 and 82.5. A zero total gives equal shares.
        const double share =
            total > 0 ? content.columnWidths[static_cast<std::size_t>(c)] / total : 1.0 / columns;
        w.check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                     std::max(3.0, share * TableCharacters), nullptr));
    }

    // The header row: frozen on screen and repeated on every printed page.
    const lxw_row_t headerRow = row;
    // The header format wraps text, so "\n" in a caption breaks the line inside its cell.
    lxw_format* header = f.get(true, false, {}, QColor::fromRgb(HeaderGrey), true);
    int column = 0;
    for (const TReportHeaderCell& cell : content.header) {
        if (column >= columns)
            break;
        const int span = std::clamp(cell.span, 1, columns - column);
        w.merged(headerRow, static_cast<lxw_col_t>(column),
                 static_cast<lxw_col_t>(column + span - 1), oneLineBreaks(cell.caption), header);
        column += span;
    }
    // Columns the header cells did not reach still get the grey header look.
    for (; column < columns; ++column)
        w.check(worksheet_write_blank(sheet, headerRow, static_cast<lxw_col_t>(column), header));
    // As high as its captions of several lines ("Default" over "Setting"):
    // a spreadsheet program does not grow a row for wrapped text by itself.
    qsizetype captionLines = 1;
    // Example: "Default\nSetting" counts 2 lines, so the row is 11 × 2 + 2 = 24 points high.
    for (const TReportHeaderCell& cell : content.header)
        captionLines =
            std::max(captionLines, oneLineBreaks(cell.caption).count(QLatin1Char('\n')) + 1);
    w.check(worksheet_set_row(sheet, headerRow,
                              LineHeightPoints * static_cast<double>(captionLines) + 2, nullptr));
    worksheet_freeze_panes(sheet, headerRow + 1, 0);
    w.check(worksheet_repeat_rows(sheet, headerRow, headerRow));
    ++row;

    // row advances in the loop header, so a heading's continue still moves to the next row.
    for (std::size_t i = 0; i < content.lines.size(); ++i, ++row) {
        const TReportLine& line = content.lines[i];
        // Lines counted from 1: every even one on silver.
        const QColor background = (i + 1) % 2 == 0 ? QColor::fromRgb(Silver) : QColor();
        if (line.heading) {
            const std::vector<TReportTextRun> runs =
                trimmedRuns(line.cells.empty() ? QString() : line.cells.front());
            QString text;
            for (const TReportTextRun& run : runs)
                text += run.text;
            // A heading takes the first run's look (the default look when it has no runs) and
            // spans all columns in one merged cell.
            const TReportTextRun look = runs.empty() ? TReportTextRun{} : runs.front();
            w.merged(row, 0, static_cast<lxw_col_t>(columns - 1), text, f.of(look, background));
            continue;
        }
        for (int c = 0; c < columns; ++c) {
            const QString html = c < static_cast<int>(line.cells.size())
                                     ? line.cells[static_cast<std::size_t>(c)]
                                     : QString();
            w.cell(row, static_cast<lxw_col_t>(c), html, background);
        }
    }
}

} // namespace

// Accepts, for example, "-3", "0.5" and "12,5"; rejects "007", "1.", ".5", "1e3" and "1 000". A
// leading zero is allowed only as "0" itself before the fraction.
bool ReportCellNumber(const QString& text, double* value) {
    const QString t = text.trimmed();
    static const QRegularExpression pattern(QStringLiteral("^[-+]?(0|[1-9][0-9]*)([.,][0-9]+)?$"));
    const QRegularExpressionMatch match = pattern.match(t);
    if (!match.hasMatch())
        return false;
    QString normal = t;
    const QString fraction = match.captured(2);
    if (!fraction.isEmpty()) {
        const QChar separator = fraction.front();
        // A comma is a decimal separator only where the program writes one.
        if (separator == QLatin1Char(',') && LocaleFormat.decimalPoint() != QLatin1String(","))
            return false;
        normal.replace(separator, QLatin1Char('.'));
    }
    bool ok = false;
    const double number = normal.toDouble(&ok);
    // value may be null, in which case only the test is made.
    if (ok && value)
        *value = number;
    return ok;
}

bool WriteReportXlsx(const TReportContent& content, QIODevice& device) {
    // libxlsxwriter writes to a path: a folder only this user can enter, gone
    // with its files afterwards; the bytes then go to the device.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("report.xlsx")));
    // Kept as a named local because options.tmpdir points into it until the workbook is closed.
    QByteArray tmp = QFile::encodeName(folder.path());
    lxw_workbook_options options{};
    options.tmpdir = tmp.data();
    lxw_workbook* book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Report");
    // When the sheet cannot be added, the workbook is still closed below.
    bool ok = sheet != nullptr;
    // Lives until the workbook is closed: it holds the picture's bytes.
    SheetWriter writer(book, sheet);
    if (ok) {
        worksheet_set_paper(sheet, 1); // Letter
        // libxlsxwriter takes margins in inches: 0.4 inch on each side.
        worksheet_set_margins(sheet, 0.4, 0.4, 0.4, 0.4);
        writeSheet(content, writer);
        ok = writer.ok();
    }
    // workbook_close runs before ok is read, so it is called even after a failure.
    ok = workbook_close(book) == LXW_NO_ERROR && ok;
    if (!ok)
        return false;
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Succeeds only with a non-empty file written completely to the device.
    return !bytes.isEmpty() && device.write(bytes) == bytes.size();
}
