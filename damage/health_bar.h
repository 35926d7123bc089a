#pragma once

#include "damage/unit_health.h"
#include "engine/core/component.h"
#include "kit/widgets/label_widget.h"
#include "kit/widgets/slider_widget.h"

namespace commando {

// A health bar: the slider on its own object and an optional label follow one unit's health.
class UIHealth : public engine::Component {
    ENGINE_COMPONENT(UIHealth)
public:
    engine::Ref<UnitHealth> health;
    engine::Ref<kit::LabelWidget> label;
    engine::Ref<kit::SliderWidget> mSlider;  // looked up at creation
    float mVal = 0;  // the last fraction shown

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void update() override;
};

}  // namespace commando
