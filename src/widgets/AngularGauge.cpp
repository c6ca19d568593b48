/*
 * A round 270-degree meter that keeps its unchanging face (rim, scale, labels, dial text) in a
 * cached pixmap and paints the readout, needles and hub over it on each paint. Setters store their
 * value and schedule a repaint. The range and dial text also clear the cache, as do resizes and
 * palette, font or style changes. Needle positions come from AngleOf, which maps the range onto
 * the arc from 225 degrees clockwise.
 */
#include "AngularGauge.h"

#include "PaletteColor.h"
#include "WuvoShared.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

AngularGauge::AngularGauge(QWidget* parent) : QWidget(parent) {}

void AngularGauge::SetRange(double minimum, double maximum) {
    // The new range is compared as ScaleRange holds it, so setting the same limits again keeps the
    // cached face; a real change clears it, because the face carries the scale.
    const ScaleRange range(minimum, maximum);
    if (range.Minimum() == m_range.Minimum() && range.Maximum() == m_range.Maximum())
        return;
    m_range = range;
    m_face = QPixmap();
    update();
}

void AngularGauge::SetValue(double value) {
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void AngularGauge::SetMaxNeedleValue(double value) {
    if (value == m_maxNeedle)
        return;
    m_maxNeedle = value;
    update();
}

void AngularGauge::SetMaxNeedleVisible(bool visible) {
    m_maxNeedleVisible = visible;
    update();
}

void AngularGauge::SetDialText(const QString& text) {
    if (text == m_dialText)
        return;
    m_dialText = text;
    // The dial text is painted into the face, so a change clears the cached pixmap.
    m_face = QPixmap();
    update();
}

void AngularGauge::SetValueFormat(const QString& format) {
    if (format == m_valueFormat)
        return;
    m_valueFormat = format;
    update();
}

QString AngularGauge::ValueText() const {
    // Decimals are the characters after the first point: "0.00" has the point at 1 and size 4,
    // giving 4 - 1 - 1 = 2; "0" has none and gives 0.
    const qsizetype point = m_valueFormat.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : static_cast<int>(m_valueFormat.size() - point - 1);
    return FormatFloatText(0, decimals, nfLocale, m_value);
}

void AngularGauge::SetNeedleColor(const QColor& color) {
    m_needleColor = color;
    update();
}

void AngularGauge::SetMaxNeedleColor(const QColor& color) {
    m_maxNeedleColor = color;
    update();
}

namespace {
// The y part is negated because screen y grows downward, so angles run counter-clockwise from 3
// o'clock: 90 degrees lands radius pixels straight above the centre.
QPointF Polar(const QPointF& centre, double radius, double degrees) {
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

// A four-point kite: the tip along the angle, two side points at width at right angles, and a tail
// of 12 % of the length behind the hub.
void DrawNeedle(QPainter& p, const QPointF& centre, double length, double angle, double width,
                const QColor& color) {
    const QPointF tip = Polar(centre, length, angle);
    const QPointF left = Polar(centre, width, angle + 90.0);
    const QPointF right = Polar(centre, width, angle - 90.0);
    const QPointF tail = Polar(centre, length * 0.12, angle + 180.0);
    QPainterPath path;
    path.moveTo(tip);
    path.lineTo(left);
    path.lineTo(tail);
    path.lineTo(right);
    path.closeSubpath();
    p.setPen(QPen(color.darker(130), 0.8));
    p.setBrush(color);
    p.drawPath(path);
}
} // namespace

void AngularGauge::changeEvent(QEvent* event) {
    // Palette, font and style feed the face's colours and label fonts, so each drops the cached
    // face.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange ||
        event->type() == QEvent::StyleChange)
        m_face = QPixmap();
    QWidget::changeEvent(event);
}

void AngularGauge::resizeEvent(QResizeEvent* event) {
    // The face pixmap has the widget's size, so any resize forces it to be painted again.
    m_face = QPixmap();
    QWidget::resizeEvent(event);
}

AngularGauge::Geometry AngularGauge::geometry() const {
    Geometry g;
    // Side is the smaller dimension less 4 px, and the centre sits 3 % of it below the middle: a
    // 200 x 150 widget gives side 146, radius 73 and centre (100, 79.38).
    g.side = std::min(width(), height()) - 4.0;
    g.centre = QPointF(width() / 2.0, height() / 2.0 + g.side * 0.03);
    g.radius = g.side / 2.0;
    g.arcRadius = g.radius * 0.84;
    return g;
}

// The face, the scale with its labels and the dial text: all that stays while
// only the needles move, painted once into a picture of the widget's size.
void AngularGauge::paintFace(QPainter& p, const Geometry& g) const {
    const QPalette& pal = palette();
    const double side = g.side;
    const QPointF centre = g.centre;
    const double radius = g.radius;

    // Face and rim.
    p.setPen(QPen(pal.color(QPalette::Dark), std::max(1.5, side / 90.0)));
    p.setBrush(pal.color(QPalette::Base));
    p.drawEllipse(QPointF(width() / 2.0, height() / 2.0), radius, radius);

    // Scale arc, ticks and labels.
    const QColor ink = pal.color(QPalette::Text);
    const double arcRadius = g.arcRadius;
    p.setPen(QPen(ink, std::max(1.0, side / 160.0)));
    p.setBrush(Qt::NoBrush);
    const QRectF arcBox(centre.x() - arcRadius, centre.y() - arcRadius, 2 * arcRadius,
                        2 * arcRadius);
    // Qt arc angles are in sixteenths of a degree and a negative span runs clockwise: start 3600,
    // span -4320.
    p.drawArc(arcBox, int(StartAngle * 16), int(-SweepAngle * 16));

    const ScaleTicks ticks = MakeScaleTicks(m_range, side < 140 ? 5 : 10);
    QFont font = this->font();
    font.setPixelSize(std::max(7, int(side / 17.0)));
    p.setFont(font);
    const QFontMetricsF fm(font);
    const int majors = int(ticks.major.size());
    for (int i = 0; i < majors; ++i) {
        const double value = ticks.major[i];
        const double angle = AngleOf(value);
        p.setPen(QPen(ink, std::max(1.2, side / 110.0)));
        p.drawLine(Polar(centre, arcRadius, angle),
                   Polar(centre, arcRadius - radius * 0.12, angle));
        // Minor ticks fill only the gaps between majors: with 4 per major between 0 and 10 they
        // fall at 2, 4, 6 and 8.
        if (i + 1 < majors) {
            p.setPen(QPen(ink, std::max(0.8, side / 260.0)));
            const double next = ticks.major[i + 1];
            for (int m = 1; m <= ticks.minorPerMajor; ++m) {
                const double v = value + (next - value) * m / (ticks.minorPerMajor + 1);
                const double a = AngleOf(v);
                p.drawLine(Polar(centre, arcRadius, a),
                           Polar(centre, arcRadius - radius * 0.06, a));
            }
        }
        const QString text = TickLabel(value, ticks.decimals);
        // Labels sit inside the major ticks, a further 0.85 font heights in, centred in a box one
        // pixel wider than the text on each side.
        const QPointF at = Polar(centre, arcRadius - radius * 0.12 - fm.height() * 0.85, angle);
        const QRectF box(at.x() - fm.horizontalAdvance(text) / 2.0 - 1, at.y() - fm.height() / 2.0,
                         fm.horizontalAdvance(text) + 2, fm.height());
        p.setPen(ink);
        p.drawText(box, Qt::AlignCenter, text);
    }

    // Dial text under the hub.
    QFont dial = font;
    dial.setPixelSize(std::max(8, int(side / 13.0)));
    const QFontMetricsF dialMetrics(dial);
    const QRectF dialBox(centre.x() - radius * 0.6, centre.y() + radius * 0.30, radius * 1.2,
                         dialMetrics.height());
    // An empty dial text leaves the line blank; a long one is cut at the right to 1.2 radii.
    if (!m_dialText.isEmpty()) {
        p.setFont(dial);
        p.drawText(dialBox, Qt::AlignCenter,
                   dialMetrics.elidedText(m_dialText, Qt::ElideRight, dialBox.width()));
    }
}

void AngularGauge::paintEvent(QPaintEvent*) {
    const Geometry g = geometry();
    if (g.side < 20)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The face is painted again only when the range, the dial text, the size
    // or the palette changed; each value paints the needles on it.
    const qreal ratio = devicePixelRatioF();
    // The cache is also rebuilt when the device pixel ratio differs, as on another screen; it is
    // sized in device pixels and filled transparent so the corners outside the rim show what lies
    // behind.
    if (m_face.isNull() || m_face.devicePixelRatio() != ratio) {
        m_face = QPixmap(size() * ratio);
        m_face.setDevicePixelRatio(ratio);
        m_face.fill(Qt::transparent);
        QPainter face(&m_face);
        face.setRenderHint(QPainter::Antialiasing);
        paintFace(face, g);
    }
    p.drawPixmap(0, 0, m_face);

    // The value under the dial text changes with every value, so it is
    // painted over the face with the needles.
    QFont readout = this->font();
    readout.setPixelSize(std::max(8, int(g.side / 13.0)));
    // Metrics are taken before bold is set, so the value box has the dial line's height and sits
    // exactly one line below it.
    const QFontMetricsF dialMetrics(readout);
    readout.setBold(true);
    p.setFont(readout);
    const QRectF valueBox(g.centre.x() - g.radius * 0.6,
                          g.centre.y() + g.radius * 0.30 + dialMetrics.height(), g.radius * 1.2,
                          dialMetrics.height());
    p.setPen(palette().color(QPalette::Text));
    p.drawText(valueBox, Qt::AlignCenter,
               QFontMetricsF(readout).elidedText(ValueText(), Qt::ElideLeft, valueBox.width()));

    // Needles: the maximum first, so the value needle lies on top.
    const QPalette& pal = palette();
    // The maximum needle is shorter and thinner than the value needle: 0.96 against 0.98 of the
    // arc radius, 0.025 against 0.045 of the radius.
    if (m_maxNeedleVisible)
        DrawNeedle(p, g.centre, g.arcRadius * 0.96, AngleOf(m_maxNeedle), g.radius * 0.025,
                   PaletteColor(this, m_maxNeedleColor, QPalette::Highlight));
    DrawNeedle(p, g.centre, g.arcRadius * 0.98, AngleOf(m_value), g.radius * 0.045,
               PaletteColor(this, m_needleColor, QPalette::Text));
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(pal.color(QPalette::Button));
    p.drawEllipse(g.centre, g.radius * 0.07, g.radius * 0.07);
}
