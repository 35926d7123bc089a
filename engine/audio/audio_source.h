#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays a clip. A clip plays in real time (a time scale of 0 does not hold it) for its length, or
// on and on when looping; a source that follows game time plays by the scaled clock instead, so a
// paused game holds it. Disabling the source stops it.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;  // for the front end; how long a clip plays does not depend on it
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip each time the source is enabled
    bool followsGameTime = false;  // held while the time scale is 0 (sounds of the world, not music)
    // 0: heard the same everywhere (music, clicks); 1: from the object's place, fading with distance
    // from the listener and panned to its side.
    float spatialBlend = 0;
    float minDistance = 1;   // metres within which a 3D source is heard at full volume
    float maxDistance = 60;  // metres beyond which it is not heard

    void listFields(FieldList& fields) override;
    void onEnabled() override;
    void onDisabled() override;

    // Starts the clip from the beginning; without a clip, an error line and nothing plays.
    void play();
    void stop();
    // Holds the clip where it is; unPause() goes on from there, play() starts over.
    void pause();
    void unPause();
    // Plays a clip once over whatever plays; it does not change the source's clip or isPlaying().
    void playOneShot(const std::shared_ptr<AudioClip>& shot);

    // From play until the clip's length has passed (always while looping); held while paused.
    bool isPlaying() const;
    // What the listener hears: volume × the master volume; 0 when muted or the listener is paused.
    float effectiveVolume() const;
    // Seconds into the clip (held while paused); how far a front end that joins late starts in.
    double time() const;
    bool isPaused() const { return state_ == State::Paused; }

    // For tests: clips started with play(), clips played as one-shots, and the last one-shot.
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }

private:
    enum class State { Stopped, Playing, Paused };
    double clockNow() const;  // the clock this source plays by
    double elapsed() const;

    State state_ = State::Stopped;
    double startedAt_ = 0;  // listener playback time the clip started
    double heldAt_ = 0;     // seconds into the clip when paused
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
};

}  // namespace engine
