#pragma once

#include "engine/core/component.h"

namespace kit {

// A first-aid kit lying in the scene: the player walking into its trigger volume is healed by
// healAmount (up to the maximum) and the kit is used up. A player at full health leaves it lying.
class FirstAidKit : public engine::Component {
    ENGINE_COMPONENT(FirstAidKit)
public:
    float healAmount = 50;

    void listFields(engine::FieldList& fields) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override { onTriggerEnter(other); }

    bool used() const { return used_; }

private:
    bool used_ = false;
};

}  // namespace kit
