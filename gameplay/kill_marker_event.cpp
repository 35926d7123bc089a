/*
 * Forwards the animation's message, or the operation of the same name, to the gameManager on the
 * object tagged "levelManager".
 */
#include "gameplay/kill_marker_event.h"

#include "engine/core/world.h"
#include "gameplay/game_manager.h"

namespace commando {

void deathAnimationSkullImage::listFields(engine::FieldList& fields) {
    fields.addOperation("AnimateSkullAnimation", [this] { AnimateSkullAnimation(); });
}

void deathAnimationSkullImage::onCreated() {
    answer("AnimateSkullAnimation", [this](const engine::Value&) { AnimateSkullAnimation(); });
}

void deathAnimationSkullImage::AnimateSkullAnimation() {
    // The controller is looked up on each call, so no reference is kept between events; a missing
    // object or component throws instead of being ignored.
    engine::GameObject* controller = engine::findWithTag("levelManager");
    if (!controller) throw engine::MissingReference("no object tagged levelManager");
    gameManager* manager = controller->getComponent<gameManager>();
    if (!manager) throw engine::MissingReference("no gameManager on " + controller->name());
    manager->startKillMarker();
}

}  // namespace commando
