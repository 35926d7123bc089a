/*
 * Turns clicks and field writes into a value within the slider's range, with setValue as the one
 * path that changes it and raises the event.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"
#include "engine/ui/widget_fields.h"

namespace engine {

void Slider::setValue(float value) {
    if (std::isnan(value)) return;
    // A range written backwards still clamps (std::clamp needs low <= high).
    float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    float clamped = std::clamp(value, low, high);
    if (wholeNumbers) clamped = std::round(clamped);
    // Compared after clamping and rounding, so with a range of 0 to 1 a write of 5 to a slider
    // already at 1 notifies nobody.
    if (clamped == value_) return;
    // Stored before the event, so listeners that read value() see the new one.
    value_ = clamped;
    onValueChanged.invoke(*this, "onValueChanged", value_);
}

float Slider::normalizedValue() const {
    float range = maxValue - minValue;
    // Also holds for a backwards range: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return range == 0 ? 0.0f : clamp01((value_ - minValue) / range);
}

bool Slider::onPointerClick(Vector2 point) {
    if (!interactive()) return false;
    if (rect.width > 0) setValue(lerp(minValue, maxValue, (point.x - rect.x) / rect.width));
    // The click counts as handled even when the value stays the same.
    return true;
}

void Slider::listFields(FieldList& fields) {
    Selectable::listFields(fields);
    COMMANDO_FIELD(fields, minValue);
    COMMANDO_FIELD(fields, maxValue);
    COMMANDO_FIELD(fields, wholeNumbers);
    // A write is clamped to the range held at that moment, so the range has to be written first: 5
    // written under the default 0..1 is stored as 1.
    addThroughSetter<float>(fields, "value", [this] { return value_; }, [this](float v) { setValue(v); });
    addEventField(fields, "onValueChanged", onValueChanged);
}

}  // namespace engine
