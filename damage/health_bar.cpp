#include "damage/health_bar.h"

#include "engine/text/format.h"

namespace commando {

void UIHealth::listFields(engine::FieldList& fields) {
    fields.add("health", health);
    fields.add("label", label);
    fields.add("mSlider", mSlider);
    fields.add("mVal", mVal);
}

void UIHealth::onCreated() {
    if (auto* slider = getComponent<kit::SliderWidget>()) mSlider = *slider;
}

void UIHealth::update() {
    UnitHealth* unit = health.get();
    kit::SliderWidget* slider = mSlider.get();
    if (!unit || !slider) return;
    mVal = unit->health / unit->maxHealth;
    if (slider->value() != mVal) slider->setValue(mVal);
    if (kit::LabelWidget* text = label.get())
        text->text = unit->health == 0 ? std::string("Death")
                                       : engine::shortestFloat(unit->health) + "/" + engine::shortestFloat(unit->maxHealth);
}

}  // namespace commando
