#include "ValueReadout.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

ValueReadout::ValueReadout(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ValueReadout::setText(const QString& text) {
    if (text == m_text)
        return;
    const int before = textRoom(m_text);
    m_text = text;
    // A text wider than the sizing text asks for the room it needs (rarely:
    // the usual readings fit the sizing text).
    if (textRoom(m_text) != before)
        updateGeometry();
    update(contentsRect());
}

int ValueReadout::textRoom(const QString& text) const {
    const QFontMetrics metrics(font());
    return std::max(metrics.horizontalAdvance(m_sizingText), metrics.horizontalAdvance(text));
}

void ValueReadout::setAlignment(Qt::Alignment alignment) {
    m_alignment = alignment;
    update();
}

void ValueReadout::setSizingText(const QString& text) {
    m_sizingText = text;
    updateGeometry();
}

QSize ValueReadout::sizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int frame = 2 * frameWidth();
    return {textRoom(m_text) + indent() * 2 + margins.left() + margins.right() + frame,
            metrics.height() + margins.top() + margins.bottom() + frame};
}

QSize ValueReadout::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int frame = 2 * frameWidth();
    return {metrics.averageCharWidth() * 4 + margins.left() + margins.right() + frame,
            metrics.height() + margins.top() + margins.bottom() + frame};
}

int ValueReadout::indent() const {
    return frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
}

QRect ValueReadout::textRect() const {
    QRect room = contentsRect();
    if (m_alignment & Qt::AlignRight)
        room.adjust(0, 0, -indent(), 0);
    else if (m_alignment & Qt::AlignLeft)
        room.adjust(indent(), 0, 0, 0);
    return room;
}

QString ValueReadout::shownText() const {
    // Cut on the side away from the alignment, where the digits that would
    // otherwise vanish unseen are; the mark shows that something is missing.
    const Qt::TextElideMode side = (m_alignment & Qt::AlignRight) ? Qt::ElideLeft : Qt::ElideRight;
    return fontMetrics().elidedText(m_text, side, textRect().width());
}

void ValueReadout::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(textRect(), static_cast<int>(m_alignment), shownText());
}

void ValueReadout::changeEvent(QEvent* event) {
    // A new font changes the size. A new text changes it only when it needs
    // more room than the sizing text, or needed more before (setText).
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QFrame::changeEvent(event);
}
