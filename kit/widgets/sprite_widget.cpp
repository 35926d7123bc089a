/*
 * Adds to the plain widget a tint whose alpha can be set alone.
 */
#include "kit/widgets/sprite_widget.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/widget_fields.h"

namespace kit {

void SpriteWidget::setAlpha(float alpha) {
    if (!std::isnan(alpha)) color.a = engine::clamp01(alpha);
}

void SpriteWidget::listFields(engine::FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, sprite);
    COMMANDO_FIELD(fields, color);
    // Going through setAlpha clamps a listed alpha: 1.5 is stored as 1, in the same place as
    // color.a.
    engine::addThroughSetter<float>(fields, "alpha", [this] { return alpha(); }, [this](float a) { setAlpha(a); });
}

}  // namespace kit
