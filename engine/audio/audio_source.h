#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Plays a clip. A clip plays in real time (a time scale of 0 does not hold it) for its length, or
// on and on when looping. Disabling the source stops it.
class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1
    float pitch = 1;  // for the front end; how long a clip plays does not depend on it
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;  // plays the clip each time the source is enabled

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

    // For tests: clips started with play(), clips played as one-shots, and the last one-shot.
    int playCount() const { return playCount_; }
    int oneShotCount() const { return oneShotCount_; }
    const std::shared_ptr<AudioClip>& lastOneShot() const { return lastOneShot_; }

private:
    enum class State { Stopped, Playing, Paused };
    double elapsed() const;

    State state_ = State::Stopped;
    double startedAt_ = 0;  // listener playback time the clip started
    double heldAt_ = 0;     // seconds into the clip when paused
    int playCount_ = 0;
    int oneShotCount_ = 0;
    std::shared_ptr<AudioClip> lastOneShot_;
};

}  // namespace engine
