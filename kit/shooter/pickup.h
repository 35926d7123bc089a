#pragma once

#include "engine/core/component.h"

namespace kit {

class PlayerRig;

// Something lying in the scene that the player picks up by walking into its trigger volume: once the
// living player takes it, it is used up and its object goes. A pickup the player cannot use now
// (full health, the grenades in hand) stays lying and is tried again while the player stands in it.
class Pickup : public engine::Component {
public:
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override { onTriggerEnter(other); }

    bool used() const { return used_; }

protected:
    // Gives the pickup to the player; whether it was taken.
    virtual bool giveTo(PlayerRig& rig) = 0;

private:
    bool used_ = false;
};

}  // namespace kit
