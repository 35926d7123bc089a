/*
 * Plays one-shot sounds and does nothing when the clip or source is missing or the source is
 * inactive, so callers need no checks.
 */
#include "kit/shooter/sound_cue.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace kit {

void playCue(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (source && clip && source->isActiveAndEnabled()) source->playOneShot(clip);
}

void playCue(engine::GameObject& object, const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip) playCue(object.getComponentInParent<engine::AudioSource>(), clip);
}

}  // namespace kit
