/*
 * Paints the welcome picture centred on the page and lays flat, transparent push buttons over the
 * picture's drawn buttons. The constructor makes every hot spot and the link; after that, each
 * resize places them again. HotSpotPosition turns the page size, the picture size and a fixed
 * offset inside the picture into a page coordinate, so every hot spot keeps its place on the
 * picture while the page grows or shrinks. resizeEvent uses every member, so the constructor must
 * have made them all before the first resize.
 */
#include "WelcomePage.h"

#include "Link.h"

#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSvgRenderer>

// Worked example: a page of width 1001 gives extent - picture = 1, and with offset 669 twice =
// 1339. That is odd, so the exact value is 669.5. The floor is 669, which is odd, so the result is
// 670. With twice = 1341 the floor is 670, which is even and is kept.
int HotSpotPosition(int extent, int picture, int offset) {
    // Twice the exact value is a whole number; halve it with halves to even.
    const int twice = (extent - picture) + 2 * offset;
    if (twice % 2 == 0)
        return twice / 2;
    // C++ division truncates toward zero, so a negative odd twice needs this form to get the
    // floor. For twice = -3 it gives -(4 / 2) = -2, which is floor(-1.5). A plain -3 / 2 would
    // give -1.
    const int floorHalf = twice >= 0 ? twice / 2 : -((1 - twice) / 2);
    return floorHalf % 2 == 0 ? floorHalf : floorHalf + 1;
}

TWelcomePage::TWelcomePage(QWidget* parent)
    : QWidget(parent), m_Picture(new QSvgRenderer(QStringLiteral(":/pictures/welcome.svg"), this)) {
    setObjectName(QStringLiteral("cxTabSheet1"));
    HotSpot_NewProject =
        makeHotSpot(QStringLiteral("HotSpot_NewProject"), QStringLiteral("Start a New Project"));
    HotSpot_OpenProject =
        makeHotSpot(QStringLiteral("HotSpot_OpenProject"), QStringLiteral("Open a project file"));
    HotSpot_ParameterOverview = makeHotSpot(QStringLiteral("HotSpot_ParameterOverview"),
                                            QStringLiteral("Parameters in program memory"));
    HotSpot_HelpDoc = makeHotSpot(QStringLiteral("HotSpot_HelpDoc"),
                                  QStringLiteral("Show help and documentation"));
    // The hot spot has no hint and an arrow cursor, unlike the pointing hand that makeHotSpot
    // sets, so it does not look clickable.
    HotSpot_PLC = makeHotSpot(QStringLiteral("HotSpot_PLC"), QString());
    HotSpot_PLC->setCursor(Qt::ArrowCursor);
    Image4 = makeHotSpot(QStringLiteral("Image4"), QStringLiteral("Show help and documentation"));

    URL = new TLink(QString(), this);
    URL->setObjectName(QStringLiteral("URL"));
    URL->setToolTip(QStringLiteral("Click here to visit our website"));
}

QPushButton* TWelcomePage::makeHotSpot(const QString& name, const QString& hint) {
    auto* spot = new QPushButton(this);
    spot->setObjectName(name);
    spot->setFlat(true);
    spot->setCursor(Qt::PointingHandCursor);
    spot->setFocusPolicy(Qt::TabFocus);
    spot->setToolTip(hint);
    spot->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; border: none; }"
                       "QPushButton:hover { background: rgba(47,128,209,40); border-radius: 6px; }"
                       "QPushButton:focus { border: 1px dotted #34495e; border-radius: 6px; }"));
    // This size is where a hot spot starts. resizeEvent moves the four main hot spots but never
    // resizes them, so they keep 290 x 46. Image4 and HotSpot_PLC get their own sizes there.
    spot->resize(290, 46);
    return spot;
}

void TWelcomePage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture's corner comes from truncating integer division of the slack. For example, a
    // 1200 x 700 page puts the picture at (100, 55).
    const QRectF target((width() - WelcomePictureWidth) / 2, (height() - WelcomePictureHeight) / 2,
                        WelcomePictureWidth, WelcomePictureHeight);
    m_Picture->render(&p, target);
}

void TWelcomePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    const int left = HotSpotPosition(w, WelcomePictureWidth, HotSpotLeftOffset);
    QPushButton* spots[4] = {HotSpot_NewProject, HotSpot_OpenProject, HotSpot_ParameterOverview,
                             HotSpot_HelpDoc};
    // All four main hot spots share the left column. Each top comes from its own entry in
    // HotSpotTopOffsets, in the same order as the spots array.
    for (int i = 0; i < 4; ++i)
        spots[i]->move(left, HotSpotPosition(h, WelcomePictureHeight, HotSpotTopOffsets[i]));
    // The device picture and the lines below the buttons.
    Image4->setGeometry(HotSpotPosition(w, WelcomePictureWidth, 150),
                        HotSpotPosition(h, WelcomePictureHeight, 160), 275, 396);
    HotSpot_PLC->setGeometry(left, HotSpotPosition(h, WelcomePictureHeight, 424), 290, 44);
    // The link is sized to its text before it is moved, because it was made with no text and its
    // size follows what it shows.
    URL->adjustSize();
    URL->move(left, HotSpotPosition(h, WelcomePictureHeight, 500));
}
