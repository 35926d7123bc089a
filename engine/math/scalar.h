#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

// t wrapped into 0..length.
inline float repeat(float t, float length) {
    if (length <= 0) return 0;
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Rises from 0 to length and falls back to 0, over and over, as t grows.
inline float pingPong(float t, float length) {
    float wrapped = repeat(t, length * 2.0f);
    return length - std::abs(wrapped - length);
}

// value + 1, staying at the largest int instead of overflowing.
inline int saturatingIncrement(int value) { return value < std::numeric_limits<int>::max() ? value + 1 : value; }

inline float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

}  // namespace engine
