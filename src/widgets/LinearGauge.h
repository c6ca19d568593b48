#pragma once
// LinearGauge: a horizontal scale with coloured sections (for example green,
// yellow, red towards the trip level), a bar and pointer for the value, and a
// second pointer that marks the highest value seen (moved by the owner). The
// bar takes the colour of the section the value lies in.

#include "ScaleRange.h"

#include <QColor>
#include <QVector>
#include <QWidget>

class LinearGauge : public QWidget {
    Q_OBJECT
public:
    // A section runs from the previous section's end (the scale's start for
    // the first) to its own end.
    struct Section {
        double end = 0.0;
        QColor color;
    };

    explicit LinearGauge(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    const ScaleRange& Range() const { return m_range; }
    void SetValue(double value);
    double Value() const { return m_value; }
    void SetMaxPointerValue(double value);
    double MaxPointerValue() const { return m_maxPointer; }
    void ResetMaxPointer() { SetMaxPointerValue(m_range.Minimum()); }
    void SetMaxPointerVisible(bool visible);
    void SetSections(const QVector<Section>& sections);
    const QVector<Section>& Sections() const { return m_sections; }
    void SetPointerColor(const QColor& color);

    // The colour of the section a value lies in (the first whose end is at or
    // above it); invalid when it lies in none.
    QColor SectionColorAt(double value) const;

    QSize sizeHint() const override { return QSize(260, 70); }
    QSize minimumSizeHint() const override { return QSize(100, 50); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ScaleRange m_range{0.0, 100.0};
    double m_value = 0.0;
    double m_maxPointer = 0.0;
    bool m_maxPointerVisible = true;
    QVector<Section> m_sections;
    QColor m_pointerColor;
};
