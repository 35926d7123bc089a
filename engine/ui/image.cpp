/*
 * Guards the fill amount with a setter and lists the image's fields, where writes to "fillAmount"
 * go through that same setter.
 */
#include "engine/ui/image.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/widget_fields.h"

namespace engine {

void Image::setFillAmount(float amount) {
    // A NaN amount is ignored and the previous one stays.
    if (!std::isnan(amount)) fillAmount_ = clamp01(amount);
}

void Image::listFields(FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, sprite);
    COMMANDO_FIELD(fields, color);
    addChoiceField(fields, "type", type, std::array<std::string_view, 2>{"Simple", "Filled"});
    addThroughSetter<float>(fields, "fillAmount", [this] { return fillAmount_; }, [this](float v) { setFillAmount(v); });
}

}  // namespace engine
