#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace kit {
class PlayerHealth;
}

namespace commando {

class UnitHealth;

// A thrown projectile: flies along its thrower's facing once the thrower is set; its first contact
// stops it, hands it to physics, leaves a hit effect and, on a unit tagged hitTag, deals its damage
// and shows the hit on the damage overlay (a mission player, with the shooter kit's hit points instead
// of a unit, takes the damage too). In flight it sweeps its path against solid colliders, so
// cover without a body stops it and no frame's step carries it through a wall. It is removed through
// the pool 5 s after it became active or after its hit, whichever comes first.
class Ball : public engine::Component {
    ENGINE_COMPONENT(Ball)
public:
    static constexpr float lifeTime = 5;

    engine::Template hitTemplate;
    std::string hitTag = "Player";
    int force = 100;  // units per second
    int damage = 25;
    engine::Ref<engine::GameObject> ownerTransform;  // the ball flies only while it is set
    std::string owner;  // passed on as the killer
    bool collided = false;
    engine::Ref<engine::GameObject> mChild;  // the first child, looked up at creation

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onEnabled() override;
    void update() override;
    void onContact(const engine::Contact& contact) override;
    void onTriggerEnter(engine::Collider& other) override;

    engine::Sequence life();
    engine::Sequence hit(engine::Ref<engine::GameObject> touched);

private:
    void touch(engine::GameObject& touched);
    // Deals the damage to a unit of hitTag and shows the hit when it changed the unit's health.
    void strike(UnitHealth& unit);
    // Or to the mission player's hit points (the shooter kit's), when the tagged object has no unit.
    void strike(kit::PlayerHealth& player);
    // The side of the unit the ball struck, seen from the unit's centre: against its flight.
    engine::Vector3 struckSide(const engine::GameObject& unit) const;

    engine::Vector3 flightDirection_{};  // the way the last frame carried it; zero before it flew
};

}  // namespace commando
