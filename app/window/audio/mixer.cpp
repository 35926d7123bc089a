#include "app/window/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/math/scalar.h"

namespace commando::window {

namespace {
constexpr float panWidth = 0.8f;       // a sound fully to one side still reaches the other ear a little
constexpr float behindQuieter = 0.3f;  // the share of loudness a sound right behind loses
constexpr float behindMuffled = 0.7f;  // the share of a sound right behind that is low-passed
constexpr float muffleCutoff = 1200;   // Hz
constexpr float maxPitch = 4;
constexpr float limiterRelease = 0.25f;  // s for the limiter's gain to come most of the way back
}  // namespace

StereoGains spatialGains(const Listener& listener, engine::Vector3 source, float spatialBlend, float minDistance, float maxDistance) {
    const float blend = engine::clamp01(spatialBlend);
    if (blend <= 0) return {};
    const engine::Vector3 offset = source - listener.position;
    const float distance = offset.magnitude();
    const float nearest = std::max(minDistance, 0.01f);
    const float farthest = std::max(maxDistance, nearest);
    float loudness = nearest / std::max(distance, nearest);
    // The last fifth of the range fades to nothing, so a sound does not stop short at the edge.
    loudness *= engine::clamp01((farthest - distance) / (0.2f * farthest));
    float left = 1, right = 1, muffle = 0;
    if (distance > 1e-4f) {
        const engine::Vector3 towards = offset / distance;
        const float side = std::clamp(engine::dot(towards, listener.right), -1.0f, 1.0f) * panWidth;
        const float ahead = engine::dot(towards, listener.forward);
        const float angle = (side + 1) * 0.25f * 3.14159265f;
        left = std::sqrt(2.0f) * std::cos(angle);
        right = std::sqrt(2.0f) * std::sin(angle);
        if (ahead < 0) {
            loudness *= 1 + behindQuieter * ahead;
            muffle = -ahead * behindMuffled;
        }
    }
    return {1 - blend + blend * loudness * left, 1 - blend + blend * loudness * right, blend * muffle};
}

Mixer::Voice* Mixer::find(VoiceId voice) {
    for (Voice& v : voices_)
        if (v.id == voice) return &v;
    return nullptr;
}

Mixer::VoiceId Mixer::start(const SoundSamples& sound, double atSeconds, bool loop, StereoGains gains, float pitch) {
    if (sound.samples.empty() || sound.rate <= 0) return none;
    double position = std::max(atSeconds, 0.0) * sound.rate;
    const auto length = static_cast<double>(sound.samples.size());
    if (loop) position = std::fmod(position, length);
    if (position >= length) return none;
    voices_.push_back({next_, &sound, position, loop, gains, gains, pitch});
    return next_++;
}

void Mixer::set(VoiceId voice, StereoGains gains, float pitch, bool held) {
    if (Voice* v = find(voice)) {
        v->target = gains;
        v->pitch = pitch;
        v->held = held;
    }
}

void Mixer::stop(VoiceId voice) {
    std::erase_if(voices_, [voice](const Voice& v) { return v.id == voice; });
}

bool Mixer::playing(VoiceId voice) const {
    return std::any_of(voices_.begin(), voices_.end(), [voice](const Voice& v) { return v.id == voice; });
}

void Mixer::mix(int frames, std::vector<std::int16_t>& out) {
    if (frames <= 0) return;
    mixed_.assign(static_cast<std::size_t>(frames) * 2, 0.0f);
    const float smoothing = 1 - std::exp(-2 * 3.14159265f * muffleCutoff / static_cast<float>(rate_));
    for (Voice& v : voices_) {
        if (v.held) continue;
        const std::vector<float>& samples = v.sound->samples;
        const auto length = static_cast<double>(samples.size());
        const double step = std::clamp(v.pitch, 0.0f, maxPitch) * v.sound->rate / rate_;
        for (int f = 0; f < frames && !v.done; ++f) {
            const float along = static_cast<float>(f) / static_cast<float>(frames);
            const float left = v.gains.left + (v.target.left - v.gains.left) * along;
            const float right = v.gains.right + (v.target.right - v.gains.right) * along;
            const float muffle = v.gains.muffle + (v.target.muffle - v.gains.muffle) * along;
            // Linear interpolation between the two samples around the position.
            const auto at = static_cast<std::size_t>(v.position);
            const float part = static_cast<float>(v.position - static_cast<double>(at));
            const float here = samples[at];
            const std::size_t after = at + 1 < samples.size() ? at + 1 : (v.loop ? 0 : at);
            const float clear = here + (samples[after] - here) * part;
            v.low += smoothing * (clear - v.low);
            const float sample = clear + (v.low - clear) * muffle;
            mixed_[static_cast<std::size_t>(f) * 2] += sample * left;
            mixed_[static_cast<std::size_t>(f) * 2 + 1] += sample * right;
            v.position += step;
            if (v.position >= length) {
                if (v.loop) v.position = std::fmod(v.position, length);
                else v.done = true;
            }
        }
        v.gains = v.target;
    }
    std::erase_if(voices_, [](const Voice& v) { return v.done; });
    // A limiter instead of clipping: when the sum would go past full scale, the whole mix is turned
    // down at once to fit, and comes back up slowly, so overlapping shots stay shots, not crackle.
    const float recover = 1 - std::exp(-1 / (limiterRelease * static_cast<float>(rate_)));
    out.reserve(out.size() + mixed_.size());
    for (std::size_t i = 0; i < mixed_.size(); i += 2) {
        limit_ += (1 - limit_) * recover;
        const float peak = std::max(std::abs(mixed_[i]), std::abs(mixed_[i + 1]));
        if (peak * limit_ > 1) limit_ = 1 / peak;
        for (std::size_t channel = i; channel < i + 2; ++channel)
            out.push_back(static_cast<std::int16_t>(std::lround(std::clamp(mixed_[channel] * limit_, -1.0f, 1.0f) * 32767.0f)));
    }
}

}  // namespace commando::window
