#pragma once
// SevenSegment: a painted seven-segment LED display of a fixed number of
// digit cells: lit segments in the display colour, unlit ones faintly
// visible, on a dark window. It shows numbers (digits, minus sign, decimal
// point) and blanks. A text that does not fit the cells is never cut: every
// cell shows a dash instead, so a wrong number can never be read off it.

#include <QColor>
#include <QVector>
#include <QWidget>

class SevenSegment : public QWidget {
    Q_OBJECT
public:
    // One digit cell: its character (a digit, '-', ' ' or 'E') and whether
    // its decimal point is lit.
    struct Cell {
        QChar glyph = QLatin1Char(' ');
        bool point = false;
        bool operator==(const Cell& other) const = default;
    };
    // Segment bits: a (top), b, c, d (bottom), e, f, g (middle) as bits 0..6.
    static quint8 SegmentsOf(QChar glyph);
    // The cells a text fills, right-aligned. Points (and the locale's decimal
    // separator) attach to the digit before them; the locale's group
    // separators are left out; other characters become blanks. A text
    // needing more cells than there are gives all dashes.
    static QVector<Cell> CellsOf(const QString& text, int digits);

    explicit SevenSegment(QWidget* parent = nullptr);

    void SetDigitCount(int digits);
    int DigitCount() const { return m_digits; }
    void SetText(const QString& text);
    QString Text() const { return m_text; }
    // Shows a value with the given decimals, in the locale's digits.
    void SetValue(double value, int decimals);
    void SetSegmentColor(const QColor& color);
    QColor SegmentColor() const;
    const QVector<Cell>& Cells() const { return m_cells; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_digits = 5;
    QString m_text;
    QVector<Cell> m_cells;
    QColor m_color;
};
