#include "SvgPicture.h"

#include <QPainter>
#include <QSvgRenderer>

TSvgPicture::TSvgPicture(const QString& fileName, QWidget* parent)
    : QWidget(parent), m_Renderer(new QSvgRenderer(fileName, this)) {}

QSize TSvgPicture::sizeHint() const {
    return m_Renderer->defaultSize();
}

void TSvgPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QSize size = m_Renderer->defaultSize().scaled(this->size(), Qt::KeepAspectRatio);
    m_Renderer->render(
        &p,
        QRectF(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size));
}
