#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/math/vector.h"

namespace commando::autoplay {

// An area on the ground to keep out of (a detection zone), as a box: its middle and half its size.
struct KeepOut {
    engine::Vector3 middle;
    engine::Vector3 extent;
};

// A point or a direction on the ground's plane: its height left out.
inline engine::Vector3 level(engine::Vector3 v) { return {v.x, 0, v.z}; }

// The bot's sense of where it can walk, as a player sees walls: a grid of 1 m cells over the ground,
// each step between two neighbouring cells tried once with rays at knee and chest height against the
// scene's solid colliders (not against people or moving bodies), and each cell's ground found with a
// ray down. Plans a way with A* over the steps it tries as it goes; what it learnt stays for the
// scene (forget() starts again).
class PathFinder {
public:
    static constexpr float cell = 1.0f;
    // Cells a plan may look at before it settles for the nearest place to the goal it reached.
    static constexpr int searchBudget = 2500;

    // The way from the feet (on the ground) to the goal: the middles of the cells to walk through,
    // the first one after the start, ending as near the goal as it can get (the goal itself when it
    // can be reached). Empty when the player is there already or nothing can be walked.
    std::vector<engine::Vector3> plan(engine::Vector3 feet, engine::Vector3 goal, const std::vector<KeepOut>& keepOut = {});
    // The nearest cell (by the way there) within reach, at most radius metres from the feet, whose
    // chest height cannot be seen from the eye: where to take cover from it. None when there is none.
    std::optional<engine::Vector3> coverFrom(engine::Vector3 feet, engine::Vector3 threatEye, float radius);
    // The ground's height under a point (a player's eyes), looking down at most depth metres.
    static std::optional<float> groundUnder(engine::Vector3 point, float depth = 3);
    // Whether the view from one point to another is blocked by something solid.
    static bool blocked(engine::Vector3 from, engine::Vector3 to);
    void forget();

private:
    using Key = std::int64_t;
    struct Cell {
        int x;
        int z;
    };
    static Key key(int x, int z) { return (static_cast<Key>(x) << 32) ^ static_cast<std::uint32_t>(z); }
    static Cell cellOf(engine::Vector3 p);
    engine::Vector3 middle(Cell c, float ground) const;
    // The ground under a cell, found from the height of a neighbour's; none over a drop or inside a solid.
    std::optional<float> ground(Cell c, float fromHeight);
    // Whether a player can walk from one cell to its neighbour (d: 0 to 7).
    bool step(Cell from, float fromGround, int d);
    // Cells reachable from the feet in the order a search by distance walked meets them, up to budget.
    template <class Accept>
    std::optional<Cell> search(engine::Vector3 feet, engine::Vector3 towards, int budget, const std::vector<KeepOut>& keepOut,
                               Accept accept, std::vector<engine::Vector3>* way);

    std::unordered_map<Key, std::optional<float>> ground_;
    std::unordered_map<Key, std::uint16_t> steps_;  // per cell: bit d the step tried, bit 8 + d it is clear
};

}  // namespace commando::autoplay
