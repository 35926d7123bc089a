#pragma once

#include <optional>

#include "app/autoplay/legs.h"
#include "app/autoplay/objective_round.h"
#include "app/autoplay/sights.h"

namespace commando::autoplay {

class Bot;

// The rushing player, one frame at a time: runs straight at the nearest marker on the mini-map, a
// detection zone as much as an objective, never a supply (no way round walls beyond stepping aside when stuck), shoots whatever enemy is in sight ahead of
// it without stopping (a moment to react to each new one, and an unsteady hand on the run), never
// takes cover and never heals. With no objective it runs at the nearest
// enemy in sight, else turns round looking for one.
class RushCombat {
public:
    void step(Bot& bot);
    void reset() { *this = RushCombat(); }

private:
    // A new point off the body where the next shot goes, as unsteady as running makes it.
    void swing(Bot& bot, float distance);

    int frames_ = 0;
    const void* aimedAt_ = nullptr;
    engine::Vector3 swing_{};
    Legs legs_;
    Sights sights_{0.5f, 6};
    ObjectiveRound objectives_;
};

}  // namespace commando::autoplay
