#pragma once
// TLamp: a small painted indicator lamp: a round light with a rim, bright in
// its colour when lit, a dim grey-green glass when not. Hiding the lamp is the
// caller's business (a "reset" lamp is hidden). It is also the widget kit's
// LED (relay states, legends): Led names it there.

#include <QColor>
#include <QWidget>

class TLamp : public QWidget {
    Q_OBJECT
public:
    explicit TLamp(const QColor& color = QColor(40, 200, 60), QWidget* parent = nullptr);

    bool IsLit() const { return m_Lit; }
    void SetLit(bool lit);
    void Toggle() { SetLit(!m_Lit); }
    QColor Color() const { return m_Color; }
    void SetColor(const QColor& color);

    // The lamp keeps a fixed size: 16 pixels across unless set.
    void SetDiameter(int diameter);
    int Diameter() const { return m_Diameter; }

    QSize sizeHint() const override { return QSize(m_Diameter, m_Diameter); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_Color;
    bool m_Lit = false;
    int m_Diameter = 16;
};

using Led = TLamp;
