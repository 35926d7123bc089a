#include "engine/audio/audio_clip.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds > 0 ? lengthSeconds : 0.0f);
}

std::string assetName(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->name : "none"; }

}  // namespace engine
