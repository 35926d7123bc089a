/*
 * Finds which missions are being played and which objects in them have something to tell the
 * player. missionsInPlay picks the active mission roots, and giversUnder searches one root's whole
 * tree for objective givers. The other two functions help givers judge a zone and word a kill
 * count.
 */
#include "missions/mission_objective.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "gameplay/game_manager.h"

namespace commando {

std::vector<engine::GameObject*> missionsInPlay() {
    std::vector<engine::GameObject*> shown;
    if (const gameManager* controller = engine::World::current().findObjectOfType<gameManager>())
        for (const auto* list : {&controller->_levels, &controller->_levelProps})
            for (const engine::Ref<engine::GameObject>& mission : *list)
                if (mission && mission->activeInHierarchy()) shown.push_back(mission.get());
    return shown;
}

std::vector<engine::Component*> giversUnder(engine::GameObject& mission) {
    std::vector<engine::Component*> found;
    std::vector<engine::GameObject*> open{&mission};
    // Breadth first: open grows inside the loop, so the walk goes by index, and a range-for would
    // break when the vector reallocates.
    for (std::size_t i = 0; i < open.size(); ++i) {
        for (const auto& c : open[i]->components())
            if (c->alive() && dynamic_cast<ObjectiveGiver*>(c.get())) found.push_back(c.get());
        for (engine::GameObject* child : open[i]->children()) open.push_back(child);
    }
    return found;
}

bool zoneOpen(const engine::GameObject& zone) {
    for (const engine::Collider* c : zone.getComponents<engine::Collider>())
        if (c->isTrigger && c->enabled()) return true;
    return false;
}

std::string killsLine(std::string_view what, int target) {
    // Capped at the target, so 7 kills against a target of 6 still read "6 of 6".
    return std::string(what) + ": " + engine::decimal(std::min(gameManager::deathCount, target)) + " of " +
           engine::decimal(target);
}

}  // namespace commando
