/*
 * Reads RTF bytes in one pass from left to right into an RtfDocument. A stack of group states is
 * copied on each '{' and popped on each '}', so bold, colour and the skip, footer and colour-table
 * flags last only to the end of their group. Control words change the top state, the colour table,
 * the paper size or the builders of cells and rows. Every other text character goes through put,
 * which sends it to the footer, the current cell or the current paragraph. A \cf or \clcbpat index
 * is looked up in the colours read so far, so the table must come before it.
 */
#pragma once
// A small reader of Rich Text Format for the tests, written apart from the
// program's writer: groups, control words with their numbers, Unicode and hex
// escapes, the colour table, bold and colour of the text, table cells and
// rows, paragraphs and the page footer. Enough to read back what a report
// export holds, not a general RTF reader.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <cctype>
#include <vector>

struct RtfCell {
    QString text;
    QString bold; // the characters printed bold
    QString red;  // the characters printed in pure red
    QColor shading;
};

struct RtfDocument {
    // Besides the prefix, there must be nothing but whitespace after the closing brace of the
    // outer group.
    bool valid = false; // "{\rtf1" and the groups balanced
    QList<QColor> colours;
    QStringList paragraphs; // outside tables
    std::vector<std::vector<RtfCell>> rows;
    // Parallel to rows: headerRows[i] belongs to rows[i].
    std::vector<bool> headerRows; // per row: repeated on every page
    QString footer;
    int paperWidth = 0;
    int paperHeight = 0;
};

inline RtfDocument ReadRtf(const QByteArray& rtf) {
    RtfDocument doc;
    // Without the prefix, the empty document is returned with valid false.
    if (!rtf.startsWith("{\\rtf1"))
        return doc;
    struct State {
        bool bold = false;
        int colour = 0;
        bool skip = false;
        bool footer = false;
        bool colourTable = false;
    };
    // The bottom entry is the state outside any group. A '{' pushes a copy of the top, so a nested
    // group inherits bold and colour until its '}' restores them.
    std::vector<State> stack{State{}};
    QString paragraph;
    RtfCell cell;
    std::vector<RtfCell> row;
    std::vector<QColor> rowShading; // per \cellx of the row definition
    QColor nextShading;
    bool inTable = false;
    bool header = false;
    // A pending colour-table entry. -1 means the component was not given, so an empty entry (just
    // ';') becomes an invalid QColor.
    int red = -1, green = -1, blue = -1;
    int skipChars = 0;

    // The checks run in this order: skipped group, pending fallback, footer, table cell, then
    // paragraph.
    const auto put = [&](QChar ch) {
        State& s = stack.back();
        if (s.skip)
            return;
        if (skipChars > 0) {
            --skipChars;
            return;
        }
        if (s.footer) {
            doc.footer += ch;
            return;
        }
        if (inTable) {
            cell.text += ch;
            if (s.bold)
                cell.bold += ch;
            // Only an exact 255,0,0 entry counts as red, and index 0 never does.
            if (s.colour > 0 && s.colour < doc.colours.size() &&
                doc.colours[s.colour] == QColor(255, 0, 0))
                cell.red += ch;
        } else {
            paragraph += ch;
        }
    };

    int i = 0;
    const int n = static_cast<int>(rtf.size());
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            stack.push_back(stack.back());
            ++i;
        } else if (c == '}') {
            // A '}' with no group left open stops reading, and valid stays false.
            if (stack.size() <= 1)
                return doc;
            stack.pop_back();
            ++i;
            // Back at the base state, the outer group has just closed.
            if (stack.size() == 1)
                doc.valid = rtf.mid(i).trimmed().isEmpty();
        } else if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\\') {
            ++i;
            if (i >= n)
                break;
            const char d = rtf[i];
            if (d == '\\' || d == '{' || d == '}') {
                put(QLatin1Char(d));
                ++i;
                continue;
            }
            if (d == '\'') {
                // \'hh gives one Latin-1 character from two hex digits, so \'e9 gives U+00E9.
                put(QChar(rtf.mid(i + 1, 2).toInt(nullptr, 16)));
                i += 3;
                continue;
            }
            // \* marks a destination that is ignored, so the rest of its group is skipped.
            if (d == '*') {
                stack.back().skip = true;
                ++i;
                continue;
            }
            QByteArray word;
            while (i < n && std::isalpha(static_cast<unsigned char>(rtf[i])))
                word += rtf[i++];
            QByteArray digits;
            // An optional minus sign, then digits. A single space after the word is its delimiter
            // and is consumed.
            if (i < n && (rtf[i] == '-' || std::isdigit(static_cast<unsigned char>(rtf[i]))))
                digits += rtf[i++];
            while (i < n && std::isdigit(static_cast<unsigned char>(rtf[i])))
                digits += rtf[i++];
            if (i < n && rtf[i] == ' ')
                ++i;
            const bool hasNumber = !digits.isEmpty();
            // toInt of no digits is 0, which is why \b checks hasNumber: "\b" turns bold on, while
            // "\b0" turns it off.
            const int number = digits.toInt();
            State& s = stack.back();
            if (word == "fonttbl" || word == "info" || word == "stylesheet" || word == "fldinst")
                s.skip = true;
            else if (word == "colortbl")
                s.colourTable = true;
            else if (word == "footer")
                s.footer = true;
            else if (word == "red")
                red = number;
            else if (word == "green")
                green = number;
            else if (word == "blue")
                blue = number;
            else if (word == "paperw")
                doc.paperWidth = number;
            else if (word == "paperh")
                doc.paperHeight = number;
            else if (word == "plain")
                s.bold = false, s.colour = 0;
            else if (word == "b")
                s.bold = !hasNumber || number != 0;
            else if (word == "cf")
                s.colour = number;
            else if (word == "u") {
                put(QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number)));
                skipChars = 1;
            } else if (word == "line")
                put(QLatin1Char('\n'));
            else if (word == "tab")
                put(QLatin1Char('\t'));
            else if (word == "trowd") {
                // \trowd starts a new row definition, so the cell shadings and the header flag of
                // the previous row are dropped.
                rowShading.clear();
                nextShading = QColor();
                header = false;
            } else if (word == "trhdr")
                header = true;
            else if (word == "clcbpat")
                nextShading = number < doc.colours.size() ? doc.colours[number] : QColor();
            else if (word == "cellx") {
                rowShading.push_back(nextShading);
                nextShading = QColor();
            } else if (word == "intbl")
                inTable = true;
            else if (word == "pard")
                inTable = false;
            else if (word == "cell") {
                // Cell i takes the shading of the i-th \cellx. Cells beyond the definition keep an
                // invalid colour.
                if (row.size() < rowShading.size())
                    cell.shading = rowShading[row.size()];
                row.push_back(cell);
                cell = RtfCell();
            } else if (word == "row") {
                doc.rows.push_back(row);
                doc.headerRows.push_back(header);
                row.clear();
                // After \row, text is paragraph text again until the next \intbl.
                inTable = false;
            } else if (word == "par") {
                // Footer paragraphs stay in one string, and a \par inside a table does not end a
                // paragraph.
                if (s.footer)
                    continue;
                if (!inTable) {
                    doc.paragraphs << paragraph;
                    paragraph.clear();
                }
            }
        } else if (c == ';' && stack.back().colourTable) {
            doc.colours << (red < 0 ? QColor() : QColor(red, green, blue));
            red = green = blue = -1;
            ++i;
        } else {
            // Other characters of the colour table, such as spaces, are not text.
            if (!stack.back().colourTable)
                put(QLatin1Char(c));
            ++i;
        }
    }
    return doc;
}
