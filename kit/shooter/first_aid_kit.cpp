/*
 * Heals a living, wounded player and reports whether the kit was of use; a false result means
 * nothing was given.
 */
#include "kit/shooter/first_aid_kit.h"

#include "engine/core/game_object.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"

namespace kit {

void FirstAidKit::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, healAmount); }

bool FirstAidKit::giveTo(PlayerRig& rig) {
    // The rig's own reference comes first; the search through its children covers a rig where it
    // is not set.
    PlayerHealth* player = rig.health.get();
    if (!player) player = rig.gameObject().getComponentInChildren<PlayerHealth>(true);
    if (!player || player->dead() || player->hitPoints >= player->maxHitPoints) return false;
    player->heal(healAmount);
    return true;
}

}  // namespace kit
