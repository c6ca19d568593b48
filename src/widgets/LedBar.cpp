/*
 * Draws a row or column of segments for a position in a range. Setters store and repaint.
 * LitSegments turns the position into a count of lit segments. paintEvent lays them along the
 * length with 2 px margins, lit in full colour, the rest at 18 % opacity, and rims the last
 * segment on overflow.
 */
#include "LedBar.h"

#include "PaletteColor.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

LedBar::LedBar(QWidget* parent) : QWidget(parent) {}

void LedBar::SetRange(double minimum, double maximum) {
    m_range = ScaleRange(minimum, maximum);
    update();
}

void LedBar::SetPosition(double position) {
    if (position == m_position)
        return;
    m_position = position;
    update();
}

void LedBar::SetSegmentCount(int count) {
    m_segments = std::clamp(count, 1, 200);
    update();
}

void LedBar::SetOrientation(Qt::Orientation orientation) {
    m_orientation = orientation;
    updateGeometry();
    update();
}

void LedBar::SetColor(const QColor& color) {
    m_color = color;
    update();
}

int LedBar::LitSegments() const {
    // Example: range 0 to 100, position 37, 20 segments: 0.37 x 20 = 7.4 rounds to 7.
    return int(std::lround(m_range.Fraction(m_position) * m_segments));
}

QSize LedBar::sizeHint() const {
    return m_orientation == Qt::Horizontal ? QSize(200, 18) : QSize(18, 200);
}

void LedBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), DisplayBackground(this));
    const QColor lit = PaletteColor(this, m_color, QPalette::Highlight);
    QColor unlit = lit;
    unlit.setAlphaF(0.18);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const double length = (horizontal ? width() : height()) - 4.0;
    const double thick = (horizontal ? height() : width()) - 4.0;
    // Example: a 200 px wide bar of 20 segments has length 196, pitch 9.8 and gap 1.96 (never
    // under 1 px).
    const double pitch = length / m_segments;
    const double gap = std::max(1.0, pitch * 0.2);
    const int on = LitSegments();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_segments; ++i) {
        const double a = 2.0 + i * pitch;
        // Vertical bars fill from the bottom up.
        const QRectF seg = horizontal ? QRectF(a, 2.0, pitch - gap, thick)
                                      : QRectF(2.0, height() - a - pitch + gap, thick, pitch - gap);
        p.setBrush(i < on ? lit : unlit);
        p.drawRect(seg);
    }
    if (IsOverflow()) {
        // The overflow rim marks the far end: the right for a horizontal bar, the top for a
        // vertical one.
        const double a = 2.0 + (m_segments - 1) * pitch;
        const QRectF last =
            horizontal ? QRectF(a, 2.0, pitch - gap, thick) : QRectF(2.0, 2.0, thick, pitch - gap);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(lit.lighter(160), 1.5));
        p.drawRect(last.adjusted(-0.5, -0.5, 0.5, 0.5));
    }
}
