/*
 * A horizontal gauge: a track with a band of coloured sections along its bottom, a value bar in
 * the colour of the value's section, ticks and labels underneath and pointers above. The tick
 * count adapts to how many end-label widths fit across the widget. SectionColorAt both colours the
 * bar here and can be asked from outside.
 */
#include "LinearGauge.h"

#include "PaletteColor.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

LinearGauge::LinearGauge(QWidget* parent) : QWidget(parent) {}

void LinearGauge::SetRange(double minimum, double maximum) {
    m_range = ScaleRange(minimum, maximum);
    update();
}

void LinearGauge::SetValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void LinearGauge::SetMaxPointerValue(double value) {
    if (value == m_maxPointer)
        return;
    m_maxPointer = value;
    update();
}

void LinearGauge::SetMaxPointerVisible(bool visible) {
    m_maxPointerVisible = visible;
    update();
}

void LinearGauge::SetSections(const QVector<Section>& sections) {
    m_sections = sections;
    update();
}

void LinearGauge::SetPointerColor(const QColor& color) {
    m_pointerColor = color;
    update();
}

// Sections are read in order, and the first whose end is at or above the value gives the colour.
// With ends 60, 80 and 100 over 0 to 100, a value of 70 gives the second and 60 the first. Values
// below the lower of the range's low and the first end, values beyond the last end, or NaN give an
// invalid colour.
QColor LinearGauge::SectionColorAt(double value) const {
    if (!std::isfinite(value) || m_sections.isEmpty())
        return QColor();
    const double low = std::min(m_range.Low(), m_sections.front().end);
    if (value < low)
        return QColor();
    for (const Section& s : m_sections)
        if (value <= s.end)
            return s.color;
    return QColor();
}

void LinearGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor ink = pal.color(QPalette::Text);
    const QFontMetricsF fm(font());
    // As many labelled ticks as fit side by side without touching (at most ten).
    const ScaleTicks rough = MakeScaleTicks(m_range, 10);
    const double labelWidth =
        std::max(fm.horizontalAdvance(TickLabel(m_range.Low(), rough.decimals)),
                 fm.horizontalAdvance(TickLabel(m_range.High(), rough.decimals)));
    const int fitting =
        int((width() - labelWidth - 12) / (labelWidth + fm.averageCharWidth() * 1.5));
    const ScaleTicks ticks = MakeScaleTicks(m_range, std::clamp(fitting, 1, 10));

    // Room for the end labels at both sides.
    const double side = labelWidth / 2.0 + 6.0;
    const double left = side, right = width() - side;
    const double span = std::max(1.0, right - left);
    const double pointerH = std::max(6.0, height() * 0.14);
    const double trackTop = pointerH + 3;
    const double trackH = std::max(8.0, height() - trackTop - fm.height() - 12);
    const QRectF track(left, trackTop, span, trackH);
    auto xOf = [&](double v) { return left + m_range.Fraction(v) * span; };

    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(track);

    // Sections as a band along the bottom of the track.
    const double bandH = std::max(3.0, trackH * 0.3);
    // Each section is drawn from the previous end, starting at the range's low, to its own end
    // capped at the high. from never goes back, so with ends 60, 40, 100 the second is skipped and
    // the third covers 60 to 100.
    double from = m_range.Low();
    p.setPen(Qt::NoPen);
    for (const Section& s : m_sections) {
        const double to = std::min(s.end, m_range.High());
        if (to > from) {
            p.setBrush(s.color);
            p.drawRect(QRectF(xOf(from), track.bottom() - bandH, xOf(to) - xOf(from), bandH));
        }
        from = std::max(from, s.end);
    }

    // The value bar, in its section's colour.
    const QColor barColor = [&] {
        const QColor c = SectionColorAt(m_value);
        return c.isValid() ? c : PaletteColor(this, m_pointerColor, QPalette::Highlight);
    }();
    const double valueX = xOf(m_value);
    QColor bar = barColor;
    bar.setAlphaF(0.75);
    p.setBrush(bar);
    // The bar runs from the left edge to the value, inset 2 px, and stops above the section band.
    p.drawRect(QRectF(left, track.top() + 2, valueX - left, trackH - bandH - 4));

    // Ticks and labels under the track.
    const int majors = int(ticks.major.size());
    for (int i = 0; i < majors; ++i) {
        const double x = xOf(ticks.major[i]);
        p.setPen(QPen(ink, 1.2));
        p.drawLine(QPointF(x, track.bottom()), QPointF(x, track.bottom() + 6));
        if (i + 1 < majors) {
            p.setPen(QPen(ink, 0.8));
            for (int m = 1; m <= ticks.minorPerMajor; ++m) {
                const double v = ticks.major[i] + (ticks.major[i + 1] - ticks.major[i]) * m /
                                                      (ticks.minorPerMajor + 1);
                p.drawLine(QPointF(xOf(v), track.bottom()), QPointF(xOf(v), track.bottom() + 3));
            }
        }
        const QString text = TickLabel(ticks.major[i], ticks.decimals);
        const double w = fm.horizontalAdvance(text) + 2;
        p.setPen(ink);
        p.drawText(QRectF(x - w / 2, track.bottom() + 7, w, fm.height()), Qt::AlignCenter, text);
    }

    // Pointers above the track: the maximum hollow, the value filled.
    auto pointer = [&](double x, const QColor& color, bool filled) {
        QPainterPath path;
        path.moveTo(x, trackTop - 1);
        path.lineTo(x - pointerH * 0.7, trackTop - 1 - pointerH);
        path.lineTo(x + pointerH * 0.7, trackTop - 1 - pointerH);
        path.closeSubpath();
        p.setPen(QPen(color, 1.5));
        p.setBrush(filled ? QBrush(color) : QBrush(pal.color(QPalette::Base)));
        p.drawPath(path);
    };
    // The hollow maximum pointer goes first so the filled value pointer covers it where they meet;
    // a 2 px line then marks the value across the track.
    if (m_maxPointerVisible)
        pointer(xOf(m_maxPointer), ink, false);
    pointer(valueX, PaletteColor(this, m_pointerColor, QPalette::Highlight), true);
    p.setPen(QPen(PaletteColor(this, m_pointerColor, QPalette::Highlight), 2));
    p.drawLine(QPointF(valueX, track.top()), QPointF(valueX, track.bottom()));
}
