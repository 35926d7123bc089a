/*
 * Keeps three lists of callbacks, each entry tied to the lifetime of the object that subscribed.
 * Subscribing appends to a list, and raising an event calls that list in subscription order before
 * returning to whoever raised it. Entries of dead owners are removed at the next raise of the same
 * list.
 */
#include "kit/shooter/shooter_events.h"

#include <algorithm>

#include "engine/core/run_services.h"

namespace kit {

void ShooterEvents::onEnemyDied(const engine::Object& owner, EnemyCall call) {
    enemyDied_.push_back(Subscription{owner.lifetime(), std::move(call)});
}

void ShooterEvents::onHeadShotKill(const engine::Object& owner, EnemyCall call) {
    headShotKill_.push_back(Subscription{owner.lifetime(), std::move(call)});
}

void ShooterEvents::onEnemyHit(const engine::Object& owner, EnemyCall call) {
    enemyHit_.push_back(Subscription{owner.lifetime(), std::move(call)});
}

void ShooterEvents::raise(std::vector<Subscription>& list, EnemyCharacter& enemy) {
    std::erase_if(list, [](const Subscription& s) { return !s.owner->alive; });
    // A subscriber may subscribe or be destroyed while it is called: walk a snapshot.
    const std::vector<Subscription> snapshot = list;
    // The owner is checked again because an earlier callback in this same walk may have ended it.
    for (const Subscription& s : snapshot)
        if (s.owner->alive) s.call(enemy);
}

ShooterEvents& ShooterEvents::current() { return engine::RunServices::current().get<ShooterEvents>(); }

}  // namespace kit
