#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace kit {

// A thrown grenade: fuse seconds of game time after it is made it explodes, damaging every enemy
// within radius (full damage at the centre, falling to half at the edge) and the player when near,
// and is gone, leaving a copy of its explosion's effect template where it was.
class Grenade : public engine::Component {
    ENGINE_COMPONENT(Grenade)
public:
    float fuse = 2.5f;
    float radius = 6;
    float damage = 150;
    bool hurtsPlayer = true;
    std::shared_ptr<engine::AudioClip> explosionSound;  // through the grenade's audio source
    std::string explosionEffect = "Grenade Explosion";  // the template of the fire and smoke it leaves

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    void explode();
    bool exploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

}  // namespace kit
