#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

#include "engine/core/component.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace kit {

class AllyHealth;
class EnemyRegistry;
class PlayerHealth;

// What an enemy is doing.
enum class EnemyState { Idle, Alerted, Chasing, Attacking, Dead };
std::string_view stateName(EnemyState state);

// An enemy soldier: hit points and an AI. It stands idle until the player comes within sight (or
// something alerts it), turns towards the player for a moment, chases along the ground, steering round
// what blocks its way, and fires at the player in range; with no line of fire to the player it fires
// at an ally in range (AllyHealth) instead, standing. The AI thinks thinkInterval seconds apart;
// between thoughts each frame only carries out the last decision. It joins the scene's enemy registry
// while it is alive and active; once dead its colliders are switched off. Its object carries a
// kinematic body, so that trigger volumes (zones, doors) notice it as it walks. A dead enemy tips over
// backwards about its feet in fallSeconds of game time and lies there.
class EnemyCharacter : public engine::Component {
    ENGINE_COMPONENT(EnemyCharacter)
public:
    float hitPoints = 100;
    float sightRange = 30;
    float alertTime = 0.5f;    // seconds between noticing the player and giving chase
    float attackRange = 12;
    float moveSpeed = 3;       // metres per second
    float fireRate = 2;        // shots per second
    float damage = 5;          // per shot
    float thinkInterval = 0.1f;
    float stepAhead = 1;       // how far ahead the steering looks for obstacles
    float eyeHeight = 1.5f;    // where it looks and fires from, above its position
    float fallSeconds = 0.6f;  // from the killing hit to lying on the ground
    int obstacleMask = engine::Physics::allLayers;
    engine::Ref<PlayerHealth> target;         // the player; found by the tag "Player" when empty
    engine::Ref<EnemyRegistry> registry;      // the scene's registry when empty
    // Played through the audio source on the enemy: each shot, the shout when it notices the
    // player, and its death.
    std::shared_ptr<engine::AudioClip> shotSound, alertSound, deathSound;

    void listFields(engine::FieldList& fields) override;
    void onEnabled() override;
    void onDisabled() override;
    void update() override;

    // Takes hit points away; returns whether this hit killed the enemy. The dead take no damage.
    bool takeDamage(float amount);
    // Starts the chase at once (a shot, a grenade or a mission alert).
    void alert();
    // Fires no more (the mission is over).
    void ceaseFire() { ceaseFire_ = true; }
    EnemyState state() const { return state_; }
    bool dead() const { return state_ == EnemyState::Dead; }
    // How far the dead body has tipped over, 0 (standing) to 1 (lying); 0 while alive.
    float fallen() const { return fallen_; }
    // Game time of its last shot and of the last hit it took and lived; -1 before the first.
    double lastShotTime() const { return lastShotAt_; }
    double lastHitTime() const { return lastHitAt_; }
    float moveSpeedNow() const { return velocity_.magnitude(); }

private:
    void think();
    void die();
    void fall(float dt);
    void steer(engine::Vector3 towards);
    // Whether nothing but the aimed-at character stands between the eyes and to.
    bool clearLine(engine::Vector3 eye, engine::Vector3 to, const engine::Component& aimedAt) const;
    AllyHealth* allyInRange(engine::Vector3 from, engine::Vector3 eye) const;
    // Stands facing flat and fires at aimedAt when the weapon is ready; whether it fired.
    bool shoot(engine::Vector3 flat, engine::Vector3 aimedAt);
    void registerWithRegistry();
    static void switchOffColliders(engine::GameObject& object);

    EnemyState state_ = EnemyState::Idle;
    float thinkClock_ = 0;
    float alertedFor_ = 0;
    float fireCooldown_ = 0;
    bool ceaseFire_ = false;
    std::vector<engine::Ref<AllyHealth>> allies_;  // the scene's allies, looked up when enabled
    engine::Vector3 velocity_{};
    float fallen_ = 0;
    double lastShotAt_ = -1, lastHitAt_ = -1;
    engine::Quaternion standing_;  // the rotation it died in
};

}  // namespace kit
