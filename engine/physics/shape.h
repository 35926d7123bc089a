#pragma once

#include <cstdint>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/bounds.h"

namespace engine {

// A collider's solid placed in the world: what the contact tests and ray casts work on.
struct Shape {
    enum class Kind : std::uint8_t { Box, Sphere, Capsule };

    Kind kind = Kind::Sphere;
    Vector3 center;                                                // the middle of every kind
    Vector3 axes[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};  // box: unit edge directions
    Vector3 halfSize;                                              // box: half the edge lengths along axes
    Vector3 halfSegment;  // capsule: its end spheres sit at center - halfSegment and center + halfSegment
    float radius = 0;     // sphere and capsule

    static Shape box(Vector3 center, Quaternion rotation, Vector3 halfSize);
    static Shape sphere(Vector3 center, float radius);
    static Shape capsule(Vector3 center, Vector3 halfSegment, float radius);

    Bounds bounds() const;
    // The point of the solid nearest to point (point itself when it lies inside).
    Vector3 closestPoint(Vector3 point) const;
};

// How two overlapping solids overlap: moving b by normal × depth (normal a unit vector from a towards
// b) separates them; point lies where they touch.
struct Penetration {
    Vector3 normal = Vector3::up();
    float depth = 0;
    Vector3 point;
};

// Whether the solids overlap (touching faces do not count), and how.
bool penetrate(const Shape& a, const Shape& b, Penetration& out);
bool overlap(const Shape& a, const Shape& b);

// Where a ray (unit direction) first enters the solid within maxDistance. A ray starting inside the
// solid does not hit it.
bool raycast(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal);

}  // namespace engine
