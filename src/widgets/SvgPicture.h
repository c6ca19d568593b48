#pragma once
// TSvgPicture: shows an SVG picture at its natural size, centred in the widget.
// The picture is drawn once per size and kept: a picture with text is slow to
// draw, and the splash is painted more than once while the program starts.

#include <QPixmap>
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
    QPixmap m_Drawn;
};
