#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/math/vector.h"
#include "engine/physics/physics_world.h"

namespace engine {
class AudioSource;
}

namespace kit {

// One gun (or the grenades) of a weapon-list slot. ammo counts every round the weapon carries, the
// loaded ones included; up to magazineSize of them are loaded and reloading takes reloadTime seconds
// of game time. A shot casts a ray of range metres and damages what it meets; a weapon with a
// projectile throws a copy of it instead. Each shot kicks the gun back towards the shooter for a
// moment (its recoil, further for a gun of more damage) and is told to the run's VisualEvents.
class Weapon : public engine::Component {
    ENGINE_COMPONENT(Weapon)
public:
    bool owned = false;
    bool selectableInCycle = false;  // the weapon-switch control stops at it
    int ammo = 30;
    int maxAmmo = 90;
    int magazineSize = 30;
    float fireRate = 8;     // shots per second
    float damage = 25;
    float reloadTime = 1.5f;
    float range = 100;
    float zoomFieldOfView = 0;  // the view while aiming; 0 keeps the camera's
    int hitMask = engine::Physics::allLayers;
    engine::Template projectile;  // thrown instead of casting a ray (grenades)
    float throwSpeed = 15;
    // Played through the audio source on the weapon or above it: each shot (or throw), each reload
    // started and the trigger pulled with no rounds left. The impact sound plays where a shot's ray
    // hits, through impactSource moved there.
    std::shared_ptr<engine::AudioClip> shotSound, reloadSound, emptySound, impactSound;
    engine::Ref<engine::AudioSource> impactSource;

    static constexpr float muzzleReach = 0.35f;  // metres ahead of the gun's place to its muzzle
    static constexpr float kickSeconds = 0.12f;

    void listFields(engine::FieldList& fields) override;
    void update() override;
    void onDisabled() override;

    // Fires from origin along direction when a round is loaded, the weapon is not reloading and the
    // last shot is 1 / fireRate seconds ago; an empty magazine starts a reload. Returns whether it fired.
    bool fire(engine::Vector3 origin, engine::Vector3 direction);
    // Starts a reload when rounds are left that are not loaded.
    bool reload();
    bool reloading();
    int loaded();
    int reserve() { return ammo - loaded(); }
    // Sets ammo and the maximum to the same count (configuring a mission).
    void setAmmunition(int count);

    // Where the flash of a shot shows: the gun's front end.
    engine::Vector3 muzzle() const;

    // What the last shot's ray hit (empty when it hit nothing).
    engine::Ref<engine::GameObject> lastHit;

private:
    void finishReload();
    void kick();

    int magazine_ = -1;  // loaded rounds before clamping to ammo; -1: comes full
    bool reloading_ = false;
    double reloadDoneAt_ = 0;
    double nextShotAt_ = 0;
    double nextEmptyClickAt_ = 0;
    float kickLeft_ = 0;             // seconds of recoil left
    engine::Vector3 restPosition_;   // the gun's place between kicks
};

// Damages what a ray hit: an enemy's hit location, an enemy, or anything answering "ApplyDamage".
void damageHit(engine::GameObject& hit, float damage);

}  // namespace kit
