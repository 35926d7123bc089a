/*
 * Keeps both scroll positions within 0..1, whether they are set from code or written as fields.
 */
#include "engine/ui/scroll_view.h"

#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/widget_fields.h"

namespace engine {

void ScrollView::setHorizontalNormalizedPosition(float position) {
    if (!std::isnan(position)) horizontal_ = clamp01(position);
}

void ScrollView::setVerticalNormalizedPosition(float position) {
    if (!std::isnan(position)) vertical_ = clamp01(position);
}

void ScrollView::listFields(FieldList& fields) {
    Widget::listFields(fields);
    COMMANDO_FIELD(fields, content);
    // Writing 1.5 here stores 1, as the write takes the setter's path; binding the member directly
    // would skip the clamp and the NaN check.
    addThroughSetter<float>(
        fields, "horizontalNormalizedPosition", [this] { return horizontal_; },
        [this](float p) { setHorizontalNormalizedPosition(p); });
    addThroughSetter<float>(
        fields, "verticalNormalizedPosition", [this] { return vertical_; },
        [this](float p) { setVerticalNormalizedPosition(p); });
}

}  // namespace engine
