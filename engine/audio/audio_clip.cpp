/*
 * Makes clips and converts them to and from the text form used in fields, where reading builds a
 * new clip instead of changing the shared one.
 */
#include "engine/audio/audio_clip.h"

#include <charconv>

#include "engine/core/field_list.h"
#include "engine/text/format.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds > 0 ? lengthSeconds : 0.0f);
}

std::string assetName(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name : "none"; }

std::string clipText(const std::shared_ptr<AudioClip>& clip) {
    return clip ? clip->name + ":" + shortestFloat(clip->length) : "none";
}

bool readClip(std::string_view text, std::shared_ptr<AudioClip>& clip) {
    if (text == "none") return clip = nullptr, true;
    // The last colon separates the length, so a name may hold colons itself: "a:b:1.5" gives "a:b"
    // and 1.5.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    float seconds = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + colon + 1, end, seconds);
    // The negated comparison also refuses NaN, which a plain test for below zero would let
    // through.
    if (error != std::errc() || stop != end || !(seconds >= 0)) return false;
    clip = AudioClip::create(std::string(text.substr(0, colon)), seconds);
    return true;
}

void addClipField(FieldList& fields, std::string_view name, std::shared_ptr<AudioClip>& clip) {
    // Both functions hold a reference to clip, so it must outlive the field list.
    fields.addCustom(name, [&clip] { return clipText(clip); }, [&clip](std::string_view text) { return readClip(text, clip); });
}

}  // namespace engine
