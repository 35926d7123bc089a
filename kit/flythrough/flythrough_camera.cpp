/*
 * Moves an object along a path of points by keeping one clock, elapsed_, and working the pose out
 * from it afresh in place(). play() sets the clock to zero and shows the first point at once;
 * update() then advances it by the frame's time and places the object again. At the end of the
 * path a looping flight wraps the clock, and any other flight stops on the last point.
 */
#include "kit/flythrough/flythrough_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/quaternion.h"
#include "engine/ui/widget_fields.h"

namespace kit {

void FlythroughCamera::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, cameraObject);
    COMMANDO_FIELD(fields, positions);
    COMMANDO_FIELD(fields, angles);
    COMMANDO_FIELD(fields, durations);
    COMMANDO_FIELD(fields, loop);
    COMMANDO_FIELD(fields, playOnActivate);
    engine::addComputed<bool>(fields, "playing", [this] { return playing_; });
    engine::addComputed<bool>(fields, "paused", [this] { return paused_; });
    engine::addComputed<float>(fields, "elapsed", [this] { return elapsed_; });
    engine::addComputed<engine::Vector3>(fields, "position", [this] { return flown().transform().position(); });
}

void FlythroughCamera::onEnabled() {
    if (playOnActivate) play();
}

void FlythroughCamera::onDisabled() { stop(); }

engine::GameObject& FlythroughCamera::flown() {
    engine::GameObject* target = cameraObject.get();
    return target ? *target : gameObject();
}

// A missing or negative duration counts as 0, so durations may be shorter than positions and such
// a segment is crossed at once.
float FlythroughCamera::durationOf(std::size_t segment) const {
    return segment < durations.size() ? std::max(durations[segment], 0.0f) : 0.0f;
}

// Writing i + 1 < size rather than i < size - 1 keeps an empty path from wrapping the unsigned
// size; no points or one point gives 0.
float FlythroughCamera::length() const {
    float total = 0;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) total += durationOf(i);
    return total;
}

void FlythroughCamera::play() {
    playing_ = true;
    paused_ = false;
    elapsed_ = 0;
    place();
}

void FlythroughCamera::stop() {
    playing_ = false;
    paused_ = false;
    elapsed_ = 0;
}

void FlythroughCamera::pause() {
    if (playing_) paused_ = true;
}

void FlythroughCamera::resume() { paused_ = false; }

void FlythroughCamera::update() {
    if (!playing_ || paused_) return;
    elapsed_ += engine::Time::deltaTime();
    float total = length();
    if (elapsed_ >= total) {
        // fmod by zero would give NaN, hence the check on total. Wrapping keeps the overshoot:
        // with a total of 10, a clock of 10.3 goes on from 0.3.
        if (loop && total > 0) {
            elapsed_ = std::fmod(elapsed_, total);
        } else {
            elapsed_ = total;
            place();
            playing_ = false;  // arrived at the last point
            return;
        }
    }
    place();
}

void FlythroughCamera::place() {
    if (positions.empty()) return;
    // The segment the elapsed time falls in (the last one once the flight is over), and how far along.
    const std::size_t last = positions.size() - 1;
    std::size_t from = 0;
    float into = elapsed_;
    // With durations 2, 3, 4 and a clock of 4, the first segment takes 2, leaving 2 of 3 seconds
    // in the second, so t is 2/3 between points 1 and 2. The walk stops at the last segment,
    // whatever time is left.
    while (from + 1 < last && into >= durationOf(from)) {
        into -= durationOf(from);
        ++from;
    }
    std::size_t to = std::min(from + 1, last);
    float span = durationOf(from);
    // A single point or a segment without duration goes straight to its end, which also avoids
    // dividing by zero.
    float t = std::clamp(to == from || span <= 0 ? 1.0f : into / span, 0.0f, 1.0f);

    engine::Transform& placement = flown().transform();
    placement.setPosition(engine::lerp(positions[from], positions[to], t));
    // Both lists are read with the same indices, so angles are used only when there is one per
    // point.
    if (angles.size() == positions.size())
        placement.setRotation(engine::slerp(engine::Quaternion::euler(angles[from]), engine::Quaternion::euler(angles[to]), t));
}

}  // namespace kit
