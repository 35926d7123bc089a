/*
 * Runs a unit's cycle of being hurt, healing, dying and returning. A hit lowers health, pushes the
 * healing time forward and, on a unit that can regenerate, turns the component on; that starts the
 * regenerate sequence, which turns it off again at full health. Death turns it off too and may
 * start a second sequence that ends in comeBack. The hit effect and the scorch mark are made once
 * at creation and reused.
 */
#include "damage/unit_health.h"

#include <algorithm>

#include "damage/auto_despawn.h"
#include "damage/damage_overlay.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

namespace commando {

using engine::Vector3;

void UnitHealth::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, maxHealth);
    COMMANDO_FIELD(fields, health);
    COMMANDO_FIELD(fields, regenerateSpeed);
    COMMANDO_FIELD(fields, invincible);
    COMMANDO_FIELD(fields, dead);
    COMMANDO_FIELD(fields, canRespawn);
    COMMANDO_FIELD(fields, respawnTime);
    COMMANDO_FIELD(fields, damageTemplate);
    COMMANDO_FIELD(fields, damageEffectTransform);
    COMMANDO_FIELD(fields, damageEffectMultiplier);
    COMMANDO_FIELD(fields, damageEffectCentered);
    COMMANDO_FIELD(fields, ragdollTemplate);
    COMMANDO_FIELD(fields, scorchMarkTemplate);
    COMMANDO_FIELD(fields, scorchMark);
    COMMANDO_FIELD(fields, model);
    COMMANDO_FIELD(fields, controller);
    COMMANDO_FIELD(fields, damageEffect);
    COMMANDO_FIELD(fields, damageEffectCenterYOffset);
    COMMANDO_FIELD(fields, colliderRadiusHeuristic);
    COMMANDO_FIELD(fields, respawnPosition);
    COMMANDO_FIELD(fields, lastDamageTime);
}

void UnitHealth::onCreated() {
    setEnabled(false);  // no regeneration at rest
    respawnPosition = transform().position();
    if (damageTemplate) {
        if (!damageEffectTransform) damageEffectTransform = gameObject();
        if (engine::GameObject* effect = engine::instantiate(damageTemplate, {}, {}, damageEffectTransform.get())) {
            effect->transform().setLocalPosition({});
            // The hit effect stays with the unit for good.
            for (AutoDespawn* despawn : effect->getComponents<AutoDespawn>()) engine::destroy(*despawn);
            if (auto* particles = effect->getComponentInChildren<engine::ParticleSystem>(true)) {
                damageEffect = *particles;
                particles->stop();
            }
        }
        if (auto* collider = getComponent<engine::Collider>()) {
            const Vector3 extents = collider->bounds().extents;
            // Half the diagonal of the horizontal extents: 0.6 and 0.8 give a length of 1 and so a
            // radius of 0.5.
            colliderRadiusHeuristic = 0.5f * engine::Vector2{extents.x, extents.z}.length();
            damageEffectCenterYOffset = extents.y;
        }
    }
    if (scorchMarkTemplate)
        if (engine::GameObject* mark = engine::instantiate(scorchMarkTemplate)) {
            scorchMark = *mark;
            mark->setActive(false);
        }
}

void UnitHealth::onEnabled() {
    // One regeneration at a time: a new one replaces one still waiting from an earlier enabling.
    regeneration_.stop();
    regeneration_ = startSequence(regenerate());
}

void UnitHealth::OnDamage(std::string killer, float amount, Vector3 fromDirection) {
    (void)killer;
    // Dropping hits on a dead unit also keeps a second resurrect sequence from starting during the
    // same death.
    if (invincible || amount <= 0 || dead) return;
    health = std::max(health - amount, 0.0f);
    // Holds the moment healing may begin, not that of the hit: a hit at 10 s stores 13, and a
    // later hit moves it on.
    lastDamageTime = engine::Time::time() + regenerationDelay;
    if (regenerateSpeed > 0) setEnabled(true);
    if (engine::ParticleSystem* effect = damageEffect.get()) {
        effect->transform().setRotation(engine::Quaternion::lookRotation(fromDirection, Vector3::up()));
        // Only the horizontal part of the direction shifts the effect, so a hit from above shows
        // at the same height as one from the side.
        if (!damageEffectCentered)
            effect->transform().setPosition(transform().position() + Vector3::up() * damageEffectCenterYOffset +
                                            Vector3{fromDirection.x, 0, fromDirection.z} * colliderRadiusHeuristic);
        effect->play();
    }
    // The exact comparison works because the clamp stores a true 0: 15 health less 25 damage
    // becomes 0, not -10.
    if (health == 0) die();
}

engine::Sequence UnitHealth::regenerate() {
    if (regenerateSpeed <= 0) co_return;
    while (enabled()) {
        // Each pass adds the whole per-second amount, because passes are a second apart; healing
        // can therefore begin up to about a second after the quiet spell ends.
        if (lastDamageTime < engine::Time::time()) {
            // Clamped before the flash floor is taken from it, so a step past full health gives 0.
            health = std::min(health + regenerateSpeed, maxHealth);
            // Above 40% health the overlay's floor follows the missing share: 70 of 100 gives 0.3.
            if (health > 0.4f * maxHealth && UIDamage::instance()) UIDamage::SetMinScreenAlpha(1 - health / maxHealth);
            if (health >= maxHealth) setEnabled(false);
        }
        co_await engine::seconds(1);
    }
}

void UnitHealth::die() {
    if (dead) return;
    dead = true;
    health = 0;
    // A regenerate() still waiting sees the flag off at its next check and ends, so a dead unit
    // gains no health.
    setEnabled(false);
    if (engine::Component* movement = controller.get()) movement->setEnabled(false);
    if (engine::GameObject* shown = model.get()) shown->setActive(false);
    if (ragdollTemplate) engine::instantiate(ragdollTemplate, transform().localPosition(), transform().rotation());
    if (engine::GameObject* mark = scorchMark.get()) {
        mark->setActive(true);
        const Vector3 below = transform().position() - Vector3::up() * 100;
        auto* collider = getComponent<engine::Collider>();
        // The point of the box nearest to a spot far below lies on its underside, which is used as
        // the ground.
        const Vector3 ground = collider ? collider->bounds().closestPoint(below) : transform().position();
        mark->transform().setPosition(ground + Vector3::up() * 0.1f);
        const Vector3 angles = mark->transform().eulerAngles();
        mark->transform().setEulerAngles({angles.x, engine::Random::current().range(0.0f, 90.0f), angles.z});
    }
    // startSequence() accepts this although the component was just disabled: it checks that the
    // object is active, not the enabled flag.
    if (canRespawn) startSequence(resurrect());
}

engine::Sequence UnitHealth::resurrect() {
    co_await engine::seconds(respawnTime);
    comeBack();
}

void UnitHealth::comeBack() {
    transform().setPosition(respawnPosition);
    if (engine::Component* movement = controller.get()) movement->setEnabled(true);
    if (engine::GameObject* shown = model.get()) shown->setActive(true);
    if (UIDamage::instance()) UIDamage::ClearScreen();
    // The enabled flag stays off, as a unit at full health has nothing to regenerate.
    dead = false;
    health = maxHealth;
}

}  // namespace commando
