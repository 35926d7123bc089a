/*
 * Turns a hit on one part of an enemy into scaled damage on the whole enemy, raising events for
 * the hit and for a killing head shot. killEnemy uses the same path from the other end: it finds a
 * fitting part below the enemy and hits it hard enough to kill.
 */
#include "kit/shooter/hit_location.h"

#include "kit/shooter/enemy_character.h"
#include "kit/shooter/shooter_events.h"

namespace kit {

void HitLocation::listFields(engine::FieldList& fields) {
    fields.addCustom(
        "part", [this] { return std::string(part == BodyPart::Head ? "Head" : "Body"); },
        [this](std::string_view text) {
            // Text other than these two is refused and leaves the part as it was.
            if (text == "Head") part = BodyPart::Head;
            else if (text == "Body") part = BodyPart::Body;
            else return false;
            return true;
        });
    COMMANDO_FIELD(fields, damageMultiplier);
    COMMANDO_FIELD(fields, character);
}

EnemyCharacter* HitLocation::owner() {
    // Found once and kept; an empty reference is looked up again at the next call.
    if (!character) character = gameObject().getComponentInParent<EnemyCharacter>();
    return character.get();
}

bool HitLocation::applyHit(float damage) {
    EnemyCharacter* enemy = owner();
    if (!enemy) return false;
    // Raised before the damage, while the enemy still lives, so a killing shot counts as a hit but
    // one on a corpse does not.
    if (!enemy->dead()) ShooterEvents::current().enemyHit(*enemy);
    const bool killed = enemy->takeDamage(damage * damageMultiplier);
    if (killed && part == BodyPart::Head) ShooterEvents::current().headShotKill(*enemy);
    return killed;
}

namespace {
HitLocation* findLocation(engine::GameObject& object, EnemyCharacter& enemy, BodyPart part) {
    for (HitLocation* l : object.getComponents<HitLocation>())
        if (l->part == part && l->owner() == &enemy) return l;
    for (engine::GameObject* child : object.children())
        if (HitLocation* l = findLocation(*child, enemy, part)) return l;
    return nullptr;
}
}  // namespace

void killEnemy(EnemyCharacter& enemy, bool headShot) {
    if (enemy.dead()) return;
    // Enough to kill through any multiplier.
    const float lethal = enemy.hitPoints > 0 ? enemy.hitPoints * 1000.0f + 1.0f : 1.0f;
    if (HitLocation* l = findLocation(enemy.gameObject(), enemy, headShot ? BodyPart::Head : BodyPart::Body)) {
        // A part with a multiplier of zero or less could not pass on the damage, so the enemy then
        // takes it directly.
        if (l->damageMultiplier > 0) {
            // Dividing cancels the multiplier that applyHit puts on. For 100 hit points, lethal is
            // 100001; with multiplier 2 the part is hit for 50001.5 and the enemy takes 100003.
            l->applyHit(lethal / l->damageMultiplier + 1.0f);
            return;
        }
    }
    enemy.takeDamage(lethal);
    // applyHit reports head shots itself; this direct path has to do it here.
    if (headShot) ShooterEvents::current().headShotKill(enemy);
}

}  // namespace kit
