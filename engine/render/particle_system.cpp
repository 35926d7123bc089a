#include "engine/render/particle_system.h"

#include <string>

namespace engine {

void ParticleSystem::listFields(FieldList& fields) {
    COMMANDO_FIELD(fields, playOnAwake);
    COMMANDO_FIELD(fields, emissionRate);
    fields.addReadOnly("isPlaying", [this] { return std::string(playing_ ? "true" : "false"); });
    fields.addOperation("play", [this] { play(); });
    fields.addOperation("stop", [this] { stop(); });
}

void ParticleSystem::onCreated() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing_ = true;
    ++playCount_;
}

void ParticleSystem::stop() { playing_ = false; }

}  // namespace engine
