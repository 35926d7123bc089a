/*
 * Each frame copies a unit's health, as a fraction of its maximum, to the slider on the same
 * object and, as text, to an optional label.
 */
#include "damage/health_bar.h"

#include "engine/text/format.h"

namespace commando {

void UIHealth::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, health);
    COMMANDO_FIELD(fields, label);
    COMMANDO_FIELD(fields, mSlider);
    COMMANDO_FIELD(fields, mVal);
}

void UIHealth::onCreated() {
    if (auto* slider = getComponent<kit::SliderWidget>()) mSlider = *slider;
}

void UIHealth::update() {
    UnitHealth* unit = health.get();
    kit::SliderWidget* slider = mSlider.get();
    // Without a unit or a slider the label is left alone too, and the bar keeps what it last
    // showed.
    if (!unit || !slider) return;
    mVal = unit->health / unit->maxHealth;
    if (slider->value() != mVal) slider->setValue(mVal);
    if (kit::LabelWidget* text = label.get())
        text->text = unit->health == 0 ? std::string("Death")
                                       : engine::shortestFloat(unit->health) + "/" + engine::shortestFloat(unit->maxHealth);
}

}  // namespace commando
