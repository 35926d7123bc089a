/*
 * Keeps one value and derives the foreground bar's rectangle from it, again at every late update,
 * so the bar follows the slider's own rectangle.
 */
#include "kit/widgets/slider_widget.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/widget_fields.h"

namespace kit {

void SliderWidget::setValue(float value) {
    if (std::isnan(value)) return;
    value_ = engine::clamp01(value);
    layOut();
}

void SliderWidget::layOut() {
    // A value of 0.25 on a slider 200 wide gives a bar 50 wide.
    if (SpriteWidget* bar = foreground.get()) bar->rect = {rect.x, rect.y, rect.width * value_, rect.height};
}

void SliderWidget::listFields(engine::FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, foreground);
    engine::addThroughSetter<float>(fields, "value", [this] { return value_; }, [this](float v) { setValue(v); });
}

}  // namespace kit
