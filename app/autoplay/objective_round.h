#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"

namespace commando::autoplay {

// Which objective marker of the mini-map to make for: the nearest one not yet stood at for a while
// (a zone fills its bar, a pilot is reached); once every one was, round again.
class ObjectiveRound {
public:
    // Frames standing at an objective before the bot tries the next.
    static constexpr int longestStand = 6 * 60;

    // The objective to go to among the marks (nearest first), none when there are none.
    std::optional<engine::Vector3> choose(const std::vector<engine::Vector3>& marks);
    // A frame standing at the objective chosen: after longestStand of them it counts as stood at.
    void standing(engine::Vector3 at);
    void moving() { standing_ = 0; }

private:
    std::vector<engine::Vector3> visited_;
    int standing_ = 0;
};

}  // namespace commando::autoplay
