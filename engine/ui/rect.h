#pragma once

#include "engine/math/vector.h"

namespace engine {

// A rectangle on the reference canvas of 1280 x 720: origin top-left, y grows downwards.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    // Left and top edges are inside, right and bottom edges outside, so neighbouring cells share no point.
    bool contains(Vector2 point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
    Vector2 centre() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
