#pragma once
// SlidingScale: a vertical tape scale that slides past a fixed index line in
// the middle, as on a tape instrument. The tape shows Span units at a time,
// centred on Position; the value at the index is also written in a box
// beside it. A span of zero or less draws the index and value without a tape.

#include <QColor>
#include <QWidget>

class SlidingScale : public QWidget {
    Q_OBJECT
public:
    explicit SlidingScale(QWidget* parent = nullptr);

    void SetPosition(double value);
    double Position() const { return m_position; }
    void SetSpan(double span);
    double Span() const { return m_span; }
    void SetDecimals(int decimals);
    void SetIndexColor(const QColor& color);

    // Where a value lies on the tape, from the index line: 0 at the index,
    // +0.5 at the top edge, -0.5 at the bottom edge (beyond for values off
    // the tape). 0 when the span is not positive or a number is not finite.
    static double OffsetOf(double value, double position, double span);
    // The distance between two labelled marks for a span: a round step that
    // gives about five to ten marks (0 for a span that is not positive).
    static double TickStep(double span);

    QSize sizeHint() const override { return QSize(90, 220); }
    QSize minimumSizeHint() const override { return QSize(60, 100); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_position = 0.0;
    double m_span = 200.0;
    int m_decimals = 0;
    QColor m_indexColor;
};
