#include "engine/audio/audio_source.h"

#include <charconv>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"

namespace engine {

namespace {

// A clip as scene data writes it: "NAME:SECONDS" ("click:0.15"), or "none" for no clip.
std::string clipText(const std::shared_ptr<AudioClip>& clip) {
    return clip ? clip->name + ":" + shortestFloat(clip->length) : "none";
}

bool readClip(std::string_view text, std::shared_ptr<AudioClip>& clip) {
    if (text == "none") return clip = nullptr, true;
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    float seconds = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + colon + 1, end, seconds);
    if (error != std::errc() || stop != end || !(seconds >= 0)) return false;
    clip = AudioClip::create(std::string(text.substr(0, colon)), seconds);
    return true;
}

}  // namespace

void AudioSource::listFields(FieldList& fields) {
    fields.addCustom("clip", [this] { return clipText(clip); }, [this](std::string_view text) { return readClip(text, clip); });
    fields.add("volume", volume);
    fields.add("pitch", pitch);
    fields.add("loop", loop);
    fields.add("mute", mute);
    fields.add("playOnAwake", playOnAwake);
    fields.addReadOnly("isPlaying", [this] { return std::string(isPlaying() ? "true" : "false"); });
    fields.addOperation("play", [this] { play(); });
    fields.addOperation("stop", [this] { stop(); });
    fields.addOperation("pause", [this] { pause(); });
    fields.addOperation("unPause", [this] { unPause(); });
}

void AudioSource::onEnabled() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::play() {
    if (!clip) {
        logError("AudioSource on " + name() + " has no clip to play");
        return;
    }
    state_ = State::Playing;
    startedAt_ = AudioListener::playbackTime();
    ++playCount_;
}

void AudioSource::stop() { state_ = State::Stopped; }

void AudioSource::pause() {
    if (!isPlaying()) return;
    heldAt_ = elapsed();
    state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    startedAt_ = AudioListener::playbackTime() - heldAt_;
    state_ = State::Playing;
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& shot) {
    if (!shot) {
        logError("AudioSource on " + name() + " was given no clip to play once");
        return;
    }
    lastOneShot_ = shot;
    ++oneShotCount_;
}

double AudioSource::elapsed() const { return AudioListener::playbackTime() - startedAt_; }

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip) return false;
    return loop || elapsed() < clip->length;
}

float AudioSource::effectiveVolume() const {
    if (mute || AudioListener::paused()) return 0;
    return clamp01(volume) * AudioListener::volume();
}

}  // namespace engine
