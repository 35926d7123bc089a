#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The seeded generator that serves every random draw of one app run.
class Random {
public:
    explicit Random(std::uint32_t seed = 1) : generator_(seed) {}

    void seed(std::uint32_t seed) { generator_.seed(seed); }
    // 0 to 1, both included.
    float value();
    // min to max, both included.
    float range(float min, float max);
    // min included, max excluded; min when the range is empty.
    int range(int min, int max);

    static Random& current();
    static void setCurrent(Random* random);

private:
    std::mt19937 generator_;
};

}  // namespace engine
