#pragma once
// The painted widgets take their colours from the palette unless a setting
// gives one: an invalid colour means "use the palette's role".

#include <QColor>
#include <QPalette>
#include <QWidget>

inline QColor PaletteColor(const QWidget* widget, const QColor& setting, QPalette::ColorRole role) {
    return setting.isValid() ? setting : widget->palette().color(role);
}
