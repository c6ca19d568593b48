/*
 * Turns text or numbers into seven-segment cells and paints them. SetText and SetValue store the
 * text and rebuild the cell list through CellsOf, which handles the locale's separators;
 * SegmentsOf maps each cell's glyph to segment bits, and paintEvent draws every cell from those
 * bits. SetDigitCount rebuilds the cells too, since both the padding and the overflow rule depend
 * on the cell count.
 */
#include "SevenSegment.h"

#include "PaletteColor.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// The bit order matches the ends table in paintEvent: bit s lights ends[s], so A (bit 0) is the
// top bar and G (bit 6) the middle one.
enum : quint8 { A = 1, B = 2, C = 4, D = 8, E = 16, F = 32, G = 64 };
}

quint8 SevenSegment::SegmentsOf(QChar glyph) {
    switch (glyph.unicode()) {
    case '0':
        return A | B | C | D | E | F;
    case '1':
        return B | C;
    case '2':
        return A | B | G | E | D;
    case '3':
        return A | B | G | C | D;
    case '4':
        return F | G | B | C;
    case '5':
        return A | F | G | C | D;
    case '6':
        return A | F | G | E | C | D;
    case '7':
        return A | B | C;
    case '8':
        return A | B | C | D | E | F | G;
    case '9':
        return A | B | C | D | F | G;
    case '-':
        return G;
    case 'E':
        return A | D | E | F | G;
    default:
        return 0;
    }
}

QVector<SevenSegment::Cell> SevenSegment::CellsOf(const QString& text, int digits) {
    digits = std::max(1, digits);
    const QLocale locale;
    const QString decimal = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const QString minus = locale.negativeSign();
    // A point is the locale's decimal separator, or "." where "." does not
    // group thousands; group separators take no cell ("1.234,5" in German
    // shows 1234.5, never 1.2345).
    const bool plainPointIsDecimal = group != QLatin1String(".");
    QVector<Cell> cells;
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        // A group separator is skipped only when it differs from the decimal separator; otherwise
        // the same string has to count as a point.
        if (!group.isEmpty() && group != decimal && text.mid(i, group.size()) == group) {
            i += int(group.size()) - 1;
            continue;
        }
        const bool isLocalePoint = text.mid(i, decimal.size()) == decimal;
        if (isLocalePoint || (plainPointIsDecimal && ch == QLatin1Char('.'))) {
            // A point with no digit before it, or following a cell that already has its point,
            // gets a blank cell of its own: ".5" gives a blank cell with a lit point followed by
            // 5.
            if (cells.isEmpty() || cells.back().point)
                cells.append(Cell{QLatin1Char(' '), true});
            else
                cells.back().point = true;
            i += isLocalePoint ? int(decimal.size()) - 1 : 0;
            continue;
        }
        Cell cell;
        // Going through digitValue maps digits of other scripts to the ASCII glyphs that
        // SegmentsOf knows.
        if (ch.isDigit())
            cell.glyph = QChar(QLatin1Char('0' + ch.digitValue()));
        else if (ch == QLatin1Char('-') || text.mid(i, minus.size()) == minus)
            cell.glyph = QLatin1Char('-');
        else if (ch == QLatin1Char('E') || ch == QLatin1Char('e'))
            cell.glyph = QLatin1Char('E');
        cells.append(cell);
    }
    // Overflow example: with 5 digits, "-123456" needs 7 cells, so the display shows five dashes
    // instead of a cut number.
    if (cells.size() > digits)
        return QVector<Cell>(digits, Cell{QLatin1Char('-'), false});
    // Padding with default blank cells in front right-aligns the text.
    QVector<Cell> out(digits - cells.size());
    out.append(cells);
    return out;
}

SevenSegment::SevenSegment(QWidget* parent) : QWidget(parent) {
    m_cells = CellsOf(QString(), m_digits);
}

void SevenSegment::SetDigitCount(int digits) {
    m_digits = std::clamp(digits, 1, 20);
    m_cells = CellsOf(m_text, m_digits);
    updateGeometry();
    update();
}

void SevenSegment::SetText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    m_cells = CellsOf(text, m_digits);
    update();
}

void SevenSegment::SetValue(double value, int decimals) {
    if (!std::isfinite(value)) {
        SetText(QStringLiteral("-"));
        return;
    }
    QLocale locale;
    // Group separators are left out of the formatted text, and decimals are clamped to 0..9, so -1
    // shows an integer.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    SetText(locale.toString(value, 'f', std::clamp(decimals, 0, 9)));
}

