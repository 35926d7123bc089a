#pragma once

#include <cstdint>
#include <vector>

#include "app/window/audio/wav_file.h"
#include "engine/math/vector.h"

namespace commando::window {

// Where the player hears from: the place and the facing of the camera the game is seen through.
struct Listener {
    engine::Vector3 position{};
    engine::Vector3 right{1, 0, 0};
    engine::Vector3 forward{0, 0, 1};
};

// How loud a sound comes out of each channel, and how much of its highs it loses (0 none, 1 the
// most): a sound behind the listener comes muffled.
struct StereoGains {
    float left = 1, right = 1;
    float muffle = 0;
};

// A source's gains as the listener hears it. A 3D source (spatialBlend 1) is at full volume within
// minDistance, fades with distance beyond it and is gone at maxDistance; it is panned to its side, and
// behind the listener it is a little quieter and muffled. A 2D source (spatialBlend 0) is the same in both ears.
StereoGains spatialGains(const Listener& listener, engine::Vector3 source, float spatialBlend, float minDistance, float maxDistance);

// Mixes the voices that play into 16-bit stereo. A voice plays one sound from a point in it, once
// or looping, at a pitch (a rate factor) and with gains that may change between blocks (each block
// slides from the old gains to the new, so changes make no clicks). A held voice keeps its place
// and is silent.
class Mixer {
public:
    using VoiceId = int;
    static constexpr VoiceId none = 0;

    explicit Mixer(int rate) : rate_(rate) {}
    int rate() const { return rate_; }

    VoiceId start(const SoundSamples& sound, double atSeconds, bool loop, StereoGains gains, float pitch);
    void set(VoiceId voice, StereoGains gains, float pitch, bool held);
    void stop(VoiceId voice);
    // Whether the voice is still there: a one-time sound ends by itself.
    bool playing(VoiceId voice) const;
    int voiceCount() const { return static_cast<int>(voices_.size()); }

    // Appends that many stereo frames (left, right interleaved) of every voice mixed; a sum past full
    // scale is turned down to fit rather than clipped.
    void mix(int frames, std::vector<std::int16_t>& out);

private:
    struct Voice {
        VoiceId id;
        const SoundSamples* sound;
        double position;  // in the sound's samples
        bool loop;
        StereoGains gains, target;
        float pitch;
        float low = 0;  // the muffling low-pass's state
        bool held = false;
        bool done = false;
    };
    Voice* find(VoiceId voice);

    int rate_;
    VoiceId next_ = 1;
    std::vector<Voice> voices_;
    std::vector<float> mixed_;
    float limit_ = 1;  // the limiter's gain on the whole mix
};

}  // namespace commando::window
