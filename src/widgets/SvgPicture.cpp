/*
 * Draws the SVG once into a pixmap matching the widget's device pixels, then copies that pixmap on
 * each paint. The picture is scaled to fit the widget with its aspect ratio kept, and centred.
 */
#include "SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

TSvgPicture::TSvgPicture(const QString& fileName, QWidget* parent)
    : QWidget(parent), m_Renderer(new QSvgRenderer(fileName, this)) {}

QSize TSvgPicture::sizeHint() const {
    return m_Renderer->defaultSize();
}

void TSvgPicture::paintEvent(QPaintEvent*) {
    const qreal ratio = devicePixelRatioF();
    // A resize, or a move to a screen with another pixel ratio, makes the cached pixmap stale, so
    // it is drawn again.
    if (m_Drawn.isNull() || m_Drawn.size() != this->size() * ratio ||
        m_Drawn.devicePixelRatio() != ratio) {
        m_Drawn = QPixmap(this->size() * ratio);
        m_Drawn.setDevicePixelRatio(ratio);
        m_Drawn.fill(Qt::transparent);
        QPainter picture(&m_Drawn);
        const QSize size = m_Renderer->defaultSize().scaled(this->size(), Qt::KeepAspectRatio);
        m_Renderer->render(&picture, QRectF(QPointF((width() - size.width()) / 2.0,
                                                    (height() - size.height()) / 2.0),
                                            size));
    }
    QPainter p(this);
    p.drawPixmap(0, 0, m_Drawn);
}
