/*
 * Switches the picture on at an enemy hit and counts down game time in update until it goes off.
 * Only the Image is switched; the object stays active.
 */
#include "kit/shooter/hit_marker.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "kit/shooter/shooter_events.h"

namespace kit {

void HitMarker::listFields(engine::FieldList& fields) { COMMANDO_FIELD(fields, showSeconds); }

void HitMarker::onCreated() {
    show(false);
    ShooterEvents::current().onEnemyHit(*this, [this](EnemyCharacter&) {
        // Set anew, not added to: rapid hits keep the marker up until showSeconds after the last
        // one.
        left_ = showSeconds;
        show(true);
    });
}

void HitMarker::update() {
    if (left_ <= 0) return;
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) show(false);
}

void HitMarker::show(bool shown) {
    if (engine::Image* picture = gameObject().getComponent<engine::Image>()) picture->setEnabled(shown);
}

}  // namespace kit
