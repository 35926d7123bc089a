#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class App;
class GameObject;
}

namespace commando {

// How a walk ended. Not arrived: where the player stopped and why ("against Crate 3", "the touch
// controls are hidden", "no time left").
struct WalkOutcome {
    bool arrived = false;
    engine::Vector3 stoppedAt{};
    float metresShort = 0;
    std::string why;
};

// Walks the player to a point as a player would: the look area turns the view towards it and the
// move stick walks on while it lies ahead, frame by frame, until the player stands within
// `arrivedWithin` metres of it (measured level with the ground). It goes straight: cover in the way
// stops it there (the player makes no headway for half a second). The target is asked again each
// frame (it may move; none: it is gone). Stopped by the target object itself (or a part of it), the
// player has arrived too. Fingers are lifted at the end. Runs at most `seconds` of game frames at 60
// a second.
WalkOutcome walkPlayer(engine::App& app, const std::function<std::optional<engine::Vector3>()>& target, float seconds,
                       engine::Ref<engine::GameObject> targetObject = {}, float arrivedWithin = 1.0f);

}  // namespace commando
