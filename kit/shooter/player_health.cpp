/*
 * Changes the player's hit points and runs the death that follows when they run out. Damage,
 * healing and setHitPoints all end in changeTo, which stores the value, calls die at zero or less
 * and then raises hitPointsChanged. die starts showLevelFailed, which waits, swaps the panels and
 * stops time.
 */
#include "kit/shooter/player_health.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kit/shooter/sound_cue.h"

namespace kit {

void PlayerHealth::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, hitPoints);
    COMMANDO_FIELD(fields, maxHitPoints);
    COMMANDO_FIELD(fields, crossHair);
    COMMANDO_FIELD(fields, hudCanvas);
    COMMANDO_FIELD(fields, levelFailedPanel);
    COMMANDO_FIELD(fields, controlsCanvas);
    engine::addClipField(fields, "hurtSound", hurtSound);
    fields.addReadOnly("dead", [this] { return dead_ ? "true" : "false"; });
    fields.addReadOnly("spared", [this] { return spared_ ? "true" : "false"; });
}

void PlayerHealth::damage(float amount) {
    // The negated test turns away NaN along with zero and negative amounts.
    if (dead_ || !(amount > 0)) return;
    playCue(gameObject(), hurtSound);
    setHitPoints(hitPoints - amount);
}

void PlayerHealth::damage(float amount, engine::Vector3 from) {
    const float before = hitPoints;
    const bool wasDead = dead_;
    damage(amount);
    // A spared player still sounds hurt but loses nothing, so hurtFrom is not raised.
    if (!wasDead && hitPoints < before) hurtFrom.raise(from);
}

void PlayerHealth::setHitPoints(float value) {
    if (dead_ || std::isnan(value)) return;
    if (spared_ && value < hitPoints) return;
    changeTo(std::min(value, maxHitPoints));
}

void PlayerHealth::heal(float amount) {
    if (dead_ || !(amount > 0)) return;
    changeTo(std::min(hitPoints + amount, maxHitPoints));
}

void PlayerHealth::spare() { spared_ = true; }

void PlayerHealth::changeTo(float value) {
    hitPoints = value;
    if (hitPoints <= 0) die();
    // Raised after die, so listeners already see the final state: 10 points less 25 gives -15,
    // which die makes 0 with dead() true.
    hitPointsChanged.raise();
}

void PlayerHealth::die() {
    hitPoints = 0;
    dead_ = true;
    engine::logInfo("Player died");
    startSequence(showLevelFailed());
}

engine::Sequence PlayerHealth::showLevelFailed() {
    co_await engine::seconds(deathPanelDelay);
    // The mission ended meanwhile (its last kill came after the player's): its panel stays alone.
    if (spared_) co_return;
    if (auto* o = crossHair.get()) o->setActive(false);
    if (auto* o = hudCanvas.get()) o->setActive(false);
    if (auto* o = levelFailedPanel.get()) o->setActive(true);
    if (auto* o = controlsCanvas.get()) o->setActive(false);
    engine::Time::setScale(0);
}

}  // namespace kit
