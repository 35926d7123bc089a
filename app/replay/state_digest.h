#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class App;
}

namespace commando::replay {

// A digest of the game's state at the end of a frame: per active object its name, world position and
// rotation, its hit points and ammunition where it has them; with the scene, the game time and time
// scale, the run counters and the coin balance. Two runs fed the same agree bit for bit.
struct StateDigest {
    struct Object {
        std::string name;
        std::uint32_t digest;
    };
    std::uint32_t total = 0;
    std::vector<Object> objects;  // the active objects, in the world's order

    static StateDigest of(engine::App& app);
    std::vector<std::uint32_t> objectDigests() const;
};

// A digest as it is printed: "0x" and eight hexadecimal digits.
std::string hexDigest(std::uint32_t digest);

}  // namespace commando::replay
