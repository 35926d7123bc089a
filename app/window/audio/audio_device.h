#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

namespace commando::window {

// SDL's audio output, 16-bit stereo, fed by queueing what the mixer made (no callback thread).
class AudioDevice {
public:
    // Opens the default output; none when the machine has no sound, with why in whyNot.
    static std::unique_ptr<AudioDevice> open(int rate, std::string& whyNot);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Stereo frames queued and not yet played.
    int queuedFrames() const;
    void queue(const std::vector<std::int16_t>& frames);

private:
    AudioDevice() = default;
    SDL_AudioDeviceID device_ = 0;
};

}  // namespace commando::window
