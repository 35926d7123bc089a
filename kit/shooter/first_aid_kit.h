#pragma once

#include "kit/shooter/pickup.h"

namespace kit {

// A first-aid kit lying in the scene: the player walking into its trigger volume is healed by
// healAmount (up to the maximum) and the kit is used up. A player at full health leaves it lying.
class FirstAidKit : public Pickup {
    ENGINE_COMPONENT(FirstAidKit)
public:
    float healAmount = 50;

    void listFields(engine::FieldList& fields) override;

protected:
    bool giveTo(PlayerRig& rig) override;
};

}  // namespace kit
