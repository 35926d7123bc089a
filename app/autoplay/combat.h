#pragma once

#include <optional>

#include "app/autoplay/screen_reader.h"

namespace commando::autoplay {

class Bot;

// The fighting, one frame at a time, through the touch controls: turns to the nearest enemy it can
// see (else the nearest one, else the nearest objective on the mini-map) by dragging the look area,
// walks there with the stick, fires one round at a time once the cross-hair is on the body or, by
// chance, the head (and on the target, not on what stands in the way), stands a while at each
// objective, steps aside when it is stuck, and heals with a kit when its health runs low.
class Combat {
public:
    // Frames between two looks at the targets.
    static constexpr int thinkEvery = 2;

    void step(Bot& bot);
    void reset();

    // The look-area drag (canvas pixels) that turns the view by this many degrees (right, down),
    // at this sensitivity; at most maxDrag each way.
    static engine::Vector2 dragFor(engine::Vector2 turnDegrees, float degreesPerPixel, float maxDrag);

private:
    void think(Bot& bot);
    void heal(Bot& bot);

    int frames_ = 0;
    std::optional<SeenTarget> target_;
    std::optional<engine::Vector3> objective_;
    const void* aimedAt_ = nullptr;
    bool aimHead_ = false;
    engine::Vector3 aimError_{};  // the bot's own unsteadiness on this target, in metres
    // Objectives the bot stood at long enough without anything more happening there.
    std::vector<engine::Vector3> visited_;
    int standingFrames_ = 0;
    engine::Vector3 lastPlace_{};
    int stuckCheckAt_ = 0;
    int sidestepFrames_ = 0;
    float sidestep_ = 0;
    int nextHeal_ = 0;
    bool firing_ = false;
    int lastShot_ = -1000;
    int blockedFrames_ = 0;
};

}  // namespace commando::autoplay
