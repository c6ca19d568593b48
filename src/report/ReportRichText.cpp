/*
 * Turns a cell's rich-text fragment into runs of text with one look each, or into its bare text. A
 * fragment with no '<' or '&' skips parsing and becomes a single unformatted run. Any other
 * fragment goes through a QTextDocument: each block's fragments become runs carrying bold,
 * underline, foreground and background, with a "\n" run between blocks. append drops empty runs
 * and folds each run into the one before it when SameLook holds. So neighbouring fragments that
 * differ only in properties not kept here end up as one run.
 */
#include "ReportRichText.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// A fragment without tags or entities is its own text: most cells are.
bool isPlain(const QString& html) {
    return !html.contains(QLatin1Char('<')) && !html.contains(QLatin1Char('&'));
}

// Qt's document text marks line breaks with U+2028 and paragraph ends with U+2029; both become
// "\n", and no-break spaces become ordinary blanks, so every writer sees one kind of break.
QString withNewlines(QString text) {
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    return text;
}

void append(std::vector<TReportTextRun>& runs, TReportTextRun run) {
    if (run.text.isEmpty())
        return;
    // Joining neighbours: "<b>a</b><i><b>b</b></i>" yields one bold run "ab", because italics is
    // not part of the look.
    if (!runs.empty() && SameLook(runs.back(), run))
        runs.back().text += run.text;
    else
        runs.push_back(std::move(run));
}

} // namespace

bool SameLook(const TReportTextRun& a, const TReportTextRun& b) {
    return a.bold == b.bold && a.underline == b.underline && a.colour == b.colour &&
           a.background == b.background;
}

std::vector<TReportTextRun> ReportTextRuns(const QString& html) {
    std::vector<TReportTextRun> runs;
    // Example: "12.5" returns one default-look run without building a document.
    if (isPlain(html)) {
        append(runs, {withNewlines(html), false, false, {}, {}});
        return runs;
    }
    QTextDocument doc;
    doc.setHtml(html);
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // The separator run has the default look, so it merges into a preceding unformatted run.
        if (block != doc.begin())
            append(runs, {QStringLiteral("\n"), false, false, {}, {}});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            TReportTextRun run;
            run.text = withNewlines(fragment.text());
            // Any weight at or above QFont::Bold counts as bold; lighter weights do not.
            run.bold = format.fontWeight() >= QFont::Bold;
            run.underline = format.fontUnderline();
            // Only an explicitly set, non-empty brush yields a colour; otherwise the colour stays
            // invalid, meaning the text's usual colour.
            if (format.hasProperty(QTextFormat::ForegroundBrush) &&
                format.foreground().style() != Qt::NoBrush)
                run.colour = format.foreground().color();
            if (format.hasProperty(QTextFormat::BackgroundBrush) &&
                format.background().style() != Qt::NoBrush)
                run.background = format.background().color();
            append(runs, std::move(run));
        }
    }
    return runs;
}

QString ReportPlainText(const QString& html) {
    // The same shortcut as ReportTextRuns, giving the same text without parsing.
    if (isPlain(html))
        return withNewlines(html);
    QString text;
    for (const TReportTextRun& run : ReportTextRuns(html))
        text += run.text;
    return text;
}
