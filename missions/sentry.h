#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/template.h"

namespace commando {

// A stationary sentry: it turns toward a target that entered its trigger and, while the target is
// within attackDistance, throws a copy of its weapon at random whole-second intervals with random damage.
class Enemy : public engine::Component {
    ENGINE_COMPONENT(Enemy)
public:
    engine::Template weapon;  // carries a Ball
    bool enemySpotted = false;
    std::string enemyTag = "Player";
    engine::Ref<engine::GameObject> enemy;
    engine::Ref<engine::GameObject> weaponSpawnPoint;  // the sentry's own position when not set
    int attackDistance = 5;
    int minAttackRate = 1;
    int maxAttackRate = 5;
    int minDamage = 5;
    int maxDamage = 10;
    engine::Vector3 mRot{};
    float nextAttack = 0;

    void listFields(engine::FieldList& fields) override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void update() override;
};

// A random whole number from a to b, both included: a when b is not above it.
int randomIncluding(int a, int b);

}  // namespace commando
