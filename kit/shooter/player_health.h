#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"

namespace kit {

// The player's hit points, on the player character. When they are used up the player dies: the rig
// stops, and 1.5 s of game time later the cross-hair and HUD canvas go off, the level-failed panel
// comes on, the touch controls go off and the time scale becomes 0. The panels are level design.
// Once a mission is over (won or lost) the player is spared: nothing takes hit points away, and a
// level-failed panel still on its way stays away.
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
    // The same for a hit from an attacker at from (a world position): a hit that took hit points
    // away is told through hurtFrom, which the damage direction overlay follows.
    void damage(float amount, engine::Vector3 from);
    // Sets the hit points (0 or less kills, like a hit).
    void setHitPoints(float value);
    // Adds hit points up to the maximum; the dead are not healed.
    void heal(float amount);
    bool dead() const { return dead_; }
    // From now on no hit points are lost and no death comes.
    void spare();
    bool spared() const { return spared_; }

    // Raised after every change of the hit points (hits, healing, death), for the HUD's bar.
    engine::Event<> hitPointsChanged;
    // Raised after a hit from an attacker that took hit points away, with where the attacker was.
    engine::Event<engine::Vector3> hurtFrom;

private:
    void die();
    engine::Sequence showLevelFailed();

    void changeTo(float value);

    bool dead_ = false;
    bool spared_ = false;
};

}  // namespace kit
