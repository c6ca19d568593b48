#pragma once
// The painted widgets take their colours from the palette unless a setting
// gives one: an invalid colour means "use the palette's role".

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <algorithm>

inline QColor PaletteColor(const QWidget* widget, const QColor& setting, QPalette::ColorRole role) {
    return setting.isValid() ? setting : widget->palette().color(role);
}

// The dark window behind lit segments (seven-segment display, LED bar): the
// palette's shadow colour, kept dark on light desktops too, so that both lit
// and unlit segments read as on a real display.
inline QColor DisplayBackground(const QWidget* widget) {
    const QColor shadow = widget->palette().color(QPalette::Shadow).toHsl();
    return QColor::fromHsl(shadow.hslHue(), shadow.hslSaturation(),
                           std::min(shadow.lightness(), 28));
}
