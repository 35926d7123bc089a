#pragma once

#include "engine/core/component.h"

namespace kit {

// A box of rounds lying in the scene: the player walking into its trigger volume gets rounds more
// for the gun in hand (its maximum grows with it, so a full gun takes them too) and the box is used
// up. The grenades in hand take nothing: the box stays for a gun.
class AmmoPickup : public engine::Component {
    ENGINE_COMPONENT(AmmoPickup)
public:
    int rounds = 30;

    void listFields(engine::FieldList& fields) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override { onTriggerEnter(other); }

    bool used() const { return used_; }

private:
    bool used_ = false;
};

}  // namespace kit
