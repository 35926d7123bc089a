#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class Collider;
}

namespace commando {

// Added by the runner's `player enter` to the player: before every physics step it puts the player's
// collider at the middle of the zone's trigger volume and stops the player's body there, so the zone
// keeps seeing the player until `player leave` removes this. It removes itself when the zone goes.
// `player leave` puts the player back where it stood before entering.
class PlayerHold : public engine::Component {
    ENGINE_COMPONENT(PlayerHold)
public:
    engine::Ref<engine::Collider> zone;
    engine::Ref<engine::Collider> playerCollider;
    engine::Vector3 returnTo{};  // where the player stood before entering


    void listFields(engine::FieldList& fields) override;
    void physicsStep() override;
    // Puts the player's collider in the middle of the zone now.
    void place();
    // Puts the player back at returnTo and goes.
    void release();
};

}  // namespace commando
