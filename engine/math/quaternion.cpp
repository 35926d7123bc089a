/*
 * Builds, combines and applies rotations held as quaternions, and converts them to and from Euler
 * angles in degrees. euler() multiplies three angleAxis() turns, and eulerAngles() undoes that
 * same order, so the two must change together. Rotating a vector and measuring or blending
 * rotations rely on unit length, which lookRotation() and slerp() restore before returning.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <numbers>

namespace engine {

namespace {
constexpr float degreesToRadians = std::numbers::pi_v<float> / 180.0f;
constexpr float radiansToDegrees = 180.0f / std::numbers::pi_v<float>;

float wrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 below.
    float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0 ? wrapped + 360.0f : wrapped;
}
}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    // Quaternions store half the angle: 90 degrees about up gives (0, 0.707, 0, 0.707).
    float half = degrees * degreesToRadians * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(float xDegrees, float yDegrees, float zDegrees) {
    // The rightmost factor acts first on a vector, so the roll about z comes first and the yaw
    // about y last.
    return angleAxis(yDegrees, Vector3::up()) * angleAxis(xDegrees, Vector3::right()) *
           angleAxis(zDegrees, Vector3::forward());
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-8f) return identity();
    return {x / m, y / m, z / m, w / m};
}

// Order matters: a * b applies b first, then a.
Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Gives the same result as q * v * inverse for a unit q, with two cross products. For 90 degrees
// about up and v = (0, 0, 1), t is (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1)
// turns forward into right.
Vector3 operator*(Quaternion q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-10f) return identity();
    Vector3 r = cross(up, f).normalized();
    // When forward runs along up, their cross product vanishes and normalized() returns zero;
    // world forward then stands in for up.
    if (r.sqrMagnitude() < 1e-10f) r = cross(Vector3::forward(), f).normalized();
    Vector3 u = cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float trace = r.x + u.y + f.z;
    Quaternion q;
    // Each branch first works out a component large enough to divide by. A half turn about up has
    // trace -1 and takes the y branch with s = 4, giving (0, 1, 0, 0).
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (r.x > u.y && r.x > f.z) {
        float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of euler(): y (yaw), then x (pitch), then z (roll).
    float sinPitch = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinPitch = std::clamp(sinPitch, -1.0f, 1.0f);
    float pitch = std::asin(sinPitch);
    float yaw = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
    float roll = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
    // Pitch comes from asin, so it lies within 90 degrees of level before wrapping: -30 reads as
    // 330, and euler(120, 0, 0) reads back as the equal rotation (60, 180, 180).
    return {wrapDegrees(pitch * radiansToDegrees), wrapDegrees(yaw * radiansToDegrees),
            wrapDegrees(roll * radiansToDegrees)};
}

float angle(Quaternion a, Quaternion b) {
    // q and -q are the same rotation, so the sign is dropped and the result lies within 0..180.
    float d = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::min(d, 1.0f)) * radiansToDegrees;
}

Quaternion slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0) {  // the same rotation, the other way round: take the shorter arc
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1 - t, wb = t;
    // Near d = 1 the sine below approaches 0 and the division would lose its accuracy.
    if (d < 0.9995f) {  // close rotations fall back to a straight blend, which is then exact enough
        float theta = std::acos(d);
        float s = std::sin(theta);
        wa = std::sin(wa * theta) / s;
        wb = std::sin(wb * theta) / s;
    }
    return Quaternion{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
}

}  // namespace engine
