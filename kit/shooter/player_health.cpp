#include "kit/shooter/player_health.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "kit/shooter/sound_cue.h"

namespace kit {

void PlayerHealth::listFields(engine::FieldList& fields) {
    fields.add("hitPoints", hitPoints);
    fields.add("maxHitPoints", maxHitPoints);
    fields.add("crossHair", crossHair);
    fields.add("hudCanvas", hudCanvas);
    fields.add("levelFailedPanel", levelFailedPanel);
    fields.add("controlsCanvas", controlsCanvas);
    engine::addClipField(fields, "hurtSound", hurtSound);
    fields.addReadOnly("dead", [this] { return dead_ ? "true" : "false"; });
}

void PlayerHealth::damage(float amount) {
    if (dead_ || !(amount > 0)) return;
    playCue(gameObject(), hurtSound);
    setHitPoints(hitPoints - amount);
}

void PlayerHealth::setHitPoints(float value) {
    if (dead_ || std::isnan(value)) return;
    hitPoints = std::min(value, maxHitPoints);
    if (hitPoints <= 0) die();
}

void PlayerHealth::heal(float amount) {
    if (dead_ || !(amount > 0)) return;
    hitPoints = std::min(hitPoints + amount, maxHitPoints);
}

void PlayerHealth::die() {
    hitPoints = 0;
    dead_ = true;
    engine::logInfo("Player died");
    startSequence(showLevelFailed());
}

engine::Sequence PlayerHealth::showLevelFailed() {
    co_await engine::seconds(deathPanelDelay);
    if (auto* o = crossHair.get()) o->setActive(false);
    if (auto* o = hudCanvas.get()) o->setActive(false);
    if (auto* o = levelFailedPanel.get()) o->setActive(true);
    if (auto* o = controlsCanvas.get()) o->setActive(false);
    engine::Time::setScale(0);
}

}  // namespace kit
