#include "damage/projectile.h"

#include "damage/damage_overlay.h"
#include "damage/object_pool.h"
#include "damage/unit_health.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "kit/shooter/player_health.h"

namespace commando {

void Ball::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, hitTemplate);
    COMMANDO_FIELD(fields, hitTag);
    COMMANDO_FIELD(fields, force);
    COMMANDO_FIELD(fields, damage);
    COMMANDO_FIELD(fields, ownerTransform);
    COMMANDO_FIELD(fields, owner);
    COMMANDO_FIELD(fields, collided);
    COMMANDO_FIELD(fields, mChild);
}

void Ball::onCreated() {
    if (gameObject().childCount() > 0) mChild = *gameObject().children().front();
}

void Ball::onEnabled() { startSequence(life()); }

engine::Sequence Ball::life() {
    collided = false;
    flightDirection_ = {};
    if (auto* body = getComponent<engine::Rigidbody>()) engine::destroy(*body);
    co_await engine::seconds(lifeTime);
    Spawner::Destroy(gameObject());
}

void Ball::update() {
    engine::GameObject* thrower = ownerTransform.get();
    if (!thrower || collided) return;
    // Along the thrower's facing as it turns, not the ball's own.
    const engine::Vector3 direction = thrower->transform().forward();
    const float length = engine::Time::deltaTime() * static_cast<float>(force);
    if (length <= 0) return;
    flightDirection_ = direction;
    engine::RaycastHit hit;
    if (engine::Physics::raycast(transform().position(), direction, length, engine::Physics::allLayers, hit) &&
        hit.gameObject() && hit.gameObject() != thrower) {
        transform().setPosition(hit.point);
        touch(*hit.gameObject());
        return;
    }
    transform().translate(direction * length);
}

engine::Vector3 Ball::struckSide(const engine::GameObject& unit) const {
    if (flightDirection_ != engine::Vector3{}) return -flightDirection_;
    // A ball that never flew (it lay where the unit walked into it) struck the side it lies on.
    const engine::Vector3 toBall = transform().position() - unit.transform().position();
    return toBall != engine::Vector3{} ? toBall.normalized() : -transform().forward();
}

void Ball::onContact(const engine::Contact& contact) {
    if (contact.other) touch(contact.other->gameObject());
}

void Ball::onTriggerEnter(engine::Collider& other) { touch(other.gameObject()); }

void Ball::touch(engine::GameObject& touched) {
    if (collided) return;  // only the first contact counts
    collided = true;
    startSequence(hit(touched));
}

engine::Sequence Ball::hit(engine::Ref<engine::GameObject> touched) {
    if (engine::GameObject* child = mChild.get()) child->transform().setLocalPosition({});
    collided = true;
    if (engine::GameObject* other = touched.get(); other && other->compareTag(hitTag)) {
        if (auto* unit = other->getComponent<UnitHealth>()) strike(*unit);
        else if (auto* player = other->getComponentInChildren<kit::PlayerHealth>()) strike(*player);
    }
    if (!getComponent<engine::Rigidbody>()) gameObject().addComponent<engine::Rigidbody>();
    if (hitTemplate) Spawner::Spawn(hitTemplate, transform().position(), transform().rotation());
    co_await engine::seconds(lifeTime);
    Spawner::Destroy(gameObject());
}

// The mission player's hit points are the shooter kit's: the ball takes them down as a bullet does.
// The hit is shown here, with its flash floor; the damage itself names no attacker, since the
// overlay also shows every hit that names one (PlayerHealth::hurtFrom): one arrow a ball.
void Ball::strike(kit::PlayerHealth& player) {
    if (player.dead()) return;
    player.damage(static_cast<float>(damage));
    engine::GameObject* thrower = ownerTransform.get();
    const engine::Vector3 from = thrower ? thrower->transform().position() : transform().position();
    const float r = player.maxHitPoints > 0 ? player.hitPoints / player.maxHitPoints : 0;
    if (UIDamage::instance()) UIDamage::Show(from, true, r <= 0.4f ? 1 - r : 0, true);
}

void Ball::strike(UnitHealth& unit) {
    const float before = unit.health;
    unit.OnDamage(owner, static_cast<float>(damage), struckSide(unit.gameObject()));
    // A hit that changed nothing (an invincible or dead unit) shows nothing either.
    if (unit.health == before) return;
    const float r = unit.health / unit.maxHealth;
    const float floor = r <= 0.4f ? 1 - r : 0;
    // A ball thrown by nobody shows the hit as coming from where it struck.
    engine::GameObject* thrower = ownerTransform.get();
    const engine::Vector3 from = thrower ? thrower->transform().position() : transform().position();
    if (UIDamage::instance()) UIDamage::Show(from, true, floor, true);
}

}  // namespace commando
