#pragma once

#include "kit/shooter/pickup.h"

namespace kit {

// A box of rounds: the gun in hand gets rounds more (its maximum grows with them, so a full gun
// takes them too). The grenades in hand take nothing: the box stays for a gun.
class AmmoPickup : public Pickup {
    ENGINE_COMPONENT(AmmoPickup)
public:
    int rounds = 30;

    void listFields(engine::FieldList& fields) override;

protected:
    bool giveTo(PlayerRig& rig) override;
};

}  // namespace kit
