// The trend recorder window minimised and restored with the program, and the
// size it opens at on the screen it is shown on.

#include "Trender.h"
#include "WindowHelpers.h"

#include <QEvent>
#include <QScreen>
#include <QShowEvent>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace {

// Room left for the window's title bar and borders while the desktop has
// not told their size yet.
constexpr int FrameReserveWidth = 8;
constexpr int FrameReserveHeight = 36;

// The size the window prefers when the screen has room for it.
constexpr int PreferredWidth = 1000;
constexpr int PreferredHeight = 700;

} // namespace

void TTrender::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_blnMinimizeHandling)
        return;
    const Qt::WindowStates old = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    m_blnMinimizeHandling = true;
    if (isMinimized() && !(old & Qt::WindowMinimized))
        HandleMinimizeRestore(this, ScMinimize);
    else if (!isMinimized() && (old & Qt::WindowMinimized))
        HandleMinimizeRestore(this, ScRestore);
    m_blnMinimizeHandling = false;
}

void TTrender::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_blnSized || event->spontaneous())
        return;
    m_blnSized = true;
    const QScreen* s = screen();
    if (s && s->availableGeometry().isValid())
        FitToScreen(s->availableGeometry());
}

void TTrender::FitToScreen(const QRect& available) {
    // The frame the desktop adds, or room for one while it is not known.
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.isEmpty())
        frame = QSize(FrameReserveWidth, FrameReserveHeight);
    const QSize room = available.size() - frame;
    resize(QSize(PreferredWidth, PreferredHeight).boundedTo(room).expandedTo(minimumSizeHint()));
    // The whole window on the available area, its title bar first (the
    // position of a window is that of its frame).
    const QSize outer = size() + frame;
    const int x = std::clamp(pos().x(), available.left(),
                             std::max(available.left(), available.right() + 1 - outer.width()));
    const int y = std::clamp(pos().y(), available.top(),
                             std::max(available.top(), available.bottom() + 1 - outer.height()));
    move(x, y);
}
