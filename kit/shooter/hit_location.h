#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace kit {

class EnemyCharacter;

enum class BodyPart { Body, Head };

// A collider's part of an enemy: a hit on it reaches the enemy with the part's multiplier. A hit on
// the head that kills is a head shot, told to the game through ShooterEvents::headShotKill.
class HitLocation : public engine::Component {
    ENGINE_COMPONENT(HitLocation)
public:
    BodyPart part = BodyPart::Body;
    float damageMultiplier = 1;
    engine::Ref<EnemyCharacter> character;  // the enemy in this object's parents when empty

    void listFields(engine::FieldList& fields) override;

    // Returns whether this hit killed the enemy.
    bool applyHit(float damage);
    EnemyCharacter* owner();
};

// Kills an enemy through its hit locations (a head one for a head shot), so that the kill goes the
// way a shot's does; an enemy without such a location takes the killing damage straight.
void killEnemy(EnemyCharacter& enemy, bool headShot);

}  // namespace kit
