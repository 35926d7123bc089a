#pragma once

#include "engine/math/vector.h"

namespace engine {

// An axis-aligned box in world space, given by its centre and half its size on each axis.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    static Bounds fromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    bool contains(Vector3 point) const;
    bool intersects(const Bounds& other) const;
    // The point of the box nearest to point (point itself when it lies inside).
    Vector3 closestPoint(Vector3 point) const;
};

}  // namespace engine