void SevenSegment::SetSegmentColor(const QColor& color) {
    m_color = color;
    update();
}

QColor SevenSegment::SegmentColor() const {
    return PaletteColor(this, m_color, QPalette::Highlight);
}

QSize SevenSegment::sizeHint() const {
    return QSize(16 + m_digits * 26, 56);
}

void SevenSegment::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor back = DisplayBackground(this);
    const QColor lit = SegmentColor();
    QColor unlit = lit;
    // Unlit segments are the lit colour at low alpha, so they follow whatever segment colour is
    // set.
    unlit.setAlphaF(0.14);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    p.setBrush(back);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);

    // Cells keep the proportions of a real display (height about 1.8 widths)
    // and sit centred in the widget.
    const double pad = std::max(3.0, height() * 0.1);
    double cellH = height() - 2 * pad;
    double cellW = cellH / 1.8;
    const double avail = (width() - 2 * pad) / m_digits;
    // Example: a 200×56 widget with 5 digits gives pad 5.6, cellH 44.8 and cellW about 24.9; avail
    // is 37.76, so the height decides the size.
    if (cellW > avail) {
        cellW = avail;
        cellH = cellW * 1.8;
    }
    // Cells this narrow would give degenerate segments, so only the frame is drawn.
    if (cellW < 3)
        return;
    const double x0 = (width() - cellW * m_digits) / 2.0;
    const double y0 = (height() - cellH) / 2.0;
    const double t = std::max(1.5, cellW * 0.14); // segment thickness
    const double slant = cellW * 0.08;

    auto segment = [&](QPainterPath& path, QPointF from, QPointF to) {
        // An elongated hexagon between two points.
        const QPointF d = to - from;
        const double len = std::hypot(d.x(), d.y());
        // Segments no longer than their thickness are skipped, so the hexagon's points cannot
        // cross over.
        if (len <= t)
            return;
        const QPointF u = d / len;
        const QPointF n(-u.y(), u.x());
        const double h = t / 2;
        // The 1-pixel inset at both ends leaves a small gap where two segments meet at a corner.
        path.moveTo(from + u * 1.0);
        path.lineTo(from + u * (h + 1) + n * h);
        path.lineTo(to - u * (h + 1) + n * h);
        path.lineTo(to - u * 1.0);
        path.lineTo(to - u * (h + 1) - n * h);
        path.lineTo(from + u * (h + 1) - n * h);
        path.closeSubpath();
    };

    for (int i = 0; i < m_cells.size(); ++i) {
        const Cell& cell = m_cells[i];
        const double left = x0 + i * cellW + cellW * 0.12;
        // The right edge is pulled in further than the left, leaving room for the decimal point
        // beside each cell.
        const double right = x0 + (i + 1) * cellW - cellW * 0.22;
        const double top = y0 + t / 2;
        const double bottom = y0 + cellH - t / 2;
        const double mid = (top + bottom) / 2;
        // Slanted like a real display: x shifts with height.
        auto at = [&](double x, double y) {
            return QPointF(x + slant * (bottom - y) / (bottom - top), y);
        };
        const QPointF tl = at(left, top), tr = at(right, top), ml = at(left, mid),
                      mr = at(right, mid), bl = at(left, bottom), br = at(right, bottom);
        const QPair<QPointF, QPointF> ends[7] = {{tl, tr}, {tr, mr}, {mr, br}, {bl, br},
                                                 {ml, bl}, {tl, ml}, {ml, mr}};
        const quint8 bits = SegmentsOf(cell.glyph);
        QPainterPath on, off;
        // Lit and unlit segments collect in separate paths, so each set is filled with one brush
        // in a single call.
        for (int s = 0; s < 7; ++s)
            segment((bits & (1 << s)) ? on : off, ends[s].first, ends[s].second);
        p.setPen(Qt::NoPen);
        p.setBrush(unlit);
        p.drawPath(off);
        p.setBrush(lit);
        p.drawPath(on);
        const QPointF dot(br.x() + cellW * 0.12, bottom);
        p.setBrush(cell.point ? lit : unlit);
        p.drawEllipse(dot, t * 0.6, t * 0.6);
    }
}
