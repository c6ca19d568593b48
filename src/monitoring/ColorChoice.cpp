/*
 * Chooses colours through a replaceable answer. A set hook answers ChooseColor directly; a message
 * hook alone suppresses the dialog with no answer; otherwise QColorDialog asks. Shape colours live
 * in a widget property and are painted by a style sheet.
 */
#include "ColorChoice.h"

#include "Messages.h"

#include <QColorDialog>
#include <QWidget>

namespace {

TColorChoiceHook& hook() {
    static TColorChoiceHook h;
    return h;
}

} // namespace

void SetColorChoiceHook(TColorChoiceHook h) {
    hook() = std::move(h);
}

std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent) {
    if (hook())
        return hook()(initial);
    if (HasMessageHook())
        return std::nullopt;
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void SetShapeColor(QWidget* shape, const QColor& color) {
    if (!shape)
        return;
    // The property keeps the colour readable by ShapeColor; the style sheet only paints it.
    shape->setProperty("shapeColor", color);
    shape->setStyleSheet(
        QStringLiteral("background:%1;border:1px solid palette(mid);").arg(color.name()));
}

QColor ShapeColor(const QWidget* shape) {
    return shape ? shape->property("shapeColor").value<QColor>() : QColor();
}
