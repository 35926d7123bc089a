#pragma once

#include "engine/ui/selectable.h"
#include "engine/ui/widget_event.h"

namespace engine {

// A value between minValue and maxValue, dragged along the slider's width from left to right.
class Slider : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    // Called with the new value, only when it changes.
    WidgetEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); not a number leaves it as it was.
    void setValue(float value);
    // Where the value sits in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    // Jumps to the value under the point when interactive.
    bool onPointerClick(Vector2 point) override;

    void listFields(FieldList& fields) override;

private:
    float value_ = 0;
};

}  // namespace engine
