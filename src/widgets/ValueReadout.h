#pragma once
// ValueReadout: a framed line of text for a reading that changes many times
// a second. Its size does not follow its text, so a new reading only repaints
// the readout itself; a label would ask its layout, and through it every
// layout up to the window, to be worked out again for each new text, and the
// window would repaint all its controls.

#include <QFrame>
#include <QString>

class ValueReadout : public QFrame {
    Q_OBJECT
public:
    explicit ValueReadout(QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    // The text the readout is sized for (it still shows a longer one, cut
    // at its edge).
    void setSizingText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    QString m_sizingText = QStringLiteral("-00000.0000 \u00B0C");
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
