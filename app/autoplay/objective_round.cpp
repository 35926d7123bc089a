/*
 * Picks the first mark not yet stood at, and starts the round again once all are used up.
 */
#include "app/autoplay/objective_round.h"

#include <algorithm>

namespace commando::autoplay {

namespace {
constexpr float sameSpot = 1.5f;

bool near(engine::Vector3 a, engine::Vector3 b) {
    engine::Vector3 d = a - b;
    d.y = 0;
    return d.magnitude() < sameSpot;
}
}  // namespace

std::optional<engine::Vector3> ObjectiveRound::choose(const std::vector<engine::Vector3>& marks) {
    for (engine::Vector3 mark : marks)
        if (std::none_of(visited_.begin(), visited_.end(), [&](engine::Vector3 v) { return near(v, mark); })) return mark;
    // Tested before the clear, so a moment without marks keeps the visited places.
    if (marks.empty()) return std::nullopt;
    visited_.clear();
    return marks.front();
}

void ObjectiveRound::standing(engine::Vector3 at) {
    // The place counts as visited on call longestStand + 1.
    if (++standing_ <= longestStand) return;
    visited_.push_back(at);
    standing_ = 0;
}

}  // namespace commando::autoplay
