#pragma once
// AngularGauge: a round meter with a 270-degree scale, a needle for the value
// and a second, thinner needle that marks the highest value seen (the owner
// moves it; ResetMaxNeedle puts it back to the scale's start). The dial text
// (the unit) is written under the hub and the value, in the value format,
// under the dial text. Values beyond the scale pin the needle to the scale's
// end; an empty or inverted range still draws a usable scale.

#include "ScaleRange.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class AngularGauge : public QWidget {
    Q_OBJECT
public:
    static constexpr double StartAngle = 225.0; // degrees, counter-clockwise from 3 o'clock
    static constexpr double SweepAngle = 270.0; // clockwise from the start

    explicit AngularGauge(QWidget* parent = nullptr);

    void SetRange(double minimum, double maximum);
    const ScaleRange& Range() const { return m_range; }
    void SetValue(double value);
    double Value() const { return m_value; }
    void SetMaxNeedleValue(double value);
    double MaxNeedleValue() const { return m_maxNeedle; }
    void ResetMaxNeedle() { SetMaxNeedleValue(m_range.Minimum()); }
    void SetMaxNeedleVisible(bool visible);
    bool IsMaxNeedleVisible() const { return m_maxNeedleVisible; }
    void SetDialText(const QString& text);
    QString DialText() const { return m_dialText; }
    // The format of the value shown on the dial: "0", or "0." followed by one
    // "0" per decimal ("0.00": two decimals, with the program's decimal
    // separator).
    void SetValueFormat(const QString& format);
    QString ValueFormat() const { return m_valueFormat; }
    // The value as the dial shows it.
    QString ValueText() const;
    void SetNeedleColor(const QColor& color);
    void SetMaxNeedleColor(const QColor& color);

    // The needle's angle for a value, in degrees counter-clockwise from 3 o'clock.
    double AngleOf(double value) const { return StartAngle - SweepAngle * m_range.Fraction(value); }

    QSize sizeHint() const override { return QSize(200, 200); }
    QSize minimumSizeHint() const override { return QSize(80, 80); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Geometry {
        double side = 0;
        QPointF centre;
        double radius = 0;
        double arcRadius = 0;
    };
    Geometry geometry() const;
    void paintFace(QPainter& p, const Geometry& g) const;

    ScaleRange m_range{0.0, 100.0};
    double m_value = 0.0;
    double m_maxNeedle = 0.0;
    bool m_maxNeedleVisible = true;
    QString m_dialText;
    QString m_valueFormat = QStringLiteral("0");
    QColor m_needleColor;
    QColor m_maxNeedleColor;
    // The face as last painted (empty: to be painted again).
    QPixmap m_face;
};
