/*
 * Keeps the player inside a zone by moving it there again at each physics step, until the zone
 * goes or release is called.
 */
#include "app/script/player_hold.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace commando {

void PlayerHold::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, zone);
    COMMANDO_FIELD(fields, playerCollider);
}

void PlayerHold::place() {
    engine::Collider* target = zone.get();
    engine::Collider* own = playerCollider.get();
    if (!target || !own || !target->gameObject().activeInHierarchy() || !target->enabled()) {
        // Switched off at once: the destroy comes at the end of the frame.
        setEnabled(false);
        engine::destroy(*this);
        return;
    }
    engine::Transform& t = transform();
    // Moves by the difference of the two centres, as the collider's centre may lie off the
    // transform: centres at x 4 and 1 shift the player by 3.
    t.setPosition(t.position() + (target->bounds().center - own->bounds().center));
    if (engine::Rigidbody* body = own->attachedBody()) body->velocity = {};
}

void PlayerHold::release() {
    // A hold already switched off has ended, so it does not move the player again.
    if (!enabled()) return;
    transform().setPosition(returnTo);
    if (engine::Collider* own = playerCollider.get())
        if (engine::Rigidbody* body = own->attachedBody()) body->velocity = {};
    setEnabled(false);
    engine::destroy(*this);
}

void PlayerHold::physicsStep() { place(); }

}  // namespace commando
