/*
 * Subtracts damage from an ally's hit points and reports its death once through onDied.
 */
#include "kit/shooter/ally_health.h"

#include <algorithm>

#include "engine/core/log.h"

namespace kit {

void AllyHealth::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, hitPoints);
    engine::addEventField(fields, "onDied", onDied);
    fields.addReadOnly("dead", [this] { return std::string(dead_ ? "true" : "false"); });
}

void AllyHealth::damage(float amount) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // amounts.
    if (dead_ || spared_ || !(amount > 0)) return;
    hitPoints -= amount;
    if (hitPoints > 0) return;
    hitPoints = std::min(hitPoints, 0.0f);
    // Set before the event, so damage dealt by a bound operation returns at once.
    dead_ = true;
    engine::logInfo(name() + " was killed");
    onDied.invoke(*this, "onDied");
}

}  // namespace kit
