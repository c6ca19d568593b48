#include "ValueReadout.h"

#include <QEvent>
#include <QPainter>

ValueReadout::ValueReadout(QWidget* parent) : QFrame(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void ValueReadout::setText(const QString& text) {
    if (text == m_text)
        return;
    m_text = text;
    update(contentsRect());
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
    return {metrics.horizontalAdvance(m_sizingText) + margins.left() + margins.right() + frame,
            metrics.height() + margins.top() + margins.bottom() + frame};
}

QSize ValueReadout::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    const QMargins margins = contentsMargins();
    const int frame = 2 * frameWidth();
    return {metrics.averageCharWidth() * 4 + margins.left() + margins.right() + frame,
            metrics.height() + margins.top() + margins.bottom() + frame};
}

void ValueReadout::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    // Inside a frame the text keeps half an "x" away from the aligned edge,
    // as framed labels do.
    QRect room = contentsRect();
    if (frameWidth() > 0) {
        const int indent = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
        if (m_alignment & Qt::AlignRight)
            room.adjust(0, 0, -indent, 0);
        else if (m_alignment & Qt::AlignLeft)
            room.adjust(indent, 0, 0, 0);
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(room, static_cast<int>(m_alignment), m_text);
}

void ValueReadout::changeEvent(QEvent* event) {
    // A new font changes the size; a new text never does.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QFrame::changeEvent(event);
}
