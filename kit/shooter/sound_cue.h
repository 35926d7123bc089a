#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace kit {

// Plays clip once through the audio source on object or the nearest above it, when there are both:
// how the shooter kit's parts make their sounds (the window hears them; headless they are counted).
void playCue(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip);
void playCue(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip);

}  // namespace kit
