#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class FieldList;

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

// A clip as scene data writes it: "NAME:SECONDS" ("click:0.15"), or "none" for no clip.
std::string clipText(const std::shared_ptr<AudioClip>& clip);
// Reads that text into clip; false, leaving clip as it was, for any other text.
bool readClip(std::string_view text, std::shared_ptr<AudioClip>& clip);
// Lists a clip field that reads and writes that text (scene files, the runner's set).
void addClipField(FieldList& fields, std::string_view name, std::shared_ptr<AudioClip>& clip);

}  // namespace engine
