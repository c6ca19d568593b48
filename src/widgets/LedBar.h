#pragma once
// LedBar: a row (or column) of LED segments lit in proportion to a position
// within a range, as a bar display or a progress indicator. The position is
// kept as given, also beyond the range (a value at 150 % reads back as 150);
// only the drawing stops at the last segment, which then shows the overflow
// by a brighter rim.

#include "ScaleRange.h"

#include <QColor>
#include <QWidget>

class LedBar : public QWidget {
    Q_OBJECT
public:
    explicit LedBar(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    const ScaleRange& Range() const { return m_range; }
    void SetPosition(double position);
    double Position() const { return m_position; }
    void SetSegmentCount(int count);
    int SegmentCount() const { return m_segments; }
    void SetOrientation(Qt::Orientation orientation);
    Qt::Orientation Orientation() const { return m_orientation; }
    // The colour of the lit segments; invalid: the palette's highlight.
    void SetColor(const QColor& color);
    QColor Color() const { return m_color; }

    // Segments lit for the current position: the fraction of the range,
    // rounded to whole segments (a position above the range lights all).
    int LitSegments() const;
    bool IsOverflow() const { return m_range.UnclampedFraction(m_position) > 1.0; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScaleRange m_range{0.0, 100.0};
    double m_position = 0.0;
    int m_segments = 20;
    Qt::Orientation m_orientation = Qt::Horizontal;
    QColor m_color;
};
