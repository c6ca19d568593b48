/*
 * Paints a round lamp as a radial gradient whose bright spot sits up and to the left. Lit uses the
 * colour itself; unlit uses it darkened by a factor of 260. The widget's fixed size follows the
 * diameter through sizeHint.
 */
#include "Lamp.h"

#include <QPainter>
#include <QRadialGradient>

TLamp::TLamp(const QColor& color, QWidget* parent) : QWidget(parent), m_Color(color) {
    setFixedSize(sizeHint());
}

void TLamp::SetLit(bool lit) {
    if (lit == m_Lit)
        return;
    m_Lit = lit;
    update();
}

void TLamp::SetDiameter(int diameter) {
    // The diameter is clamped to 6 through 128 before the size is fixed: 200 gives 128.
    m_Diameter = qBound(6, diameter, 128);
    setFixedSize(sizeHint());
    update();
}

void TLamp::SetColor(const QColor& color) {
    m_Color = color;
    update();
}

void TLamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height()) - 2.0;
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    const QColor glass = m_Lit ? m_Color : QColor(m_Color).darker(260).toHsv();
    QRadialGradient g(r.center() - QPointF(side * 0.18, side * 0.18), side * 0.7);
    g.setColorAt(0.0, m_Lit ? glass.lighter(170) : glass.lighter(130));
    g.setColorAt(0.6, glass);
    g.setColorAt(1.0, glass.darker(140));
    p.setBrush(g);
    p.setPen(QPen(palette().color(QPalette::Mid).darker(130), 1.0));
    p.drawEllipse(r);
}
