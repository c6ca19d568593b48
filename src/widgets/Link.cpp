/*
 * Turns a QLabel into a hyperlink-style control. The constructor sets underline, blue text and tab
 * focus; enter and leave events swap in the hover colour and a hand cursor and later put the saved
 * ones back. A mouse release or Enter, Return or Space all go to Click, which opens the URL or
 * emits clicked().
 */
#include "Link.h"

#include "DesktopOpen.h"

#include <QKeyEvent>
#include <QMouseEvent>

TLink::TLink(const QString& text, QWidget* parent) : QLabel(text, parent) {
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    SetFontColor(QColor(0, 0, 255));
    setMinimumWidth(50);
    setFocusPolicy(Qt::TabFocus);
    setTextFormat(Qt::PlainText);
}

QColor TLink::FontColor() const {
    return palette().color(QPalette::WindowText);
}

void TLink::SetFontColor(const QColor& color) {
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

bool TLink::Click() {
    if (m_Link.isEmpty()) {
        emit clicked();
        return false;
    }
    const QUrl target = SafeLinkTarget(m_Link);
    return target.isValid() && OpenWithDesktop(target);
}

void TLink::enterEvent(QEnterEvent* event) {
    // The guard saves the colour and cursor only once, so a repeated enter cannot overwrite them
    // with the hover values that leaveEvent restores.
    if (!m_Hovered) {
        m_Hovered = true;
        m_PrevColor = FontColor();
        m_PrevCursor = cursor();
        SetFontColor(m_HoverColor);
        setCursor(Qt::PointingHandCursor);
    }
    QLabel::enterEvent(event);
}

void TLink::leaveEvent(QEvent* event) {
    if (m_Hovered) {
        m_Hovered = false;
        SetFontColor(m_PrevColor);
        setCursor(m_PrevCursor);
    }
    QLabel::leaveEvent(event);
}

void TLink::mouseReleaseEvent(QMouseEvent* event) {
    // The release must lie inside the label, so pressing and dragging off it cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
    QLabel::mouseReleaseEvent(event);
}

void TLink::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Space) {
        Click();
        return;
    }
    QLabel::keyPressEvent(event);
}
