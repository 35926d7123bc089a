/*
 * Reads the stored setting afresh on each call, so no copy kept here can fall out of step.
 */
#include "frontend/sound_choice.h"

#include "engine/audio/audio_listener.h"
#include "engine/services/stored_settings.h"
#include "progress/stored_keys.h"

namespace commando {

bool soundChosenOn() { return engine::Prefs::getInt(stored::Sound, 1) != 0; }

void applySoundChoice() { engine::AudioListener::setVolume(soundChosenOn() ? 1.0f : 0.0f); }

}  // namespace commando
