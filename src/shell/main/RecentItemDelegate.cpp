/*
 * Draws each recent-project or recent-folder item itself. The style paints only the background,
 * selection and hover, because text and icon are removed from its option first. The delegate then
 * paints the picture at the left, the caption in bold, the path below it in a faded colour, and a
 * pin at the right. RecentPinRect places the pin, and it is a free function so that click handling
 * can test the same rectangle the painting uses. sizeHint keeps every item tall enough for the two
 * text lines.
 */
#include "RecentItemDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>

namespace {

// The minimum item height; sizeHint raises it to three font lines when the font is larger.
constexpr int ItemHeight = 52;
constexpr int IconSize = 32;
constexpr int Margin = 8;
constexpr int PinSize = 22;

} // namespace

// The pin sits Margin in from the item's right edge and is centred vertically. For an item at
// (0,0) that is 300 wide and 52 high, right() is 299, so the pin's x is 299-8-22 = 269 and its y
// is (52-22)/2 = 15.
QRect RecentPinRect(const QRect& itemRect) {
    return QRect(itemRect.right() - Margin - PinSize,
                 itemRect.top() + (itemRect.height() - PinSize) / 2, PinSize, PinSize);
}

void PaintPin(QPainter* painter, const QRectF& rect, bool pinned, const QColor& color) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(rect.center());
    // Upright when pinned, tipped over when not, as a pin lying ready.
    if (!pinned)
        painter->rotate(45);
    // The pin is designed on a 22-unit grid around the centre, from -9 to 9 on each axis, so s
    // scales it to the given rectangle. At 22 px, s is 1.
    const qreal s = rect.width() / 22.0;
    QPainterPath head;
    head.addRoundedRect(QRectF(-4 * s, -9 * s, 8 * s, 3 * s), 1 * s, 1 * s);
    QPainterPath body;
    body.moveTo(-3 * s, -6 * s);
    body.lineTo(3 * s, -6 * s);
    body.lineTo(3 * s, -1 * s);
    body.lineTo(6 * s, 2 * s);
    body.lineTo(-6 * s, 2 * s);
    body.lineTo(-3 * s, -1 * s);
    body.closeSubpath();
    QPen pen(color, 1.4 * s);
    pen.setJoinStyle(Qt::RoundJoin);
    painter->setPen(pen);
    // The pin is filled when pinned and drawn as an outline only when not, so the mark shows even
    // at the same colour.
    painter->setBrush(pinned ? QBrush(color) : QBrush(Qt::NoBrush));
    painter->drawPath(head);
    painter->drawPath(body);
    painter->drawLine(QPointF(0, 2 * s), QPointF(0, 9 * s));
    // Restoring undoes the translation, rotation, pen, brush and antialiasing, so the caller's
    // painter is left as it was.
    painter->restore();
}

void TRecentItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The background, selection and hover as the style draws them.
    opt.text.clear();
    opt.icon = QIcon();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect r = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QColor text =
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    QColor quiet = text;
    // The description's colour is the text colour at 62% opacity.
    quiet.setAlphaF(0.62f);

    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    const QRect iconRect(r.left() + Margin, r.top() + (r.height() - IconSize) / 2, IconSize,
                         IconSize);
    icon.paint(painter, iconRect);

    const QRect pin = RecentPinRect(r);
    const int textLeft = iconRect.right() + Margin + 4;
    // The text lies between the icon and the pin, with 6 px kept free above and below. For a
    // 300-wide item, the icon spans 8..39, textLeft is 51 and the width is 269-8-51 = 210.
    const QRect textRect(textLeft, r.top() + 6, pin.left() - Margin - textLeft, r.height() - 12);
    QFont bold = option.font;
    bold.setBold(true);
    QFont small = option.font;
    small.setPointSizeF(option.font.pointSizeF() * 0.9);
    const QFontMetrics boldMetrics(bold);
    const QFontMetrics smallMetrics(small);

    painter->save();
    painter->setFont(bold);
    painter->setPen(text);
    const QString caption = boldMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                   Qt::ElideRight, textRect.width());
    painter->drawText(
        QRect(textRect.left(), textRect.top(), textRect.width(), boldMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, caption);
    painter->setFont(small);
    painter->setPen(quiet);
    // The path is elided in the middle, so both its start and its last folder stay visible.
    const QString description = smallMetrics.elidedText(
        index.data(RecentDescriptionRole).toString(), Qt::ElideMiddle, textRect.width());
    // The description line is anchored to the bottom of textRect. bottom() is inclusive, hence the
    // +1.
    painter->drawText(QRect(textRect.left(), textRect.bottom() - smallMetrics.height() + 1,
                            textRect.width(), smallMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, description);
    painter->restore();

    const bool pinned = index.data(RecentPinnedRole).toBool();
    const bool hovered = option.state.testFlag(QStyle::State_MouseOver);
    // An unpinned item shows its pin faintly, clearly under the mouse.
    QColor pinColor = pinned || hovered ? text : quiet;
    // The faint state replaces the 62% opacity of quiet with 35%.
    if (!pinned && !hovered)
        pinColor.setAlphaF(0.35f);
    PaintPin(painter, pin, pinned, pinColor);
}

QSize TRecentItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Only the height is changed; the width comes from the base delegate.
    size.setHeight(qMax(ItemHeight, QFontMetrics(option.font).height() * 3));
    return size;
}
