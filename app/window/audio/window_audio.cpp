#include "app/window/audio/window_audio.h"

#include <algorithm>
#include <cmath>

#include "app/window/audio/audio_device.h"
#include "app/window/audio/wav_file.h"
#include "app/window/scene_renderer.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/run/app.h"

namespace commando::window {

namespace {
constexpr double deviceLead = 0.07;    // seconds of sound kept queued ahead of the speaker
constexpr double deviceBacklog = 0.5;  // more than this queued (frames faster than real time): not queued
constexpr int shotsPerFrame = 4;       // one-shots of one source started in one frame, at most
// A clip that began less than this ago starts from its beginning: the offset is only the frames
// since it was played, and skipping them would cut a click's or a shot's attack. Further in, the
// window joins a clip that plays on (the music when the window opens).
constexpr double joinLate = 0.25;
}  // namespace

WindowAudio::WindowAudio(const AudioOptions& options, std::ostream& out) : options_(options) {
    std::optional<std::filesystem::path> folder = options.sounds ? options.sounds : ClipBank::findFolder();
    if (!folder) out << "commando: no sounds folder (assets/sounds) beside the program or in its source tree; the game plays silently\n";
    bank_ = std::make_unique<ClipBank>(folder.value_or(std::filesystem::path()));
    if (options.device) {
        std::string whyNot;
        device_ = AudioDevice::open(rate, whyNot);
        if (!device_) out << "commando: no audio device (" << whyNot << "); the game plays on without sound\n";
    }
    if (options.file) {
        file_ = std::make_unique<WavWriter>(*options.file, rate);
        if (!file_->good()) {
            out << "commando: the audio file " << options.file->string() << " cannot be written\n";
            file_.reset();
        }
    }
}

WindowAudio::~WindowAudio() = default;

void WindowAudio::follow(engine::AudioSource& source, const Listener& listener, float master, float scale) {
    Track& track = tracks_[&source];
    if (track.lifetime.lock() != source.lifetime()) {
        mixer_.stop(track.voice);  // another source now at the same address
        track = Track();
        track.lifetime = source.lifetime();
    }
    track.seen = true;
    const StereoGains place = spatialGains(listener, source.transform().position(), source.spatialBlend, source.minDistance, source.maxDistance);
    const float loudness = source.effectiveVolume() * master;
    const StereoGains gains{place.left * loudness, place.right * loudness};
    const bool held = source.followsGameTime && scale <= 0;
    const float pitch = source.pitch > 0 ? source.pitch : 0;

    // The clip of play(): restarted when played again, stopped when it stops or is paused.
    const bool playing = source.isPlaying();
    if (!playing || source.playCount() != track.plays) {
        mixer_.stop(track.voice);
        track.voice = Mixer::none;
        track.sounded = false;
    }
    track.plays = source.playCount();
    if (playing && !track.sounded) {
        track.sounded = true;
        const double at = source.time() < joinLate ? 0 : source.time();
        if (const SoundSamples* sound = bank_->find(source.clip->name)) track.voice = mixer_.start(*sound, at, source.loop, gains, pitch);
    }
    mixer_.set(track.voice, gains, pitch, held);

    // One-shots play over it and out to their end, even when the source goes.
    const int newShots = std::min(source.oneShotCount() - track.oneShots, shotsPerFrame);
    track.oneShots = source.oneShotCount();
    if (newShots > 0 && source.lastOneShot())
        if (const SoundSamples* sound = bank_->find(source.lastOneShot()->name))
            for (int i = 0; i < newShots; ++i) track.shots.push_back(mixer_.start(*sound, 0, false, gains, pitch));
    std::erase_if(track.shots, [this](Mixer::VoiceId v) { return !mixer_.playing(v); });
    for (Mixer::VoiceId shot : track.shots) mixer_.set(shot, gains, pitch, held);
}

void WindowAudio::update(engine::App& app, double seconds, bool pacedByDevice) {
    Listener listener;
    if (const engine::Camera* camera = SceneRenderer::viewCamera(app)) {
        const engine::Transform& eye = camera->transform();
        listener = {eye.position(), eye.right(), eye.forward()};
    }
    const float master = options_.mute ? 0.0f : 1.0f;
    for (auto& [source, track] : tracks_) track.seen = false;
    for (engine::AudioSource* source : app.world().findObjectsOfType<engine::AudioSource>())
        if (source->enabled()) follow(*source, listener, master, app.clock().scale);
    // A source gone (its object destroyed, switched off, its scene unloaded) stops its clip.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        mixer_.stop(it->second.voice);
        it = tracks_.erase(it);
    }

    int frames = 0;
    if (pacedByDevice && device_) {
        frames = std::max(0, static_cast<int>(deviceLead * rate) - device_->queuedFrames());
    } else {
        owed_ += seconds * rate;
        frames = static_cast<int>(std::floor(owed_));
        owed_ -= frames;
    }
    if (frames <= 0) return;
    block_.clear();
    mixer_.mix(frames, block_);
    if (device_ && device_->queuedFrames() < static_cast<int>(deviceBacklog * rate)) device_->queue(block_);
    if (file_) file_->write(block_);
}

}  // namespace commando::window
