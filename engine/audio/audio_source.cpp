/*
 * Tracks where a source is in its clip by arithmetic on a clock, with no update per frame. Playing
 * stores a start time, pausing stores the seconds already played, and the queries work out the
 * rest when asked. One-shots are only recorded and counted, apart from that state.
 */
#include "engine/audio/audio_source.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/math/scalar.h"
#include "engine/text/format.h"

namespace engine {

void AudioSource::listFields(FieldList& fields) {
    addClipField(fields, "clip", clip);
    COMMANDO_FIELD(fields, volume);
    COMMANDO_FIELD(fields, pitch);
    COMMANDO_FIELD(fields, loop);
    COMMANDO_FIELD(fields, mute);
    COMMANDO_FIELD(fields, playOnAwake);
    COMMANDO_FIELD(fields, followsGameTime);
    COMMANDO_FIELD(fields, spatialBlend);
    COMMANDO_FIELD(fields, minDistance);
    COMMANDO_FIELD(fields, maxDistance);
    fields.addReadOnly("isPlaying", [this] { return std::string(isPlaying() ? "true" : "false"); });
    fields.addReadOnly("playCount", [this] { return decimal(playCount_); });
    fields.addReadOnly("oneShotCount", [this] { return decimal(oneShotCount_); });
    fields.addReadOnly("lastOneShot", [this] { return assetName(lastOneShot_); });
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
    // Playing again while already playing or paused restarts the clip, since only the start time
    // is replaced.
    startedAt_ = clockNow();
    ++playCount_;
}

void AudioSource::stop() { state_ = State::Stopped; }

void AudioSource::pause() {
    // Besides a stopped source, this skips a clip that has run out, whose state_ is still Playing.
    if (!isPlaying()) return;
    heldAt_ = elapsed();
    state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ != State::Paused) return;
    // Moves the start so that elapsed() resumes at the held place: 1.5 s held and a clock at 20
    // give a start of 18.5.
    startedAt_ = clockNow() - heldAt_;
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

// The listener's clock stands still while the listener is paused, so real-time sources hold their
// place without a change of state_.
double AudioSource::clockNow() const { return followsGameTime ? Time::timePrecise() : AudioListener::playbackTime(); }

double AudioSource::elapsed() const { return clockNow() - startedAt_; }

double AudioSource::time() const {
    if (state_ == State::Paused) return heldAt_;
    if (state_ != State::Playing || !clip) return 0;
    double seconds = elapsed();
    // Wraps into the current pass: 5 s into a looping 2 s clip gives 1. A length of 0 is left out
    // because fmod by zero gives NaN.
    if (loop && clip->length > 0) seconds = std::fmod(seconds, static_cast<double>(clip->length));
    return seconds;
}

bool AudioSource::isPlaying() const {
    if (state_ != State::Playing || !clip) return false;
    // The end of a clip is found here by comparing times; nothing sets state_ to Stopped when it
    // runs out.
    return loop || elapsed() < clip->length;
}

float AudioSource::effectiveVolume() const {
    if (mute || AudioListener::paused()) return 0;
    return clamp01(volume) * AudioListener::volume();
}

}  // namespace engine
