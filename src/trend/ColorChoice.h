#pragma once
// The colour dialog of the trend recorder's colour shapes: the platform's
// colour dialog preset with a colour. Tests answer it through the hook; with
// no hook while message boxes are answered by a test, it is cancelled at once
// so that no test ever waits on it.

#include <QColor>
#include <functional>
#include <optional>

class QWidget;

// The chosen colour, none when cancelled.
using TColorChoiceHook = std::function<std::optional<QColor>(const QColor& initial)>;
void SetColorChoiceHook(TColorChoiceHook hook);
std::optional<QColor> ChooseColor(const QColor& initial, QWidget* parent);

// Paints a colour shape (a small framed label) in a colour and keeps the
// colour as its "shapeColor" property.
void SetShapeColor(QWidget* shape, const QColor& color);
QColor ShapeColor(const QWidget* shape);
// The shape's outline is drawn or left out (it blinks while a trigger waits).
void SetShapeOutlined(QWidget* shape, bool outlined);
bool ShapeOutlined(const QWidget* shape);
