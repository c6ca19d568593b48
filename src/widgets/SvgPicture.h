#pragma once
// TSvgPicture: shows an SVG picture at its natural size, centred in the widget.

#include <QWidget>

class QSvgRenderer;

class TSvgPicture : public QWidget {
    Q_OBJECT
public:
    explicit TSvgPicture(const QString& fileName, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSvgRenderer* m_Renderer;
};
