#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
class Component;
class GameObject;
}

namespace commando {

// What the player is to do next, as the HUD's objective line says it, and where.
struct Objective {
    // Where the guide points: the place itself, or the nearest living enemy (the place when none is
    // left in the registry).
    enum class Aim { Place, NearestEnemy };

    std::string text;
    engine::Vector3 place{};
    Aim aim = Aim::Place;
    // Of a mission's objectives the guide shows those of the lowest stage, the nearest first.
    int stage = 0;
};

// A mission object that says what is left to do at it, and why the mission was lost when it was
// lost by its rule. The objective guide asks those of the mission in play while they are active and
// enabled.
class ObjectiveGiver {
public:
    virtual ~ObjectiveGiver() = default;
    // Nothing once nothing is left to do here.
    virtual std::optional<Objective> objective() const = 0;
    // "Time is up", "The pilot was killed"; empty when the mission was not lost by this object.
    virtual std::string_view failureReason() const { return {}; }
};

// The mission objects now in play: the scene controller's mission objects and mission props
// (gameManager._levels, _levelProps) that are active; none outside a mission scene.
std::vector<engine::GameObject*> missionsInPlay();

// The components on an object and below it, active or not, that are objective givers.
std::vector<engine::Component*> giversUnder(engine::GameObject& mission);

// Whether the zone on this object still takes the player: one of its trigger volumes is enabled.
bool zoneOpen(const engine::GameObject& zone);

// "Kill the enemies: 2 of 6": the kills so far (gameManager::deathCount) against a target.
std::string killsLine(std::string_view what, int target);

}  // namespace commando
