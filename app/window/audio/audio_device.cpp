#include "app/window/audio/audio_device.h"

#include <filesystem>
#include <system_error>

namespace commando::window {

namespace {

// Whether this machine may play sound at all: a sound card, or a sound server to talk to. Without
// either, SDL is not asked, so the sound libraries print nothing of their own about what is missing.
bool soundMayBeHere() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return true;
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error)) return true;
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path folder(runtime);
        for (const char* socket : {"pulse/native", "pipewire-0"})
            if (std::filesystem::exists(folder / socket, error)) return true;
    }
    return false;
#else
    return true;
#endif
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::open(int rate, std::string& whyNot) {
    if (!soundMayBeHere()) {
        whyNot = "no sound card and no sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        whyNot = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    std::unique_ptr<AudioDevice> device(new AudioDevice);
    // SDL converts to whatever the hardware takes.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (device->device_ == 0) {
        whyNot = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

AudioDevice::~AudioDevice() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::queuedFrames() const { return static_cast<int>(SDL_GetQueuedAudioSize(device_) / 4); }

void AudioDevice::queue(const std::vector<std::int16_t>& frames) {
    if (!frames.empty()) SDL_QueueAudio(device_, frames.data(), static_cast<Uint32>(frames.size() * sizeof(std::int16_t)));
}

}  // namespace commando::window
