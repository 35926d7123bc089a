/*
 * Hands a pickup to the living player whose collider touches its trigger, then destroys its
 * object.
 */
#include "kit/shooter/pickup.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"

namespace kit {

void Pickup::onTriggerEnter(engine::Collider& other) {
    if (used_) return;
    PlayerRig* rig = other.gameObject().getComponentInParent<PlayerRig>();
    if (!rig) return;
    if (PlayerHealth* health = rig->health.get(); health && health->dead()) return;
    if (!giveTo(*rig)) return;
    // Set before destroy, so another trigger call cannot give it twice.
    used_ = true;
    engine::destroy(gameObject());
}

}  // namespace kit
