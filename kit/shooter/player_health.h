#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace kit {

// The player's hit points, on the player character. When they are used up the player dies: the rig
// stops, and 1.5 s of game time later the cross-hair and HUD canvas go off, the level-failed panel
// comes on, the touch controls go off and the time scale becomes 0. The panels are level design.
class PlayerHealth : public engine::Component {
    ENGINE_COMPONENT(PlayerHealth)
public:
    static constexpr float deathPanelDelay = 1.5f;

    float hitPoints = 100;
    float maxHitPoints = 100;
    engine::Ref<engine::GameObject> crossHair;
    engine::Ref<engine::GameObject> hudCanvas;
    engine::Ref<engine::GameObject> levelFailedPanel;
    engine::Ref<engine::GameObject> controlsCanvas;
    std::shared_ptr<engine::AudioClip> hurtSound;  // each hit, through the player's audio source

    void listFields(engine::FieldList& fields) override;

    // Takes hit points away; the hit that uses them up kills. A dead player takes no more damage.
    void damage(float amount);
    // Sets the hit points (0 or less kills, like a hit).
    void setHitPoints(float value);
    // Adds hit points up to the maximum; the dead are not healed.
    void heal(float amount);
    bool dead() const { return dead_; }

private:
    void die();
    engine::Sequence showLevelFailed();

    bool dead_ = false;
};

}  // namespace kit
