/*
 * Judges positions against the scene's solid colliders and words each fault as an error line.
 * solidsAround gathers the placed shapes, and standingFault tests a point against them by closest
 * point and by rays up and down, while boxedIn casts level rays only. A route's points share one
 * gathering of solids; spawn points gather anew, because each is its own owner.
 * enemyPlacementFaults joins the lines of routes, enemies and spawners in the current world.
 */
#include "kit/shooter/placement_check.h"

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "engine/text/format.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/patrol_route.h"
#include "kit/shooter/player_health.h"

namespace kit {

namespace {

constexpr float kneeHeight = 0.3f;  // a point on a floor is judged a little above it
// The length of the rays up and down: ground further than this below the knee counts as none.
constexpr float farAway = 1000;

bool isAncestorOrSelf(const engine::GameObject& maybe, const engine::GameObject& of) {
    for (const engine::GameObject* o = &of; o; o = o->parent())
        if (o == &maybe) return true;
    return false;
}

// Active, or inactive only through a group that owner belongs to as well.
bool activeWith(const engine::GameObject& object, const engine::GameObject& owner) {
    // An inactive object on the way up is forgiven only when owner is that object or sits beneath
    // it. With a group M switched off, a wall under M counts for a route under M, but not for a
    // route elsewhere.
    for (const engine::GameObject* o = &object; o; o = o->parent())
        if (!o->activeSelf() && !isAncestorOrSelf(*o, owner)) return false;
    return true;
}

// A collider's shape as placed in the world; object is not owned and serves to name the solid in a
// fault.
struct Solid {
    engine::Shape shape;
    const engine::GameObject* object;
};

std::vector<Solid> solidsAround(const engine::GameObject& owner) {
    std::vector<Solid> solids;
    // Inactive colliders are asked for as well, because activeWith has to decide which of them
    // belong to owner's group.
    for (engine::Collider* c : engine::World::current().findObjectsOfType<engine::Collider>(true)) {
        const engine::GameObject& o = c->gameObject();
        // The ancestor test runs from the collider upwards, so it drops colliders on owner and on
        // everything beneath it.
        if (c->isTrigger || !c->enabled() || isAncestorOrSelf(owner, o) || !activeWith(o, owner)) continue;
        if (o.getComponentInParent<EnemyCharacter>() || o.getComponentInParent<PlayerHealth>()) continue;
        solids.push_back({c->placedShape(), &o});
    }
    return solids;
}

// The nearest solid the ray meets within maxDistance (direction of unit length), or none.
const Solid* nearestAlong(const std::vector<Solid>& solids, engine::Vector3 origin, engine::Vector3 direction,
                          float maxDistance) {
    const Solid* nearest = nullptr;
    // best is both the ray's reach and the record so far, so each hit shortens the rays that
    // follow. The result points into solids and lasts only as long as that vector is left
    // unchanged.
    float best = maxDistance;
    for (const Solid& s : solids) {
        float distance = 0;
        engine::Vector3 normal;
        if (engine::raycast(s.shape, origin, direction, best, distance, normal) && distance <= best) {
            best = distance;
            nearest = &s;
        }
    }
    return nearest;
}

std::string standingFault(const std::vector<Solid>& solids, engine::Vector3 feet) {
    // Feet resting on a floor touch its surface and would count as inside it. Feet at height 2 are
    // therefore tested at 2.3, which also lets a kerb 0.2 high pass.
    const engine::Vector3 knee = feet + engine::Vector3::up() * kneeHeight;
    for (const Solid& s : solids)
        if (engine::distance(s.shape.closestPoint(knee), knee) < 1e-4f) return "inside " + s.object->name();
    // Under the ground: a solid over it and nothing beneath.
    if (const Solid* over = nearestAlong(solids, knee, engine::Vector3::up(), farAway))
        if (!nearestAlong(solids, knee, -engine::Vector3::up(), farAway))
            return "under the ground (below " + over->object->name() + ")";
    return "";
}

std::string shortText(engine::Vector3 v) {
    return "(" + engine::shortestFloat(v.x) + ", " + engine::shortestFloat(v.y) + ", " + engine::shortestFloat(v.z) + ")";
}

}  // namespace

// Gathers the solids on every call; for many points with one owner, gather once and use the
// overload above, as routeFaults does.
std::string standingFault(const engine::GameObject& owner, engine::Vector3 feet) {
    return standingFault(solidsAround(owner), feet);
}

bool boxedIn(const engine::GameObject& owner, engine::Vector3 eye, float distance) {
    // Written this way round so that NaN, like zero or less, gives false.
    if (!(distance > 0)) return false;
    const std::vector<Solid> solids = solidsAround(owner);
    // Sixteen turns of 22.5 degrees make the full 360; i = 4 looks 90 degrees from forward. One
    // open way is enough to answer false.
    for (int i = 0; i < 16; ++i) {
        const engine::Vector3 way = engine::Quaternion::angleAxis(22.5f * static_cast<float>(i), engine::Vector3::up()) *
                                    engine::Vector3::forward();
        if (!nearestAlong(solids, eye, way, distance)) return false;
    }
    return true;
}

std::vector<std::string> routeFaults(const PatrolRoute& route) {
    std::vector<std::string> faults;
    const int points = route.pointCount();
    if (points < 2) {
        faults.push_back(route.where() + ".points: " + std::to_string(points) +
                         (points == 1 ? " point" : " points") + "; a route needs two or more");
        return faults;
    }
    const std::vector<Solid> solids = solidsAround(route.gameObject());
    // The index serves both point(i) and children()[i], so the name in the line is right only
    // while points and children keep the same order.
    for (int i = 0; i < points; ++i) {
        const std::string fault = standingFault(solids, route.point(i));
        if (!fault.empty())
            faults.push_back(route.where() + ".points[" + std::to_string(i) + "]: " +
                             route.gameObject().children()[static_cast<std::size_t>(i)]->name() + " " +
                             shortText(route.point(i)) + " is " + fault);
    }
    return faults;
}

std::vector<std::string> spawnPointFaults(const EnemySpawner& spawner, std::vector<bool>* bad) {
    std::vector<std::string> faults;
    // Sized to all spawn points, unset ones included, so indexes match; an unset point is skipped
    // and stays false.
    if (bad) bad->assign(spawner.spawnPoints.size(), false);
    for (std::size_t i = 0; i < spawner.spawnPoints.size(); ++i) {
        const engine::GameObject* point = spawner.spawnPoints[i].get();
        if (!point) continue;
        const std::string fault = standingFault(*point, point->transform().position());
        if (fault.empty()) continue;
        if (bad) (*bad)[i] = true;
        faults.push_back(spawner.where() + ".spawnPoints[" + std::to_string(i) + "]: " + point->name() + " " +
                         shortText(point->transform().position()) + " is " + fault);
    }
    return faults;
}

std::vector<std::string> enemyPlacementFaults() {
    const engine::World& world = engine::World::current();
    std::vector<std::string> faults;
    auto take = [&faults](std::vector<std::string> more) { faults.insert(faults.end(), more.begin(), more.end()); };
    for (const PatrolRoute* route : world.findObjectsOfType<PatrolRoute>(true)) take(routeFaults(*route));
    for (const EnemyCharacter* enemy : world.findObjectsOfType<EnemyCharacter>(true)) take(enemy->placementFaults());
    for (const EnemySpawner* spawner : world.findObjectsOfType<EnemySpawner>(true)) take(spawnPointFaults(*spawner, nullptr));
    return faults;
}

}  // namespace kit
