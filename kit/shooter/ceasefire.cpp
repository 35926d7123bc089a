/*
 * Asks the running world for each kind of fighter in turn and switches every one found to its own
 * end-of-fight state; nothing is remembered here, so an object created after the call is not
 * covered.
 */
#include "kit/shooter/ceasefire.h"

#include "engine/core/world.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"

namespace kit {

void ceasefire() {
    const engine::World& world = engine::World::current();
    // Inactive enemies need the flag too: nothing in EnemyCharacter::onEnabled() clears it.
    constexpr bool includeInactive = true;
    for (EnemySpawner* spawner : world.findObjectsOfType<EnemySpawner>(includeInactive)) spawner->stop();
    for (EnemyCharacter* enemy : world.findObjectsOfType<EnemyCharacter>(includeInactive)) enemy->ceaseFire();
    for (PlayerHealth* player : world.findObjectsOfType<PlayerHealth>(includeInactive)) player->spare();
    for (AllyHealth* ally : world.findObjectsOfType<AllyHealth>(includeInactive)) ally->spare();
    for (PlayerRig* rig : world.findObjectsOfType<PlayerRig>(includeInactive)) rig->stopControls();
}

}  // namespace kit
