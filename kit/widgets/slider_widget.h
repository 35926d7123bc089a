#pragma once

#include "engine/ui/widget.h"
#include "kit/widgets/sprite_widget.h"

namespace kit {

// A bar of the 2D interface showing a value from 0 to 1: its foreground picture covers that part of
// the slider's rectangle, from the left.
class SliderWidget : public engine::Widget {
    ENGINE_COMPONENT(SliderWidget)
public:
    engine::Ref<SpriteWidget> foreground;

    float value() const { return value_; }
    // Clamped to 0..1; not a number leaves it as it was.
    void setValue(float value);

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override { layOut(); }
    void lateUpdate() override { layOut(); }

private:
    void layOut();

    float value_ = 1;
};

}  // namespace kit
