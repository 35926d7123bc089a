/*
 * Aims and fires a stationary shooter at whatever tagged object last entered its trigger. The
 * trigger hooks only record the target and whether it is spotted; update does the turning, the
 * range and time checks and the spawning. Damage and the pause between shots both come from
 * randomIncluding.
 */
#include "missions/sentry.h"

#include <limits>

#include "damage/object_pool.h"
#include "damage/projectile.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"

namespace commando {

int randomIncluding(int a, int b) {
    if (b <= a) return a;
    engine::Random& random = engine::Random::current();
    // The upper bound of range is exclusive, hence the added 1: for 1 to 5 it draws from range(1,
    // 6).
    if (b < std::numeric_limits<int>::max()) return random.range(a, b + 1);
    // b + 1 does not fit: draw from one step lower and shift up (a is above the lowest int here).
    return random.range(a - 1, b) + 1;
}

void Enemy::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, weapon);
    COMMANDO_FIELD(fields, enemySpotted);
    COMMANDO_FIELD(fields, enemyTag);
    COMMANDO_FIELD(fields, enemy);
    COMMANDO_FIELD(fields, weaponSpawnPoint);
    COMMANDO_FIELD(fields, attackDistance);
    COMMANDO_FIELD(fields, minAttackRate);
    COMMANDO_FIELD(fields, maxAttackRate);
    COMMANDO_FIELD(fields, minDamage);
    COMMANDO_FIELD(fields, maxDamage);
    COMMANDO_FIELD(fields, mRot);
    COMMANDO_FIELD(fields, nextAttack);
}

void Enemy::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag(enemyTag)) return;
    enemy = other.gameObject();
    enemySpotted = true;
}

void Enemy::onTriggerExit(engine::Collider& other) {
    if (other.gameObject().compareTag(enemyTag)) enemySpotted = false;  // enemy keeps the last target
}

void Enemy::update() {
    engine::GameObject* target = enemy.get();
    if (!enemySpotted || !target) return;
    transform().lookAt(target->transform().position());
    // lookAt may also tilt the object towards a higher or lower target; keeping only the y angle
    // leaves it upright.
    mRot = {0, transform().localRotation().eulerAngles().y, 0};
    transform().setLocalEulerAngles(mRot);
    const float d = engine::distance(transform().position(), target->transform().position());
    if (d > static_cast<float>(attackDistance) || engine::Time::time() <= nextAttack) return;
    engine::GameObject* spawnPoint = weaponSpawnPoint.get();
    const engine::Vector3 at = spawnPoint ? spawnPoint->transform().position() : transform().position();
    if (engine::GameObject* shot = Spawner::Spawn(weapon, at, {}))
        if (auto* ball = shot->getComponent<Ball>()) {
            ball->ownerTransform = gameObject();
            ball->damage = randomIncluding(minDamage, maxDamage);
        }
    // Despite their names, the rate fields are delays in seconds: a draw of 3 at time 12 blocks
    // shots until time has passed 15. The delay is set even when no shot was spawned.
    nextAttack = engine::Time::time() + static_cast<float>(randomIncluding(minAttackRate, maxAttackRate));
}

}  // namespace commando
