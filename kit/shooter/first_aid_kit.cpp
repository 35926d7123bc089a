#include "kit/shooter/first_aid_kit.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "kit/shooter/player_health.h"

namespace kit {

void FirstAidKit::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, healAmount); }

void FirstAidKit::onTriggerEnter(engine::Collider& other) {
    if (used_) return;
    PlayerHealth* player = other.gameObject().getComponentInParent<PlayerHealth>();
    if (!player) player = other.gameObject().getComponentInChildren<PlayerHealth>(true);
    if (!player || player->dead() || player->hitPoints >= player->maxHitPoints) return;
    player->heal(healAmount);
    used_ = true;
    engine::destroy(gameObject());
}

}  // namespace kit
