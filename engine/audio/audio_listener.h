#pragma once

#include "engine/core/component.h"

namespace engine {

// The ears of the scene, usually on the main camera. The master volume and the pause switch are
// the run's, shared by every listener and source.
class AudioListener : public Component {
    ENGINE_COMPONENT(AudioListener)
public:
    // Master volume, 0..1; a new run starts at 1.
    static float volume();
    // Clamped to 0..1 (an undefined value reads as 0).
    static void setVolume(float volume);

    // While paused, every source holds its place and is silent.
    static bool paused();
    static void setPaused(bool paused);

    // Real seconds of this run during which the listener was not paused: the clock sources play by.
    static double playbackTime();
};

}  // namespace engine
