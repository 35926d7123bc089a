#pragma once

#include "engine/math/vector.h"

namespace engine {

// A rotation. Euler angles are in degrees, applied z, then x, then y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion euler(Vector3 degrees) { return euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    // The rotation that looks along forward with the given up direction.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

    Vector3 eulerAngles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    friend Quaternion operator*(Quaternion a, Quaternion b);
    friend Vector3 operator*(Quaternion q, Vector3 v);
    friend constexpr bool operator==(Quaternion a, Quaternion b) = default;
};

float angle(Quaternion a, Quaternion b);
// From a (t = 0) to b (t = 1) along the shorter arc, at an even angular rate; t is clamped to 0..1.
Quaternion slerp(Quaternion a, Quaternion b, float t);

}  // namespace engine
