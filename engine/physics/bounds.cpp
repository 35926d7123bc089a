#include "engine/physics/bounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool Bounds::contains(Vector3 p) const {
    Vector3 d = p - center;
    return std::abs(d.x) <= extents.x && std::abs(d.y) <= extents.y && std::abs(d.z) <= extents.z;
}

bool Bounds::intersects(const Bounds& o) const {
    Vector3 d = o.center - center;
    return std::abs(d.x) <= extents.x + o.extents.x && std::abs(d.y) <= extents.y + o.extents.y &&
           std::abs(d.z) <= extents.z + o.extents.z;
}

Vector3 Bounds::closestPoint(Vector3 p) const {
    // min/max rather than clamp: a hand-made box with negative extents must not be undefined behaviour.
    Vector3 lo = min(), hi = max();
    return {std::min(std::max(p.x, lo.x), hi.x), std::min(std::max(p.y, lo.y), hi.y),
            std::min(std::max(p.z, lo.z), hi.z)};
}

}  // namespace engine
