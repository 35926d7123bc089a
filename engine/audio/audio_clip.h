#pragma once

#include <memory>
#include <string>

namespace engine {

// A sound asset, shared by every source that plays it. Headless, only its length matters: a source
// plays for that long.
struct AudioClip {
    AudioClip(std::string name, float length) : name(std::move(name)), length(length) {}
    // Negative or undefined lengths become 0.
    static std::shared_ptr<AudioClip> create(std::string name, float lengthSeconds);

    std::string name;
    float length;  // seconds
};

// The clip's name, or "none": how fields holding a clip read in the inspector.
std::string assetName(const std::shared_ptr<AudioClip>& clip);

}  // namespace engine
