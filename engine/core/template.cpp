/*
 * Makes an object in the current world and has the template's build function fill it inside
 * assemble, then sets its placement, which therefore overrides any that build gave the root.
 */
#include "engine/core/template.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject* instantiate(const Template& from, Vector3 position, Quaternion rotation, GameObject* parent) {
    if (!from) {
        logError("Cannot copy an empty template" + (from.name.empty() ? std::string() : " " + from.name));
        return nullptr;
    }
    World& world = World::current();
    // Components are created once the copy is whole and in place.
    GameObject& copy = world.createObject(from.name, parent);
    copy.assemble([&](GameObject& o) {
        from.build(o);
        // Under an unrotated, unscaled parent at (5, 0, 0), position (1, 0, 0) ends at (6, 0, 0)
        // in the world.
        if (parent) {
            o.transform().setLocalPosition(position);
            o.transform().setLocalRotation(rotation);
        } else {
            o.transform().setPosition(position);
            o.transform().setRotation(rotation);
        }
    });
    return &copy;
}

}  // namespace engine
