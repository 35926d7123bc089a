/*
 * Answers enemy deaths and head-shot kills on the HUD. A death messages the marker and starts a
 * countdown, which update runs down, fading the marker's pictures near the end and then switching
 * them off. The pictures' own opacities are recorded when the fade begins and put back before the
 * record is dropped, so that a fade leaves no lasting change.
 */
#include "kit/shooter/kill_feedback.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "kit/shooter/shooter_events.h"

namespace kit {

void KillFeedback::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, marker);
    COMMANDO_FIELD(fields, markerMessage);
    COMMANDO_FIELD(fields, killPopUp);
    COMMANDO_FIELD(fields, headShotPopUp);
    COMMANDO_FIELD(fields, markerSeconds);
    COMMANDO_FIELD(fields, fadeSeconds);
}

void KillFeedback::onCreated() {
    ShooterEvents& events = ShooterEvents::current();
    events.onEnemyDied(*this, [this](EnemyCharacter&) { guard("enemy died", [this] { enemyDied(); }); });
    events.onHeadShotKill(*this, [this](EnemyCharacter&) { guard("head-shot kill", [this] { restart(headShotPopUp); }); });
}

void KillFeedback::enemyDied() {
    // A marker that is hidden (the HUD is off) shows nothing; one that shows must answer.
    engine::GameObject* shown = marker.get();
    if (shown && shown->activeInHierarchy() && !markerMessage.empty()) {
        // A kill may come in mid-fade. Without this, a picture of opacity 0.8 faded to 0.4 would
        // be recorded at 0.4 by the next fade, and grow fainter with each kill.
        fadePictures(1);
        fading_.clear();
        shown->sendMessage(markerMessage, {}, engine::Delivery::RequireReceiver);
        markerLeft_ = markerSeconds;
    }
    // Not tied to the marker: the pop-up restarts even when the marker is hidden or not set.
    restart(killPopUp);
}

void KillFeedback::update() {
    if (markerLeft_ <= 0) return;
    markerLeft_ -= engine::Time::deltaTime();
    engine::GameObject* shown = marker.get();
    if (markerLeft_ > 0) {
        // With fadeSeconds at 0 this is never true while time is left, so the division below is
        // not reached and the pictures vanish at once.
        if (shown && markerLeft_ < fadeSeconds) {
            if (fading_.empty())
                for (engine::GameObject* picture : shown->children())
                    if (engine::Image* image = picture->getComponent<engine::Image>()) fading_.emplace_back(*image, image->color.a);
            // With fadeSeconds 0.4 and 0.1 left, each picture stands at a quarter of its own
            // opacity.
            fadePictures(markerLeft_ / fadeSeconds);
        }
        return;
    }
    // Hidden at their own opacity, ready for the next kill.
    fadePictures(1);
    fading_.clear();
    if (!shown) return;
    // A copy: hiding a picture runs its hooks, which may change the marker's children.
    const std::vector<engine::GameObject*> pictures = shown->children();
    for (engine::GameObject* picture : pictures) picture->setActive(false);
}

void KillFeedback::fadePictures(float share) {
    for (auto& [image, own] : fading_)
        if (engine::Image* i = image.get()) i->color.a = own * share;
}

void KillFeedback::restart(const engine::Ref<engine::GameObject>& popUp) {
    engine::GameObject* o = popUp.get();
    if (!o) return;
    o->setActive(false);
    o->setActive(true);
}

}  // namespace kit
