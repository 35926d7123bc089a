#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/template.h"
#include "engine/render/particle_system.h"

namespace commando {

// The hit points of one unit: it takes damage from a side, shows a hit effect there, regenerates after
// a quiet spell, dies (leaving a ragdoll and a scorch mark) and comes back at its starting point.
// The enabled flag is the regenerating state: off at rest and while dead.
class UnitHealth : public engine::Component {
    ENGINE_COMPONENT(UnitHealth)
public:
    // Regeneration waits this long after the last hit.
    static constexpr float regenerationDelay = 3;

    float maxHealth = 100;
    float health = 100;
    float regenerateSpeed = 0;  // per second; 0: no regeneration
    bool invincible = false;
    bool dead = false;
    bool canRespawn = true;
    float respawnTime = 5;
    engine::Template damageTemplate;
    engine::Ref<engine::GameObject> damageEffectTransform;  // the unit itself when not set
    float damageEffectMultiplier = 1;
    bool damageEffectCentered = true;
    engine::Template ragdollTemplate;
    engine::Template scorchMarkTemplate;
    engine::Ref<engine::GameObject> scorchMark;
    engine::Ref<engine::GameObject> model;
    engine::Ref<engine::Component> controller;  // the unit's movement: switched off while it is dead
    engine::Ref<engine::ParticleSystem> damageEffect;
    float damageEffectCenterYOffset = 0;
    float colliderRadiusHeuristic = 1;
    engine::Vector3 respawnPosition{};
    float lastDamageTime = 0;

    // A hit of amount from the side fromDirection (seen from the unit's centre); killer names the attacker.
    void OnDamage(std::string killer, float amount, engine::Vector3 fromDirection);

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onEnabled() override;

    engine::Sequence regenerate();
    engine::Sequence resurrect();

private:
    void die();
    void comeBack();

    engine::SequenceHandle regeneration_;
};

}  // namespace commando
