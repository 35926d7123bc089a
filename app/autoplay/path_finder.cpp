/*
 * Finds ways over the ground by casting rays at the scene's colliders and remembering what they
 * met. plan and coverFrom both run search, which asks step whether a neighbouring cell can be
 * entered, and step asks ground for that cell's height. Those answers stay in ground_ and steps_
 * and are not compared with the scene again, so forget has to be called once its solids change.
 * blocked and groundUnder cast their rays afresh and use neither map.
 */
#include "app/autoplay/path_finder.h"

#include <algorithm>
#include <cmath>
#include <queue>

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/player_health.h"

namespace commando::autoplay {

namespace {

// dx and dz are read together by direction d. The four straight steps must stay first: search
// charges 1 for d below 4 and 1.4142 for the rest, and steps_ keeps its bits by d.
constexpr int dx[8] = {1, 0, -1, 0, 1, -1, -1, 1};
constexpr int dz[8] = {0, 1, 0, -1, 1, 1, -1, -1};
constexpr float kneeHeight = 0.6f;
constexpr float chestHeight = 1.3f;
constexpr float halfWidth = 0.3f;   // the player's shoulders each side of the ray along the step
constexpr float clearance = 0.25f;  // room kept beyond the next cell's middle
constexpr float highestStep = 0.6f;
constexpr float lookDown = 2.5f;
constexpr float keepOutMargin = 1.0f;

// What walking into stops at: the scene's solids, not the people in it or what moves.
bool solid(const engine::GameObject& hit) {
    if (const engine::Collider* c = hit.getComponent<engine::Collider>(); c && c->attachedBody()) return false;
    for (const engine::GameObject* o = &hit; o; o = o->parent())
        if (o->getComponent<kit::EnemyCharacter>() || o->getComponent<kit::PlayerHealth>()) return false;
    return true;
}

// The first solid along the ray within length, as a distance.
std::optional<float> solidAlong(engine::Vector3 origin, engine::Vector3 direction, float length) {
    // Distance already covered from the first origin, so the result stays measured from there: a
    // person met at 2 m and a wall 1 m after the restart give 2.01 + 1 = 3.01.
    float gone = 0;
    for (int tries = 0; tries < 4 && gone < length; ++tries) {
        engine::RaycastHit hit;
        if (!engine::Physics::raycast(origin, direction, hit, length - gone)) return std::nullopt;
        if (hit.gameObject() && solid(*hit.gameObject())) return gone + hit.distance;
        // Through whatever it was: a ray starting inside a collider does not meet it again.
        gone += hit.distance + 0.01f;
        origin = hit.point + direction * 0.01f;
    }
    return std::nullopt;
}

bool inside(engine::Vector3 p, const KeepOut& area, float margin) {
    return std::abs(p.x - area.middle.x) <= area.extent.x + margin && std::abs(p.z - area.middle.z) <= area.extent.z + margin;
}

}  // namespace

// floor, not a plain cast: -0.5 belongs to cell -1, while a cast would put it in cell 0 together
// with 0.5.
PathFinder::Cell PathFinder::cellOf(engine::Vector3 p) {
    return {static_cast<int>(std::floor(p.x / cell)), static_cast<int>(std::floor(p.z / cell))};
}

engine::Vector3 PathFinder::middle(Cell c, float groundY) const {
    return {(static_cast<float>(c.x) + 0.5f) * cell, groundY, (static_cast<float>(c.z) + 0.5f) * cell};
}

void PathFinder::forget() {
    ground_.clear();
    steps_.clear();
}

// One height is kept per cell, found from whichever fromHeight asked first. Having no ground is
// kept as an answer too.
std::optional<float> PathFinder::ground(Cell c, float fromHeight) {
    const Key k = key(c.x, c.z);
    if (auto known = ground_.find(k); known != ground_.end()) return known->second;
    std::optional<float> found;
    engine::RaycastHit hit;
    const engine::Vector3 above = middle(c, fromHeight + 1.0f);
    if (engine::Physics::raycast(above, {0, -1, 0}, hit, lookDown) && above.y - hit.distance > fromHeight - highestStep - 1.0f)
        found = above.y - hit.distance;
    ground_[k] = found;
    return found;
}

bool PathFinder::step(Cell from, float fromGround, int d) {
    std::uint16_t& known = steps_[key(from.x, from.z)];
    // For d = 2, bit 2 says the step was tried and bit 10 that it is clear. The way back is a
    // separate step, kept under the other cell.
    if (known & (1u << d)) return (known & (1u << (8 + d))) != 0;
    known |= static_cast<std::uint16_t>(1u << d);
    const Cell to{from.x + dx[d], from.z + dz[d]};
    const std::optional<float> toGround = ground(to, fromGround);
    bool clear = toGround && std::abs(*toGround - fromGround) <= highestStep;
    if (clear) {
        const engine::Vector3 a = middle(from, fromGround);
        const engine::Vector3 b = middle(to, *toGround);
        const engine::Vector3 way = level(b - a).normalized();
        const float length = level(b - a).magnitude() + clearance;
        const engine::Vector3 side{-way.z * halfWidth, 0, way.x * halfWidth};
        // Measured from the higher ground, so that a step up is not itself taken for a wall: going
        // from 0 to 0.5, the knee rays run at 1.1.
        const float high = std::max(fromGround, *toGround);
        const engine::Vector3 knee{a.x, high + kneeHeight, a.z};
        const engine::Vector3 chest{a.x, high + chestHeight, a.z};
        clear = !solidAlong(knee + side, way, length) && !solidAlong(knee - side, way, length) && !solidAlong(chest, way, length);
    }
    if (clear) known |= static_cast<std::uint16_t>(1u << (8 + d));
    return clear;
}

template <class Accept>
std::optional<PathFinder::Cell> PathFinder::search(engine::Vector3 feet, engine::Vector3 towards, int budget,
                                                   const std::vector<KeepOut>& keepOut, Accept accept,
                                                   std::vector<engine::Vector3>* way) {
    struct Node {
        Cell cell;
        float ground;
        float cost;
        Key cameFrom;
    };
    struct Open {
        float estimate;
        Key key;
        // Ties go by the cell's key: std::priority_queue leaves the order of equal entries to the
        // library, and the way found must not differ between builds (the browser's and the desktop's).
        bool operator<(const Open& other) const {
            // Turned round because priority_queue hands out its greatest entry first, and here the
            // smallest estimate has to come out first.
            return estimate != other.estimate ? estimate > other.estimate : key > other.key;
        }
    };
    // Areas the start lies in are left, not kept out of.
    std::vector<KeepOut> avoid;
    for (const KeepOut& area : keepOut)
        if (!inside(feet, area, keepOutMargin)) avoid.push_back(area);
    // With a way to fill, the search leans towards the goal. Without one the estimate is 0 and
    // cells come out by distance walked, so the first one accepted is the nearest on foot.
    const bool guided = way != nullptr;
    // Metres here, cells in the cost: the two can be added only because a cell is 1 m wide.
    auto estimate = [&](Cell c) { return guided ? level(middle(c, 0) - level(towards)).magnitude() : 0.0f; };

    std::unordered_map<Key, Node> nodes;
    std::priority_queue<Open> open;
    const Cell start = cellOf(feet);
    nodes[key(start.x, start.z)] = Node{start, feet.y, 0, key(start.x, start.z)};
    open.push({estimate(start), key(start.x, start.z)});
    std::optional<Key> found;
    Key nearest = key(start.x, start.z);
    float nearestLeft = estimate(start);
    int looked = 0;
    while (!open.empty() && looked < budget) {
        const Open top = open.top();
        open.pop();
        const Node here = nodes[top.key];
        if (top.estimate > here.cost + estimate(here.cell) + 1e-3f) continue;  // a better way was found since
        ++looked;
        if (accept(here.cell, here.ground)) {
            found = top.key;
            break;
        }
        if (const float left = estimate(here.cell); left < nearestLeft) {
            nearestLeft = left;
            nearest = top.key;
        }
        for (int d = 0; d < 8; ++d) {
            const Cell next{here.cell.x + dx[d], here.cell.z + dz[d]};
            const Key nextKey = key(next.x, next.z);
            const float cost = here.cost + (d < 4 ? 1.0f : 1.4142f);
            auto seen = nodes.find(nextKey);
            if (seen != nodes.end() && seen->second.cost <= cost) continue;
            const engine::Vector3 at = middle(next, 0);
            // Asked before step, which saves its rays, and not stored in steps_, since the areas
            // may differ from one plan to the next.
            if (std::any_of(avoid.begin(), avoid.end(), [&](const KeepOut& area) { return inside(at, area, keepOutMargin); }))
                continue;
            if (!step(here.cell, here.ground, d)) continue;
            // step is true only where a ground was found, and that answer is still kept, so the
            // optional holds a value here.
            nodes[nextKey] = Node{next, *ground(next, here.ground), cost, top.key};
            open.push({cost + estimate(next), nextKey});
        }
    }
    if (!found && !guided) return std::nullopt;
    const Key end = found.value_or(nearest);
    if (way) {
        way->clear();
        // Walks back from the end. The start itself is left out, so a search that ends there gives
        // an empty way.
        for (Key k = end; k != key(start.x, start.z); k = nodes[k].cameFrom) way->push_back(middle(nodes[k].cell, nodes[k].ground));
        std::reverse(way->begin(), way->end());
    }
    return nodes[end].cell;
}

std::vector<engine::Vector3> PathFinder::plan(engine::Vector3 feet, engine::Vector3 goal, const std::vector<KeepOut>& keepOut) {
    std::vector<engine::Vector3> way;
    const Cell target = cellOf(goal);
    search(feet, goal, searchBudget, keepOut, [&](Cell c, float) { return c.x == target.x && c.z == target.z; }, &way);
    // The last step goes to the goal itself when the goal's cell was reached.
    if (!way.empty() && cellOf(way.back()).x == target.x && cellOf(way.back()).z == target.z)
        way.back() = {goal.x, way.back().y, goal.z};
    return way;
}

std::optional<engine::Vector3> PathFinder::coverFrom(engine::Vector3 feet, engine::Vector3 threatEye, float radius) {
    // About the number of cells in a circle of that radius (3.2 standing for pi) and a few more:
    // 10 m gives 328.
    const int budget = static_cast<int>(radius * radius * 3.2f) + 8;
    std::optional<engine::Vector3> spot;
    search(feet, feet, budget, {}, [&](Cell c, float groundY) {
        const engine::Vector3 at = middle(c, groundY);
        if (level(at - feet).magnitude() > radius) return false;
        if (!blocked(threatEye, {at.x, groundY + chestHeight, at.z})) return false;
        spot = at;
        return true;
    }, nullptr);
    return spot;
}

std::optional<float> PathFinder::groundUnder(engine::Vector3 point, float depth) {
    // solidAlong instead of a bare ray, so the player's own body is not taken for the floor.
    if (const std::optional<float> down = solidAlong(point, {0, -1, 0}, depth)) return point.y - *down;
    return std::nullopt;
}

bool PathFinder::blocked(engine::Vector3 from, engine::Vector3 to) {
    const engine::Vector3 between = to - from;
    const float length = between.magnitude();
    if (length < 0.5f) return false;
    // Stops 0.3 m short, so that a surface right at the far point does not count: points 10 m
    // apart are looked at over 9.7 m.
    return solidAlong(from, between * (1.0f / length), length - 0.3f).has_value();
}

}  // namespace commando::autoplay
