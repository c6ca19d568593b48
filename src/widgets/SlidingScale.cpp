/*
 * Paints a tape scale that moves under a fixed index. The setters store position, span, decimals
 * and index colour and then repaint. paintEvent uses TickStep and OffsetOf to place marks relative
 * to the position, and it borrows MakeScaleTicks and TickLabel for the label decimals and text.
 */
#include "SlidingScale.h"

#include "PaletteColor.h"
#include "ScaleRange.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

SlidingScale::SlidingScale(QWidget* parent) : QWidget(parent) {}

void SlidingScale::SetPosition(double value) {
    // An equal position skips the repaint; a NaN never compares equal, so it always repaints.
    if (value == m_position)
        return;
    m_position = value;
    update();
}

void SlidingScale::SetSpan(double span) {
    m_span = span;
    update();
}

void SlidingScale::SetDecimals(int decimals) {
    m_decimals = std::clamp(decimals, 0, 6);
    update();
}

void SlidingScale::SetIndexColor(const QColor& color) {
    m_indexColor = color;
    update();
}

double SlidingScale::OffsetOf(double value, double position, double span) {
    // The negated comparison also rejects a NaN span.
    if (!(span > 0) || !std::isfinite(span) || !std::isfinite(value) || !std::isfinite(position))
        return 0.0;
    return (value - position) / span;
}

double SlidingScale::TickStep(double span) {
    if (!(span > 0) || !std::isfinite(span))
        return 0.0;
    const double rough = span / 10.0;
    // Example: span 200 gives rough 20 and base 10; 1×10 falls short, so the step is 20, which
    // puts ten marks on the tape.
    const double base = std::pow(10.0, std::floor(std::log10(rough)));
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * base >= rough * (1.0 - 1e-9))
            return m * base;
    return 10.0 * base;
}

void SlidingScale::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor ink = pal.color(QPalette::Text);
    const QRectF tape = QRectF(rect()).adjusted(2, 2, -2, -2);
    p.setPen(QPen(pal.color(QPalette::Dark), 1.2));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRoundedRect(tape, 3, 3);

    QFont font = this->font();
    const QFontMetricsF fm(font);
    const double midY = tape.center().y();
    const double usable = tape.height() - 4;
    const double tickX = tape.left() + tape.width() * 0.30;

    // The tape: marks every step, a minor mark halfway, labels on the marks.
    const double step = TickStep(m_span);
    if (step > 0 && std::isfinite(m_position)) {
        p.save();
        p.setClipRect(tape.adjusted(1, 1, -1, -1));
        // Marks go at whole multiples of the step, from one beyond the top edge to one beyond the
        // bottom, so partly visible marks at both ends are still drawn. Example: position 50, span
        // 200 and step 20 give k from -4 to 9.
        const double from = std::floor((m_position - m_span / 2) / step) - 1;
        const double to = std::ceil((m_position + m_span / 2) / step) + 1;
        const double stepPixels = usable * step / m_span;
        // Label decimals come from the step alone: a step of 2.5 labels with one decimal, while a
        // step of 20 shows none.
        const int decimals = MakeScaleTicks(ScaleRange(0.0, step), 1).decimals;
        // The count check stops the loop when a tiny step against a huge position would give too
        // many marks.
        for (double k = from; k <= to && to - from < 1000; k += 1.0) {
            const double value = k * step;
            const double y = midY - OffsetOf(value, m_position, m_span) * usable;
            p.setPen(QPen(ink, 1.2));
            p.drawLine(QPointF(tape.left(), y), QPointF(tickX, y));
            p.setPen(QPen(ink, 0.8));
            // The minor mark sits half a step above each major one.
            const double half = y - usable * (step / 2) / m_span;
            p.drawLine(QPointF(tape.left(), half),
                       QPointF(tape.left() + (tickX - tape.left()) * 0.55, half));
            // Labels are drawn only when marks are at least a text line apart, so neighbouring
            // labels do not overlap.
            if (stepPixels >= fm.height()) {
                p.setPen(ink);
                p.drawText(
                    QRectF(tickX + 3, y - fm.height() / 2, tape.right() - tickX - 5, fm.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, TickLabel(value, decimals));
            }
        }
        p.restore();
    }

    // The fixed index: a pointer from the left edge and a line along the
    // marks, with the value boxed over the labels where it meets the tape.
    const QColor index = PaletteColor(this, m_indexColor, QPalette::Highlight);
    QPainterPath pointer;
    pointer.moveTo(tape.left(), midY - 7);
    pointer.lineTo(tape.left() + 10, midY);
    pointer.lineTo(tape.left(), midY + 7);
    pointer.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(index);
    p.drawPath(pointer);
    p.setPen(QPen(index, 2));
    p.drawLine(QPointF(tape.left() + 10, midY), QPointF(tickX + 2, midY));

    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF bfm(bold);
    const QRectF box(tickX + 2, midY - bfm.height() / 2 - 2, tape.right() - tickX - 4,
                     bfm.height() + 4);
    p.setPen(QPen(index, 1.5));
    p.setBrush(pal.color(QPalette::Base));
    p.drawRect(box);
    p.setFont(bold);
    p.setPen(ink);
    // Eliding from the left keeps the last digits visible in a narrow box.
    p.drawText(box, Qt::AlignCenter,
               bfm.elidedText(TickLabel(m_position, m_decimals), Qt::ElideLeft, box.width() - 4));
}
