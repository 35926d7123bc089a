#pragma once

#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class GameObject;
}

namespace kit {

class EnemySpawner;
class PatrolRoute;

// Where level design may put a character, judged against the solid colliders of the scene that are
// (or will be, with the object's group) active: not those of characters, nor trigger volumes, nor
// those of owner itself. Inactive groups count when owner sits in the same group, so a check before
// a mission's objects come on judges the mission's own layout.

// Why a character cannot stand at feet: "" when it can, else "inside NAME" or "under the ground (below NAME)".
std::string standingFault(const engine::GameObject& owner, engine::Vector3 feet);
// Whether every level line from eye (16 ways round) meets a solid within distance: a character there
// sees nothing.
bool boxedIn(const engine::GameObject& owner, engine::Vector3 eye, float distance);
// A route of fewer than two points, or with a point where no one can stand: error lines naming it.
std::vector<std::string> routeFaults(const PatrolRoute& route);
// The spawner's points where no one can stand, as error lines; bad, when given, marks them by index.
std::vector<std::string> spawnPointFaults(const EnemySpawner& spawner, std::vector<bool>* bad);
// The placement faults of the running scene's enemies, patrol routes and enemy spawners, active or
// not, as error lines ("SCENE: OBJECT: Class.field: what"). The scene check logs them.
std::vector<std::string> enemyPlacementFaults();

}  // namespace kit
