#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace commando {

// The player's side of the sentry fight: each press of "Fire" casts a ray from the main camera through
// the pointer and, on an object tagged "Enemy", plays the shot and sends it "GetDamage" with Power.
class Damager : public engine::Component {
    ENGINE_COMPONENT(Damager)
public:
    int Power = 10;
    std::shared_ptr<engine::AudioClip> Shot;
    engine::Ref<engine::AudioSource> source;

    void listFields(engine::FieldList& fields) override;
    void update() override;
};

}  // namespace commando
