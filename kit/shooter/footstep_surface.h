#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace kit {

// Ground that sounds its own way under the player's feet (a metal floor among the jungle's earth):
// the player rig's steps on it play this clip instead of the rig's own.
class FootstepSurface : public engine::Component {
    ENGINE_COMPONENT(FootstepSurface)
public:
    std::shared_ptr<engine::AudioClip> footstepSound;

    void listFields(engine::FieldList& fields) override;
};

}  // namespace kit
