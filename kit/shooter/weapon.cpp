/*
 * Runs a gun's ammunition, timing, shots and recoil. fire refuses while a reload or the wait
 * between shots is running; otherwise it takes a round, throws the projectile or casts a ray whose
 * hit goes to damageHit, then plays the sound, alerts the enemies and starts the kick. A reload is
 * finished by whoever asks next: loaded and reloading compare the clock with its end time, so the
 * magazine must be read through them. update only brings the gun back from its kick.
 */
#include "kit/shooter/weapon.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/text/format.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/visual_events.h"

namespace kit {

void Weapon::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, owned);
    COMMANDO_FIELD(fields, selectableInCycle);
    COMMANDO_FIELD(fields, ammo);
    COMMANDO_FIELD(fields, maxAmmo);
    COMMANDO_FIELD(fields, magazineSize);
    COMMANDO_FIELD(fields, fireRate);
    COMMANDO_FIELD(fields, damage);
    COMMANDO_FIELD(fields, reloadTime);
    COMMANDO_FIELD(fields, range);
    COMMANDO_FIELD(fields, zoomFieldOfView);
    COMMANDO_FIELD(fields, hitMask);
    COMMANDO_FIELD(fields, projectile);
    COMMANDO_FIELD(fields, throwSpeed);
    engine::addClipField(fields, "shotSound", shotSound);
    engine::addClipField(fields, "reloadSound", reloadSound);
    engine::addClipField(fields, "emptySound", emptySound);
    engine::addClipField(fields, "impactSound", impactSound);
    COMMANDO_FIELD(fields, impactSource);
    fields.addReadOnly("loaded", [this] { return engine::decimal(loaded()); });
}

int Weapon::loaded() {
    reloading();  // a reload whose time is up is finished first
    // A magazine_ below 0 counts as full. With magazineSize 30 and ammo 12, a full magazine gives
    // 12 loaded rounds.
    const int magazine = magazine_ < 0 ? magazineSize : magazine_;
    // std::clamp needs an upper bound no lower than the lower one, hence the max for an ammo below
    // 0.
    return std::clamp(std::min(magazine, ammo), 0, std::max(ammo, 0));
}

bool Weapon::reloading() {
    if (reloading_ && engine::Time::timePrecise() >= reloadDoneAt_) finishReload();
    return reloading_;
}

// Fills the magazine without looking at ammo, which already includes the loaded rounds; loaded
// caps the result when fewer are left.
void Weapon::finishReload() {
    reloading_ = false;
    magazine_ = magazineSize;
}

bool Weapon::reload() {
    // Refuses when a reload would add nothing: with 12 rounds left and all 12 loaded, min(30, 12)
    // is already reached. With no ammo it refuses too.
    if (reloading() || loaded() >= std::min(magazineSize, ammo)) return false;
    if (reloadTime <= 0) {
        finishReload();
        return true;
    }
    reloading_ = true;
    reloadDoneAt_ = engine::Time::timePrecise() + reloadTime;
    playCue(gameObject(), reloadSound);
    return true;
}

// The magazine is left as it was; loaded limits it if the new count is smaller.
void Weapon::setAmmunition(int count) {
    maxAmmo = count;
    ammo = count;
}

