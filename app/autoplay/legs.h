#pragma once

#include "engine/math/vector.h"

namespace commando::autoplay {

class Bot;

// The bot's walking through the move stick: goes along a level direction in the world whatever way
// the view looks (forward, sideways, backwards), runs with the run key when asked, and when it has
// not got anywhere for a second steps aside for a moment.
class Legs {
public:
    // One frame's walk along the way (a zero way stands still).
    void go(Bot& bot, engine::Vector3 way, bool run = false);
    // Stands still and lets go of the run key.
    void stand(Bot& bot);
    // It found itself stuck since the last call (and is stepping aside).
    bool stuckNow();

private:
    int frame_ = 0;
    engine::Vector3 lastPlace_{};
    int checkAt_ = 0;
    int sidestepLeft_ = 0;
    float sidestep_ = 0;
    bool stuck_ = false;
    bool running_ = false;
};

}  // namespace commando::autoplay
