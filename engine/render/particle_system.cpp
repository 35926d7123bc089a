/*
 * Keeps whether a particle effect is playing and since when, and lists its fields and its play and
 * stop operations. play() stamps the time, and update() compares that stamp with the clock to end
 * a timed effect.
 */
#include "engine/render/particle_system.h"

#include <string>

#include "engine/core/time.h"

namespace engine {

void ParticleSystem::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, playOnAwake);
    COMMANDO_FIELD(fields, emissionRate);
    COMMANDO_FIELD(fields, burst);
    COMMANDO_FIELD(fields, duration);
    COMMANDO_FIELD(fields, particleLifetime);
    COMMANDO_FIELD(fields, speed);
    COMMANDO_FIELD(fields, speedSpread);
    COMMANDO_FIELD(fields, spread);
    COMMANDO_FIELD(fields, gravity);
    COMMANDO_FIELD(fields, drag);
    COMMANDO_FIELD(fields, startSize);
    COMMANDO_FIELD(fields, endSize);
    COMMANDO_FIELD(fields, startColor);
    COMMANDO_FIELD(fields, endColor);
    COMMANDO_FIELD(fields, additive);
    COMMANDO_FIELD(fields, texture);
    COMMANDO_FIELD(fields, maxParticles);
    fields.addReadOnly("isPlaying", [this] { return std::string(playing_ ? "true" : "false"); });
    fields.addOperation("play", [this] { play(); });
    fields.addOperation("stop", [this] { stop(); });
}

void ParticleSystem::onCreated() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    const double now = Time::timePrecise();
    // With duration 2 and play() at 10.0, the first update at 12.0 or later stops it.
    if (playing_ && duration > 0 && now >= playedAt_ + duration) stop();
}

// Calling this during play restarts the duration from now and raises the count again.
void ParticleSystem::play() {
    playing_ = true;
    ++playCount_;
    playedAt_ = Time::timePrecise();
}

void ParticleSystem::stop() { playing_ = false; }

}  // namespace engine
