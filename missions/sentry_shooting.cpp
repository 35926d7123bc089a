/*
 * Turns a press of "Fire" into damage on the object under the pointer, giving up silently when
 * there is no camera, no hit or no "Enemy" tag. The message it sends is the one EnemyHealth
 * answers.
 */
#include "missions/sentry_shooting.h"

#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"

namespace commando {

void Damager::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, Power);
    engine::addClipField(fields, "Shot", Shot);
    COMMANDO_FIELD(fields, source);
}

void Damager::update() {
    if (!engine::Input::getButtonDown("Fire")) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Ray ray = camera->screenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(ray.origin, ray.direction, hit)) return;
    engine::GameObject* struck = hit.gameObject();
    if (!struck || !struck->compareTag("Enemy")) return;
    if (engine::AudioSource* player = source.get()) {
        // The clip is assigned before each play, so the source may hold another one in between.
        player->clip = Shot;
        player->play();
    }
    struck->sendMessage("GetDamage", Power, engine::Delivery::RequireReceiver);
}

}  // namespace commando