bool Weapon::fire(engine::Vector3 origin, engine::Vector3 direction) {
    if (reloading()) return false;
    const double now = engine::Time::timePrecise();
    if (now < nextShotAt_) return false;
    if (loaded() <= 0) {
        // The dry trigger clicks, not every frame it is held.
        if (ammo <= 0 && now >= nextEmptyClickAt_) {
            playCue(gameObject(), emptySound);
            nextEmptyClickAt_ = now + 0.35;
        }
        reload();
        return false;
    }
    // Must come before ammo drops, since loaded is capped by ammo: with 12 left and all loaded,
    // the other order would leave 10 in the magazine instead of 11. From 30 loaded of 90, a shot
    // leaves 29 of 89 and the reserve stays 60.
    magazine_ = loaded() - 1;
    --ammo;
    // At 8 shots a second the next is allowed 0.125 seconds later; a rate of 0 or less adds no
    // wait.
    nextShotAt_ = now + (fireRate > 0 ? 1.0 / fireRate : 0.0);
    const engine::Vector3 aim = direction.normalized();
    if (projectile) {
        lastHit = nullptr;
        engine::GameObject* thrown =
            engine::instantiate(projectile, origin + aim * 0.5f, engine::Quaternion::lookRotation(aim));
        if (thrown) {
            if (auto* body = thrown->getComponent<engine::Rigidbody>()) body->velocity = aim * throwSpeed;
        }
    } else {
        engine::RaycastHit hit;
        const bool struck = engine::Physics::raycast(origin, aim, range, hitMask, hit) && hit.gameObject();
        VisualEvents& looks = VisualEvents::current();
        // The ray runs from origin, but the shot is drawn from the muzzle to the same end point.
        looks.shot(muzzle(), struck ? hit.point : origin + aim * range, damage, true);
        if (struck) looks.impact(hit.point, hit.normal, impactSurfaceOf(*hit.gameObject(), hit.normal));
        if (struck) {
            lastHit = hit.gameObject();
            if (engine::AudioSource* at = impactSource.get(); at && impactSound) {
                at->transform().setPosition(hit.point);
                playCue(at, impactSound);
            }
            damageHit(*hit.gameObject(), damage);
        } else {
            lastHit = nullptr;
        }
    }
    playCue(gameObject(), shotSound);
    // The enemies within earshot hear where it was fired.
    if (EnemyRegistry* enemies = engine::findObjectOfType<EnemyRegistry>()) enemies->shotHeard(origin);
    kick();
    // Firing the last loaded round starts the reload at once, without another pull of the trigger.
    if (loaded() <= 0 && ammo > 0) reload();
    return true;
}

engine::Vector3 Weapon::muzzle() const { return transform().position() + transform().forward() * muzzleReach; }

void Weapon::kick() {
    // The rest place is taken only between kicks. A shot fired during a kick would otherwise save
    // the displaced position, and the gun would creep backwards.
    if (kickLeft_ <= 0) restPosition_ = transform().localPosition();
    kickLeft_ = kickSeconds;
}

void Weapon::onDisabled() {
    // Put away mid-kick, the gun comes back at its place.
    if (kickLeft_ > 0) transform().setLocalPosition(restPosition_);
    kickLeft_ = 0;
}

void Weapon::update() {
    if (kickLeft_ <= 0) return;
    kickLeft_ -= engine::Time::deltaTime();
    if (kickLeft_ <= 0) {
        transform().setLocalPosition(restPosition_);
        return;
    }
    // Straight back at the shot, then easing home; a heavier gun kicks further.
    const float share = kickLeft_ / kickSeconds;
    // Damage 25 gives 0.02 + 0.03 = 0.05 at the shot; halfway through, share is 0.5 and its square
    // leaves 0.0125. From a damage of about 84 the cap of 0.12 holds.
    const float distance = std::clamp(0.02f + damage * 0.0012f, 0.02f, 0.12f) * share * share;
    transform().setLocalPosition(restPosition_ + engine::Vector3{0, 0.25f * distance, -distance});
}

void damageHit(engine::GameObject& hit, float damage) {
    // The hit object's own HitLocation comes first; the search upwards for an enemy would
    // otherwise bypass its applyHit.
    if (HitLocation* location = hit.getComponent<HitLocation>()) {
        location->applyHit(damage);
        return;
    }
    if (EnemyCharacter* enemy = hit.getComponentInParent<EnemyCharacter>()) {
        enemy->takeDamage(damage);
        return;
    }
    hit.sendMessage("ApplyDamage", engine::Value(damage), engine::Delivery::DontRequireReceiver);
}

}  // namespace kit
