#include "kit/shooter/enemy_character.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"

namespace kit {

std::string_view stateName(EnemyState state) {
    switch (state) {
        case EnemyState::Idle: return "Idle";
        case EnemyState::Alerted: return "Alerted";
        case EnemyState::Chasing: return "Chasing";
        case EnemyState::Attacking: return "Attacking";
        case EnemyState::Dead: return "Dead";
    }
    return "Idle";
}

void EnemyCharacter::listFields(engine::FieldList& fields) {
    fields.add("hitPoints", hitPoints);
    fields.add("sightRange", sightRange);
    fields.add("alertTime", alertTime);
    fields.add("attackRange", attackRange);
    fields.add("moveSpeed", moveSpeed);
    fields.add("fireRate", fireRate);
    fields.add("damage", damage);
    fields.add("thinkInterval", thinkInterval);
    fields.add("stepAhead", stepAhead);
    fields.add("eyeHeight", eyeHeight);
    fields.add("obstacleMask", obstacleMask);
    engine::addClipField(fields, "shotSound", shotSound);
    engine::addClipField(fields, "alertSound", alertSound);
    engine::addClipField(fields, "deathSound", deathSound);
    fields.add("target", target);
    fields.add("registry", registry);
    fields.addReadOnly("state", [this] { return std::string(stateName(state_)); });
}

void EnemyCharacter::onEnabled() {
    if (!target) {
        if (engine::GameObject* player = engine::findWithTag("Player"))
            target = player->getComponentInChildren<PlayerHealth>(true);
    }
    thinkClock_ = 0;  // the first thought comes with the next update
    registerWithRegistry();
}

void EnemyCharacter::registerWithRegistry() {
    if (dead()) return;
    if (!registry) registry = engine::findObjectOfType<EnemyRegistry>(true);
    if (registry) registry->add(*this);
}

void EnemyCharacter::onDisabled() {
    if (registry) registry->remove(*this);
}

bool EnemyCharacter::takeDamage(float amount) {
    if (dead() || !(amount > 0)) return false;
    hitPoints -= amount;
    if (hitPoints > 0) {
        alert();
        return false;
    }
    die();
    return true;
}

void EnemyCharacter::alert() {
    if (state_ == EnemyState::Idle) {
        state_ = EnemyState::Alerted;
        alertedFor_ = 0;
        playCue(gameObject(), alertSound);
    }
}

void EnemyCharacter::die() {
    hitPoints = std::min(hitPoints, 0.0f);
    state_ = EnemyState::Dead;
    velocity_ = {};
    // The body no longer stops shots or blocks the way of the living.
    switchOffColliders(gameObject());
    playCue(gameObject(), deathSound);
    if (EnemyRegistry* r = registry.get()) r->died(*this);
}

void EnemyCharacter::switchOffColliders(engine::GameObject& object) {
    for (engine::Collider* c : object.getComponents<engine::Collider>()) c->setEnabled(false);
    const std::vector<engine::GameObject*> children = object.children();
    for (engine::GameObject* child : children) switchOffColliders(*child);
}

void EnemyCharacter::update() {
    if (dead()) return;
    const float dt = engine::Time::deltaTime();
    if (fireCooldown_ > 0) fireCooldown_ -= dt;
    if (state_ == EnemyState::Alerted) alertedFor_ += dt;
    thinkClock_ -= dt;
    if (thinkClock_ <= 0) {
        thinkClock_ += thinkInterval > 0 ? thinkInterval : dt;
        if (thinkClock_ <= 0) thinkClock_ = thinkInterval;
        think();
    }
    if (velocity_.sqrMagnitude() > 0) transform().translate(velocity_ * dt);
}

void EnemyCharacter::think() {
    PlayerHealth* player = target.get();
    if (!player || player->dead() || !player->gameObject().activeInHierarchy()) {
        velocity_ = {};
        if (state_ != EnemyState::Idle) state_ = EnemyState::Alerted;
        return;
    }
    const engine::Vector3 from = transform().position();
    const engine::Vector3 to = player->transform().position();
    engine::Vector3 flat = to - from;
    flat.y = 0;
    const float range = flat.magnitude();

    if (state_ == EnemyState::Idle) {
        if (range > sightRange) return;
        alert();
    }
    if (state_ == EnemyState::Alerted) {
        velocity_ = {};
        if (range > 0.01f) transform().setRotation(engine::Quaternion::lookRotation(flat.normalized()));
        if (alertedFor_ < alertTime) return;
        state_ = EnemyState::Chasing;
    }

    // In range with a clear line of fire: stand and shoot, else close in.
    const engine::Vector3 eye = from + engine::Vector3::up() * eyeHeight;
    const engine::Vector3 line = to - eye;
    bool clear = false;
    if (range <= attackRange) {
        engine::RaycastHit hit;
        const float length = line.magnitude();
        clear = !engine::Physics::raycast(eye, line, length, obstacleMask, hit) ||
                hit.distance >= length - 1.0f ||
                (hit.gameObject() && hit.gameObject()->getComponentInParent<PlayerHealth>() == player);
    }
    if (clear) {
        state_ = EnemyState::Attacking;
        velocity_ = {};
        if (range > 0.01f) transform().setRotation(engine::Quaternion::lookRotation(flat.normalized()));
        if (fireCooldown_ <= 0 && fireRate > 0) {
            playCue(gameObject(), shotSound);
            player->damage(damage);
            fireCooldown_ += 1.0f / fireRate;
            if (fireCooldown_ < 0) fireCooldown_ = 1.0f / fireRate;
        }
        return;
    }
    state_ = EnemyState::Chasing;
    steer(flat);
}

void EnemyCharacter::steer(engine::Vector3 towards) {
    const engine::Vector3 wanted = towards.normalized();
    if (wanted.sqrMagnitude() == 0) {
        velocity_ = {};
        return;
    }
    // The first free direction of: straight on, then ever wider turns to either side.
    static constexpr float turns[] = {0, 45, -45, 90, -90, 135, -135};
    const engine::Vector3 origin = transform().position() + engine::Vector3::up() * (eyeHeight * 0.5f);
    for (float degrees : turns) {
        const engine::Vector3 direction = engine::Quaternion::angleAxis(degrees, engine::Vector3::up()) * wanted;
        engine::RaycastHit hit;
        if (engine::Physics::raycast(origin, direction, stepAhead, obstacleMask, hit)) continue;
        velocity_ = direction * moveSpeed;
        transform().setRotation(engine::Quaternion::lookRotation(direction));
        return;
    }
    velocity_ = {};
}

}  // namespace kit
