#include "engine/core/random.h"

#include <algorithm>
#include <limits>

#include "engine/core/current_run.h"

namespace engine {

namespace {
Random* currentRandom = nullptr;
constexpr std::uint32_t unitSteps = (1u << 24) - 1;  // a float holds every whole number up to 2^24 exactly
}  // namespace

float Random::unitFromBits(std::uint32_t bits) {
    return static_cast<float>(bits >> 8) / static_cast<float>(unitSteps);
}

float Random::between(float min, float max, float unit) {
    if (unit >= 1.0f) return max;
    return std::min(max, min + (max - min) * unit);
}

float Random::value() { return unitFromBits(static_cast<std::uint32_t>(generator_())); }

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    return between(min, max, value());
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    // The span fits 32 bits even from the lowest to the highest int. Outputs below 2^32 mod span are
    // drawn again, so that what is left divides evenly into span values.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    const std::uint32_t rejectBelow = (0u - span) % span;
    std::uint32_t bits;
    do {
        bits = static_cast<std::uint32_t>(generator_());
    } while (bits < rejectBelow);
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(bits % span));
}

Random& Random::current() { return currentOf(currentRandom, "Random::current()"); }
void Random::setCurrent(Random* random) { currentRandom = random; }

}  // namespace engine
