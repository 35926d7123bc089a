#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The seeded generator that serves every random draw of one app run. The engine (a Mersenne twister)
// is the same on every standard library, and so are the draws: they are made from its raw output by
// our own arithmetic, not by the library's distributions, whose results differ between libraries.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}

    void seed(std::uint32_t seed) { generator_.seed(seed); }
    // 0 to 1, both included.
    float value();
    // min to max, both included; min when max is not above it.
    float range(float min, float max);
    // min included, max excluded, every value equally likely; min when the range is empty.
    int range(int min, int max);

    // The draws' arithmetic on one raw output of the engine.
    // 24 bits of it over 0 to 1, both ends included (0 gives 0, all ones gives 1).
    static float unitFromBits(std::uint32_t bits);
    // min + (max - min) * unit, never beyond max (float rounding could step past it), max at unit 1.
    static float between(float min, float max, float unit);

    // The running app's random generator. Outside a run (no App is current) it throws NoCurrentRun:
    // there is no stand-in to fall back on.
    static Random& current();
    static void setCurrent(Random* random);

private:
    std::mt19937 generator_;
};

}  // namespace engine
