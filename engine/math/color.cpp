/*
 * Blends two colours, alpha included, without overshooting either end when t leaves 0..1.
 */
#include "engine/math/color.h"

#include <algorithm>

namespace engine {

Color lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace engine
