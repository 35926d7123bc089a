#pragma once

#include <optional>

#include "app/autoplay/legs.h"
#include "app/autoplay/objective_round.h"
#include "app/autoplay/sights.h"

namespace commando::autoplay {

class Bot;

// The rushing player, one frame at a time: runs straight at the nearest objective on the mini-map
// (no way round walls beyond stepping aside when stuck), shoots whatever enemy is in sight ahead of
// it without stopping, never takes cover and never heals. With no objective it runs at the nearest
// enemy in sight, else turns round looking for one.
class RushCombat {
public:
    void step(Bot& bot);
    void reset() { *this = RushCombat(); }

private:
    int frames_ = 0;
    Legs legs_;
    Sights sights_{0.5f, 6};
    ObjectiveRound objectives_;
};

}  // namespace commando::autoplay
