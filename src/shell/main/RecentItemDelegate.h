#pragma once
// How a recent project or folder is drawn in its gallery: its picture, the
// name in bold, the path below it in a quieter colour, and a pin at the right
// that shows (and, clicked, toggles) the pinned mark.

#include <QStyledItemDelegate>

// Item data of the galleries.
enum TRecentItemRole {
    RecentPathRole = Qt::UserRole, // the full path
    RecentDescriptionRole = Qt::UserRole + 1,
    RecentPinnedRole = Qt::UserRole + 2,
};

// Where the pin sits in an item's rectangle.
QRect RecentPinRect(const QRect& itemRect);

class TRecentItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The pin as the galleries draw it, also for the pictures elsewhere.
void PaintPin(QPainter* painter, const QRectF& rect, bool pinned, const QColor& color);
