/*
 * Treats the object's children, in their order, as the points of a route. A walker can enter at
 * the nearest point and then ask for the next, keeping its own index and direction, as the route
 * stores neither.
 */
#include "kit/shooter/patrol_route.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "kit/shooter/placement_check.h"

namespace kit {

void PatrolRoute::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, loop);
    COMMANDO_FIELD(fields, pauseSeconds);
    fields.addReadOnly("points", [this] { return std::to_string(pointCount()); });
}

// Asked for its side effect: faults are logged at the start even if no one uses the route.
void PatrolRoute::onStarted() { usable(); }

int PatrolRoute::pointCount() const { return static_cast<int>(gameObject().children().size()); }

engine::Vector3 PatrolRoute::point(int i) const {
    const std::vector<engine::GameObject*> points = gameObject().children();
    // An index out of range, as on a route without points, gives the route's own place.
    if (i < 0 || i >= static_cast<int>(points.size())) return transform().position();
    return points[static_cast<std::size_t>(i)]->transform().position();
}

int PatrolRoute::next(int i, bool& forward) const {
    const int n = pointCount();
    if (n < 2) return 0;
    // With 4 points, forward from 3 gives 0 and backward from 0 gives 3; adding n - 1 keeps the
    // sum from going negative.
    if (loop) return forward ? (i + 1) % n : (i + n - 1) % n;
    // At an end the caller's direction is turned before the step: with 3 points, forward from 2
    // gives 1 and leaves forward false.
    if (forward && i + 1 >= n) forward = false;
    else if (!forward && i <= 0) forward = true;
    return forward ? i + 1 : i - 1;
}

int PatrolRoute::nearest(engine::Vector3 position) const {
    int best = 0;
    float bestDistance = 0;
    for (int i = 0; i < pointCount(); ++i) {
        const float d = engine::distance(point(i), position);
        // The first point sets the mark. On a tie the earlier point stays, and an empty route
        // gives 0.
        if (i == 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

bool PatrolRoute::usable() {
    // The check runs once and its answer is kept, so faults are logged once and later changes to
    // the points go unnoticed.
    if (checked_) return usable_;
    checked_ = true;
    const std::vector<std::string> faults = routeFaults(*this);
    for (const std::string& fault : faults) engine::logError(fault);
    usable_ = faults.empty();
    return usable_;
}

}  // namespace kit
