/*
 * Runs a fuse from the start, then explodes once: sound and visual event first, then damage by
 * distance to enemies and, if set, to players, and last the grenade's own removal.
 */
#include "kit/shooter/grenade.h"

#include "engine/core/world.h"
#include "engine/math/vector.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/visual_events.h"

namespace kit {

void Grenade::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, fuse);
    COMMANDO_FIELD(fields, radius);
    COMMANDO_FIELD(fields, damage);
    COMMANDO_FIELD(fields, hurtsPlayer);
    engine::addClipField(fields, "explosionSound", explosionSound);
}

void Grenade::onStarted() { invoke([this] { explode(); }, fuse); }

void Grenade::explode() {
    if (exploded_) return;
    // Set before anything else, so that a second call, even one made while damage is being dealt,
    // does nothing.
    exploded_ = true;
    const engine::Vector3 centre = transform().position();
    playCue(gameObject(), explosionSound);  // heard to its end after the grenade is gone
    VisualEvents::current().explosion(centre, radius);
    auto share = [&](engine::Vector3 at) {
        const float d = engine::distance(at, centre);
        // Falls in a straight line from full to half, then drops to nothing past the edge. With
        // damage 150 and radius 6: 150 at the centre, 112.5 at 3, 75 at 6. The inner test avoids
        // dividing by a zero radius.
        return d > radius ? 0.0f : damage * (1.0f - 0.5f * d / (radius > 0 ? radius : 1.0f));
    };
    // A death may make or destroy objects: the list is taken before any damage.
    for (EnemyCharacter* enemy : engine::World::current().findObjectsOfType<EnemyCharacter>()) {
        if (!enemy->alive()) continue;
        if (float amount = share(enemy->transform().position()); amount > 0) enemy->takeDamage(amount);
    }
    if (hurtsPlayer) {
        for (PlayerHealth* player : engine::World::current().findObjectsOfType<PlayerHealth>())
            if (float amount = share(player->transform().position()); amount > 0) player->damage(amount, transform().position());
    }
    engine::destroy(gameObject());
}

}  // namespace kit
