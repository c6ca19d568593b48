#pragma once
// ValueReadout: a framed line of text for a reading that changes many times
// a second. Its size follows its sizing text, not each reading, so a new
// reading only repaints the readout itself; a label would ask its layout, and
// through it every layout up to the window, to be worked out again for each
// new text, and the window would repaint all its controls. A reading wider
// than the sizing text asks for the room it needs; given less, it is shown
// cut with an ellipsis, never as a shorter number.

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
    // The text the readout is sized for.
    void setSizingText(const QString& text);

    // The text as painted in the room the readout has now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The width the text needs, at least the sizing text's.
    int textRoom(const QString& text) const;
    // Inside a frame the text keeps half an "x" from the aligned edge, as
    // framed labels do.
    int indent() const;
    QRect textRect() const;

    QString m_text;
    QString m_sizingText = QStringLiteral("-00000.0000 \u00B0C");
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
