#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/window/audio/clip_bank.h"
#include "app/window/audio/mixer.h"

namespace engine {
class App;
class AudioSource;
struct Lifetime;
}  // namespace engine

namespace commando::window {

class AudioDevice;
class WavWriter;

struct AudioOptions {
    bool device = true;                          // play through SDL's audio device
    bool mute = false;                           // silent for the whole run, whatever the game sets
    std::optional<std::filesystem::path> file;   // also write what was mixed as a WAV file
    std::optional<std::filesystem::path> sounds; // the sound files' folder; none: ClipBank::findFolder
};

// What the player hears: each frame it reads the app's audio sources (playing, clip, loop, volume,
// pitch, place, time-scale following) and the listener volume, and mixes them as heard from the
// camera the game is seen through, into the audio device and the --audio-out file.
class WindowAudio {
public:
    static constexpr int rate = 44100;

    // Says in one line on out when there is no audio device, no sounds folder or the file cannot be
    // written; the game plays on without that.
    WindowAudio(const AudioOptions& options, std::ostream& out);
    ~WindowAudio();
    WindowAudio(const WindowAudio&) = delete;
    WindowAudio& operator=(const WindowAudio&) = delete;

    // After the game frames of one display frame. seconds: how much game time they made; it sets how
    // much sound is mixed unless the device sets the pace (real time with a device).
    void update(engine::App& app, double seconds, bool pacedByDevice);

    bool hasDevice() const { return device_ != nullptr; }
    int voiceCount() const { return mixer_.voiceCount(); }

private:
    struct Track {
        std::weak_ptr<engine::Lifetime> lifetime;
        int plays = 0, oneShots = 0;
        bool sounded = false;  // this play's voice was started (it may have ended)
        Mixer::VoiceId voice = Mixer::none;
        std::vector<Mixer::VoiceId> shots;
        bool seen = false;
    };
    void follow(engine::AudioSource& source, const Listener& listener, float master, float scale);

    AudioOptions options_;
    std::unique_ptr<ClipBank> bank_;
    std::unique_ptr<AudioDevice> device_;
    std::unique_ptr<WavWriter> file_;
    Mixer mixer_{rate};
    std::map<const engine::AudioSource*, Track> tracks_;
    double owed_ = 0;  // frames due but not yet mixed
    std::vector<std::int16_t> block_;
};

}  // namespace commando::window
