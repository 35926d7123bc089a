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
    // The copy is built inactive, so its components are created once it is whole.
    GameObject& copy = world.createObject(from.name, parent);
    copy.setActive(false);
    from.build(copy);
    if (parent) {
        copy.transform().setLocalPosition(position);
        copy.transform().setLocalRotation(rotation);
    } else {
        copy.transform().setPosition(position);
        copy.transform().setRotation(rotation);
    }
    copy.setActive(true);
    return &copy;
}

}  // namespace engine
