#pragma once
// TLink: a label that looks and acts like a hyperlink. Underlined and blue;
// while the mouse is over it the text takes HoverColor and the cursor becomes
// a pointing hand. A click opens URL when one is set (and only when it is a
// safe target, see SafeLinkTarget), otherwise it emits clicked().

#include <QColor>
#include <QLabel>

class TLink : public QLabel {
    Q_OBJECT
public:
    explicit TLink(const QString& text = QString(), QWidget* parent = nullptr);

    QString URL() const { return m_Link; }
    void SetURL(const QString& url) { m_Link = url; }
    QColor HoverColor() const { return m_HoverColor; }
    void SetHoverColor(const QColor& color) { m_HoverColor = color; }
    QColor FontColor() const;
    void SetFontColor(const QColor& color);

    // What a click does, also for keyboard and tests. True when the URL was
    // handed to the desktop; false when there was none (clicked() emitted)
    // or it was refused or could not be opened.
    bool Click();

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_Link;
    QColor m_HoverColor = Qt::red;
    QColor m_PrevColor;
    QCursor m_PrevCursor;
    bool m_Hovered = false;
};
