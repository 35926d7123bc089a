#include "kit/shooter/enemy_character.h"

#include <cmath>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/widget_fields.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "kit/shooter/ally_health.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/sound_cue.h"
#include "kit/shooter/visual_events.h"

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
    COMMANDO_FIELD(fields, hitPoints);
    COMMANDO_FIELD(fields, sightRange);
    COMMANDO_FIELD(fields, alertTime);
    COMMANDO_FIELD(fields, attackRange);
    COMMANDO_FIELD(fields, moveSpeed);
    COMMANDO_FIELD(fields, fireRate);
    COMMANDO_FIELD(fields, damage);
    COMMANDO_FIELD(fields, thinkInterval);
    COMMANDO_FIELD(fields, stepAhead);
    COMMANDO_FIELD(fields, eyeHeight);
    COMMANDO_FIELD(fields, fallSeconds);
    COMMANDO_FIELD(fields, obstacleMask);
    engine::addClipField(fields, "shotSound", shotSound);
    engine::addClipField(fields, "alertSound", alertSound);
    engine::addClipField(fields, "deathSound", deathSound);
    COMMANDO_FIELD(fields, target);
    COMMANDO_FIELD(fields, registry);
    fields.addReadOnly("state", [this] { return std::string(stateName(state_)); });
    engine::addComputed<float>(fields, "fallen", [this] { return fallen_; });
}

void EnemyCharacter::onEnabled() {
    if (!target) {
        if (engine::GameObject* player = engine::findWithTag("Player"))
            target = player->getComponentInChildren<PlayerHealth>(true);
    }
    thinkClock_ = 0;  // the first thought comes with the next update
    allies_.clear();
    for (AllyHealth* ally : engine::World::current().findObjectsOfType<AllyHealth>(true)) allies_.emplace_back(*ally);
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
        lastHitAt_ = engine::Time::timePrecise();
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
    standing_ = transform().rotation();
    fallen_ = 0;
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
    if (dead()) {
        if (fallen_ < 1) fall(engine::Time::deltaTime());
        return;
    }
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

void EnemyCharacter::fall(float dt) {
    fallen_ = fallSeconds > 0 ? std::min(fallen_ + dt / fallSeconds, 1.0f) : 1.0f;
    // Slow at first, then faster, as a body that topples: the angle grows with the square of time.
    const float tipped = 90.0f * fallen_ * fallen_;
    transform().setRotation(standing_ * engine::Quaternion::angleAxis(-tipped, engine::Vector3::right()));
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
    if (range <= attackRange && clearLine(eye, to, *player)) {
        if (shoot(flat, to)) player->damage(damage);
        return;
    }
    // The player out of reach: an ally within range is shot instead.
    if (AllyHealth* ally = allyInRange(from, eye)) {
        engine::Vector3 toAlly = ally->transform().position() - from;
        toAlly.y = 0;
        if (shoot(toAlly, ally->transform().position())) ally->damage(damage);
        return;
    }
    state_ = EnemyState::Chasing;
    steer(flat);
}

bool EnemyCharacter::clearLine(engine::Vector3 eye, engine::Vector3 to, const engine::Component& aimedAt) const {
    const engine::Vector3 line = to - eye;
    const float length = line.magnitude();
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(eye, line, length, obstacleMask, hit) || hit.distance >= length - 1.0f) return true;
    // What was struck belongs to the aimed-at character: its own object, a part below or above it.
    const engine::GameObject* struck = hit.gameObject();
    const engine::GameObject* aimed = &aimedAt.gameObject();
    for (const engine::GameObject* o = struck; o; o = o->parent())
        if (o == aimed) return true;
    for (const engine::GameObject* o = aimed; o; o = o->parent())
        if (o == struck) return true;
    return false;
}

AllyHealth* EnemyCharacter::allyInRange(engine::Vector3 from, engine::Vector3 eye) const {
    for (const engine::Ref<AllyHealth>& kept : allies_) {
        AllyHealth* ally = kept.get();
        if (!ally || ally->dead() || !ally->gameObject().activeInHierarchy()) continue;
        const engine::Vector3 at = ally->transform().position();
        engine::Vector3 flat = at - from;
        flat.y = 0;
        if (flat.magnitude() <= attackRange && clearLine(eye, at, *ally)) return ally;
    }
    return nullptr;
}

bool EnemyCharacter::shoot(engine::Vector3 flat, engine::Vector3 aimedAt) {
    state_ = EnemyState::Attacking;
    velocity_ = {};
    if (flat.magnitude() > 0.01f) transform().setRotation(engine::Quaternion::lookRotation(flat.normalized()));
    if (ceaseFire_ || fireCooldown_ > 0 || !(fireRate > 0)) return false;
    fireCooldown_ += 1.0f / fireRate;
    if (fireCooldown_ < 0) fireCooldown_ = 1.0f / fireRate;
    playCue(gameObject(), shotSound);
    lastShotAt_ = engine::Time::timePrecise();
    // The rifle's flash a little ahead of the chest, the bullet ending at the one aimed at.
    const engine::Vector3 muzzle =
        transform().position() + engine::Vector3::up() * (eyeHeight * 0.85f) + transform().forward() * 0.6f;
    VisualEvents::current().shot(muzzle, aimedAt + engine::Vector3::up() * 0.2f, damage, false);
    return true;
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
