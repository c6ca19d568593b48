/*
 * Returns a colour from the test hook or the platform's colour dialog, and paints colour shapes
 * through style sheets. A shape keeps its state in two dynamic properties, "shapeColor" and
 * "shapeOutlineHidden". applyShapeStyle rebuilds the whole style from both, so each setter
 * repaints the colour and the outline together.
 */
#include "ColorChoice.h"

#include "Messages.h"

#include <QColorDialog>
#include <QWidget>

namespace {

// The hook is a function-local static, so it exists on first use; it stays empty until
// SetColorChoiceHook fills it.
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
    // The dialog returns an invalid colour when cancelled, which becomes no colour here.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

namespace {

void applyShapeStyle(QWidget* shape) {
    const QColor color = ShapeColor(shape);
    // A hidden outline keeps its width, so the shape does not jump.
    shape->setStyleSheet(QStringLiteral("background:%1;border:1px solid %2;")
                             .arg(color.name(), ShapeOutlined(shape)
                                                    ? QStringLiteral("palette(dark)")
                                                    : QStringLiteral("transparent")));
}

} // namespace

void SetShapeColor(QWidget* shape, const QColor& color) {
    if (!shape)
        return;
    shape->setProperty("shapeColor", color);
    applyShapeStyle(shape);
}

QColor ShapeColor(const QWidget* shape) {
    // A shape without the property, or a null shape, gives an invalid QColor.
    return shape ? shape->property("shapeColor").value<QColor>() : QColor();
}

void SetShapeOutlined(QWidget* shape, bool outlined) {
    // An unchanged state returns early, so repeated calls during blinking do not rebuild the style
    // sheet.
    if (!shape || ShapeOutlined(shape) == outlined)
        return;
    // The flag is stored inverted, so a shape that never had it set reads false and counts as
    // outlined.
    shape->setProperty("shapeOutlineHidden", !outlined);
    applyShapeStyle(shape);
}

bool ShapeOutlined(const QWidget* shape) {
    return shape && !shape->property("shapeOutlineHidden").toBool();
}
