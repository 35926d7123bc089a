#include "engine/core/random.h"

namespace engine {

namespace {
Random fallbackRandom;
Random* currentRandom = &fallbackRandom;
}  // namespace

float Random::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(generator_); }

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

Random& Random::current() { return *currentRandom; }
void Random::setCurrent(Random* random) { currentRandom = random ? random : &fallbackRandom; }

}  // namespace engine
