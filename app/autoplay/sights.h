#pragma once

#include "engine/math/vector.h"

namespace commando::autoplay {

class Bot;

// The bot's eyes and trigger finger on the touch controls: turns the view toward a point by
// dragging the look area, and fires one aimed round at a time once the cross-hair is on the point
// (not while a wall or crate in front of the target is under it).
class Sights {
public:
    // How a hand on the look area turns the view: the part of the turn still needed that one frame
    // takes, and the most degrees it turns in one frame (a finger's flick).
    Sights(float gain, float fastestDegrees) : gain_(gain), fastest_(fastestDegrees) {}

    // Frames between two shots: one round at a time, each aimed, so that the magazine lasts.
    static constexpr int shotPause = 8;

    // A frame's drag toward the point; returns the turn that was still needed (degrees right, down).
    engine::Vector2 turnToward(Bot& bot, engine::Vector3 point);
    // Holds the trigger for a shot when the last turn left the cross-hair on the point, the target is
    // under it and the pause since the last shot is over; lets go otherwise. Whether it fired.
    // onTarget is the room around the point, in metres, where a shot is good enough.
    bool fireWhenOn(Bot& bot, engine::Vector2 turnLeft, float distance, float range, float onTarget, int frame);
    // No shot before this frame (a player's moment to react to a new target).
    void holdUntil(int frame) { steadyAt_ = frame; }
    // Lets go of the trigger.
    void holdFire(Bot& bot);
    // The cross-hair was on the point but something else was in the way, frames in a row.
    int blockedFrames() const { return blocked_; }

    // The look-area drag (canvas pixels) that turns the view by this many degrees (right, down),
    // at this sensitivity, taking this part of it; at most maxDrag each way.
    static engine::Vector2 dragFor(engine::Vector2 turnDegrees, float degreesPerPixel, float maxDrag, float gain = 0.7f);

private:
    float gain_;
    float fastest_;
    int lastShot_ = -1000;
    int blocked_ = 0;
    int steadyAt_ = 0;
};

}  // namespace commando::autoplay
