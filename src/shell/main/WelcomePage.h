#pragma once
// The Welcome page: the welcome picture (1000 x 590) centred on the page, with
// transparent hot spots over its buttons that follow the picture when the
// page is resized.

#include <QWidget>

class QPushButton;
class QSvgRenderer;
class TLink;

inline constexpr int WelcomePictureWidth = 1000;
inline constexpr int WelcomePictureHeight = 590;
inline constexpr int HotSpotLeftOffset = 669;
inline constexpr int HotSpotTopOffsets[4] = {177, 233, 286, 346};

// (extent - picture) / 2 + offset, rounded to the nearest integer with halves
// to the even neighbour.
int HotSpotPosition(int extent, int picture, int offset);

class TWelcomePage : public QWidget {
    Q_OBJECT
public:
    explicit TWelcomePage(QWidget* parent = nullptr);

    QPushButton* HotSpot_NewProject = nullptr;
    QPushButton* HotSpot_OpenProject = nullptr;
    QPushButton* HotSpot_ParameterOverview = nullptr;
    QPushButton* HotSpot_HelpDoc = nullptr;
    QPushButton* HotSpot_PLC = nullptr;
    QPushButton* Image4 = nullptr;
    TLink* URL = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* makeHotSpot(const QString& name, const QString& hint);
    QSvgRenderer* m_Picture;
};
